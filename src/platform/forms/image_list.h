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

}  // namespace platform::forms
