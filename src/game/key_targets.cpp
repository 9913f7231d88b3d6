// What the keys call in the window's other concerns: the cursor of mouse steering.
// It does here what the keys rely on so far; the pointer confinement comes with its
// own feature.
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

}  // namespace game
