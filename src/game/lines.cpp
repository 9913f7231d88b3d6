// Finding and clearing full rows.
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::CheckLines() {}
void frmMain::LineClearStep() { LinesClearing = false; }

}  // namespace game
