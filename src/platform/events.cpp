#include "platform/events.h"

#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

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
