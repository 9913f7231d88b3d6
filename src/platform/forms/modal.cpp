#include "platform/forms/modal.h"

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms/form.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform::forms {

namespace {

struct Entry {
    QPointer<QWidget> window;
    bool windowless;
};
std::vector<Entry>& stack() {
    static std::vector<Entry> s;
    return s;
}
ModalResponder g_responder;
UnansweredModalHandler g_unanswered;
std::function<void()> g_releasePointer;

// How long one pass of the modal pump may wait for input before it looks again.
constexpr uint32_t kPassMs = 50;

void releasePointer() {
    if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
    if (QWidget* k = QWidget::keyboardGrabber()) k->releaseKeyboard();
    if (g_releasePointer) g_releasePointer();
}

void reportUnanswered(QWidget* w) {
    if (g_unanswered) {
        g_unanswered(w);
        return;
    }
    std::fprintf(stderr, "modal window \"%s\" was not answered\n",
                 w ? w->windowTitle().toLocal8Bit().constData() : "(wait)");
}

// One pass on real time, whatever clock is installed: runs what is pending, or sleeps
// until input arrives or `ms` have passed.
void realTimePass(uint32_t ms) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(static_cast<int>(ms));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void placeOver(QWidget& w, QWidget* owner) {
    QWidget* top = owner ? owner->window() : nullptr;
    if (!top || top == &w) return;
    // The system keeps a window with a transient parent above it and minimises the two
    // together. Qt names the owner to an X11 window manager only for a dialog's type
    // (which it announces as a dialog too): a plain window over an owner would go to
    // the task list alone, minimised by its own box, and leave its owner blocked.
    // The type is fixed when the native window is made, so only a hidden one changes.
    if (w.windowType() == Qt::Window && !w.isVisible())
        w.setWindowFlags((w.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    w.winId();
    top->winId();
    if (w.windowHandle() && top->windowHandle())
        w.windowHandle()->setTransientParent(top->windowHandle());
}

}  // namespace

ModalEnd showModal(QWidget* window, QWidget* owner, const ModalOptions& o) {
    // The session is ending: nobody is there to answer.
    if (SessionEnding()) return ModalEnd::Closed;
    releasePointer();
    QPointer<QWidget> w(window);
    if (w) {
        placeOver(*w, owner);
        if (!w->isVisible()) w->setWindowModality(Qt::ApplicationModal);
        stack().push_back({w, false});
        w->show();
        w->raise();
        w->activateWindow();
        if (g_responder) g_responder(*w);
    } else {
        stack().push_back({nullptr, true});
    }

    const bool virtualTime = clock().isVirtual() && !o.realTime;
    const uint32_t start = clock().now();
    QElapsedTimer real;
    real.start();
    auto elapsed = [&]() -> uint32_t {
        return o.realTime ? static_cast<uint32_t>(real.elapsed()) : msSince(clock().now(), start);
    };

    ModalEnd end = ModalEnd::Closed;
    for (;;) {
        if (window && (!w || !w->isVisible())) break;
        if (SessionEnding()) {
            // Closed as if cancelled: a message box gives its escape button's answer.
            if (w) w->hide();
            break;
        }
        if (o.done && o.done()) { end = ModalEnd::Done; break; }
        const uint32_t spent = elapsed();
        if (o.timeoutMs && spent >= o.timeoutMs) { end = ModalEnd::TimedOut; break; }
        if (virtualTime && spent >= kUnansweredModalMs) {
            reportUnanswered(w);
            if (w) w->hide();
            end = ModalEnd::Unanswered;
            break;
        }
        uint32_t pass = kPassMs;
        if (o.timeoutMs) pass = std::min(pass, o.timeoutMs - spent);
        if (o.realTime) realTimePass(pass);
        else DoEventsUntil(clock().now() + pass);
    }

    auto& s = stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if ((window && it->window == w) || (!window && it->windowless)) {
            s.erase(std::next(it).base());
            break;
        }
    }
    if (w && !w->isVisible()) w->setWindowModality(Qt::NonModal);
    return end;
}

QWidget* topModalWindow() {
    for (auto it = stack().rbegin(); it != stack().rend(); ++it)
        if (it->window && it->window->isVisible()) return it->window;
    return nullptr;
}

bool modalOpen() { return !stack().empty(); }

QWidget* activeOwner() {
    if (QWidget* m = topModalWindow()) return m;
    if (QWidget* a = QApplication::activeWindow()) return a;
    for (Form* f : loadedForms())
        if (f->isVisible()) return f;
    return nullptr;
}

bool inputBlockedByModal(const QWidget* window) {
    const auto& s = stack();
    if (s.empty() || !window) return false;
    const Entry& top = s.back();
    if (top.windowless) return true;
    if (!top.window) return false;
    // The modal window itself and windows opened from it (pop-ups, its own dialogs).
    for (const QWidget* p = window; p; p = p->parentWidget())
        if (p == top.window) return false;
    return true;
}

void setModalResponder(ModalResponder r) { g_responder = std::move(r); }
void setUnansweredModalHandler(UnansweredModalHandler h) { g_unanswered = std::move(h); }
void setPointerReleaser(std::function<void()> release) { g_releasePointer = std::move(release); }

}  // namespace platform::forms
