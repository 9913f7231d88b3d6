/*
 * Screens an address by scheme and content, then gives it to the installed handler if there is
 * one, else to the desktop, so a replaced handler sees the same screened addresses as the desktop
 * would.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace platform {

namespace {

ShellHandler& handler() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static ShellHandler h;
    return h;
}

QUrl parsed(const std::string& address) {
    return QUrl(QString::fromStdString(address), QUrl::StrictMode);
}

bool desktopOpen(const std::string& address) {
    const QUrl url = parsed(address);
    if (QDesktopServices::openUrl(url)) return true;
    // Qt without a desktop of its own (the offscreen platform) declines every
    // address; the freedesktop opener still knows the user's handlers.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QString::fromLatin1(url.toEncoded())});
}

}  // namespace

bool isOpenableAddress(const std::string& address) {
    const QUrl url = parsed(address);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // A mailto address has no host; the recipient is the path.
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return false;
}

bool ShellOpen(const std::string& address) {
    if (!isOpenableAddress(address)) return false;
    if (handler()) return handler()(address);
    return desktopOpen(address);
}

void setShellHandler(ShellHandler h) { handler() = std::move(h); }

}  // namespace platform
