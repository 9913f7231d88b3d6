/*
 * Setters store the picture or the stretch flag and schedule a repaint; paintEvent later draws
 * from whatever the two hold by then.
 */
#include "platform/forms/image.h"

#include <QPainter>

namespace platform::forms {

Image::Image(QWidget* parent) : ControlWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void Image::setPicture(const Surface& s) {
    picture_ = s;
    update();
}

void Image::setStretch(bool on) {
    stretch_ = on;
    update();
}

void Image::paintEvent(QPaintEvent*) {
    // A picture with either side zero draws nothing, leaving the control see-through.
    if (picture_.width() == 0 || picture_.height() == 0) return;
    QPainter p(this);
    const QImage img = picture_.asImage();
    if (stretch_) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), img);
    } else {
        p.drawImage(0, 0, img);
    }
}

}  // namespace platform::forms
