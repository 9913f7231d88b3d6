// Image lists: pictures found by a 1-based index.
#pragma once

#include "platform/surface.h"

#include <string>
#include <vector>

namespace platform::forms {

// An image list: pictures found by 1-based index. A list holds every picture of a
// window's art, but a window shows only some of them: each image is decoded the first
// time it is asked for, so the start-up pays only for what the chosen layout shows.
class ImageList {
public:
    // Takes folder/01.png ... folder/NN.png (count images); false when one is missing.
    // The folder may be one of the program's built-in resources (":/...").
    bool loadFolder(const std::string& folder, int count);
    void add(Surface s);
    int count() const { return static_cast<int>(images_.size()); }
    // Image `index` (1-based), decoded on first use; a null surface when out of range
    // or unreadable.
    const Surface& ListImages(int index) const;
    // Image `index` without keeping it: the decoded copy when there is one, otherwise
    // decoded afresh for the caller alone.
    Surface decodeOnce(int index) const;
    // How many images have been decoded so far.
    int decodedCount() const;

private:
    struct Entry {
        std::string path;  // empty for an image added as a surface
        mutable Surface image;
        mutable bool decoded = false;
    };
    std::vector<Entry> images_;
};

// A picture of an image list named by its place and decoded only when it is drawn. A
// full-screen scene drawn once per window size is not worth its megabytes between times.
class PictureRef {
public:
    PictureRef() = default;
    PictureRef(const ImageList& list, int index) : list_(&list), index_(index) {}
    bool isNull() const { return list_ == nullptr; }
    // The picture's pixels (a null surface for a null reference).
    Surface decode() const { return list_ ? list_->decodeOnce(index_) : Surface(); }

private:
    const ImageList* list_ = nullptr;
    int index_ = 0;
};

}  // namespace platform::forms
