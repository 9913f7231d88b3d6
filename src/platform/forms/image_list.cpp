#include "platform/forms/image_list.h"

#include <cstdio>

namespace platform::forms {

bool ImageList::loadFolder(const std::string& folder, int count) {
    images_.clear();
    bool ok = true;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%02d.png", i);
        Surface s = Surface::load(folder + name);
        if (s.isNull()) ok = false;
        images_.push_back(std::move(s));
    }
    return ok;
}

const Surface& ImageList::ListImages(int index) const {
    static const Surface none;
    if (index < 1 || index > count()) return none;
    return images_[static_cast<size_t>(index - 1)];
}

}  // namespace platform::forms
