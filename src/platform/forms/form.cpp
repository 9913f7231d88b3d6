#include "platform/forms/form.h"

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms/keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace platform::forms {

int mouseButtons(Qt::MouseButtons b) {
    int r = 0;
    if (b & Qt::LeftButton) r |= vbLeftButton;
    if (b & Qt::RightButton) r |= vbRightButton;
    if (b & Qt::MiddleButton) r |= vbMiddleButton;
    return r;
}

int mouseShift(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    qApp->installEventFilter(this);
}

Form::~Form() {
    if (qApp) qApp->removeEventFilter(this);
}

void Form::moveTwips(int left, int top) { move(twipsToPixels(left), twipsToPixels(top)); }

void Form::resizeTwips(int w, int h) {
    const QSize s(twipsToPixels(w), twipsToPixels(h));
    if (minimumSize() == maximumSize()) setFixedSize(s);
    else resize(s);
}

void Form::setFixedBorder(bool fixed) {
    if (fixed) {
        setFixedSize(size());
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Form::setPicture(const Surface& s, bool stretch) {
    picture_ = s;
    stretch_ = stretch;
    update();
}

void Form::keyDown(int keyCode, int shift) { Form_KeyDown(keyCode, shift); }
void Form::keyUp(int keyCode, int shift) { Form_KeyUp(keyCode, shift); }

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this || !KeyPreview || !isEnabled()) return false;
    // A key the focus widget ignores travels up to its parents with the same event;
    // the form handles it once, where it first arrives.
    QWidget* focus = QApplication::focusWidget();
    const bool first = w == focus || (w == this && (!focus || focus->window() != this));
    if (!first) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    int code = virtualKey(*ke);
    if (code == 0) return false;
    const int shift = shiftState(*ke);
    noteInputDelivered();
    if (event->type() == QEvent::KeyPress) {
        Form_KeyDown(code, shift);
    } else {
        // A held key repeats its key-down only, as on Windows.
        if (ke->isAutoRepeat()) return true;
        Form_KeyUp(code, shift);
    }
    return code == 0;
}

void Form::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    if (stretch_) p.drawImage(rect(), picture_.asImage());
    else p.drawImage(0, 0, picture_.asImage());
}

void Form::resizeEvent(QResizeEvent*) { Form_Resize(); }

bool Form::runUnload(int mode) {
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    unloaded_ = true;
    return true;
}

void Form::closeEvent(QCloseEvent* e) {
    if (unloaded_) { e->accept(); return; }
    if (runUnload(vbFormControlMenu)) e->accept();
    else e->ignore();
}

bool Form::unload() {
    if (unloaded_) return true;
    if (!runUnload(vbFormCode)) return false;
    // Closing (not just hiding) lets the program end with its last window.
    close();
    return true;
}

void Form::showModal() {
    unloaded_ = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    inModal_ = true;
    while (isVisible() && !unloaded_) DoEventsUntil(clock().now() + 50);
    inModal_ = false;
    setWindowModality(Qt::NonModal);
}

void Form::mousePressEvent(QMouseEvent* e) {
    Form_MouseDown(mouseButtons(e->button()), mouseShift(e->modifiers()),
                   e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
    Form_MouseUp(mouseButtons(e->button()), mouseShift(e->modifiers()),
                 e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}

void Form::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove(mouseButtons(e->buttons()), mouseShift(e->modifiers()),
                   e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}

}  // namespace platform::forms
