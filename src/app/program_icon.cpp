#include "app/program_icon.h"

#include "app/after_first_window.h"

#include <QGuiApplication>

namespace app {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/art/icons/kelvara-%1.png").arg(size), QSize(size, size));
    return icon;
}

void InstallProgramIcon() {
    // The application's icon is the one every window without its own shows, message
    // boxes and the print dialog included. Decoding its pictures and handing each size
    // to the window system, twice for a window made while it is set, cost more than the
    // rest of the first window together: it follows the first window instead of holding
    // it back, and that window gets it a moment after it is drawn.
    AfterFirstWindow([] { QGuiApplication::setWindowIcon(ProgramIcon()); });
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopName));
}

}  // namespace app
