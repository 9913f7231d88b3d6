// "start-up": how long the real program takes to put its first window on the screen,
// and how much memory it holds then.
//
// Starts its own Xvfb (or uses a display given with --display), then starts the
// program several times. Each run is timed from the moment the program is started to
// the X server's MapNotify of its first top-level window; the resident memory is read
// from /proc a moment after that (--settle ms), then the program is ended. Prints every
// run and the medians.
//
//   bench_startup [--runs N] [--screen WxH] [--settle MS] [--display :N] [PROGRAM]
//
// PROGRAM defaults to the kelvara beside this benchmark. Set QT_SCALE_FACTOR and the
// like in the environment as for the program itself.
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
               "-nolisten", "tcp", static_cast<char*>(nullptr));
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

struct Run {
    double mapMs = -1;
    long rssKb = 0;
    long hwmKb = 0;
};

Run runOnce(Display* dpy, const std::string& program, int settleMs) {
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
    while (r.mapMs < 0 && msSince(start) < 30000) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect && r.mapMs < 0)
                r.mapMs = msSince(start);
        }
        if (r.mapMs >= 0) break;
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

int main(int argc, char** argv) {
    int runs = 9;
    int settleMs = 300;
    std::string screen = "1024x768";
    std::string display;
    std::string program;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--runs") runs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--screen") screen = next();
        else if (a == "--settle") settleMs = std::max(0, std::atoi(next().c_str()));
        else if (a == "--display") display = next();
        else program = a;
    }
    if (program.empty())
        program = (std::filesystem::canonical("/proc/self/exe").parent_path() / "kelvara").string();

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

    std::printf("program %s, screen %s, %d runs\n", program.c_str(), screen.c_str(), runs);
    std::vector<double> maps, rss, hwm;
    for (int i = 0; i < runs; ++i) {
        const Run r = runOnce(dpy, program, settleMs);
        if (r.mapMs < 0) continue;
        std::printf("  run %d: window mapped after %.1f ms, resident %.1f MB (peak %.1f MB)\n",
                    i + 1, r.mapMs, r.rssKb / 1024.0, r.hwmKb / 1024.0);
        maps.push_back(r.mapMs);
        rss.push_back(static_cast<double>(r.rssKb));
        hwm.push_back(static_cast<double>(r.hwmKb));
    }
    XCloseDisplay(dpy);
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    std::filesystem::remove_all(config);
    if (maps.empty()) return 1;
    std::printf("median: window mapped after %.1f ms, resident %.1f MB (peak %.1f MB)\n",
                median(maps), median(rss) / 1024.0, median(hwm) / 1024.0);
    return 0;
}
