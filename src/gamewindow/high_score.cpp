// A finished game goes into its difficulty's table, and the player sees the result.
#include "app/globals.h"
#include "app/score_files.h"
#include "gamewindow/frmMain.h"
#include "windows/frmScores.h"

namespace game {

void frmMain::AddHighScore() {
    app::EnterHighScore(Score);
    ShowScoreWindowAfterGame();
}

void frmMain::ShowScoreWindowAfterGame() {
    // The panels keep their picture while the Hall of Fame lies over them, and the
    // pointer is free to use it.
    RefreshBoard();
    if (app::Mouse) UnlockCursor();
    windows::ShowScores(this);
    picBoard->AutoRedraw = false;
    picNextBlock->AutoRedraw = false;
    picScore->AutoRedraw = false;
}

}  // namespace game
