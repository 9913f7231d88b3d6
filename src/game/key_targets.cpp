// What the keys call in the window's other concerns: the cursor of mouse steering and
// minimising. Each does here what the keys rely on so far; the pointer confinement and
// the minimise handling come with their own features.
#include "app/globals.h"
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::UnlockCursor() {
    // Frees and shows the pointer; mouse steering stops.
    app::MouseControl = false;
}

void frmMain::ApplyMouseSpeed() {
    // The travel per column comes with mouse steering; nothing reads it yet.
}

void frmMain::MinimizeWindow() {
    // Setting the state raises Form_Resize, which does the minimise handling.
    WindowState = platform::forms::vbMinimized;
}

}  // namespace game
