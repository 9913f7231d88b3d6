/*
 * Checks the millisecond clocks the game reads, above all that a 32-bit tick count keeps working
 * when it runs past 0xFFFFFFFF and starts again at zero. The cases go from plain subtraction,
 * through a real clock started just short of the wrap, to a virtual clock that moves only when
 * told to. A wait on the virtual clock also runs the actions scheduled on it, so time and actions
 * advance together.
 */
#include "platform/clock.h"
#include "support/scripted.h"

#include <gtest/gtest.h>
#include <vector>

using platform::VirtualClock;

TEST(Clock, ElapsedSurvivesTheWrap) {
    struct Case { uint32_t now, then, elapsed; };
    // Unsigned subtraction modulo 2^32 gives the answer: from 0xFFFFFFF0 it is 16 ticks to zero
    // and 5 more to now, so 21.
    for (const Case& c : std::vector<Case>{
             {100, 40, 60},
             {5, 0xFFFFFFF0u, 21},           // counter wrapped between the two reads
             {0x80000010u, 0x7FFFFFF0u, 32},  // across the sign change of a signed reading
             {7, 7, 0}}) {
        EXPECT_EQ(platform::msSince(c.now, c.then), c.elapsed) << c.now << " " << c.then;
    }
}

TEST(Clock, SystemClockStartsAtItsOffsetAndWraps) {
    platform::SystemClock c(0xFFFFFFFEu);
    const uint32_t a = c.now();
    c.sleep(5);
    const uint32_t b = c.now();
    EXPECT_GE(platform::msSince(b, a), 5u);
    EXPECT_LT(b, 100u) << "the counter should have wrapped past zero";
}

TEST(Clock, InstalledVirtualClockIsWhatTheGameReads) {
    testing_support::VirtualTime t(1000);
    EXPECT_EQ(platform::timeGetTime(), 1000u);
    platform::Sleep(300);
    EXPECT_EQ(platform::timeGetTime(), 1300u);
}

TEST(Clock, VirtualClockRunsScheduledActionsInOrderAcrossTheWrap) {
    VirtualClock c(0xFFFFFF00u, 10);
    std::vector<int> order;
    c.at(0x00000020u, [&] { order.push_back(3); });   // after the wrap
    c.at(0xFFFFFF50u, [&] { order.push_back(1); });
    c.at(0xFFFFFF50u, [&] { order.push_back(2); });   // same tick: insertion order
    c.waitUntil(0xFFFFFF40u);
    EXPECT_TRUE(order.empty());
    c.waitUntil(0x00001000u);  // stops at the first action
    EXPECT_EQ(c.now(), 0xFFFFFF50u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    c.waitUntil(0x00001000u);
    EXPECT_EQ(c.now(), 0x00000020u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // One pass adds the step given to the constructor: 0x20 + 10 = 0x2A.
    c.pass();
    EXPECT_EQ(c.now(), 0x0000002Au);
}

TEST(Clock, TimerResolutionCallsNest) {
    const int before = platform::timerPeriodDepth();
    EXPECT_TRUE(platform::timeBeginPeriod(1));
    EXPECT_TRUE(platform::timeBeginPeriod(1));
    EXPECT_TRUE(platform::timeEndPeriod(1));
    EXPECT_TRUE(platform::timeEndPeriod(1));
    EXPECT_EQ(platform::timerPeriodDepth(), before);
    EXPECT_FALSE(platform::timeBeginPeriod(0));
}
