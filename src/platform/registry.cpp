#include "platform/registry.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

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

void SaveRegString(RegRoot root, const std::string& keyPath, const std::string& name,
                   const std::string& value) {
    const QString file = QString::fromStdString(registryFile(root));
    // A store we cannot read would be rewritten with this one value only: leave it.
    const QFileInfo info(file);
    if (info.exists() && !info.isReadable()) return;
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup(groupOf(keyPath));
    store.setValue(QString::fromStdString(name), QString::fromStdString(value));
    store.endGroup();
    store.sync();
}

}  // namespace platform
