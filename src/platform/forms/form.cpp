#include "platform/forms/form.h"

#include "platform/events.h"
#include "platform/iconify.h"
#include "platform/forms/timer.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace platform::forms {

namespace {
// How long a maximise or its undoing may take to bring its new size.
constexpr int kSizeWaitMs = 300;
}  // namespace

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

int wheelKeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    int r = 0;
    if (b & Qt::LeftButton) r |= MK_LBUTTON;
    if (b & Qt::RightButton) r |= MK_RBUTTON;
    if (b & Qt::MiddleButton) r |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) r |= MK_SHIFT;
    if (m & Qt::ControlModifier) r |= MK_CONTROL;
    return r;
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
    hwnd_ = registerWindow(this);
}

Form::~Form() {
    for (Timer* t : timers_) t->detachFromOwner();
    // A procedure that subclassed the window learns of its end and can put the one it
    // replaced back.
    SendMessage(hwnd_, WM_DESTROY, 0, 0);
    unregisterWindow(hwnd_);
    unregisterForm(this);
}

void Form::moveTwips(int left, int top) { move(twipsToPixels(left), twipsToPixels(top)); }

void Form::resizeTwips(int w, int h) {
    normalSize_ = QSize(twipsToPixels(w), twipsToPixels(h));
    if (fixedBorder_) applySizeHold();
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) resize(normalSize_);
}

void Form::centreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        moveTwips((pixelsToTwips(s.width()) - outerWidthTwips()) / 2,
                  (pixelsToTwips(s.height()) - outerHeightTwips()) / 2);
    }
}

int Form::outerWidthTwips() const { return pixelsToTwips(frameGeometry().width()); }
int Form::outerHeightTwips() const { return pixelsToTwips(frameGeometry().height()); }

void Form::setOuterSizeTwips(int w, int h) {
    const QSize frame = frameGeometry().size() - size();
    resizeTwips(w - pixelsToTwips(frame.width()), h - pixelsToTwips(frame.height()));
}

void Form::setFixedBorder(bool fixed) {
    fixedBorder_ = fixed;
    normalSize_ = size();
    // Changing window flags re-creates a shown window; only a fresh one takes them.
    if (!isVisible()) setWindowFlag(Qt::WindowMaximizeButtonHint, !fixed);
    applySizeHold();
}

void Form::setMinMaxButtons(bool minButton, bool maxButton) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, minButton);
    setWindowFlag(Qt::WindowMaximizeButtonHint, maxButton);
}

void Form::applySizeHold() {
    // A window manager will not maximise a window whose size is held, so the hold is
    // lifted while the form is maximised (by code: the player has no maximise box).
    const bool held = fixedBorder_ && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    if (held) {
        setFixedSize(normalSize_.isValid() ? normalSize_ : size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

int Form::windowStateCode() const {
    const Qt::WindowStates s = windowState();
    if (iconifying_ || (s & Qt::WindowMinimized)) return vbMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return vbMaximized;
    return vbNormal;
}

void Form::setWindowStateCode(int state) {
    if (state == vbMinimized && windowStateCode() == vbMinimized) return;
    const Qt::WindowStates now = windowState();
    constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (state == vbMinimized && (now & kLarge) && IconifyWindow(this)) {
        // The window manager minimises it and keeps it maximised underneath; until it
        // answers, the window counts as minimised already, and the notice is due now.
        iconifying_ = true;
        reportResize();
        return;
    }
    iconifying_ = false;
    Qt::WindowStates s = now & ~(Qt::WindowMinimized | kLarge);
    // A minimised window remembers whether it was maximised: restored from the task
    // bar, it comes back the way it was, as after the window manager's own minimise.
    if (state == vbMinimized) s |= Qt::WindowMinimized | (now & kLarge);
    else if (state == vbMaximized) s |= Qt::WindowMaximized;
    if (s == now) return;
    const QSize before = size();
    settingState_ = true;
    if (state == vbMaximized) {  // lift the hold before the window manager looks
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    setWindowState(s);
    settingState_ = false;
    applySizeHold();
    // A maximise or a restore from it changes the size as well, which the window
    // system reports a little later: one notification for both.
    const bool sizeComes = isVisible() && state != vbMinimized &&
                           (state == vbMaximized || reportedState_ == vbMaximized) && size() == before;
    if (sizeComes) reportResizeSoon(kSizeWaitMs);
    else reportResize();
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
        // The X server repeats a held key as a release and a press of the same moment;
        // Qt flags the pair only when the press is already queued behind the release.
        // A press of a key still down is a repeat too (a repeat without releases).
        const bool repeat = ke->isAutoRepeat() || keyIsHeld(code) ||
                            (ke->timestamp() != 0 && lastKeyUp_.code == code &&
                             lastKeyUp_.time == ke->timestamp());
        keyWentDown(code);
        // Handlers nest (a key handler may run the game), so each key sets its own.
        const bool outer = keyRepeating_;
        keyRepeating_ = repeat;
        Form_KeyDown(code, shift);
        keyRepeating_ = outer;
    } else {
        lastKeyUp_ = {code, ke->timestamp()};
        // A held key repeats its key-down only, as on Windows.
        if (ke->isAutoRepeat()) return true;
        keyWentUp(code);
        Form_KeyUp(code, shift);
    }
    return code == 0;
}

void Form::wheel(int delta, int keyFlags, QPoint at) {
    if (delta == 0) return;
    noteInputDelivered();
    HandlerScope h(this);
    SendMessage(hwnd_, WM_MOUSEWHEEL, wheelWParam(delta, keyFlags), pointLParam(at.x(), at.y()));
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
    canvas_.paint(p, e->region());
}

void Form::resizeEvent(QResizeEvent* e) {
    // A size set by code is reported at once, inside the call that set it (a layout
    // guards against its own resizes that way); the window manager's goes with the
    // state change it belongs to.
    if (e->spontaneous()) reportResizeSoon(0);
    else reportResize();
}

void Form::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) releaseHeldKeys();
    if (e->type() == QEvent::WindowStateChange && !settingState_) {
        // The window manager's answer to a minimise asked of it, or a later change.
        iconifying_ = false;
        applySizeHold();
        const auto old = static_cast<QWindowStateChangeEvent*>(e)->oldState();
        const bool sizeComes = ((old ^ windowState()) & Qt::WindowMaximized) &&
                               !(windowState() & Qt::WindowMinimized) && !(old & Qt::WindowMinimized);
        reportResizeSoon(sizeComes ? kSizeWaitMs : 0);
    }
    QWidget::changeEvent(e);
}

void Form::keyWentDown(int code) {
    if (!keyIsHeld(code)) heldKeys_.push_back(code);
}

void Form::keyWentUp(int code) { std::erase(heldKeys_, code); }

bool Form::keyIsHeld(int code) const {
    return std::find(heldKeys_.begin(), heldKeys_.end(), code) != heldKeys_.end();
}

void Form::releaseHeldKeys() {
    // Another program, one of our own windows or minimising took the keyboard: a key
    // held now is released there, and its key-up would never come here. A soft drop
    // left on would send every following block down at once.
    HandlerScope h(this);
    // In the order they went down; a handler may press or release keys itself, so each
    // key leaves the list before its key-up runs.
    while (!heldKeys_.empty()) {
        int code = heldKeys_.front();
        heldKeys_.erase(heldKeys_.begin());
        Form_KeyUp(code, 0);
    }
}

void Form::reportResizeSoon(int waitMs) {
    if (!resizeReport_) {
        resizeReport_ = new QTimer(this);
        resizeReport_->setSingleShot(true);
        QObject::connect(resizeReport_, &QTimer::timeout, this, [this] { reportResize(); });
    }
    // A pending wait for a size is cut short when the size comes.
    if (resizeReport_->isActive() && resizeReport_->remainingTime() <= waitMs) return;
    resizeReport_->start(waitMs);
}

void Form::reportResize() {
    if (resizeReport_) resizeReport_->stop();
    const int state = windowStateCode();
    if (size() == reportedSize_ && state == reportedState_) return;
    reportedSize_ = size();
    reportedState_ = state;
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

bool Form::unload(int mode) {
    if (!loaded_) return true;
    if (!runUnload(mode)) return false;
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
