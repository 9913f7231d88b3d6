/*
 * Answers the game's time calls from the installed clock, or from one built on the monotonic
 * steady clock when none is installed. The virtual clock queues actions by elapsed time, then by
 * insertion; a pass or a wait first moves its counter, then runs what has come due. The installed
 * clock and the period count are plain globals with no lock.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {

SystemClock::SystemClock(uint32_t startAt) {
    // The counter reads `startAt` now.
    offset_ = startAt - static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch()).count());
}

uint32_t SystemClock::now() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms) + offset_;
}

void SystemClock::sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SystemClock::sleepUntil(uint32_t tick) {
    // One precise sleep to the start of that millisecond, not a string of short ones.
    const auto nowTp = std::chrono::steady_clock::now();
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(nowTp.time_since_epoch());
    // Reading the wrapped difference as signed carries a wait across the wrap: from 0xFFFFFFF0 to
    // tick 0x10 leaves 32 ms, while a passed tick comes out negative.
    const int32_t left = static_cast<int32_t>(tick - (static_cast<uint32_t>(nowMs.count()) + offset_));
    if (left <= 0) return;
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(nowMs + std::chrono::milliseconds(left)));
}

VirtualClock::VirtualClock(uint32_t start, uint32_t stepPerPass)
    : start_(start), now_(start), step_(stepPerPass) {}

void VirtualClock::at(uint32_t tick, std::function<void()> fn) {
    // Elapsed from the start, widened so ticks past one wrap still order correctly
    // relative to the clock's own progress.
    const uint64_t key = static_cast<uint32_t>(tick - start_);
    // The sequence number makes actions for the same tick run in the order they were scheduled.
    actions_.emplace(std::make_pair(key, seq_++), std::move(fn));
}

void VirtualClock::runDue() {
    const uint64_t elapsed = static_cast<uint32_t>(now_ - start_);
    while (!actions_.empty() && actions_.begin()->first.first <= elapsed) {
        // Taken out of the queue before the call, since the action may insert an entry that
        // becomes the new first one.
        auto fn = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        fn();  // may schedule more actions
    }
}

void VirtualClock::pass() {
    now_ += step_;
    runDue();
}

void VirtualClock::waitUntil(uint32_t due) {
    uint32_t target = due;
    if (!actions_.empty()) {
        const uint32_t next = start_ + static_cast<uint32_t>(actions_.begin()->first.first);
        // With `due` at 500 and an action at 300, time stops at 300; reaching 500 takes another
        // call.
        if (static_cast<int32_t>(next - target) < 0) target = next;
    }
    // Time never moves back here, but a `due` already passed still runs waiting actions.
    if (static_cast<int32_t>(target - now_) > 0) now_ = target;
    runDue();
}

namespace {
SystemClock& systemClock() {
    static SystemClock c;
    return c;
}
Clock* g_clock = nullptr;
int g_periodDepth = 0;
}  // namespace

Clock& clock() { return g_clock ? *g_clock : systemClock(); }
void installClock(Clock* c) { g_clock = c; }

uint32_t timeGetTime() { return clock().now(); }
void Sleep(uint32_t ms) { clock().sleep(ms); }

bool timeBeginPeriod(uint32_t ms) {
    if (ms == 0) return false;
    ++g_periodDepth;
    return true;
}

bool timeEndPeriod(uint32_t ms) {
    // An end without a matching begin is refused, so the count stays at zero or above.
    if (ms == 0 || g_periodDepth == 0) return false;
    --g_periodDepth;
    return true;
}

int timerPeriodDepth() { return g_periodDepth; }

}  // namespace platform
