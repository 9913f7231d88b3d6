// The wheel hook of the game window: the window-procedure chain, the one-notch rule,
// hooking twice, and a notch in a game on the virtual clock.
#include "app/globals.h"
#include "app/wheel_hook.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/window_proc.h"
#include "support/game_fixture.h"

#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <vector>

using game::Block;
using testing_support::GameWindow;
namespace forms = platform::forms;

namespace {

// Every message that reaches the procedure below the hook.
std::vector<uint32_t> g_seen;
// Records the message and passes it on, so the window still gets its default handling while the
// test watches.
int32_t recordingProc(forms::WindowHandle h, uint32_t m, int32_t w, int32_t l) {
    g_seen.push_back(m);
    return forms::DefWindowProc(h, m, w, l);
}

// A loaded (and so hooked) window during a game, in mouse mode, with no loop running.
struct Wheel {
    GameWindow g;
    // Sets by hand the state in which a notch may post a command: a block in play that has become
    // active, and the cursor locked for mouse steering. g_seen is global, so it is emptied here or
    // messages from an earlier Wheel would count in this one.
    Wheel() {
        g->WaitingForStart = false;
        g->BlockInPlay = true;
        g->PieceActive = true;
        g->Piece = {{{4, 5}, {5, 5}, {4, 6}, {5, 6}}};
        g->BlockShape = 3;
        app::Mouse = true;
        g->LockCursor();
        g_seen.clear();
    }
    // Runs before g is destroyed, so the cursor is released while its window still exists.
    ~Wheel() { g->UnlockCursor(); }
    // Puts the recorder below the hook, so it sees what the hook hands on.
    void recordBelowTheHook() {
        // The hook must come off first: setting a procedure replaces the top one, so the recorder
        // would otherwise take the hook's place. Hooking again then puts the hook above the
        // recorder.
        app::UnhookWindow();
        forms::SetWindowProc(g->hWnd(), &recordingProc);
        app::HookWindow(g->hWnd());
    }
    int32_t send(int delta, int flags = 0) {
        // SendMessage runs the procedures before it returns, so the results can be checked
        // straight after.
        return forms::SendMessage(g->hWnd(), forms::WM_MOUSEWHEEL, forms::wheelWParam(delta, flags), 0);
    }
    // The cast removes the const that this method puts on g; the flag is just read.
    bool posted() const { return const_cast<Wheel*>(this)->g->CommandPending; }
};

}  // namespace

TEST(HiWord, TakesBits16To31AsAnUnsignedNumber) {
    struct Case {
        uint32_t x;
        uint32_t hi;
    };
    // The high word of a wheel message carries the turn, and -120 in 16 bits is 65536 - 120 =
    // 0xFF88. The low word holds key flags and must not leak in, and a negative input must not
    // extend its sign to 0xFFFFFF88.
    for (const Case& c : std::vector<Case>{{0xFF880000u, 0xFF88},
                                           {0xFF88FFFFu, 0xFF88},
                                           {0xFF880015u, 0xFF88},
                                           {0, 0},
                                           {120u << 16, 120},
                                           {0xFFFFFFFFu, 0xFFFF},
                                           {0x0000FFFFu, 0}})
        EXPECT_EQ(app::HiWord(static_cast<int32_t>(c.x)), c.hi) << std::hex << c.x;
}

TEST(WheelHook, OneNotchTowardThePlayerPostsTheSoftDropInMouseModeOnly) {
    struct Case {
        const char* what;
        int delta, flags;
        bool steering;
        bool hooked;
        bool posts;
    };
    // The turn must be exactly -120: two notches (-240) or a fine step (-40) post nothing, while
    // held buttons and keys make no difference.
    const std::vector<Case> cases = {
        {"one notch toward the player", -120, 0, true, true, true},
        {"the same with the left button and Shift held", -120, forms::MK_LBUTTON | forms::MK_SHIFT, true, true, true},
        {"one notch away", 120, 0, true, true, false},
        {"two notches in one message", -240, 0, true, true, false},
        {"a fine step", -40, 0, true, true, false},
        {"keyboard mode", -120, 0, false, true, false},
        {"after the unhook", -120, 0, true, false, false},
    };
    for (const Case& c : cases) {
        Wheel t;
        // Must come before the unhook below, because it hooks the window again. Unhooking then
        // leaves the recorder in place, which is why that case still sees one message.
        t.recordBelowTheHook();
        if (!c.steering) t.g->UnlockCursor();
        if (!c.hooked) app::UnhookWindow();
        t.send(c.delta, c.flags);
        EXPECT_EQ(t.posted(), c.posts) << c.what;
        EXPECT_EQ(app::WheelDown, c.posts) << c.what;
        EXPECT_EQ(app::LastKey, c.posts ? app::mcSoftDrop : 0) << c.what;
        // Row 5 is where the constructor put the first cell. The piece moves later, when the game
        // loop takes the pending command, and no loop runs here.
        EXPECT_EQ(t.g->Piece[0].Y, 5) << c.what << ": the wheel only posts";
        EXPECT_EQ(g_seen, std::vector<uint32_t>{forms::WM_MOUSEWHEEL}) << c.what << ": the window gets it too";
    }
}

TEST(WheelHook, ANotchBeforeTheBlocksFirstStepPostsNothingButMarksTheWheel) {
    Wheel t;
    // An inactive piece blocks the command alone; the key and wheel marks are set all the same.
    t.g->PieceActive = false;
    t.send(-120);
    EXPECT_FALSE(t.posted());
    EXPECT_EQ(app::LastKey, app::mcSoftDrop);
    EXPECT_TRUE(app::WheelDown);
}

TEST(WheelHook, HookingTwiceDoesNotLoopAndOneUnhookRestoresTheWindow) {
    Wheel t;
    t.recordBelowTheHook();
    // The window is hooked already. If hooking again stored the hook as its own next procedure, a
    // message would call it without end.
    app::HookWindow(t.g->hWnd());
    app::HookWindow(t.g->hWnd());
    t.send(-120);
    EXPECT_TRUE(t.posted());
    EXPECT_EQ(g_seen.size(), 1u) << "the message went through once";
    app::UnhookWindow();
    EXPECT_EQ(forms::GetWindowProc(t.g->hWnd()), &recordingProc);
    // The first notch left the flag set, so without this reset the check after the next send would
    // see the old command.
    t.g->CommandPending = false;
    t.send(-120);
    EXPECT_FALSE(t.posted());
    app::UnhookWindow();
    EXPECT_EQ(forms::GetWindowProc(t.g->hWnd()), &recordingProc) << "restoring twice is harmless";
}

TEST(WheelHook, TheWindowsDestructionUnhooksAndAStaleHandleIsNoWindow) {
    Wheel t;
    forms::WindowHandle gone = 0;
    {
        game::frmMain other;
        // The handle is kept past the window's life, so the calls after this block use the number
        // of a window that is gone. They must return null or 0 and must not reach the other
        // window, t.
        gone = other.hWnd();
        app::HookWindow(gone);
        EXPECT_EQ(forms::GetWindowProc(gone), &app::WindowProc);
    }
    EXPECT_EQ(forms::GetWindowProc(gone), nullptr);
    EXPECT_EQ(forms::SetWindowProc(gone, &app::WindowProc), nullptr);
    EXPECT_EQ(forms::SendMessage(gone, forms::WM_MOUSEWHEEL, forms::wheelWParam(-120, 0), 0), 0);
    EXPECT_FALSE(t.posted());
    app::UnhookWindow();  // on the stale handle: nothing
    // Leaves t's window hooked again, as loading it had done.
    app::HookWindow(t.g->hWnd());
}

TEST(WheelHook, QtWheelEventsBecomeTheWindowsMessage) {
    struct Case {
        QPoint angle;
        Qt::KeyboardModifiers mods;
        bool posts;
    };
    // With Alt held, Qt can report a vertical turn on the horizontal axis, so (-120, 0) counts as
    // a notch with Alt but not without it.
    for (const Case& c : std::vector<Case>{{{0, -120}, Qt::NoModifier, true},
                                           {{0, 120}, Qt::NoModifier, false},
                                           {{-120, 0}, Qt::AltModifier, true},
                                           {{-120, 0}, Qt::NoModifier, false},
                                           {{0, -120}, Qt::ShiftModifier, true}}) {
        Wheel t;
        // Qt hands on only the window system's own wheel events from a child to the
        // window (the end-to-end test turns the wheel over the board); this one goes
        // to the window itself.
        const QPointF at(10, 10);
        QWheelEvent e(at, t.g->mapToGlobal(at), QPoint(), c.angle, Qt::NoButton, c.mods,
                      Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the posted flag is ready on the next line.
        QApplication::sendEvent(&t.g.w(), &e);
        EXPECT_EQ(t.posted(), c.posts) << c.angle.x() << "," << c.angle.y() << " " << c.mods;
    }
}

TEST(WheelHook, ANotchInAGameIsExactlyOneRowThenTheTimedFallGoesOn) {
    GameWindow g;
    app::Mouse = true;
    // The notch comes 400 ms after the block's first step, about halfway to the timed fall due 801
    // ms after that step.
    constexpr uint32_t kNotch = GameWindow::kStart + 300 + 400;
    struct Step {
        uint32_t tick;
        int row;
    };
    std::vector<Step> steps;
    g->PassObserver = [&] {
        // The observer runs many times at the same row, so an entry is added just when the row
        // changes, with the tick of the change.
        if (steps.empty() || steps.back().row != g->Piece[0].Y) steps.push_back({g.now(), g->Piece[0].Y});
    };
    bool afterNotch = false;
    g.at(kNotch, [&] {
        forms::SendMessage(g->hWnd(), forms::WM_MOUSEWHEEL, forms::wheelWParam(-120, 0), 0);
    });
    // By 100 ms after the notch the command must be used up, the timed fall still on and the wheel
    // mark cleared.
    g.at(kNotch + 100, [&] {
        afterNotch = !g->CommandPending && app::AutoFall && g->TrailCount == 10 && !app::WheelDown;
    });
    // Timed falls are due at kStart + 1101 and kStart + 1902, so ending at kStart + 2800 leaves
    // room for the four steps checked below. The callbacks and the end must be set before play()
    // starts the loop.
    g.endAt(GameWindow::kStart + 300 + 2500);
    g.play();
    ASSERT_GE(steps.size(), 4u);
    // The first step at once, the notch's row on the next firing of the command slot,
    // then the timed fall 801 ms after its last step.
    EXPECT_EQ(steps[0].row, 1);
    EXPECT_EQ(steps[1].tick, kNotch);
    EXPECT_EQ(steps[1].row, 2);
    // The notch does not restart the fall timer: the row comes at kStart + 1101, counted from the
    // first step, not at kStart + 1501, counted from the notch.
    EXPECT_EQ(steps[2].tick, GameWindow::kStart + 300 + 801);
    EXPECT_EQ(steps[2].row, 3);
    EXPECT_EQ(steps[3].tick - steps[2].tick, 801u);
    EXPECT_TRUE(afterNotch);
}
