// "start-up": how long the real program takes to put its first window on the screen,
// and how much memory it holds then.
//
// Starts its own Xvfb (or uses a display given with --display), then starts the
// program several times. Each run is timed from the moment the program is started to
// the X server's MapNotify of its first top-level window; the resident memory is read
// from /proc a moment after that (--settle ms), then the program is ended. Prints every
// run and the medians.
//
// Each run of the program is followed by a run of an empty Qt window (bench_empty_window
// beside this benchmark, or --baseline PROGRAM), so both see the same load; the ratio of
// their medians is the figure that travels between machines. With --game the program's
// first window is answered with Return (Play) and the time to the game window is taken
// too, and the memory is read there.
//
//   bench_startup [--runs N] [--screen WxH] [--settle MS] [--display :N] [--game]
//                 [--baseline PROGRAM | --no-baseline] [PROGRAM...]
//
// PROGRAM defaults to the kelvara beside this benchmark. Given several programs (two
// builds, say), each run starts each of them in turn before the empty window, so they
// all share the same load, and each one's medians are printed. Set QT_SCALE_FACTOR and
// the like in the environment as for the program itself.
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// "VmRSS:  123 kB" of a process, in kB; 0 when it cannot be read.
long statusKb(pid_t pid, const char* key) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n + 1);
    return 0;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Starts Xvfb on a free display; returns its pid and puts ":N" into `display`.
// -noreset: each program started on it is its last client when it ends; a server that
// resets then would drop the next program if it connects at that moment.
pid_t startXvfb(const std::string& screen, std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const std::string scr = screen + "x24";
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", scr.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    ssize_t got = 0;
    pollfd p{fds[0], POLLIN, 0};
    while (got < static_cast<ssize_t>(sizeof buf - 1) && poll(&p, 1, 10000) > 0) {
        const ssize_t r = read(fds[0], buf + got, sizeof buf - 1 - got);
        if (r <= 0) break;
        got += r;
        if (std::memchr(buf, '\n', static_cast<size_t>(got))) break;
    }
    close(fds[0]);
    if (got <= 0) return -1;
    // Appended: GCC's -O3 takes ":" + string for an overlapping copy.
    display.clear();
    display += ':';
    display.append(buf, std::strcspn(buf, "\n"));
    return pid;
}

// Processor time of a process so far, in ms; -1 when it cannot be read. The scheduler's
// own nanosecond count of each thread, summed (the clock-tick count of /proc/PID/stat is
// too coarse for a start-up of a few tens of ms); a thread that has ended by then is
// not counted, which at start-up is none of any weight.
double cpuMs(pid_t pid) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    double ns = 0;
    bool any = false;
    for (const auto& t : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream f(t.path() / "schedstat");
        double run = 0;
        if (f >> run) {
            ns += run;
            any = true;
        }
    }
    return any ? ns / 1e6 : -1;
}

struct Run {
    double mapMs = -1;
    double mapCpuMs = -1;  // the program's processor time until then
    double gameMs = -1;
    long rssKb = 0;
    long hwmKb = 0;
};

// Presses Return in a window, the way a player's key reaches it.
void pressReturn(Window w) {
    const std::string id = std::to_string(w);
    const std::string cmd = "xdotool windowfocus " + id + " key --window " + id +
                            " Return >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) { /* the window may be gone already */ }
}

Run runOnce(Display* dpy, const std::string& program, int settleMs, bool game) {
    Run r;
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, True);  // drop anything left from the last run

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    const int fd = ConnectionNumber(dpy);
    Window first = 0;
    double lastPress = 0;
    while ((r.mapMs < 0 || (game && r.gameMs < 0)) && msSince(start) < 30000) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type != MapNotify || e.xmap.override_redirect) continue;
            if (r.mapMs < 0) {
                r.mapMs = msSince(start);
                r.mapCpuMs = cpuMs(pid);
                first = e.xmap.window;
            } else if (e.xmap.window != first && r.gameMs < 0) {
                r.gameMs = msSince(start);
            }
        }
        if (r.mapMs >= 0 && (!game || r.gameMs >= 0)) break;
        // The first window takes keys a moment after it shows: press again until the
        // game window is there.
        if (game && first && msSince(start) - lastPress > 100) {
            pressReturn(first);
            lastPress = msSince(start);
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_startup: the program ended before its window showed\n");
            return r;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 20);
    }
    usleep(static_cast<useconds_t>(settleMs) * 1000);
    r.rssKb = statusKb(pid, "VmRSS:");
    r.hwmKb = statusKb(pid, "VmHWM:");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return r;
}

}  // namespace

namespace {

struct Figures {
    std::vector<double> maps, cpus, games, rss, hwm;
};

void printMedians(const Figures& f, bool game, const std::vector<double>& empties,
                  const std::vector<double>& emptyCpus) {
    std::printf("median: window mapped after %.1f ms (%.0f ms of processor)", median(f.maps),
                median(f.cpus));
    if (game) std::printf(", game window after %.1f ms", median(f.games));
    std::printf(", resident %.1f MB (peak %.1f MB)\n", median(f.rss) / 1024.0,
                median(f.hwm) / 1024.0);
    if (!empties.empty())
        std::printf("empty Qt window: mapped after %.1f ms (%.0f ms of processor); first window / "
                    "empty window = %.2f (processor %.2f)\n",
                    median(empties), median(emptyCpus), median(f.maps) / median(empties),
                    median(f.cpus) / median(emptyCpus));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    int settleMs = 300;
    bool game = false;
    std::string screen = "1024x768";
    std::string display;
    std::vector<std::string> programs;
    std::string baseline =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "bench_empty_window").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--runs") runs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--screen") screen = next();
        else if (a == "--settle") settleMs = std::max(0, std::atoi(next().c_str()));
        else if (a == "--display") display = next();
        else if (a == "--game") game = true;
        else if (a == "--baseline") baseline = next();
        else if (a == "--no-baseline") baseline.clear();
        else programs.push_back(a);
    }
    if (programs.empty())
        programs.push_back(
            (std::filesystem::canonical("/proc/self/exe").parent_path() / "kelvara").string());

    pid_t xvfb = -1;
    if (display.empty()) {
        xvfb = startXvfb(screen, display);
        if (xvfb < 0) {
            std::fprintf(stderr, "bench_startup: Xvfb did not start\n");
            return 1;
        }
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The program's own settings stay out of the user's.
    char config[] = "/tmp/kelvara-bench-XXXXXX";
    if (mkdtemp(config)) setenv("XDG_CONFIG_HOME", config, 1);

    Display* dpy = nullptr;
    for (int i = 0; i < 100 && !dpy; ++i) {
        dpy = XOpenDisplay(display.c_str());
        if (!dpy) usleep(50000);
    }
    if (!dpy) {
        std::fprintf(stderr, "bench_startup: cannot open display %s\n", display.c_str());
        if (xvfb > 0) kill(xvfb, SIGTERM);
        return 1;
    }

    for (const std::string& program : programs)
        std::printf("program %s, screen %s, %d runs\n", program.c_str(), screen.c_str(), runs);
    std::vector<Figures> figures(programs.size());
    std::vector<double> empties, emptyCpus;
    for (int i = 0; i < runs; ++i) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const Run r = runOnce(dpy, programs[p], settleMs, game);
            if (r.mapMs < 0 || (game && r.gameMs < 0)) continue;
            std::printf("  run %d", i + 1);
            if (programs.size() > 1) std::printf(", program %zu", p + 1);
            std::printf(": window mapped after %.1f ms (%.0f ms of processor)", r.mapMs, r.mapCpuMs);
            if (game) std::printf(", game window after %.1f ms", r.gameMs);
            std::printf(", resident %.1f MB (peak %.1f MB)\n", r.rssKb / 1024.0, r.hwmKb / 1024.0);
            Figures& f = figures[p];
            f.maps.push_back(r.mapMs);
            f.cpus.push_back(r.mapCpuMs);
            if (game) f.games.push_back(r.gameMs);
            f.rss.push_back(static_cast<double>(r.rssKb));
            f.hwm.push_back(static_cast<double>(r.hwmKb));
        }
        if (!baseline.empty()) {
            const Run e = runOnce(dpy, baseline, settleMs, false);
            if (e.mapMs >= 0) {
                empties.push_back(e.mapMs);
                emptyCpus.push_back(e.mapCpuMs);
                std::printf("  run %d: empty Qt window mapped after %.1f ms (%.0f ms of processor)\n",
                            i + 1, e.mapMs, e.mapCpuMs);
            }
        }
    }
    XCloseDisplay(dpy);
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    std::filesystem::remove_all(config);
    bool any = false;
    for (size_t p = 0; p < programs.size(); ++p) {
        if (figures[p].maps.empty()) continue;
        any = true;
        if (programs.size() > 1) std::printf("program %zu, %s\n", p + 1, programs[p].c_str());
        printMedians(figures[p], game, empties, emptyCpus);
    }
    return any ? 0 : 1;
}
