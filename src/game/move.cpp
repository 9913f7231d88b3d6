// Carrying out the posted move commands.
#include "app/globals.h"
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::ProcessMove() { CommandPending = false; }

}  // namespace game
