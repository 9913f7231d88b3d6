// Modal windows: one call for dialogs, message boxes, print dialogs and waits alike.
//
// The call shows the window over its owner (it stays above the owner and goes with it),
// keeps input away from every other window, and lets events run beneath it until the
// window is hidden: window timers tick, the caller's loop waits. Nothing here uses a
// dialog's own exec(), which would stop the virtual clock of a test and let keys a test
// posts pass the modal window. After the call returns the caller re-checks its state:
// anything may have happened meanwhile.
//
// Tests answer modal windows through a responder. On a virtual clock a window nobody
// answers is given up after kUnansweredModalMs of virtual time and reported, so a test
// fails instead of hanging. A wait on real time (a network reply) stays on real time.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace platform::forms {

struct ModalOptions {
    // Waits on the real clock even while a virtual clock is installed.
    bool realTime = false;
    // Ends the wait when it returns true (a reply has come); checked on every pass.
    std::function<bool()> done;
    // Ends the wait after this many milliseconds; 0 waits without limit.
    uint32_t timeoutMs = 0;
};

enum class ModalEnd { Closed, Done, TimedOut, Unanswered };

// Shows `window` modally over `owner` (its window is used) and returns when `window`
// is hidden, or when the options end the wait. With no window, only the options end
// it; input to every form is held off meanwhile.
ModalEnd showModal(QWidget* window, QWidget* owner, const ModalOptions& options = {});

// The window a new modal window belongs to: the top modal window, else the active
// window, else the first visible form.
QWidget* activeOwner();
// True while a modal window or wait is up and `window` is neither it nor above it.
bool inputBlockedByModal(const QWidget* window);
// The modal window on top, nullptr if none.
QWidget* topModalWindow();
// True while any modal call (a window or a wait) has not yet returned.
bool modalOpen();

// Called once for every modal window as it shows (tests answer it here, or schedule
// the answer on the virtual clock). An empty function removes it.
using ModalResponder = std::function<void(QWidget& window)>;
void setModalResponder(ModalResponder r);

// Called when a modal window (nullptr: a wait without one) on the virtual clock has had
// no answer for kUnansweredModalMs; the window is then hidden. The default writes to
// stderr; the test environment turns it into a failure.
constexpr uint32_t kUnansweredModalMs = 10 * 60 * 1000;
using UnansweredModalHandler = std::function<void(QWidget* window)>;
void setUnansweredModalHandler(UnansweredModalHandler h);

// Releases a pointer confinement before a modal window shows (a held grab would make
// the window unclickable). The mouse steering installs it; grabs made through Qt are
// released by the runtime itself.
void setPointerReleaser(std::function<void()> release);

}  // namespace platform::forms
