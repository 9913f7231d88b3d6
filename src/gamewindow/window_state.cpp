// Minimising and restoring the game window.
//
// A minimised game must stand still: the fall and the clock stop, the music pauses and
// the windows that would sit over an invisible game close. The panels keep their
// pictures meanwhile, so that restoring can put the board back exactly as it was
// without asking the game to redraw itself.
#include "app/after_first_window.h"
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/controls.h"
#include "windows/frmQuickStart.h"
#include "windows/frmScores.h"

namespace game {

namespace {

// Persistent drawing keeps only what is drawn from now on: what the panel shows now
// goes into its stored picture first, or the restore (and everything the game draws
// while minimised, a score roll say) would build on an older picture.
void keepShown(platform::forms::PictureBox& panel) {
    const platform::Surface shown = panel.image();
    panel.AutoRedraw = true;
    panel.blit(0, 0, shown);
}

}  // namespace

void frmMain::MinimizeWindow() {
    // Setting the state raises Form_Resize, which does the minimise handling.
    WindowState = platform::forms::vbMinimized;
}

void frmMain::Form_Resize() {
    if (ResizeGuard) return;
    const int32_t state = WindowState;

    if (state == platform::forms::vbMinimized) {
        if (WindowMinimized) return;  // already handled: nothing changed for the game
        WindowMinimized = true;
        for (platform::forms::PictureBox* panel : {picBoard, picNextBlock, picScore}) keepShown(*panel);
        if (app::BGMusicEnabled) app::SetMusicPaused(true);
        app::AutoFall = false;
        tmrTimeElapsed->setEnabled(false);
        // A score window or the help left over an invisible game would hold it up.
        if (windows::frmScores* scores = windows::frmScores::current()) scores->unload();
        if (windows::frmQuickStart* help = windows::OpenQuickStart()) help->unload();
        return;
    }
    const bool restored = WindowMinimized;
    WindowMinimized = false;

    if (app::ScreenClass == 3) {
        DrawLargeBackground();
        PlaceLarge();
    }
    // Each new size (the first comes as the window is shown) means new pictures: what
    // building the window and laying it out freed goes back once it is drawn.
    app::GiveHeapBackOnceDrawn(*this);

    if (state == LastWindowState) {
        picBoard->blit(0, 0, picBuffer);
        if (!WaitingForStart) {
            if (!MinimizedByKey)
                for (const CellPos& c : Piece) DrawCell(*picBoard, c.X, c.Y, PieceColorX);
            DrawNextBlock();
        }
        resumeAfterRestore();
    } else {
        LastWindowState = state;
        RelayoutPending = true;
        // Back from minimised in another state (a window manager may restore a
        // maximised window as a normal one): the game still has to go on.
        if (restored) resumeAfterRestore();
    }
    picScore->blit(0, 0, picScoreC);
    picBoard->AutoRedraw = false;
    picNextBlock->AutoRedraw = false;
    picScore->AutoRedraw = false;
}

void frmMain::resumeAfterRestore() {
    if (!app::Paused) {
        if (app::BGMusicEnabled && !SoundMutedByKey) app::SetMusicPaused(false);
        app::AutoFall = true;
        if (app::Mouse && MinimizedByKey) {
            LockCursor();
            MinimizedByKey = false;
        }
    } else if (app::Mouse && MinimizedByKey) {
        // Confined again, but steering stays off until the game is resumed.
        LockCursor();
        MinimizedByKey = false;
        app::MouseControl = false;
    }
}

}  // namespace game
