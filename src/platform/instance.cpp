#include "platform/instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
int g_lockFd = -1;

QString runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir()) return xdg;
    const QString tmp = QDir::tempPath();
    return QFileInfo(tmp).isDir() ? tmp : QStringLiteral("/tmp");
}

int openLockFile(const std::string& path) {
    // O_NOFOLLOW: in a shared temporary folder, a link planted under our name must not
    // make us create or truncate a file somewhere else.
    int fd;
    do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    // A lock file we may only read still carries the kernel's lock.
    if (fd < 0 && errno == EACCES) {
        do fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
    }
    return fd;
}

// The owner's process id, for whoever looks at the file; the lock does not depend on it.
void writeOwner(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    if (::pwrite(fd, text.data(), text.size(), 0) < 0) return;
}
}  // namespace

std::string instanceLockFile(const std::string& programFile) {
    QString full = QFileInfo(QString::fromStdString(programFile)).canonicalFilePath();
    if (full.isEmpty()) full = QFileInfo(QString::fromStdString(programFile)).absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // The user id keeps players of a shared temporary folder apart.
    return (runtimeFolder() + QStringLiteral("/kelvara-%1-%2.lock")
                                  .arg(::getuid())
                                  .arg(QString::fromLatin1(hash)))
        .toStdString();
}

bool AcquireInstanceLock(const std::string& programFile) {
    // The kernel's lock on the file, not the file itself, says that a copy runs: it is
    // taken atomically (of two copies started together exactly one gets it) and dropped
    // when its process ends, however it ends. So whatever a file left behind holds
    // (nothing, after a crash between making and writing it; damage; an old owner's id)
    // keeps nobody out, and the file is never removed, which would let a second copy
    // lock a fresh file while the first still holds the old one.
    const std::string path = instanceLockFile(programFile);
    const int fd = openLockFile(path);
    // A lock that cannot be made at all (a folder we may not write) guards nothing,
    // and must not keep the player out of the game.
    if (fd < 0) return true;
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int e = errno;
        ::close(fd);
        // Only a lock that another process holds means another copy runs.
        return e != EWOULDBLOCK;
    }
    writeOwner(fd);
    ReleaseInstanceLock();
    g_lockFd = fd;
    return true;
}

bool HoldsInstanceLock() { return g_lockFd >= 0; }

void ReleaseInstanceLock() {
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = -1;
}

}  // namespace platform
