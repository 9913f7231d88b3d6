#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "support/scripted.h"

#include <QTimer>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace platform::forms;
using testing_support::VirtualTime;

namespace {

// A form that runs a polling loop inside its F2 key-down, as the game does, and
// records what arrives while it runs.
class LoopForm : public Form {
public:
    std::vector<int> downs, ups;
    int loopPasses = 0;
    uint32_t loopEnd = 0;
    bool inLoop = false;

protected:
    void Form_KeyDown(int& KeyCode, int) override {
        downs.push_back(KeyCode);
        if (KeyCode == vbKeyF2 && !inLoop) {
            inLoop = true;
            while (platform::msSince(platform::timeGetTime(), loopStart()) < 200 &&
                   KeyCode != 0) {
                platform::DoEventsUntil(platform::timeGetTime() + 40);
                ++loopPasses;
            }
            inLoop = false;
            loopEnd = platform::timeGetTime();
        }
        if (KeyCode == vbKeyS) KeyCode = 0;
    }
    void Form_KeyUp(int& KeyCode, int) override { ups.push_back(KeyCode); }

private:
    uint32_t loopStart() {
        if (!started_) { start_ = platform::timeGetTime(); started_ = true; }
        return start_;
    }
    bool started_ = false;
    uint32_t start_ = 0;
};

}  // namespace

TEST(DoEvents, KeysArriveNestedInsideAKeyHandlerLoop) {
    VirtualTime t(5000);
    LoopForm f;
    f.show();
    testing_support::postKey(&f, vbKeyF2, true);
    t.clock().at(5050, [&] { testing_support::postKeyPress(&f, vbKeyLeft); });
    t.clock().at(5120, [&] { testing_support::postKey(&f, vbKeyDown, true, true); });
    platform::DoEvents();
    EXPECT_EQ(f.downs, (std::vector<int>{vbKeyF2, vbKeyLeft, vbKeyDown}));
    EXPECT_EQ(f.ups, (std::vector<int>{vbKeyLeft}));
    // The idle loop jumps from due time to due time: 200 ms is a handful of passes.
    EXPECT_LE(f.loopPasses, 10);
    EXPECT_GE(platform::msSince(f.loopEnd, 5000), 200u);
}

TEST(DoEvents, AutoRepeatReleaseIsNotAKeyUp) {
    LoopForm f;
    f.show();
    testing_support::postKey(&f, vbKeyDown, false, true);
    testing_support::postKey(&f, vbKeyDown, false, false);
    platform::DoEvents();
    EXPECT_EQ(f.ups, (std::vector<int>{vbKeyDown}));
}

// How late a wait ends depends on the machine and its load: bench_loop_idle measures
// it (its p99 lateness). What a test can check exactly: with nothing arriving a wait does
// not end before its due time, and on the virtual clock it ends on the due time, or on
// an earlier scheduled action, and a due time already past does not move time.
TEST(DoEvents, AnIdleWaitEndsNotBeforeItsDueTimeAndOnTheVirtualClockExactlyThere) {
    for (int wait : {1, 5, 25}) {
        const uint32_t start = platform::timeGetTime();
        platform::DoEventsUntil(start + static_cast<uint32_t>(wait));
        // The counter counts whole milliseconds, and the wait may begin late in one.
        EXPECT_GE(platform::msSince(platform::timeGetTime(), start) + 1, static_cast<uint32_t>(wait)) << wait;
    }
    VirtualTime t(1000);
    platform::DoEventsUntil(1040);
    EXPECT_EQ(t.now(), 1040u);
    platform::DoEventsUntil(1000);
    EXPECT_EQ(t.now(), 1040u);
    bool ran = false;
    t.clock().at(1070, [&] { ran = true; });
    platform::DoEventsUntil(1100);
    EXPECT_TRUE(ran);
    EXPECT_EQ(t.now(), 1070u);
    platform::DoEventsUntil(1100);
    EXPECT_EQ(t.now(), 1100u);
}

TEST(DoEvents, InputEndsTheWaitEarly) {
    LoopForm f;
    f.show();
    QTimer::singleShot(10, &f, [&] { testing_support::postKeyPress(&f, vbKeyP); });
    const uint32_t start = platform::timeGetTime();
    while (f.downs.empty() && platform::msSince(platform::timeGetTime(), start) < 2000)
        platform::DoEventsUntil(platform::timeGetTime() + 1000);
    EXPECT_EQ(f.downs, (std::vector<int>{vbKeyP}));
    EXPECT_LT(platform::msSince(platform::timeGetTime(), start), 900u);
}

TEST(WindowTimer, RunsOnTheVirtualClock) {
    VirtualTime t(0);
    Timer tm(1000);
    int ticks = 0;
    tm.onTimer = [&] { ++ticks; };
    tm.setEnabled(true);
    platform::DoEventsUntil(999);
    EXPECT_EQ(ticks, 0);
    platform::DoEventsUntil(3000);
    platform::DoEventsUntil(3000);
    platform::DoEventsUntil(3000);
    EXPECT_EQ(ticks, 3);
    tm.setEnabled(false);
    platform::DoEventsUntil(9000);
    EXPECT_EQ(ticks, 3);
    tm.setInterval(0);
    tm.setEnabled(true);  // an interval of 0 never fires
    platform::DoEventsUntil(20000);
    EXPECT_EQ(ticks, 3);
}

TEST(DoEvents, DeliveredInputEndsTheVirtualWaitWithoutMovingTime) {
    VirtualTime t(1000);
    LoopForm f;
    f.show();
    testing_support::postKeyPress(&f, vbKeyP);
    platform::DoEventsUntil(2000);
    EXPECT_EQ(f.downs, (std::vector<int>{vbKeyP}));
    EXPECT_EQ(t.now(), 1000u);  // the caller sees the key at the time it came
    platform::DoEventsUntil(2000);  // nothing waiting now: time moves to the due time
    EXPECT_EQ(t.now(), 2000u);
}

TEST(WindowTimer, DoesNotFireIntoItsOwnHandlerWhileItLetsEventsRun) {
    VirtualTime t(0);
    Timer tm(10, true);
    int depth = 0, maxDepth = 0, ticks = 0;
    tm.onTimer = [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        if (ticks == 1) {  // the first tick, at 10, pumps events until 110
            const uint32_t end = t.now() + 100;
            while (t.now() != end) platform::DoEventsUntil(end);
        }
        --depth;
    };
    while (t.now() < 200) platform::DoEventsUntil(200);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(ticks, 10);  // 10, then 120 to 200: the ticks inside the handler are skipped
}

TEST(DoEvents, AnIdleWaitWakesTheThreadOnce) {
    // Every frame of a game is such a wait. The thread blocks (a voluntary switch) once
    // per wait and is woken on time, not early and then again by a sleep.
    auto switches = [] {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return u.ru_nvcsw;
    };
    platform::DoEventsUntil(platform::timeGetTime() + 5);  // the wake-up is made once
    constexpr int kWaits = 20;
    for (int wait : {2, 8}) {
        const long before = switches();
        for (int i = 0; i < kWaits; ++i) {
            const uint32_t due = platform::timeGetTime() + static_cast<uint32_t>(wait);
            platform::DoEventsUntil(due);
            EXPECT_GE(static_cast<int32_t>(platform::timeGetTime() - due), 0) << wait;
        }
        EXPECT_LE(switches() - before, kWaits + 4) << wait << " ms";
    }
}

TEST(WindowTimer, RunsOnTheRealClock) {
    Timer tm(5, true);
    int ticks = 0;
    tm.onTimer = [&] { ++ticks; };
    const uint32_t start = platform::timeGetTime();
    while (ticks < 3 && platform::msSince(platform::timeGetTime(), start) < 2000)
        platform::DoEventsUntil(platform::timeGetTime() + 50);
    EXPECT_GE(ticks, 3);
}
