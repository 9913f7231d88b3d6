#include "platform/events.h"

#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>

namespace platform {

namespace {
uint64_t g_passes = 0;

// A whole-millisecond timer wakes up to a few milliseconds late; wake this much
// early and finish the wait with short sleeps.
constexpr int32_t kEarlyWakeMs = 3;

// A wake-up at the start of a given millisecond, for the event loop to wait on. The
// loop's own timers count whole milliseconds and wake up to one late, so a timer alone
// would make every frame late; a timer early plus a short sleep wakes the thread twice.
// A timer descriptor the loop watches wakes it once, on time.
class ExactWake {
public:
    // Arms the wake-up `ms` milliseconds on from the start of the current millisecond
    // of the steady clock (the clock the millisecond counter reads). False when there
    // is no descriptor to wait on.
    bool arm(int32_t ms) {
        if (!ready()) return false;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(now) + std::chrono::milliseconds(ms);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at).count();
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr) != 0) return false;
        armed_ = true;
        return true;
    }
    // Whether the wake-up was still to come. A wait something else ended early
    // leaves no wake-up behind to wake a later one.
    bool disarm() {
        if (!armed_) return false;
        armed_ = false;
        const itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr);
        return true;
    }

private:
    bool ready() {
        if (fd_ < 0) {
            if (failed_) return false;
            // steady_clock is CLOCK_MONOTONIC.
            fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
            if (fd_ < 0) {
                failed_ = true;
                return false;
            }
        }
        if (!notifier_) {  // made once per application
            notifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read,
                                            QCoreApplication::instance());
            const int fd = fd_;
            QObject::connect(notifier_, &QSocketNotifier::activated, [this, fd] {
                uint64_t expirations = 0;
                if (::read(fd, &expirations, sizeof expirations) < 0) {}
                armed_ = false;
            });
        }
        return true;
    }
    int fd_ = -1;
    bool failed_ = false;
    bool armed_ = false;
    QPointer<QSocketNotifier> notifier_;
};

ExactWake& exactWake() {
    static ExactWake w;
    return w;
}

void processPending() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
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
    if (remaining > 0 && app && exactWake().arm(remaining)) {
        // Runs what is pending; only when nothing was, sleeps in the event loop until
        // input arrives or the due time comes, woken once and on time.
        const uint64_t inputsBefore = g_inputs;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!exactWake().disarm()) return;        // the due time came
        if (g_inputs != inputsBefore) return;     // input: the caller looks at it now
        // Something else ran: a wait nearly over is finished below, a longer one goes
        // back to the caller, as with the timer.
    } else if (remaining > kEarlyWakeMs && app) {
        // Without a wake-up descriptor: a timer wakes a little early, and a sleep
        // finishes the wait. One timer serves every wait.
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
