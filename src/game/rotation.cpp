// Turning the block.
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::RotateBlock() {}

}  // namespace game
