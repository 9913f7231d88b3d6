#include "platform/events.h"

#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
uint64_t g_passes = 0;

// A whole-millisecond timer wakes up to a few milliseconds late; wake this much
// early and finish the wait with short sleeps.
constexpr int32_t kEarlyWakeMs = 3;

void processPending() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

#ifdef __linux__
// A kernel timer that ends the event loop's sleep at the very start of the due
// millisecond. Every wake-up costs the processor far more than the little a frame does,
// so a wait is one sleep, not an early wake and a second, precise sleep after it.
class PreciseWake {
public:
    // Null where the kernel gives no timer.
    static PreciseWake* instance() {
        static PreciseWake* w = [] {
            const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
            return fd < 0 ? nullptr : new PreciseWake(fd);
        }();
        return w;
    }

    // Sleeps in the event loop until input or the start of millisecond `due` (a
    // reading of `c`).
    void wait(Clock& c, uint32_t due) {
        if (!notifier_) {  // one per application, like the application's own timers
            notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
                uint64_t expirations = 0;
                if (read(fd_, &expirations, sizeof expirations) > 0) firedFor_ = armedFor_;
            });
        }
        // The counter first: should a millisecond begin between the two readings, the
        // wake comes a millisecond late, never early.
        const int32_t left = static_cast<int32_t>(due - c.now());
        const auto now = std::chrono::steady_clock::now();
        if (left <= 0) return;
        // The counter's milliseconds begin where the steady clock's do.
        const auto at = std::chrono::floor<std::chrono::milliseconds>(now) + std::chrono::milliseconds(left);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        // A handler run by this wait may wait itself and take the timer over: only a
        // wake meant for this wait ends it on time; any other returns to the caller,
        // which looks at the time and waits again.
        const uint64_t mine = ++armedFor_;
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (firedFor_ != mine) {  // input came first: the timer must not wake the next wait
            const itimerspec off{};
            timerfd_settime(fd_, 0, &off, nullptr);
            uint64_t expirations = 0;
            if (read(fd_, &expirations, sizeof expirations) < 0) { /* nothing was due */ }
            return;
        }
        // A clock of another kind may count its milliseconds from another instant.
        const int32_t rest = static_cast<int32_t>(due - c.now());
        if (rest > 0 && rest <= 1) c.sleepUntil(due);
    }

private:
    explicit PreciseWake(int fd) : fd_(fd) {}
    int fd_;
    QPointer<QSocketNotifier> notifier_;
    uint64_t armedFor_ = 0;  // the wait the timer is set for
    uint64_t firedFor_ = 0;  // the wait whose timer went off last
};
#endif
}  // namespace

uint64_t eventPasses() { return g_passes; }

namespace {
uint64_t g_inputs = 0;
}  // namespace

void noteInputDelivered() { ++g_inputs; }
uint64_t inputDelivered() { return g_inputs; }

void DoEvents() {
    ++g_passes;
    Clock& c = clock();
    if (c.isVirtual()) static_cast<VirtualClock&>(c).pass();
    processPending();
}

void DoEventsUntil(uint32_t due) {
    ++g_passes;
    Clock& c = clock();
    if (c.isVirtual()) {
        auto& v = static_cast<VirtualClock&>(c);
        v.pass();
        const uint64_t inputsBefore = g_inputs;
        processPending();
        // As the real pump: input that was waiting ends the call without a wait.
        if (g_inputs != inputsBefore) return;
        v.waitUntil(due);
        processPending();
        return;
    }
    auto* app = QCoreApplication::instance();
    int32_t remaining = static_cast<int32_t>(due - c.now());
#ifdef __linux__
    if (remaining > 0 && app) {
        if (PreciseWake* w = PreciseWake::instance()) {
            w->wait(c, due);
            return;
        }
    }
#endif
    if (remaining > kEarlyWakeMs && app) {
        // Runs what is pending; only when nothing was, sleeps in the event loop until
        // input arrives or shortly before the deadline. One timer serves every wait.
        static QPointer<QTimer> wake;
        static bool timedOut = false;
        if (!wake) {  // made once per application
            wake = new QTimer(app);
            wake->setTimerType(Qt::PreciseTimer);
            wake->setSingleShot(true);
            QObject::connect(wake, &QTimer::timeout, [] { timedOut = true; });
        }
        timedOut = false;
        wake->start(remaining - kEarlyWakeMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        wake->stop();
        if (!timedOut) return;  // input came first: the caller looks at it now
    } else {
        processPending();
    }
    remaining = static_cast<int32_t>(due - c.now());
    // Finish the last milliseconds precisely. Input arriving now waits at most this long.
    if (remaining > 0 && remaining <= kEarlyWakeMs + 1) c.sleepUntil(due);
}

}  // namespace platform
