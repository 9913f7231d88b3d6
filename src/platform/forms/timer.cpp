#include "platform/forms/timer.h"

#include "platform/clock.h"
#include "platform/forms/form.h"

#include <QTimer>

namespace platform::forms {

Timer::Timer(int intervalMs, bool enabled)
    : interval_(intervalMs), state_(std::make_shared<State>()) {
    setEnabled(enabled);
}

Timer::Timer(Form& owner, int intervalMs, bool enabled)
    : owner_(&owner), interval_(intervalMs), state_(std::make_shared<State>()) {
    owner.addTimer(this);
    setEnabled(enabled);
}

Timer::~Timer() {
    ++state_->generation;
    if (owner_) owner_->removeTimer(this);
}

void Timer::fire() {
    if (!onTimer) return;
    if (!owner_) {
        onTimer();
        return;
    }
    Form::HandlerScope h(owner_);
    onTimer();
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (enabled_) restart();
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    restart();
}

void Timer::restart() {
    ++state_->generation;
    if (qt_) qt_->stop();
    // An interval of 0 keeps a window timer from firing, even when enabled.
    if (!enabled_ || interval_ <= 0) return;
    if (clock().isVirtual()) {
        scheduleVirtual();
        return;
    }
    if (!qt_) {
        qt_ = std::make_unique<QTimer>();
        qt_->setTimerType(Qt::PreciseTimer);
        QObject::connect(qt_.get(), &QTimer::timeout, [this] { fire(); });
    }
    qt_->start(interval_);
}

void Timer::scheduleVirtual() {
    auto state = state_;
    const uint64_t mine = state->generation;
    static_cast<VirtualClock&>(clock()).after(static_cast<uint32_t>(interval_), [this, state, mine] {
        if (state->generation != mine) return;  // disabled, restarted or destroyed meanwhile
        scheduleVirtual();
        // A window timer does not fire into its own handler while that handler lets
        // events run: the tick is skipped, as the system's timers do.
        if (state->running || !onTimer) return;
        state->running = true;
        fire();
        state->running = false;
    });
}

}  // namespace platform::forms
