/*
 * Keeps one folder path, worked out on first use unless setAppPath came first.
 */
#include "app/app_path.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

namespace {
std::string g_path;
}

const std::string& AppPath() {
    if (g_path.empty()) {
        QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QDir::currentPath();
        setAppPath(QDir::toNativeSeparators(dir).toStdString());
    }
    return g_path;
}

void setAppPath(const std::string& folder) {
    g_path = folder;
    const char sep = QDir::separator().toLatin1();
    // An empty folder becomes the bare separator, so AppPath's empty test never replaces a path
    // already set.
    if (g_path.empty() || g_path.back() != sep) g_path += sep;
}

}  // namespace app
