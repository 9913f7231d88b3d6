// What the keys call in the window's other concerns: the cursor of mouse steering, the
// help window over frozen panels, the in-board menu behind Escape and minimising.
// Each does here what the keys rely on so far; the pointer confinement, the help
// window, the menu's items and the minimise handling come with their own features.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::UnlockCursor() {
    // Frees and shows the pointer; mouse steering stops.
    app::MouseControl = false;
}

void frmMain::ApplyMouseSpeed() {
    // The travel per column comes with mouse steering; nothing reads it yet.
}

void frmMain::FreezePanels() {
    // While a modal window lies over the game window the NEXT and SCORE panels repaint
    // from stored pictures of themselves.
    picScoreC.blit(0, 0, picScore->width(), picScore->height(), picScore->image(), 0, 0);
    picScore->AutoRedraw = true;
    picScore->blit(0, 0, picScoreC);
    picNextBlockBuffer.blit(0, 0, picNextBlock->width(), picNextBlock->height(),
                            picNextBlock->image(), 0, 0);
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
    // The board is frozen on a snapshot, the panels on their buffers, for the time the
    // help window is open; the game loop waits beneath it.
    picBuffer2.blit(0, 0, picBoard->width(), picBoard->height(), picBoard->image(), 0, 0);
    picBoard->AutoRedraw = true;
    picBoard->blit(0, 0, picBuffer2);
    FreezePanels();
    // The quick-start help window opens here, modally, once it exists.
    UnfreezePanels();
}

void frmMain::MenuKey() {
    if (MenuShown) {
        // Closing: the board is drawn back from the snapshot where the menu lay.
        picBoard->AutoRedraw = true;
        picBoard->blit(0, 0, picBuffer2);
        picBoard->AutoRedraw = false;
        ResumeGame();
        return;
    }

    picBuffer2.blit(0, 0, picBoard->width(), picBoard->height(), picBoard->image(), 0, 0);
    app::PlayOneShotSound("Pause.mp3");
    // Paused with P: the menu does not open over the pause.
    if (app::Paused) return;

    // The menu's items come with the menu itself; the pause shows its title.
    lblGamePaused->setForeColor(platform::rgb(255, 255, 255));
    lblGamePaused->show();
    SavedMusicEnabled = app::BGMusicEnabled;
    app::SetMusicPaused(true);
    if (app::Mouse) UnlockCursor();
    MenuShown = true;
    tmrTimeElapsed->setEnabled(false);
    app::Paused = true;
    // The trail bubbles keep running: only the first four stop.
    SaveStoppedFlags(4);
}

void frmMain::ResumeGame() {
    tmrTimeElapsed->setEnabled(true);
    // Music switched on in the options while the menu was open starts with the
    // options dialog; unchanged music carries on where it stopped.
    if (app::BGMusicEnabled == SavedMusicEnabled && app::BGMusicEnabled)
        app::SetMusicPaused(false);
    if (app::Mouse) LockCursor();
    RestoreStoppedFlags();
    app::Paused = false;
    MenuShown = false;
    lblGamePaused->hide();
    picBoard->AutoRedraw = false;
    for (size_t i : {0u, 1u, 2u, 5u, 6u, 3u}) {
        lblMenu[i]->hide();
        lblMenu2[i]->hide();
    }
}

void frmMain::MinimizeWindow() {
    // Setting the state raises Form_Resize, which does the minimise handling.
    WindowState = platform::forms::vbMinimized;
}

}  // namespace game
