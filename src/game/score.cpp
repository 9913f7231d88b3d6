// Points, levels and speed.
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::UpdateScore() {
    PrevScore = Score;
    Score += MovePoints;
    ScoreRolling = true;
}

}  // namespace game
