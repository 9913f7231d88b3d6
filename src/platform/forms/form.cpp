#include "platform/forms/form.h"

#include "platform/events.h"
#include "platform/forms/timer.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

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

Form::HandlerScope::HandlerScope(Form* f) : f_(f) { ++f_->handlerDepth_; }
Form::HandlerScope::~HandlerScope() {
    if (--f_->handlerDepth_ == 0 && f_->unloaded_ && f_->deleteOnUnload_) f_->deleteWhenIdle();
}

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    registerForm(this);
}

Form::~Form() {
    for (Timer* t : timers_) t->detachFromOwner();
    unregisterForm(this);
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
    if (!stretch || s.isNull() || (s.width() == width() && s.height() == height())) {
        canvas_.setPicture(s);
        return;
    }
    canvas_.setPicture(Surface::fromImage(
        s.asImage().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void Form::keyDown(int keyCode, int shift) {
    HandlerScope h(this);
    Form_KeyDown(keyCode, shift);
}

void Form::keyUp(int keyCode, int shift) {
    HandlerScope h(this);
    Form_KeyUp(keyCode, shift);
}

bool Form::previewKey(QWidget* w, QKeyEvent* ke) {
    if (!KeyPreview || !isEnabled()) return false;
    // A key the focus widget ignores travels up to its parents with the same event;
    // the form handles it once, where it first arrives.
    QWidget* focus = QApplication::focusWidget();
    const bool first = w == focus || (w == this && (!focus || focus->window() != this));
    if (!first) return false;
    int code = virtualKey(*ke);
    if (code == 0) return false;
    const int shift = shiftState(*ke);
    noteInputDelivered();
    HandlerScope h(this);
    if (ke->type() == QEvent::KeyPress) {
        Form_KeyDown(code, shift);
    } else {
        // A held key repeats its key-down only, as on Windows.
        if (ke->isAutoRepeat()) return true;
        Form_KeyUp(code, shift);
    }
    return code == 0;
}

bool Form::wheel(int delta, int shift) {
    if (!wheelHook_) return false;
    noteInputDelivered();
    HandlerScope h(this);
    return wheelHook_(delta, shift);
}

void Form::addTimer(Timer* t) { timers_.push_back(t); }
void Form::removeTimer(Timer* t) { std::erase(timers_, t); }

void Form::Load() {
    if (loaded_ || loading_) return;
    loading_ = true;
    unloaded_ = false;
    {
        HandlerScope h(this);
        Form_Load();
    }
    loading_ = false;
    loaded_ = true;
    formLoaded(this);
}

void Form::setVisible(bool visible) {
    if (visible && !loaded_) Load();
    QWidget::setVisible(visible);
}

void Form::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    canvas_.paint(p, e->rect());
}

void Form::resizeEvent(QResizeEvent*) {
    HandlerScope h(this);
    Form_Resize();
}

bool Form::runUnload(int mode) {
    HandlerScope h(this);
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    return cancel == 0;
}

void Form::finishUnload() {
    loaded_ = false;
    unloaded_ = true;
    for (Timer* t : timers_) t->setEnabled(false);
    hide();
    formUnloaded(this);
    if (deleteOnUnload_ && handlerDepth_ == 0) deleteWhenIdle();
}

void Form::deleteWhenIdle() {
    // Deferred: the caller of unload() may still be a handler of another window that
    // goes on using this form's state before it returns to the event loop.
    deleteLater();
}

void Form::closeEvent(QCloseEvent* e) {
    if (!loaded_) { e->accept(); return; }
    if (runUnload(vbFormControlMenu)) {
        e->accept();
        finishUnload();
    } else {
        e->ignore();
    }
}

bool Form::unload() {
    if (!loaded_) return true;
    if (!runUnload(vbFormCode)) return false;
    finishUnload();
    return true;
}

void Form::showModal(QWidget* owner) {
    forms::showModal(this, owner ? owner : activeOwner());
}

void Form::mousePressEvent(QMouseEvent* e) {
    HandlerScope h(this);
    Form_MouseDown(mouseButtons(e->button()), mouseShift(e->modifiers()),
                   e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
    HandlerScope h(this);
    Form_MouseUp(mouseButtons(e->button()), mouseShift(e->modifiers()),
                 e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}

void Form::mouseMoveEvent(QMouseEvent* e) {
    HandlerScope h(this);
    Form_MouseMove(mouseButtons(e->buttons()), mouseShift(e->modifiers()),
                   e->position().x() * TwipsPerPixel, e->position().y() * TwipsPerPixel);
}

}  // namespace platform::forms
