#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
int g_wakeFds[2] = {-1, -1};
std::function<void()> g_handler;

void onSigterm(int) {
    // Only what is safe in a signal handler: one byte into the pipe (a full pipe
    // already holds a wake-up).
    const char byte = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(g_wakeFds[1], &byte, 1);
    errno = saved;
}
}  // namespace

void OnTerminationRequest(std::function<void()> handler) {
    g_handler = std::move(handler);
    if (g_wakeFds[0] >= 0) return;
    if (::pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_wakeFds[0] = g_wakeFds[1] = -1;
        return;  // the signal keeps its default action: the program ends at once
    }
    auto* notifier = new QSocketNotifier(g_wakeFds[0], QSocketNotifier::Read,
                                         QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
        char buf[16];
        while (::read(g_wakeFds[0], buf, sizeof buf) > 0) {}
        notifier->setEnabled(false);
        if (g_handler) g_handler();
    });

    struct sigaction sa {};
    sa.sa_handler = onSigterm;
    sigemptyset(&sa.sa_mask);
    // Taken once: the next SIGTERM finds the default action again.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace platform
