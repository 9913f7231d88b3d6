#include "platform/instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <memory>
#include <unistd.h>

namespace platform {

namespace {
std::unique_ptr<QLockFile> g_lock;

QString runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir()) return xdg;
    const QString tmp = QDir::tempPath();
    return QFileInfo(tmp).isDir() ? tmp : QStringLiteral("/tmp");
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
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(instanceLockFile(programFile)));
    // Only a dead owner makes a lock stale, never its age: a game may run for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        g_lock = std::move(lock);
        return true;
    }
    // Only a lock that another process holds means another copy runs. A lock that
    // cannot be made at all (a folder we may not write) guards nothing, and must not
    // keep the player out of the game.
    return lock->error() != QLockFile::LockFailedError;
}

void ReleaseInstanceLock() { g_lock.reset(); }

}  // namespace platform
