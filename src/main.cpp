#include "gamewindow/frmMain.h"
#include "platform/forms/msgbox.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication a(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    platform::forms::setAppTitle(QStringLiteral("Kelvara"));
    // Until the start-up sequence and the welcome window come, the game window opens
    // directly.
    game::frmMain w;
    w.Form_Load();
    w.show();
    QObject::connect(&a, &QApplication::lastWindowClosed, &a, &QApplication::quit);
    return a.exec();
}
