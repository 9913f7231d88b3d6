// Panels kept intact under modal windows.
//
// While a game runs, the board, NEXT and SCORE are drawn straight onto the screen, which
// keeps nothing to repaint them from: a window moved across them would wipe them. So
// before a modal window opens over the game window each panel's picture is captured and
// drawn into its stored picture (persistent drawing), and afterwards the panels go back
// to direct drawing. What was stored stays as the picture they repaint from until the
// game draws over it again; while the window is open the game costs nothing extra.
#include "app/globals.h"
#include "gamewindow/frmMain.h"

namespace game {

namespace {
using platform::Surface;
using platform::forms::PictureBox;

// A plain copy of the whole panel as it is shown.
void capture(Surface& buffer, const PictureBox& panel) {
    buffer.blit(0, 0, panel.width(), panel.height(), panel.image(), 0, 0);
}

// Captures `panel` into `buffer` and draws the capture into its stored picture.
void freezeOn(PictureBox& panel, Surface& buffer) {
    capture(buffer, panel);
    panel.AutoRedraw = true;
    panel.blit(0, 0, buffer);
    panel.changed();
}
}  // namespace

void frmMain::RefreshBoard() {
    // At a game's end, before the score window: the final pictures stay under it.
    freezeOn(*picBoard, picBuffer);
    freezeOn(*picNextBlock, picNextBlock2);
    freezeOn(*picScore, picScoreC);
}

void frmMain::FreezePanels() {
    capture(picScoreC, *picScore);
    picScore->AutoRedraw = true;
    picScore->blit(0, 0, picScoreC);
    capture(picNextBlockBuffer, *picNextBlock);
    picNextBlock->AutoRedraw = true;
    picNextBlock->blit(0, 0, picNextBlockBuffer);
}

void frmMain::UnfreezePanels() {
    picScore->blit(0, 0, picScoreC);
    picScore->AutoRedraw = false;
    picBoard->AutoRedraw = false;
    picNextBlock->AutoRedraw = false;
}

void frmMain::ShowHelp() {
    // F1, at any time: the board frozen on a fresh snapshot, the panels on their
    // buffers, for as long as the help window is open; the game loop waits beneath it.
    capture(picBuffer2, *picBoard);
    picBoard->AutoRedraw = true;
    picBoard->blit(0, 0, picBuffer2);
    FreezePanels();
    if (ShowHelpWindow) ShowHelpWindow(this);
    UnfreezePanels();
}

}  // namespace game
