#include "platform/forms/canvas.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace platform::forms {

Canvas::Canvas(QWidget* owner, Pixel back) : owner_(owner), back_(back) {}

void Canvas::sync() const {
    const int w = owner_->width(), h = owner_->height();
    if (persistent_.width() == w && persistent_.height() == h) return;
    // Kept pixels stay; the area the window gained shows the assigned picture on the
    // back colour, as it would have had the picture been assigned at this size (a
    // window laid out before its maximised size is known shows its whole scene).
    const Surface back = background();
    auto grow = [&back](const Surface& layer) {
        Surface grown = back;
        grown.blit(0, 0, layer);
        return grown;
    };
    // Layers showing one picture stay one: grown apart they would cost a full-window
    // picture each.
    const bool oneLayer = screen_.sharesPixelsWith(persistent_);
    persistent_ = grow(persistent_);
    screen_ = oneLayer ? persistent_ : grow(screen_);
}

Surface Canvas::background() const {
    // A picture that fills the area is the background itself, shared, not copied.
    if (picture_.width() == owner_->width() && picture_.height() == owner_->height()) return picture_;
    Surface s(owner_->width(), owner_->height(), back_);
    if (!picture_.isNull()) s.blit(0, 0, picture_);
    return s;
}

void Canvas::setPicture(const Surface& s) {
    picture_ = s;
    // Both layers are replaced whole: growing them to the new size first would only
    // copy pixels about to be dropped.
    persistent_ = background();
    screen_ = persistent_;
    changed();
}

void Canvas::setBackColor(Pixel p) {
    back_ = p;
    // A box without a picture shows its colour at once, as a fresh box would.
    if (picture_.isNull()) setPicture({});
}

void Canvas::setAutoRedraw(bool on) {
    if (on == autoRedraw_) return;
    autoRedraw_ = on;
    sync();
    // Off: the window goes on showing the persistent picture until drawn over.
    if (!on) screen_ = persistent_;
    changed();
}

Surface& Canvas::target() {
    sync();
    return autoRedraw_ ? persistent_ : screen_;
}

const Surface& Canvas::image() const {
    sync();
    return autoRedraw_ ? persistent_ : screen_;
}

void Canvas::changed(const QRect& r) { owner_->update(r); }
void Canvas::changed() { owner_->update(); }

void Canvas::Cls() {
    sync();
    if (autoRedraw_) persistent_ = background();
    else screen_ = persistent_;
    changed();
}

void Canvas::blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop op) {
    target().blit(dx, dy, w, h, src, sx, sy, op);
    changed(QRect(dx, dy, w, h));
}

void Canvas::blitRects(const std::vector<QRect>& rects, const Surface& src) {
    if (rects.empty()) return;
    Surface& t = target();
    // Rectangles near one another are shown as one: each rectangle shown is a request
    // of its own to the window system, which costs more than a few pixels more.
    constexpr int kNear = 16;
    std::vector<QRect> groups;
    for (const QRect& r : rects) {
        t.blit(r.x(), r.y(), r.width(), r.height(), src, r.x(), r.y(), Rop::Copy);
        QRect g = r;
        for (size_t i = 0; i < groups.size();) {
            if (groups[i].adjusted(-kNear, -kNear, kNear, kNear).intersects(g)) {
                g |= groups[i];
                groups[i] = groups.back();
                groups.pop_back();
                i = 0;  // the grown group may now reach one already passed
            } else {
                ++i;
            }
        }
        groups.push_back(g);
    }
    QRegion region;
    for (const QRect& g : groups) region += g;
    // Shown now, as one paint, not on the loop's next pass.
    owner_->repaint(region);
}

void Canvas::paintPicture(const Surface& src, int x, int y, int w, int h) {
    if (src.isNull() || w <= 0 || h <= 0) return;
    const Surface scaled = Surface::fromImage(
        src.asImage().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    blit(x, y, w, h, scaled, 0, 0, Rop::Copy);
}

void Canvas::paint(QPainter& p, const QRegion& region) const {
    const Surface& shown = image();
    if (shown.isNull()) return;
    // Only the rectangles asked for: a frame that changed a few small places of a
    // large picture repaints (and sends to the screen) only those.
    const QImage img = shown.asImage();
    for (const QRect& r : region) p.drawImage(r.topLeft(), img, r);
}

}  // namespace platform::forms
