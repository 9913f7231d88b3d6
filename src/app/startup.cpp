#include "app/startup.h"

#include "app/app_path.h"
#include "app/globals.h"
#include "app/score_files.h"
#include "app/settings_store.h"
#include "platform/forms/msgbox.h"
#include "platform/instance.h"
#include "platform/screen.h"

#include <QCoreApplication>

namespace app {

int32_t ScreenClassOf(int w, int h) {
    // The art comes in three sizes. 1024 by 768 is the medium set's own screen even
    // though it is no taller than the small ones; anything at most 800 high or wide gets
    // the small set; then the width decides. Narrow, tall screens (up to 1152 wide, more
    // than 864 high) cannot show the larger layouts in their width, whatever came before.
    int32_t c;
    if (w == 1024 && h == 768) c = 2;
    else if (h <= 800) c = 1;
    else if (w <= 800) c = 1;
    else if (w <= 1024) c = 2;
    else if (w <= 1280) c = 3;
    else c = 4;
    if (w <= 1152 && h > 864) c = 1;
    return c;
}

bool Main(const std::function<void()>& showFirstWindow) {
    AppPath();

    // One copy per program file: a second copy would write the same tables and settings.
    if (!platform::AcquireInstanceLock(QCoreApplication::applicationFilePath().toStdString())) {
        using namespace platform::forms;
        MsgBox(QStringLiteral("Kelvara is already running!"), vbCritical | vbOKOnly,
               QStringLiteral("Kelvara Running"));
        return false;
    }

    const platform::ScreenSize screen = platform::PrimaryScreenSize();
    ScreenClass = ScreenClassOf(screen.width, screen.height);

    PrepareScoresFolder();
    // A table write killed half-way leaves its temporary file; no other copy can be
    // writing one now.
    if (platform::HoldsInstanceLock()) RemoveTableLeftovers();
    LoadSettings();
    LoadScoreLimits();

    showFirstWindow();
    return true;
}

}  // namespace app
