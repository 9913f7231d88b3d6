// Steering with the mouse.
//
// Horizontal travel moves the block a column, releasing the left button turns it,
// pressing the right one drops it, and a wheel notch toward the player (the wheel
// hook) is one row of soft drop. Unlike the keys, travel and buttons do not post:
// they set the command and carry it out at once, inside their own event. While the
// player steers, the window holds the pointer: confined to the client area and hidden.
#include "app/globals.h"
#include "gamewindow/frmMain.h"
#include "platform/cursor.h"
#include "platform/forms/keys.h"

#include <array>
#include <cmath>

namespace game {

namespace {

struct MouseSteps {
    int32_t step1, step2, step3;
};
// Twips of travel by sensitivity 1 to 5: higher values follow smaller movements.
constexpr std::array<MouseSteps, 5> kMouseSteps = {{
    {300, 150, 75},
    {250, 125, 62},
    {125, 62, 31},
    {62, 31, 15},
    {30, 15, 7},
}};

// The trail bubbles settle back to their resting count at most this often while the
// pointer keeps moving.
constexpr int32_t kTrailResetMs = 100;

// Twips to whole twips, halves to the even neighbour.
int32_t wholeTwips(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

void frmMain::ApplyMouseSpeed() {
    // Any other sensitivity leaves the steps as they were.
    if (app::MouseSpeed < 1 || app::MouseSpeed > 5) return;
    const MouseSteps& s = kMouseSteps[static_cast<size_t>(app::MouseSpeed - 1)];
    MouseStep1 = s.step1;
    MouseStep2 = s.step2;
    MouseStep3 = s.step3;
}

void frmMain::LockCursor() {
    // The steps follow the sensitivity as it is now, so a change made in the options
    // while the game was paused steers from the resume on.
    ApplyMouseSpeed();
    platform::HoldPointer(this);
    app::MouseControl = true;
}

void frmMain::UnlockCursor() {
    platform::FreePointer();
    app::MouseControl = false;
}

bool frmMain::mouseCommandsAccepted() const {
    // Cell 0 in row 0 means the block has not fallen yet or a turn lifted it there.
    // Like the game keys, the mouse waits for the block's first step (PieceActive) and
    // stays out of a pause, also one in which F4 switched steering on.
    return app::MouseControl && Piece[0].Y > 0 && PieceActive && !app::Paused;
}

void frmMain::Form_MouseMove(int Button, int Shift, double X, double Y) {
    (void)Button;
    (void)Shift;
    if (!mouseCommandsAccepted()) return;

    // Travel is measured from where the last move was made, so slow movements add up
    // until they reach a step. Going down a little makes a shorter sideways travel
    // enough: the diagonal of a hand pulling the mouse toward itself.
    const double left = LastMouseX - X;
    const double right = X - LastMouseX;
    const double down = Y - LastMouseY;
    int32_t move = app::mcNone;
    if (left >= MouseStep1 || (left >= MouseStep2 && down >= MouseStep3))
        move = app::mcLeft;
    else if (right >= MouseStep1 || (right >= MouseStep3 && down >= MouseStep3))
        move = app::mcRight;
    if (move != app::mcNone) {
        // One move per event, however far the pointer went.
        app::LastKey = move;
        ProcessMove();
        LastMouseX = wholeTwips(X);
        LastMouseY = wholeTwips(Y);
    }

    if (SlotDue(8, kTrailResetMs)) TrailCount = 10;
}

void frmMain::MouseDownProc(int Button) {
    if (Button == platform::forms::vbRightButton) {
        // The timed fall is left running beside the hard-drop steps.
        app::LastKey = app::mcHardDrop;
        ProcessMove();
    }
    TrailCount = 10;
}

void frmMain::MouseUpProc(int Button) {
    // The turn comes with the release, so a press held while the pointer travels
    // does not turn the block in the middle of a move.
    if (Button == platform::forms::vbLeftButton) {
        app::LastKey = app::mcTurn;
        ProcessMove();
    }
    TrailCount = 10;
}

void frmMain::KDown() {
    int key = platform::forms::vbKeyDown;
    Form_KeyDown(key, 0);
}

// The window and the six pictures a player's pointer lies on while steering forward
// their buttons; the digits and the labels do not.
void frmMain::Form_MouseDown(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseDownProc(Button);
}
void frmMain::Form_MouseUp(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseUpProc(Button);
}
void frmMain::picBoard_MouseDown(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseDownProc(Button);
}
void frmMain::picBoard_MouseUp(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseUpProc(Button);
}
void frmMain::picFrame_MouseDown(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseDownProc(Button);
}
void frmMain::picFrame_MouseUp(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseUpProc(Button);
}
void frmMain::picLevel_MouseDown(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseDownProc(Button);
}
void frmMain::picLevel_MouseUp(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseUpProc(Button);
}
void frmMain::picLines_MouseDown(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseDownProc(Button);
}
void frmMain::picLines_MouseUp(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseUpProc(Button);
}
void frmMain::picNextBlock_MouseDown(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseDownProc(Button);
}
void frmMain::picNextBlock_MouseUp(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseUpProc(Button);
}
void frmMain::picScore_MouseDown(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseDownProc(Button);
}
void frmMain::picScore_MouseUp(int Button, int, double, double) {
    if (mouseCommandsAccepted()) MouseUpProc(Button);
}

void frmMain::connectMouseHandlers() {
    using Handler = void (frmMain::*)(int, int, double, double);
    struct Box {
        platform::forms::PictureBox* box;
        Handler down, up;
    };
    const std::array<Box, 6> boxes = {{
        {picBoard, &frmMain::picBoard_MouseDown, &frmMain::picBoard_MouseUp},
        {picFrame, &frmMain::picFrame_MouseDown, &frmMain::picFrame_MouseUp},
        {picLevel, &frmMain::picLevel_MouseDown, &frmMain::picLevel_MouseUp},
        {picLines, &frmMain::picLines_MouseDown, &frmMain::picLines_MouseUp},
        {picNextBlock, &frmMain::picNextBlock_MouseDown, &frmMain::picNextBlock_MouseUp},
        {picScore, &frmMain::picScore_MouseDown, &frmMain::picScore_MouseUp},
    }};
    for (const Box& b : boxes) {
        b.box->onMouseDown = [this, h = b.down](int bt, int sh, double x, double y) { (this->*h)(bt, sh, x, y); };
        b.box->onMouseUp = [this, h = b.up](int bt, int sh, double x, double y) { (this->*h)(bt, sh, x, y); };
    }
    // A press on a picture is that picture's own and does not reach the window behind
    // it: the digits of the LEVEL and LINES panels take their buttons and do nothing.
    for (auto* digit : {picLevelDigit1, picLevelDigit2, picLinesDigit1, picLinesDigit2}) {
        digit->onMouseDown = [](int, int, double, double) {};
        digit->onMouseUp = [](int, int, double, double) {};
    }
}

}  // namespace game
