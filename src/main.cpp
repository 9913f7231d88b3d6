#include "app/after_first_window.h"
#include "app/program_icon.h"
#include "app/startup.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/registry.h"
#include "platform/fsound.h"
#include "platform/heap.h"
#include "platform/instance.h"
#include "platform/picture_path.h"
#include "platform/termination.h"
#include "windows/frmWelcome.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv) {
    platform::GiveLargeBlocksBack();
    platform::SendPicturesThroughTheConnection();
    QApplication a(argc, argv);
    platform::KeepPicturePathToOurselves();
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    platform::forms::setAppTitle(QStringLiteral("Kelvara"));
    app::InstallProgramIcon();
    // The sound libraries load while the player looks at the first window, so the game
    // window, whose set-up opens the sound, need not wait for them.
    app::AfterFirstWindow(platform::sound::loadInBackground);
    // A log-out, a shut-down or a kill ends the program as the player would, without
    // the question: the totals are stored and the single-instance lock is given back.
    platform::OnTerminationRequest(platform::forms::EndSession);

    // Play hands the program over to the game window; it lives until the program ends.
    std::unique_ptr<game::frmMain> gameWindow;
    windows::frmWelcome::ShowGameWindow() = [&gameWindow] {
        gameWindow = std::make_unique<game::frmMain>();
        gameWindow->Load();
        gameWindow->show();
    };
    // The welcome window is the first window; it goes when it is unloaded.
    if (!app::Main([] {
            auto* welcome = new windows::frmWelcome;
            welcome->setDeleteOnUnload(true);
            welcome->Load();
            welcome->show();
        }))
        return 0;
    const int status = a.exec();
    windows::frmWelcome::ShowGameWindow() = {};
    platform::ReleaseInstanceLock();
    return status;
}
