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
    return QDir::tempPath();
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
    if (!lock->tryLock(0)) return false;
    g_lock = std::move(lock);
    return true;
}

void ReleaseInstanceLock() { g_lock.reset(); }

}  // namespace platform
