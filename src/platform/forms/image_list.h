// Image lists: pictures found by a 1-based index.
#pragma once

#include "platform/surface.h"

#include <string>
#include <vector>

namespace platform::forms {

// An image list: pictures found by 1-based index.
class ImageList {
public:
    // Loads folder/01.png ... folder/NN.png (count images); false when one is missing.
    bool loadFolder(const std::string& folder, int count);
    void add(Surface s) { images_.push_back(std::move(s)); }
    int count() const { return static_cast<int>(images_.size()); }
    // Image `index` (1-based); a null surface when out of range.
    const Surface& ListImages(int index) const;

private:
    std::vector<Surface> images_;
};

}  // namespace platform::forms
