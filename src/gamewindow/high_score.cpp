// A finished game goes into its difficulty's table, and the player sees the result.
#include "app/score_files.h"
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::AddHighScore() {
    app::EnterHighScore(Score);
    ShowScoreWindowAfterGame();
}

void frmMain::ShowScoreWindowAfterGame() {
    // The score window comes with its own feature: it will freeze the board and the
    // panels, free the cursor of mouse steering, show the table with the result
    // (ShowGameResult, TablePosition, LastScore) modally, and switch the panels back
    // to direct drawing when it closes. Until then the panels are frozen and thawed
    // here, so the final board stays until the next game's dissolve wipes it.
    RefreshBoard();
    picBoard->AutoRedraw = false;
    picNextBlock->AutoRedraw = false;
    picScore->AutoRedraw = false;
}

}  // namespace game
