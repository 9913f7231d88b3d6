// Key bindings and pause.
//
// The window sees every key first. Window keys (quit, minimise, sound, help) work at
// any time and F2 starts a game from the start screen; the game keys work only while
// a block is in play and has made its first step. Move keys never move the block:
// they post a command that the game loop carries out on its command slot.
#include "app/globals.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/controls.h"
#include "platform/forms/keys.h"

#include <array>

namespace game {

namespace {
// Windows leaves this virtual-key code unassigned; it pauses like P.
constexpr int kPauseAlternateKey = 62;
const platform::Pixel kWhite = platform::rgb(255, 255, 255);

// What a pause stops and its resume puts back, in the order of SavedState.
std::array<bool*, 5> pausedFlags(frmMain& w) {
    return {&app::AutoFall, &w.CommandPending, &w.CaptionActive, &w.BubblesActive,
            &w.TrailBubblesActive};
}
}  // namespace

// KeyBindings: the checks run in this order, and keys are compared as virtual-key codes
// without looking at the shift state.
void frmMain::Form_KeyDown(int& KeyCode, int Shift) {
    using namespace platform::forms;
    (void)Shift;
    const int key = KeyCode;

    if (key == vbKeyF8) {
        if (app::Mouse) UnlockCursor();
        unload();  // asks for confirmation; the game loop ends when it goes ahead
        return;
    }
    // Minimising goes with a press of the key, never with its repeat: a key held on, or
    // one the X server still holds down because its release went around it (sent straight
    // to the window), repeats into the window each time it is brought back, and would
    // minimise it again at once.
    if (key == vbKeyF7 && !keyRepeating()) {
        if (app::Mouse) UnlockCursor();
        MinimizeWindow();
        MinimizedByKey = true;
    }
    if (key == vbKeyS) ToggleSound();
    if (key == vbKeyF1) {
        // While paused the cursor is already free and stays so after the help.
        if (app::Mouse && !app::Paused) UnlockCursor();
        ShowHelp();
        if (app::Mouse && !app::Paused) LockCursor();
    }
    if (key == vbKeyF2 && WaitingForStart) {
        StartGameKey();  // the whole game runs inside this call
        return;
    }

    // The game gate: no game, a finished game, or a block that has landed and whose
    // successor has not yet made its first step (it is not even drawn).
    if (WaitingForStart || GameOver || !PieceActive) return;

    switch (key) {
    case vbKeyEscape:
        MenuKey();
        break;
    case vbKeySpace:
        if (app::Mouse || app::Paused) break;
        app::LastKey = app::mcHardDrop;
        app::AutoFall = false;
        CommandPending = true;
        break;
    case vbKeyLeft:
    case vbKeyUp:
    case vbKeyRight:
        if (app::Mouse || app::Paused) break;
        app::LastKey = key;
        app::AutoFall = true;
        CommandPending = true;
        break;
    case vbKeyDown:
        // Down is also what the wheel sends in mouse mode, where it posts even while
        // paused (the resume then puts the saved command state back over it).
        if (!app::Mouse && app::Paused) break;
        app::LastKey = app::mcSoftDrop;
        CommandPending = true;
        break;
    case vbKeyP:
    case kPauseAlternateKey:
        if (MenuShown) break;
        if (app::Paused) UnpauseGame();
        else PauseGame();
        break;
    case vbKeyF4:
        ToggleMouseControl();
        break;
    default:
        break;
    }
}

void frmMain::Form_KeyUp(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == platform::forms::vbKeyDown && !WaitingForStart) {
        // The soft drop ends and the timed fall takes over again.
        CommandPending = false;
        app::AutoFall = true;
    }
    TrailCount = 10;
}

void frmMain::ToggleSound() {
    // The key has its own state: unmuting switches the effects on even when the
    // settings had them off. Only the setting in memory changes.
    SoundMutedByKey = !SoundMutedByKey;
    app::SoundFXEnabled = !SoundMutedByKey;
    app::SetMusicPaused(SoundMutedByKey);
}

void frmMain::PauseGame() {
    tmrTimeElapsed->setEnabled(false);
    app::PlayOneShotSound("Pause.mp3");
    app::SetMusicPaused(true);
    if (app::Mouse) UnlockCursor();
    app::Paused = true;

    // The timed fall, the command slot, the caption and both bubble animations stop;
    // the resume puts them back as they were.
    SaveStoppedFlags(5);

    // The board shows the settled cells only: the falling block, the bubbles and the
    // caption go away while paused.
    picBoard->AutoRedraw = true;
    picBoard->blit(0, 0, picBuffer);
    for (platform::forms::Label* l : {lblGamePaused, lblGamePaused2}) {
        l->show();
        l->setForeColor(kWhite);
    }
}

void frmMain::UnpauseGame() {
    tmrTimeElapsed->setEnabled(true);
    // The music comes back whenever it is on, even after S had muted it.
    app::SetMusicPaused(false);
    if (app::Mouse) LockCursor();
    RestoreStoppedFlags();
    app::Paused = false;
    // Hidden before persistent drawing ends, so the board under them repaints from
    // the stored picture. The block shows again at its next move or fall step.
    lblGamePaused->hide();
    lblGamePaused2->hide();
    picBoard->AutoRedraw = false;
}

void frmMain::SaveStoppedFlags(size_t count) {
    const auto flags = pausedFlags(*this);
    for (size_t i = 0; i < flags.size(); ++i) {
        SavedState[i] = *flags[i];
        if (i < count) *flags[i] = false;
    }
}

void frmMain::RestoreStoppedFlags() {
    const auto flags = pausedFlags(*this);
    for (size_t i = 0; i < flags.size(); ++i) *flags[i] = SavedState[i];
}

void frmMain::ToggleMouseControl() {
    app::Mouse = !app::Mouse;
    app::MouseControl = app::Mouse;
    if (app::Mouse) {
        ApplyMouseSpeed();
        LockCursor();
    } else {
        UnlockCursor();
    }
    // Stored at once, so the next start comes up in the mode chosen here.
    app::SaveSetting("Mouse", app::Mouse ? "True" : "False");
    // The info panel tells the mode in force.
    lblInfo[3]->setCaption(controlText());
    lblInfo[3]->adjustSize();
}

}  // namespace game
