/*
 * Each entry starts as a path to decode later or as a ready surface, and lookups work on either
 * kind.
 */
#include "platform/forms/image_list.h"

#include <QFile>
#include <cstdio>

namespace platform::forms {

bool ImageList::loadFolder(const std::string& folder, int count) {
    images_.clear();
    bool ok = true;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%02d.png", i);
        Entry e;
        e.path = folder + name;
        // A missing file still takes its slot, so later pictures keep their numbers.
        if (!QFile::exists(QString::fromStdString(e.path))) ok = false;
        images_.push_back(std::move(e));
    }
    return ok;
}

void ImageList::add(Surface s) {
    Entry e;
    e.image = std::move(s);
    e.decoded = true;
    images_.push_back(std::move(e));
}

// The reference points into the list: a later add or loadFolder can leave it dangling.
const Surface& ImageList::ListImages(int index) const {
    static const Surface none;
    if (index < 1 || index > count()) return none;
    const Entry& e = images_[static_cast<size_t>(index - 1)];
    if (!e.decoded) {
        e.image = Surface::load(e.path);
        // Set even when the load fails, so an unreadable file is not tried again.
        e.decoded = true;
    }
    return e.image;
}

Surface ImageList::decodeOnce(int index) const {
    if (index < 1 || index > count()) return {};
    const Entry& e = images_[static_cast<size_t>(index - 1)];
    return e.decoded ? e.image : Surface::load(e.path);
}

int ImageList::decodedCount() const {
    int n = 0;
    for (const Entry& e : images_) n += e.decoded && !e.path.empty();
    return n;
}

}  // namespace platform::forms
