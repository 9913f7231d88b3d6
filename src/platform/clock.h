// The millisecond counter, sleeping and the timer resolution.
//
// The game reads time only through this file. The counter is a wrapping 32-bit
// millisecond count, like the system tick count the game was designed around;
// elapsed times are unsigned differences so they survive the wrap.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds, wrapping at 2^32.
    virtual uint32_t now() = 0;
    virtual void sleep(uint32_t ms) = 0;
    // Sleeps until the counter reads `tick` (at once if it has passed).
    virtual void sleepUntil(uint32_t tick) {
        const int32_t left = static_cast<int32_t>(tick - now());
        if (left > 0) sleep(static_cast<uint32_t>(left));
    }
    // True for a clock that only moves when told to (tests).
    virtual bool isVirtual() const { return false; }
};

// The real counter: milliseconds since the machine started, like the system's tick
// count; a test can make one that starts at a chosen value (just before the wrap).
class SystemClock final : public Clock {
public:
    SystemClock() = default;
    explicit SystemClock(uint32_t startAt);
    uint32_t now() override;
    void sleep(uint32_t ms) override;
    void sleepUntil(uint32_t tick) override;
private:
    uint32_t offset_ = 0;
};

// A clock for tests: time stands still until the test moves it, or moves a fixed step
// on every pass of the event pump. Actions can be scheduled at chosen ticks; they run
// from the pump once their tick has come (the scripted key presses of a test game).
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint32_t start = 0, uint32_t stepPerPass = 0);
    uint32_t now() override { return now_; }
    void sleep(uint32_t ms) override { advance(ms); }
    bool isVirtual() const override { return true; }

    void advance(uint32_t ms) { now_ += ms; }
    void set(uint32_t tick) { now_ = tick; }
    void setStepPerPass(uint32_t ms) { step_ = ms; }
    uint32_t stepPerPass() const { return step_; }

    // Runs fn from the event pump at the first pass at or after `tick`
    // (compared as elapsed time from the clock's start, so it works across the wrap).
    void at(uint32_t tick, std::function<void()> fn);
    // Runs fn after `ms` more milliseconds.
    void after(uint32_t ms, std::function<void()> fn) { at(now_ + ms, std::move(fn)); }
    bool hasPending() const { return !actions_.empty(); }

    // Called by the event pump on each pass: moves time by the step, runs due actions.
    // When `due` is given and no event is waiting, time jumps straight to it (never
    // past the next scheduled action), so an idle wait costs no passes.
    void pass();
    void waitUntil(uint32_t due);
private:
    void runDue();
    uint32_t start_;
    uint32_t now_;
    uint32_t step_;
    uint64_t seq_ = 0;
    // keyed by (elapsed since start, insertion order)
    std::multimap<std::pair<uint64_t, uint64_t>, std::function<void()>> actions_;
};

// The clock in use. Defaults to a SystemClock.
Clock& clock();
// Installs a clock (tests); nullptr restores the system clock. Not owned.
void installClock(Clock* c);

// The counter now (the game's timeGetTime).
uint32_t timeGetTime();
void Sleep(uint32_t ms);

// Unsigned time from `then` to `now`, correct across the counter's wrap.
inline uint32_t msSince(uint32_t now, uint32_t then) { return now - then; }

// Timer resolution. Raising it to 1 ms makes sleeps and timers wake on time; the
// calls nest like the system's, each begin needs its end. On this platform the
// kernel already gives millisecond sleeps, so they only keep count.
bool timeBeginPeriod(uint32_t ms);
bool timeEndPeriod(uint32_t ms);
int timerPeriodDepth();

}  // namespace platform
