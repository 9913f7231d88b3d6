#include "platform/forms/image.h"

#include "platform/forms/placement.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::forms {

Image::Image(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void Image::setBounds(int left, int top, int width, int height) { placeControl(this, left, top, width, height); }

void Image::setPicture(const Surface& s) {
    picture_ = s;
    update();
}

void Image::setStretch(bool on) {
    stretch_ = on;
    update();
}

void Image::paintEvent(QPaintEvent*) {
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

void Image::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
}

}  // namespace platform::forms
