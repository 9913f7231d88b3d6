#include "platform/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// "Software\Kelvara" becomes the settings group "Software/Kelvara".
QString groupOf(const std::string& keyPath) {
    const QStringList parts =
        QString::fromStdString(keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

}  // namespace

std::string registryFile(RegRoot root) {
    (void)root;  // the only root
    return (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/kelvara/registry.ini"))
        .toStdString();
}

std::string GetRegString(RegRoot root, const std::string& keyPath, const std::string& name,
                         const std::string& fallback) {
    // Whatever part of a damaged file QSettings can read is used; the rest is missing.
    QSettings store(QString::fromStdString(registryFile(root)), QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    const QVariant v = store.value(QString::fromStdString(name));
    // A list or a typed value is not a text value.
    if (!v.isValid() || v.typeId() != QMetaType::QString) return fallback;
    std::string text = v.toString().toStdString();
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

FileError SaveRegString(RegRoot root, const std::string& keyPath, const std::string& name,
                        const std::string& value) {
    const QString file = QString::fromStdString(registryFile(root));
    const QByteArray path = QFile::encodeName(file);
    // A store we cannot read would be rewritten with this one value only: leave it.
    const QFileInfo info(file);
    if (info.exists() && !info.isReadable())
        return FileError::fromErrno(::access(path.constData(), R_OK) != 0 ? errno : EACCES);
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    store.setValue(QString::fromStdString(name), QString::fromStdString(value));
    store.endGroup();
    store.sync();
    if (store.status() == QSettings::NoError) return {};
    // QSettings only says that the write failed; the system says why.
    if (::access(path.constData(), F_OK) == 0 && ::access(path.constData(), W_OK) != 0)
        return FileError::fromErrno(errno);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0) return FileError::fromErrno(errno);
    if (!S_ISDIR(st.st_mode)) return FileError::fromErrno(ENOTDIR);
    if (::access(folder.constData(), W_OK | X_OK) != 0) return FileError::fromErrno(errno);
    return FileError::fromErrno(EIO);
}

}  // namespace platform
