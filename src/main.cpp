#include "app/startup.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    QApplication a(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    platform::forms::setAppTitle(QStringLiteral("Kelvara"));
    // Until the welcome window comes, the game window is the first window.
    std::unique_ptr<game::frmMain> w;
    if (!app::Main([&w] {
            w = std::make_unique<game::frmMain>();
            w->Form_Load();
            w->show();
        }))
        return 0;
    return a.exec();
}
