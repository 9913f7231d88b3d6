/*
 * Keeps the widget's size and hands pictures and repaints to the canvas.
 */
#include "platform/forms/picture_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform::forms {

PictureBox::PictureBox(QWidget* parent) : ControlWidget(parent) {
    // Qt then skips erasing the background, so the canvas must cover the exposed region itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PictureBox::setPicture(const Surface& s) {
    if (AutoSize && !s.isNull()) resize(s.width(), s.height());
    canvas_.setPicture(s);
}

void PictureBox::setDrawSize(int w, int h) { resize(w, h); }

void PictureBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    canvas_.paint(p, e->region());
}

}  // namespace platform::forms
