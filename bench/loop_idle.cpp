// "loop idle": what an idle game loop costs, and how precisely the waiting pump wakes.
//
// Inside a key handler (as the game runs inside its F2 key event), a loop lets events
// run and checks a 40 ms and a 16 ms slot, for a while, in two variants: pure polling
// (events run on every pass, no wait) and our waiting pump (wait for input or the
// next due slot). Prints CPU time / wall time and how late the timerSlots fired.
// Then the pump's own waits of 1, 5 and 25 ms with nothing arriving: how late they
// end (p50, p99, max), how many ended before their due time (there should be none) and
// how many times each woke the thread (one is the least a wait can).
//
//   bench_loop_idle [seconds per variant, default 10]
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct Slot {
    uint32_t interval;
    uint32_t last;
    // The first tick at which Current - Last exceeds the interval.
    uint32_t due() const { return last + interval + 1; }
};

struct Result {
    double cpu = 0, wall = 0;
    std::vector<uint32_t> lateness;
    uint64_t passes = 0;
};

class BenchForm : public platform::forms::Form {
public:
    bool waiting = false;
    uint32_t seconds = 10;
    Result result;

protected:
    void Form_KeyDown(int& KeyCode, int) override {
        if (KeyCode != platform::forms::vbKeyF2) return;
        Slot timerSlots[2] = {{40, platform::timeGetTime()}, {16, platform::timeGetTime()}};
        const double cpu0 = cpuSeconds();
        const uint32_t start = platform::timeGetTime();
        uint64_t passes = 0;
        while (platform::msSince(platform::timeGetTime(), start) < seconds * 1000) {
            ++passes;
            if (waiting) {
                const uint32_t now = platform::timeGetTime();
                uint32_t next = timerSlots[0].due();
                for (const Slot& s : timerSlots)
                    if (static_cast<int32_t>(s.due() - now) < static_cast<int32_t>(next - now)) next = s.due();
                platform::DoEventsUntil(next);
            } else {
                platform::DoEvents();
            }
            for (Slot& s : timerSlots) {
                const uint32_t cur = platform::timeGetTime();
                if (platform::msSince(cur, s.last) > s.interval) {
                    result.lateness.push_back(cur - s.due());
                    s.last = cur;
                }
            }
        }
        result.cpu = cpuSeconds() - cpu0;
        result.wall = platform::msSince(platform::timeGetTime(), start) / 1000.0;
        result.passes = passes;
    }
};

uint32_t percentile(std::vector<uint32_t> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

Result run(bool waiting, uint32_t seconds) {
    BenchForm f;
    f.waiting = waiting;
    f.seconds = seconds;
    f.show();
    f.keyDown(platform::forms::vbKeyF2, 0);
    return f.result;
}

void print(const char* name, const Result& r) {
    std::printf("%-8s cpu/wall %6.2f %%  passes %10llu  slots %5zu  lateness ms p50 %u p99 %u max %u\n",
                name, 100.0 * r.cpu / r.wall, static_cast<unsigned long long>(r.passes),
                r.lateness.size(), percentile(r.lateness, 0.5), percentile(r.lateness, 0.99),
                r.lateness.empty() ? 0 : *std::max_element(r.lateness.begin(), r.lateness.end()));
}

long voluntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// Waits of `ms` with nothing arriving, for about `seconds`; with how often each blocked
// (woke) the thread.
void waits(uint32_t ms, uint32_t seconds) {
    std::vector<uint32_t> lateness;
    int early = 0;
    const long switches0 = voluntarySwitches();
    const uint32_t start = platform::timeGetTime();
    while (platform::msSince(platform::timeGetTime(), start) < seconds * 1000) {
        const uint32_t due = platform::timeGetTime() + ms;
        platform::DoEventsUntil(due);
        const int32_t late = static_cast<int32_t>(platform::timeGetTime() - due);
        if (late < 0) ++early;
        else lateness.push_back(static_cast<uint32_t>(late));
    }
    const size_t n = lateness.size() + static_cast<size_t>(early);
    std::printf("wait %2u ms  waits %6zu  early %d  wake-ups per wait %.2f  lateness ms p50 %u p99 %u max %u\n", ms,
                n, early, n ? static_cast<double>(voluntarySwitches() - switches0) / static_cast<double>(n) : 0.0,
                percentile(lateness, 0.5), percentile(lateness, 0.99),
                lateness.empty() ? 0 : *std::max_element(lateness.begin(), lateness.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const uint32_t seconds = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 10;
    platform::timeBeginPeriod(1);
    std::printf("loop idle: %u s per variant, 40 ms and 16 ms slots\n", seconds);
    print("polling", run(false, seconds));
    print("waiting", run(true, seconds));
    for (uint32_t ms : {1u, 5u, 25u}) waits(ms, std::max(1u, seconds / 3));
    platform::timeEndPeriod(1);
    return 0;
}
