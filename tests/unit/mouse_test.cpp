// Steering with the mouse: the sensitivity table, the travel rule, the buttons and
// which surfaces forward them, and the pointer held by the window.
#include "app/globals.h"
#include "gamewindow/frmMain.h"
#include "platform/cursor.h"
#include "platform/events.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "support/game_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

using game::Block;
using testing_support::GameWindow;
namespace vk = platform::forms;

namespace {

// A loaded window in mouse mode with a falling block that takes commands, but no loop
// running: each mouse event's own effect shows.
struct Steering {
    GameWindow g;
    // Builds the state by hand in place of the game loop. The defaults put the block at column 4,
    // row 10, away from the walls and the top, and sensitivity 3 gives the steps 125, 62 and 31
    // twips that the travel tests count on.
    explicit Steering(int id = 12, int x = 4, int y = 10, int speed = 3) {
        g->WaitingForStart = false;
        g->BlockInPlay = true;
        g->PieceActive = true;
        place(id, x, y);
        app::Mouse = true;
        // Has to stand before LockCursor, which works out MouseStep1 to MouseStep3 from it; set
        // later, the steps would still follow the old value.
        app::MouseSpeed = speed;
        app::AutoFall = true;
        g->LockCursor();
        g->TrailCount = 33;  // a marker: what sets it to 10 shows
    }
    // The pointer's state is asked of the platform, not of one window, so a held pointer would
    // leak into the next test. This body runs before g is destroyed, so the window is still there
    // to unlock; a second unlock does no harm.
    ~Steering() { g->UnlockCursor(); }
    void place(int id, int x, int y) { testing_support::placeBlock(g.w(), id, x, y); }
    // Sets the reference point in twips from which the next movement is measured, standing in for
    // the place of the last move.
    void from(int32_t x, int32_t y) {
        g->LastMouseX = x;
        g->LastMouseY = y;
    }
    // Columns the block moved by one movement event to (x, y) in twips.
    int moveTo(double x, double y) {
        const int before = g->Piece[0].X;
        g->Form_MouseMove(0, 0, x, y);
        // Comparing the first cell alone is enough for a sideways move, as the whole block shifts
        // together. The result is signed: -1 is one column left, 1 one column right.
        return g->Piece[0].X - before;
    }
};

// Sends a mouse event as the window system would, to `target` at `pos` (pixels of
// the target).
void sendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPointF pos) {
    // Qt reports in buttons() what is down after the event, so a press includes its own button
    // while a release no longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and the caller can
    // check the effect on the next line.
    QApplication::sendEvent(target, &e);
}

}  // namespace

TEST(ApplyMouseSpeed, SetsTheThreeStepsBySensitivityAndIgnoresOtherValues) {
    struct Case {
        int32_t speed, step1, step2, step3;
    };
    // Each step is half the one before it, rounded down: at sensitivity 3, 125 gives 62 and 62
    // gives 31.
    const std::vector<Case> cases = {{1, 300, 150, 75}, {2, 250, 125, 62}, {3, 125, 62, 31},
                                     {4, 62, 31, 15},   {5, 30, 15, 7}};
    GameWindow g;
    EXPECT_EQ(g->MouseStep1, 0) << "no steps until the sensitivity is applied";
    for (const Case& c : cases) {
        app::MouseSpeed = c.speed;
        g->ApplyMouseSpeed();
        EXPECT_EQ(g->MouseStep1, c.step1) << c.speed;
        EXPECT_EQ(g->MouseStep2, c.step2) << c.speed;
        EXPECT_EQ(g->MouseStep3, c.step3) << c.speed;
        // Values on both sides of 1 to 5 are tried after every valid one, so steps that are kept
        // can be told from steps set back to some default.
        for (int32_t other : {0, 6, -1}) {
            app::MouseSpeed = other;
            g->ApplyMouseSpeed();
            EXPECT_EQ(g->MouseStep1, c.step1) << other << " after " << c.speed;
            EXPECT_EQ(g->MouseStep2, c.step2) << other << " after " << c.speed;
            EXPECT_EQ(g->MouseStep3, c.step3) << other << " after " << c.speed;
        }
    }
}

TEST(MouseTravel, MovesAColumnByTheStepsOfSensitivity3) {
    struct Case {
        int dx, dy;  // travel in twips from the reference point (2000, 2000)
        int columns;
        const char* what;
    };
    // With the steps 125, 62 and 31, a move left needs dx <= -125, or dx <= -62 with dy >= 31. A
    // move right needs dx >= 125, or dx >= 31 with dy >= 31. The rows stand on these limits and
    // one twip short of them.
    const std::vector<Case> cases = {
        {-125, 0, -1, "left by MouseStep1"},
        {-62, 31, -1, "left by MouseStep2 with MouseStep3 down"},
        {125, 0, 1, "right by MouseStep1"},
        {31, 31, 1, "right by MouseStep3 with MouseStep3 down"},
        {-124, 0, 0, "just short of MouseStep1 left"},
        {124, 0, 0, "just short of MouseStep1 right"},
        {-61, 31, 0, "left one short of MouseStep2 with the drop"},
        {-62, 30, 0, "left by MouseStep2 one short of the drop"},
        {62, 0, 0, "right by MouseStep2 without the drop: MouseStep2 is for the left only"},
        {30, 31, 0, "right one short of MouseStep3 with the drop"},
        {31, 30, 0, "right by MouseStep3 one short of the drop"},
        {-100, -200, 0, "going up helps nothing"},
        {-1250, 0, -1, "ten steps' worth in one event make one move"},
        {1250, 900, 1, "ten steps' worth right with a drop make one move"},
    };
    for (const Case& c : cases) {
        // A new window for each row, because a move shifts both the block and the reference point
        // and would spoil the next row's numbers.
        Steering s;
        s.from(2000, 2000);
        EXPECT_EQ(s.moveTo(2000 + c.dx, 2000 + c.dy), c.columns) << c.what;
        EXPECT_EQ(s.g->Piece[0].Y, 10) << c.what;
        if (c.columns != 0) {
            EXPECT_EQ(app::LastKey, c.columns < 0 ? app::mcLeft : app::mcRight) << c.what;
            // A move takes the event's position as the new reference, so travel beyond the step is
            // dropped: after dx = -1250 the next event is measured from 750, not from 1875.
            EXPECT_EQ(s.g->LastMouseX, 2000 + c.dx) << c.what;
            EXPECT_EQ(s.g->LastMouseY, 2000 + c.dy) << c.what;
        } else {
            // Without a move the reference point stays, so slow travel adds up.
            EXPECT_EQ(s.g->LastMouseX, 2000) << c.what;
            EXPECT_EQ(s.g->LastMouseY, 2000) << c.what;
        }
    }
}

TEST(MouseTravel, SlowTravelAddsUpFromTheLastMove) {
    Steering s;
    s.from(2000, 2000);
    int moved = 0;
    // Thirteen events. At 1880 the travel is 120, still short of 125; at 1870 it is 130 and the
    // block moves. If every event shifted the reference, none would travel more than 10 and the
    // block would never move.
    for (int x = 1990; x >= 1870; x -= 10) moved += s.moveTo(x, 2000);
    EXPECT_EQ(moved, -1) << "125 twips in steps of 10 make one move, at 1870";
    EXPECT_EQ(s.g->LastMouseX, 1870);
}

TEST(MouseTravel, TheFirstMoveIsMeasuredFromTheTopLeftCorner) {
    Steering s;
    ASSERT_EQ(s.g->LastMouseX, 0);
    ASSERT_EQ(s.g->LastMouseY, 0);
    // No move here, so the reference stays at 0 and the next event is again measured from the
    // corner, 125 in all and not 1.
    EXPECT_EQ(s.moveTo(124, 0), 0);
    EXPECT_EQ(s.moveTo(125, 0), 1) << "125 twips from the left edge is a step to the right";
}

TEST(MouseTravel, KeepsTheReferenceInWholeTwipsRoundingHalvesToEven) {
    struct Case {
        double x, y;
        int32_t lastX, lastY;
    };
    // Ties go to the even neighbour: 1874.5 and 1873.5 both give 1874, 2000.5 gives 2000 and
    // 2001.5 gives 2002. Every x lies more than 125 twips from 2000, so each row makes a move.
    const std::vector<Case> cases = {{1874.5, 2000.5, 1874, 2000},
                                     {1873.5, 2001.5, 1874, 2002},
                                     {1874.4, 1999.6, 1874, 2000},
                                     {2125.5, 2002.5, 2126, 2002}};
    for (const Case& c : cases) {
        Steering s;
        s.from(2000, 2000);
        // The reference is stored only on a move; without one it would still be 2000 and the
        // checks below would say nothing about rounding.
        ASSERT_NE(s.moveTo(c.x, c.y), 0) << c.x;
        EXPECT_EQ(s.g->LastMouseX, c.lastX) << c.x;
        EXPECT_EQ(s.g->LastMouseY, c.lastY) << c.y;
    }
}

TEST(MouseTravel, StepsAtZeroMoveOnEveryEvent) {
    Steering s;
    s.g->MouseStep1 = s.g->MouseStep2 = s.g->MouseStep3 = 0;
    s.from(2000, 2000);
    // A travel of 0 reaches a step of 0 in both directions, so the result also shows that left is
    // tried before right.
    EXPECT_EQ(s.moveTo(2000, 2000), -1) << "no travel at all counts as left";
    EXPECT_EQ(s.moveTo(2001, 2000), 1);
}

TEST(MouseTravel, StopsAtTheWallsLikeAKey) {
    Steering s(12, 0, 10);
    s.from(2000, 2000);
    EXPECT_EQ(s.moveTo(1000, 2000), 0);
    EXPECT_EQ(app::LastKey, app::mcLeft) << "the move was made and refused by the wall";
    // The refused move still shifts the reference, so pushing against the wall saves up no travel:
    // coming back to the right is measured from 1000.
    EXPECT_EQ(s.g->LastMouseX, 1000);
}

TEST(MouseTravel, ResetsTheTrailAtMostEvery100ms) {
    Steering s;
    // Starts the 100 ms interval at the present time, so the sums of dt below count from here.
    s.g->Timers[8].Last = static_cast<int32_t>(s.g.now());
    std::vector<int32_t> seen;
    for (uint32_t dt : {50u, 50u, 1u, 50u, 50u}) {
        s.g.clock().advance(dt);
        // The marker is put back before every event; otherwise the 10 from one reset would still
        // show in the entries after it.
        s.g->TrailCount = 33;
        // The position equals the reference (0, 0), so there is no travel and only the trail can
        // change.
        s.g->Form_MouseMove(0, 0, 0, 0);
        seen.push_back(s.g->TrailCount);
    }
    // 50, 100 (not more than 100), 101 fires; then 50 and 100 after it do not.
    EXPECT_EQ(seen, (std::vector<int32_t>{33, 33, 10, 33, 33}));
}

TEST(MouseCommands, NothingHappensOutsideTheGate) {
    struct Case {
        const char* what;
        void (*set)(Steering&);
    };
    const std::vector<Case> cases = {
        {"steering off", [](Steering& s) { s.g->UnlockCursor(); }},
        {"cell 0 in row 0", [](Steering& s) { s.place(12, 4, 0); }},
        {"block not yet active", [](Steering& s) { s.g->PieceActive = false; }},
        {"paused with steering switched on", [](Steering&) { app::Paused = true; }},
    };
    for (const Case& c : cases) {
        Steering s;
        // Runs after the constructor has made steering work, so each case takes away or changes a
        // single condition and the gate closes for that reason alone.
        c.set(s);
        // Well past the 100 ms interval, so an open gate would reset the trail and the marker 33
        // would be gone.
        s.g.clock().advance(1000);
        s.from(2000, 2000);
        const Block before = s.g->Piece;
        // 1500 twips to the left and 500 down, more than enough for a move if the gate were open.
        s.g->Form_MouseMove(0, 0, 500, 2500);
        s.g->picBoard_MouseDown(vk::vbRightButton, 0, 10, 10);
        s.g->picBoard_MouseUp(vk::vbLeftButton, 0, 10, 10);
        s.g->picBoard_MouseDown(vk::vbMiddleButton, 0, 10, 10);
        EXPECT_EQ(s.g->Piece, before) << c.what;
        EXPECT_FALSE(s.g->HardDropOn) << c.what;
        EXPECT_EQ(app::LastKey, 0) << c.what;
        EXPECT_EQ(s.g->TrailCount, 33) << c.what << ": not even the trail is touched";
        EXPECT_EQ(s.g->LastMouseX, 2000) << c.what;
    }
}

TEST(MouseButtons, RightPressDropsLeftReleaseTurnsOthersOnlyResetTheTrail) {
    {
        // The hard drop starts at once and leaves the timed fall as it was.
        for (bool autoFall : {true, false}) {
            Steering s;
            // Set after the constructor, which turns the timed fall on.
            app::AutoFall = autoFall;
            // Set so that the check below can see the hard drop clear it.
            s.g->CommandPending = true;
            s.g->MouseDownProc(vk::vbRightButton);
            EXPECT_EQ(app::LastKey, app::mcHardDrop);
            EXPECT_TRUE(s.g->HardDropOn);
            // The start of the drop is kept in pixels: row 10 times the 20-pixel cell.
            EXPECT_EQ(s.g->DropFromY, 200);
            EXPECT_FALSE(s.g->CommandPending);
            EXPECT_EQ(app::AutoFall, autoFall);
            EXPECT_EQ(s.g->TrailCount, 10);
        }
    }
    {
        Steering s;
        // A second window works out the expected turn by calling RotateBlock directly on the same
        // cells and shape, so the test needs no table of turned blocks. Its borders are set up
        // first.
        game::frmMain expected;
        expected.InitBoardBorders();
        expected.Piece = s.g->Piece;
        expected.BlockShape = s.g->BlockShape;
        expected.RotateBlock();
        // If the turn were refused, both blocks would stay as they were and the comparison below
        // would pass without showing anything.
        ASSERT_TRUE(expected.Rotated);
        s.g->MouseUpProc(vk::vbLeftButton);
        EXPECT_EQ(app::LastKey, app::mcTurn);
        EXPECT_EQ(s.g->Piece, expected.Piece);
        EXPECT_EQ(s.g->BlockShape, expected.BlockShape);
        EXPECT_EQ(s.g->TrailCount, 10);
    }
    struct Quiet {
        bool down;
        int button;
    };
    // The halves of a click that give no command: left going down, right coming up, and the middle
    // button both ways. They still reset the trail.
    for (const Quiet& q : {Quiet{true, vk::vbLeftButton}, Quiet{false, vk::vbRightButton},
                           Quiet{true, vk::vbMiddleButton}, Quiet{false, vk::vbMiddleButton}}) {
        Steering s;
        const Block before = s.g->Piece;
        if (q.down) s.g->MouseDownProc(q.button);
        else s.g->MouseUpProc(q.button);
        EXPECT_EQ(s.g->Piece, before) << q.button << q.down;
        EXPECT_EQ(app::LastKey, 0) << q.button << q.down;
        EXPECT_FALSE(s.g->HardDropOn) << q.button << q.down;
        EXPECT_EQ(s.g->TrailCount, 10) << q.button << q.down;
    }
}

TEST(MouseButtons, TheWindowAndItsSixPicturesForwardButtonsTheDigitsAndLabelsDoNot) {
    struct Case {
        const char* what;
        // A plain function pointer, which lambdas without captures convert to. They spell out
        // QWidget* as the return type because the members have types of their own and the
        // conversion needs an exact match.
        QWidget* (*target)(game::frmMain&);
        bool forwarded;
    };
    const std::vector<Case> cases = {
        {"window", [](game::frmMain& w) -> QWidget* { return &w; }, true},
        {"picBoard", [](game::frmMain& w) -> QWidget* { return w.picBoard; }, true},
        {"picFrame", [](game::frmMain& w) -> QWidget* { return w.picFrame; }, true},
        {"picLevel", [](game::frmMain& w) -> QWidget* { return w.picLevel; }, true},
        {"picLines", [](game::frmMain& w) -> QWidget* { return w.picLines; }, true},
        {"picNextBlock", [](game::frmMain& w) -> QWidget* { return w.picNextBlock; }, true},
        {"picScore", [](game::frmMain& w) -> QWidget* { return w.picScore; }, true},
        {"picLevelDigit1", [](game::frmMain& w) -> QWidget* { return w.picLevelDigit1; }, false},
        {"picLinesDigit2", [](game::frmMain& w) -> QWidget* { return w.picLinesDigit2; }, false},
        {"lblInfo", [](game::frmMain& w) -> QWidget* { return w.lblInfo[1]; }, false},
        {"lblPrefix", [](game::frmMain& w) -> QWidget* { return w.lblPrefix[1]; }, false},
    };
    // Qt passes a mouse event that a widget ignores on to its parent, so the rows marked false
    // also show that a click on a digit or label does not reach a forwarding surface that way.
    for (const Case& c : cases) {
        Steering s;
        QWidget* target = c.target(s.g.w());
        target->show();
        const Block before = s.g->Piece;
        sendMouse(target, QEvent::MouseButtonPress, Qt::RightButton, QPointF(2, 2));
        sendMouse(target, QEvent::MouseButtonRelease, Qt::RightButton, QPointF(2, 2));
        EXPECT_EQ(s.g->HardDropOn, c.forwarded) << c.what;
        EXPECT_EQ(s.g->TrailCount, c.forwarded ? 10 : 33) << c.what;
        // Ends the drop begun by the right press, so that the left click is judged on its own.
        s.g->HardDropOn = false;
        sendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(2, 2));
        sendMouse(target, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(2, 2));
        EXPECT_EQ(s.g->Piece != before, c.forwarded) << c.what << ": the left release turns";
    }
}

TEST(MouseTravel, OnlyTheWindowsOwnMovementsCount) {
    Steering s;
    s.from(0, 0);
    // Over the board the window sees nothing; on the background again it measures
    // the whole way from the last reference point at once.
    sendMouse(s.g->picBoard, QEvent::MouseMove, Qt::NoButton, QPointF(100, 100));
    EXPECT_EQ(s.g->Piece[0].X, 4);
    // Pixel (60, 300) is (900, 4500) in twips at 15 to the pixel. Measured from (0, 0) that is far
    // over the 125 for a step right, yet it makes one move, from column 4 to 5.
    sendMouse(&s.g.w(), QEvent::MouseMove, Qt::NoButton, QPointF(60, 300));
    EXPECT_EQ(s.g->Piece[0].X, 5);
    EXPECT_EQ(s.g->LastMouseX, 60 * 15);
    EXPECT_EQ(s.g->LastMouseY, 300 * 15);
}

// ---- the pointer held by the window

TEST(Cursor, LockHidesUnlockShowsAndNeitherCounts) {
    GameWindow g;
    app::MouseSpeed = 2;
    g->LockCursor();
    EXPECT_TRUE(app::MouseControl);
    EXPECT_TRUE(platform::pointerHeld());
    EXPECT_TRUE(platform::pointerHidden());
    EXPECT_EQ(g->MouseStep1, 250) << "the steps follow the sensitivity at every lock";
    // Locks a second time while already locked; if locks were counted, the single unlock below
    // would leave the pointer held.
    g->LockCursor();
    g->UnlockCursor();
    EXPECT_FALSE(app::MouseControl);
    EXPECT_FALSE(platform::pointerHeld()) << "two locks and one unlock leave the pointer free";
    EXPECT_FALSE(platform::pointerHidden());
    EXPECT_NE(g->cursor().shape(), Qt::BlankCursor);
    // One unlock more than there were locks, to show that no count goes below zero and swallows
    // the next lock.
    g->UnlockCursor();
    g->LockCursor();
    EXPECT_TRUE(platform::pointerHidden()) << "an unlock too many does not keep the next lock from hiding";
    g->UnlockCursor();
}

TEST(Cursor, UnloadingTheWindowFreesThePointer) {
    GameWindow g;
    app::Mouse = true;
    g->LockCursor();
    ASSERT_TRUE(platform::pointerHeld());
    // The test does not call UnlockCursor itself, so only unloading can have freed the pointer.
    g->unload();
    EXPECT_FALSE(platform::pointerHeld());
    EXPECT_FALSE(platform::pointerHidden());
    EXPECT_FALSE(app::MouseControl);
}

TEST(Cursor, GameOverFreesThePointer) {
    GameWindow g;
    app::Mouse = true;
    // Fills columns 0 to 8 from row 1 down to the floor at row 23, so new blocks have almost no
    // room and the game is soon over.
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 9; ++x) g.settle(x, y);
    g.endAt(GameWindow::kStart + 60000);
    g.play();
    // The checks below mean something only if the game really ended within the 60 seconds given to
    // play().
    ASSERT_TRUE(g->GameOver);
    EXPECT_FALSE(platform::pointerHeld());
    EXPECT_FALSE(app::MouseControl);
}

namespace {

// Makes the window the active one; false where the platform does not move the focus.
bool activate(QWidget& w) {
    // activateWindow only asks for the focus; the change arrives as events, so these have to run
    // before the result is read.
    w.activateWindow();
    platform::DoEvents();
    return QApplication::activeWindow() == &w;
}

}  // namespace

TEST(Cursor, LosingTheFocusShowsThePointerAndTheFocusBackHidesItAgain) {
    GameWindow g;
    // Without a movable focus the test could not bring about what it checks, so it is skipped and
    // does not fail.
    if (!activate(g.w())) GTEST_SKIP() << "this platform does not move the focus";
    g->LockCursor();
    ASSERT_TRUE(platform::pointerHidden());
    QWidget other;
    other.show();
    other.activateWindow();
    platform::DoEvents();
    // Makes sure the focus has really gone to the other window before the pointer is looked at.
    ASSERT_EQ(QApplication::activeWindow(), &other);
    EXPECT_FALSE(platform::pointerHidden());
    EXPECT_TRUE(platform::pointerHeld()) << "steering stays on; only the pointer is let go";
    EXPECT_TRUE(app::MouseControl);
    g->activateWindow();
    platform::DoEvents();
    EXPECT_TRUE(platform::pointerHidden());
    // Lets go of the pointer at the end, since its state would outlast this window's test.
    g->UnlockCursor();
}

TEST(Cursor, AModalWindowFindsThePointerFreeAndItsClosingGivesItBack) {
    GameWindow g;
    if (!activate(g.w())) GTEST_SKIP() << "this platform does not move the focus";
    g->LockCursor();
    ASSERT_TRUE(platform::pointerHidden());
    // Starts as true so that the check fails if the responder is never called.
    bool hiddenWhenShown = true;
    // Answers the modal window in place of a user: it notes the pointer's state while the dialog
    // is up, then hides the dialog so that showModal can return.
    platform::forms::setModalResponder([&](QWidget& w) {
        hiddenWhenShown = platform::pointerHidden();
        w.hide();
    });
    QWidget dialog;
    platform::forms::showModal(&dialog, &g.w());
    // The responder holds a reference to a local variable, so it has to be removed before this
    // function ends.
    platform::forms::setModalResponder({});
    EXPECT_FALSE(hiddenWhenShown) << "the pointer was free before the window showed";
    EXPECT_TRUE(platform::pointerHeld());
    // Closing the dialog need not bring the focus back by itself, so the window is activated
    // explicitly before the pointer is checked.
    ASSERT_TRUE(activate(g.w()));
    EXPECT_TRUE(platform::pointerHidden()) << "back with the focus, the window holds it again";
    g->UnlockCursor();
}
