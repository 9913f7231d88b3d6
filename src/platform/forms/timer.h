// Window timers.
#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace platform::forms {

class Form;

// A window timer: calls onTimer every Interval ms while enabled. Under a virtual clock
// it runs on that clock, from the event pump, so tests stay deterministic.
class Timer {
public:
    explicit Timer(int intervalMs = 0, bool enabled = false);
    // A timer of a form: it stops when the form is unloaded, and its handler counts as
    // one of the form's.
    Timer(Form& owner, int intervalMs, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setInterval(int ms);
    int interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    std::function<void()> onTimer;

    // The owner is going away before the timer (for Form).
    void detachFromOwner() { owner_ = nullptr; }

private:
    void restart();
    void fire();
    Form* owner_ = nullptr;
    void scheduleVirtual();
    int interval_;
    bool enabled_ = false;
    std::unique_ptr<QTimer> qt_;
    // Shared with the ticks scheduled on a virtual clock, which may outlive the timer.
    struct State {
        uint64_t generation = 0;
        bool running = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform::forms
