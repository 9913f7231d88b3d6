// Key bindings and pause.
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"

namespace game {

void frmMain::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == platform::forms::vbKeyF2 && WaitingForStart) StartGameKey();
}

void frmMain::Form_KeyUp(int& KeyCode, int Shift) {
    (void)KeyCode;
    (void)Shift;
}

void frmMain::KDown(int KeyCode) {
    int k = KeyCode;
    Form_KeyDown(k, 0);
}

}  // namespace game
