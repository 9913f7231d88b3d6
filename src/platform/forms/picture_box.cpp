#include "platform/forms/picture_box.h"

#include "platform/forms/form.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::forms {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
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
    canvas_.paint(p, e->rect());
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) onMouseDown(mouseButtons(e->button()), mouseShift(e->modifiers()), e->position().x(), e->position().y());
    else e->ignore();
}
void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp) onMouseUp(mouseButtons(e->button()), mouseShift(e->modifiers()), e->position().x(), e->position().y());
    else e->ignore();
}
void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(mouseButtons(e->buttons()), mouseShift(e->modifiers()), e->position().x(), e->position().y());
    else e->ignore();
}

}  // namespace platform::forms
