// The key table with its gates, the pause, the sound toggle, the mouse-control toggle
// and the key-up handler.
#include "app/globals.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using game::Block;
using testing_support::GameWindow;
using testing_support::postKey;
namespace vk = platform::forms;

namespace {

// Times on the fixture's clock: the block's first timed step is expected 300 ms after the start,
// and the scripted keys below are placed relative to that step.
constexpr uint32_t kF2 = GameWindow::kStart;
constexpr uint32_t kFirstStep = kF2 + 300;
// Pauses and resumes just as P does; the flag test under Pause presses both.
constexpr int kUnassignedPauseKey = 62;

// Every key the game part of the table knows, and F2.
const std::vector<int> kGameKeys = {vk::vbKeyEscape, vk::vbKeySpace, vk::vbKeyLeft, vk::vbKeyUp,
                                    vk::vbKeyRight,  vk::vbKeyDown,  vk::vbKeyP,    kUnassignedPauseKey,
                                    vk::vbKeyF4,     vk::vbKeyF2};

// What a key can change, taken before and after a press.
struct KeyState {
    // A key that "does nothing" must leave each of these fields as it was. The sound log counts by
    // its length, so a key that only plays a sound still shows up as a change.
    int32_t lastKey;
    bool commandPending, autoFall, paused, menuShown, mouse, mouseControl, soundFX;
    bool caption, bubbles, trail, pausedLabel, clockRunning;
    Block piece;
    size_t sounds;
    // Compares member by member, so a field added above joins the check by itself, provided
    // stateOf fills it.
    bool operator==(const KeyState&) const = default;
};

// The values are matched to KeyState's members by position alone. Most of them are bool, so two
// entries in the wrong order would still compile and compare the wrong things; keep this list in
// the order of the declaration.
KeyState stateOf(game::frmMain& w) {
    return {app::LastKey,         w.CommandPending,
            app::AutoFall,        app::Paused,
            w.MenuShown,          app::Mouse,
            app::MouseControl,    app::SoundFXEnabled,
            w.CaptionActive,      w.BubblesActive,
            w.TrailBubblesActive, !w.lblGamePaused->isHidden(),
            w.tmrTimeElapsed->enabled(), w.Piece,
            app::SoundLog().size()};
}

// A loaded window as during a game, with a block that accepts the game keys, but no
// loop running: each key's own effect shows.
struct InGame {
    // Declared first because the constructor's body sets the flags of the window it has loaded.
    GameWindow g;
    InGame() {
        g->WaitingForStart = false;
        g->PieceActive = true;
        g->GameOver = false;
        app::AutoFall = true;
        g->tmrTimeElapsed->setEnabled(true);
        // Drops whatever was logged up to here, so that a test can compare the whole log with
        // exactly what its own keys played.
        app::SoundLog().clear();
    }
    // Calls the handler directly, past Qt's event delivery, so the effect is there on return and
    // no time stamp is involved.
    void press(int key) { g->keyDown(key, 0); }
    void release(int key) { g->keyUp(key, 0); }
    int count(const std::string& sound) {
        const auto& log = app::SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), sound));
    }
};

}  // namespace

// Runs five keys through the eight combinations of mouse mode, pause and timed fall, 40 presses in
// all on one window.
TEST(KeyBindings, MoveKeysPostTheirCommandUnlessTheModeOrThePauseGatesThem) {
    struct Case {
        int key;
        int32_t command;
        // The value of AutoFall right after the press: 0 off, 1 on. Down has -1 because its press
        // only posts the command; the timed fall stops later, when the command is executed.
        int autoFallAfter;  // -1: unchanged
    };
    const std::vector<Case> keys = {{vk::vbKeySpace, app::mcHardDrop, 0},
                                    {vk::vbKeyLeft, app::mcLeft, 1},
                                    {vk::vbKeyUp, app::mcTurn, 1},
                                    {vk::vbKeyRight, app::mcRight, 1},
                                    {vk::vbKeyDown, app::mcSoftDrop, -1}};
    InGame t;
    for (const Case& k : keys)
        for (bool mouse : {false, true})
            for (bool paused : {false, true})
                for (bool autoFall : {false, true}) {
                    // Everything a press may change is set again before each one, since the same
                    // window serves all the combinations and the last press has left its marks.
                    app::Mouse = mouse;
                    app::Paused = paused;
                    app::AutoFall = autoFall;
                    app::LastKey = 0;
                    t.g->CommandPending = false;
                    t.press(k.key);
                    // Mouse mode keeps only Down, which it posts even while paused.
                    const bool posts = k.key == vk::vbKeyDown ? (mouse || !paused) : (!mouse && !paused);
                    const std::string why = "key " + std::to_string(k.key) + " mouse " +
                                            std::to_string(mouse) + " paused " + std::to_string(paused);
                    EXPECT_EQ(t.g->CommandPending, posts) << why;
                    EXPECT_EQ(app::LastKey, posts ? k.command : 0) << why;
                    // A key that is gated must leave AutoFall alone, whatever its table entry
                    // says. Space posted with the fall on gives false; Space in mouse mode with
                    // the fall on gives true, the value it had.
                    const bool expectedAutoFall = posts && k.autoFallAfter >= 0 ? k.autoFallAfter == 1 : autoFall;
                    EXPECT_EQ(app::AutoFall, expectedAutoFall) << why;
                }
}

TEST(KeyBindings, OnTheStartScreenOnlyTheWindowKeysAndF2DoAnything) {
    GameWindow g;
    ASSERT_TRUE(g->WaitingForStart);
    app::SoundLog().clear();
    for (int key : kGameKeys) {
        // The window keys F7, F8 and F1 are not in the list either; they have tests of their own
        // at the end.
        if (key == vk::vbKeyF2) continue;  // starts a game: see the game loop's tests
        const KeyState before = stateOf(g.w());
        g->keyDown(key, 0);
        EXPECT_EQ(stateOf(g.w()), before) << "key " << key;
    }
    // S works there too.
    g->keyDown(vk::vbKeyS, 0);
    EXPECT_FALSE(app::SoundFXEnabled);
    g->keyDown(vk::vbKeyS, 0);
    EXPECT_TRUE(app::SoundFXEnabled);
    // Releasing Down changes no command state before a game.
    g->CommandPending = true;
    // With the pending command set and the timed fall off, the state is the opposite of what
    // Down's release leaves during a game, so a release that wrongly acted would show. The trail
    // count is still reset, from 33 to 10.
    app::AutoFall = false;
    g->TrailCount = 33;
    g->keyUp(vk::vbKeyDown, 0);
    EXPECT_TRUE(g->CommandPending);
    EXPECT_FALSE(app::AutoFall);
    EXPECT_EQ(g->TrailCount, 10);
}

TEST(KeyBindings, GameKeysAreIgnoredFromALandingUntilTheNextBlocksFirstStep) {
    GameWindow g;
    int checks = 0;
    bool wasActive = false, checkedAtLanding = false, checkedBeforeFirstStep = false;
    // Each key is compared with the state just before it, so a failure names the key that did
    // something and not one that came after it.
    auto pressAll = [&](const char* when) {
        for (int key : kGameKeys) {
            const KeyState before = stateOf(g.w());
            g->keyDown(key, 0);
            EXPECT_EQ(stateOf(g.w()), before) << when << ", key " << key;
            ++checks;
        }
    };
    g->PassObserver = [&] {
        // A landing is the pass at which PieceActive has gone from true to false since the pass
        // before. The flag limits the check to the first landing, as later blocks may land before
        // the game ends.
        if (!checkedAtLanding && wasActive && !g->PieceActive) {
            checkedAtLanding = true;
            pressAll("right after the landing");
            // Half an interval later the next block is in play but has not stepped.
            g.at(g.now() + 400, [&] {
                // A failed ASSERT leaves only this lambda, not the test. The flag below then stays
                // false, and the expectation after the play reports that the check was not made.
                ASSERT_TRUE(g->BlockInPlay);
                ASSERT_FALSE(g->PieceActive);
                checkedBeforeFirstStep = true;
                pressAll("before the next block's first step");
            });
        }
        // Must come last: the comparison above needs the value from the previous pass.
        wasActive = g->PieceActive;
    };
    // A hard drop lands the first block soon: it slides at the floor, then locks.
    g.at(kFirstStep + 50, [&] { postKey(&g.w(), vk::vbKeySpace, true); });
    g.endAt(kFirstStep + 4000);
    g.play();
    EXPECT_TRUE(checkedAtLanding);
    EXPECT_TRUE(checkedBeforeFirstStep);
    // Two rounds of ten keys make 20 presses. Without this count the test could pass with a round
    // missing or repeated.
    EXPECT_EQ(checks, 2 * static_cast<int>(kGameKeys.size()));
}

TEST(KeyBindings, F2DuringAGameAndOtherKeysDoNothing) {
    InGame t;
    for (int key : {static_cast<int>(vk::vbKeyF2), static_cast<int>(vk::vbKeyReturn),
                    static_cast<int>(vk::vbKeyA), static_cast<int>(vk::vbKeyF3)}) {
        const KeyState before = stateOf(t.g.w());
        t.press(key);
        EXPECT_EQ(stateOf(t.g.w()), before) << key;
    }
}

// The count is reset by whichever key is let go, but only Down's release clears the pending
// command and turns the timed fall back on. Both are preset to the opposite values, so that either
// change is visible.
TEST(KeyBindings, EveryKeyReleaseResetsTheTrailAndDownsReleaseEndsTheSoftDrop) {
    InGame t;
    for (int key : {static_cast<int>(vk::vbKeyA), static_cast<int>(vk::vbKeyLeft),
                    static_cast<int>(vk::vbKeySpace), static_cast<int>(vk::vbKeyF4)}) {
        t.g->TrailCount = 41;
        t.g->CommandPending = true;
        app::AutoFall = false;
        t.release(key);
        EXPECT_EQ(t.g->TrailCount, 10) << key;
        EXPECT_TRUE(t.g->CommandPending) << key;
        EXPECT_FALSE(app::AutoFall) << key;
    }
    t.g->TrailCount = 41;
    t.release(vk::vbKeyDown);
    EXPECT_EQ(t.g->TrailCount, 10);
    EXPECT_FALSE(t.g->CommandPending);
    EXPECT_TRUE(app::AutoFall);
}

// Bit i of the pattern is the value of flag i. Pattern 5, binary 00101, pauses with AutoFall and
// CaptionActive on and the other three off; the resume has to bring back just that.
TEST(Pause, SavesAndRestoresTheFiveFlagsWhateverTheyAre) {
    InGame t;
    for (int pattern = 0; pattern < 32; ++pattern) {
        for (int key : {static_cast<int>(vk::vbKeyP), kUnassignedPauseKey}) {
            // The order is that of SavedState: index 0 holds AutoFall, 1 CommandPending, 2
            // CaptionActive, 3 BubblesActive and 4 TrailBubblesActive. Other tests read the saved
            // values by these numbers.
            bool* flags[5] = {&app::AutoFall, &t.g->CommandPending, &t.g->CaptionActive,
                              &t.g->BubblesActive, &t.g->TrailBubblesActive};
            for (int i = 0; i < 5; ++i) *flags[i] = (pattern >> i) & 1;
            t.press(key);
            // Fatal on purpose: had the first press not paused, the second would pause instead of
            // resuming, and the remaining patterns would run out of step.
            ASSERT_TRUE(app::Paused);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(t.g->SavedState[static_cast<size_t>(i)], ((pattern >> i) & 1) != 0) << pattern;
                EXPECT_FALSE(*flags[i]) << pattern << " flag " << i;
            }
            t.press(key);
            EXPECT_FALSE(app::Paused);
            for (int i = 0; i < 5; ++i) EXPECT_EQ(*flags[i], ((pattern >> i) & 1) != 0) << pattern << " flag " << i;
        }
    }
}

TEST(Pause, ShowsTheSettledCellsWithTheTwoLabelsAndStopsClockAndMusic) {
    InGame t;
    // The board shows a falling block that the settled-cell picture does not have.
    t.g->picBuffer.fill(platform::rgb(9, 9, 9));
    // The two pictures get different colours, so that they can only be equal afterwards if the
    // pause has copied the settled cells over the board.
    t.g->picBoard->imageForDrawing().fill(platform::rgb(200, 0, 0));
    t.press(vk::vbKeyP);
    EXPECT_EQ(t.g->picBoard->image(), t.g->picBuffer);
    EXPECT_TRUE(t.g->picBoard->AutoRedraw);
    for (auto* label : {t.g->lblGamePaused, t.g->lblGamePaused2}) {
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->foreColor(), platform::rgb(255, 255, 255));
    }
    EXPECT_EQ(t.g->lblGamePaused->caption().toStdString(), "Game Paused!");
    EXPECT_EQ(t.g->lblGamePaused2->caption().toStdString(), "Press 'P' to Resume Game");
    EXPECT_FALSE(t.g->tmrTimeElapsed->enabled());
    // The whole log is compared, order included: the pause sound comes first, then the music
    // stops. The resume below logs the music alone, without a sound of its own.
    EXPECT_EQ(app::SoundLog(), (std::vector<std::string>{"shot:Pause.mp3", "music:pause"}));

    app::SoundLog().clear();
    t.press(vk::vbKeyP);
    EXPECT_TRUE(t.g->lblGamePaused->isHidden());
    EXPECT_TRUE(t.g->lblGamePaused2->isHidden());
    EXPECT_FALSE(t.g->picBoard->AutoRedraw);
    EXPECT_TRUE(t.g->tmrTimeElapsed->enabled());
    EXPECT_EQ(app::SoundLog(), (std::vector<std::string>{"music:resume"}));
    // The board keeps the settled cells until the block's next step draws it.
    EXPECT_EQ(t.g->picBoard->image(), t.g->picBuffer);
}

TEST(Pause, ResumeBringsTheMusicBackEvenAfterTheSoundKeyMutedIt) {
    InGame t;
    t.press(vk::vbKeyS);
    t.press(vk::vbKeyP);
    // Removes what S and the first P logged; only the resume is examined.
    app::SoundLog().clear();
    t.press(vk::vbKeyP);
    EXPECT_EQ(app::SoundLog(), (std::vector<std::string>{"music:resume"}));
    EXPECT_FALSE(app::SoundFXEnabled) << "the effects stay muted";
}

// The release during the pause acts on the live flags, clearing the pending command and turning
// the timed fall on. The resume then overwrites both with the values saved at the pause, so the
// block soft-drops on although the key is no longer held.
TEST(Pause, DownHeldAtThePauseAndReleasedDuringItSoftDropsOnAfterTheResume) {
    GameWindow g;
    const uint32_t t0 = kFirstStep + 100;
    std::vector<std::pair<uint32_t, int>> rows;
    g->PassObserver = [&] {
        // Notes a time only when the row differs from the last one noted, so the many passes
        // within one row give a single entry.
        if (rows.empty() || rows.back().second != g->Piece[0].Y) rows.emplace_back(g.now(), g->Piece[0].Y);
    };
    g.at(t0, [&] { postKey(&g.w(), vk::vbKeyDown, true); });
    g.at(t0 + 20, [&] {
        g->keyDown(vk::vbKeyP, 0);
        EXPECT_TRUE(g->SavedState[1]) << "the soft drop was pending";
        EXPECT_FALSE(g->SavedState[0]) << "its execution had stopped the timed fall";
    });
    g.at(t0 + 500, [&] { g->keyUp(vk::vbKeyDown, 0); });
    g.at(t0 + 3000, [&] {
        g->keyDown(vk::vbKeyP, 0);
        EXPECT_TRUE(g->CommandPending);
        EXPECT_FALSE(app::AutoFall);
    });
    g.endAt(t0 + 3200);
    g.play();
    // Row 1 from the first step, row 2 from the Down at t0, nothing while paused, then
    // a soft-drop step at every firing of the command slot.
    std::vector<std::pair<uint32_t, int>> expected = {{kFirstStep, 1}, {t0, 2}};
    // With 200 ms left after the resume, k runs from 0 to 4: rows 3 to 7, at 0, 41, 82, 123 and
    // 164 ms after it. The next step would fall at 205 ms, past the end of the game.
    for (int k = 0; t0 + 3000 + 41 * k <= t0 + 3200; ++k)
        expected.emplace_back(t0 + 3000 + 41 * k, 3 + k);
    EXPECT_EQ(rows, expected);
}

TEST(Pause, PDoesNothingWhileTheMenuIsOpenAndEscapeDoesNotOpenItOverAPause) {
    InGame t;
    t.press(vk::vbKeyEscape);
    ASSERT_TRUE(t.g->MenuShown);
    // The open menu sets Paused as well, so Paused alone does not tell the menu from a pause by P;
    // the checks below look at MenuShown and the resume label too.
    ASSERT_TRUE(app::Paused);
    t.press(vk::vbKeyP);
    EXPECT_TRUE(t.g->MenuShown);
    EXPECT_TRUE(t.g->lblGamePaused2->isHidden());
    t.press(vk::vbKeyEscape);
    EXPECT_FALSE(t.g->MenuShown);
    EXPECT_FALSE(app::Paused);
    EXPECT_TRUE(app::AutoFall);

    t.press(vk::vbKeyP);
    app::SoundLog().clear();
    t.press(vk::vbKeyEscape);
    EXPECT_FALSE(t.g->MenuShown);
    // Escape over a pause still plays its sound, even though the menu stays closed.
    EXPECT_EQ(app::SoundLog(), (std::vector<std::string>{"shot:Pause.mp3"}));
    t.press(vk::vbKeyP);
    EXPECT_FALSE(app::Paused);
}

TEST(SoundKey, TogglesTheEffectsByItsOwnStateAndPausesTheMusic) {
    struct Case {
        bool fxBefore, music;
    };
    // The second case shows what decides: the effects are already off, so the first S changes only
    // SoundMutedByKey, and the second S turns the effects on although they were off to begin with.
    // The music is paused and resumed only where it is enabled.
    for (const Case& c : std::vector<Case>{{true, true}, {false, true}, {false, false}}) {
        InGame t;
        app::SoundFXEnabled = c.fxBefore;
        app::BGMusicEnabled = c.music;
        t.press(vk::vbKeyS);
        EXPECT_TRUE(t.g->SoundMutedByKey);
        EXPECT_FALSE(app::SoundFXEnabled);
        t.press(vk::vbKeyS);
        EXPECT_FALSE(t.g->SoundMutedByKey);
        EXPECT_TRUE(app::SoundFXEnabled) << "the second press switches the effects on";
        const std::vector<std::string> music =
            c.music ? std::vector<std::string>{"music:pause", "music:resume"} : std::vector<std::string>{};
        EXPECT_EQ(app::SoundLog(), music);
    }
}

TEST(MouseKey, SwitchesTheControlModeAndStoresItAtOnce) {
    InGame t;
    t.press(vk::vbKeyF4);
    EXPECT_TRUE(app::Mouse);
    EXPECT_TRUE(app::MouseControl);
    // Read back straight after the press, with nothing in between that could have saved the
    // settings.
    EXPECT_EQ(app::StoredSetting("Mouse"), "True");
    t.press(vk::vbKeyF4);
    EXPECT_FALSE(app::Mouse);
    EXPECT_FALSE(app::MouseControl);
    EXPECT_EQ(app::StoredSetting("Mouse"), "False");
}

// Mouse is the chosen mode, MouseControl whether the mouse steers at the moment. F4 sets both even
// during a pause, whereas a pause in mouse mode clears only MouseControl.
TEST(MouseKey, SwitchedOnDuringAPauseSteersAgainAfterTheResume) {
    InGame t;
    t.press(vk::vbKeyP);
    t.press(vk::vbKeyF4);
    EXPECT_TRUE(app::MouseControl);
    t.press(vk::vbKeyP);
    EXPECT_TRUE(app::Mouse);
    EXPECT_TRUE(app::MouseControl);
    // A pause in mouse mode frees the cursor; the resume takes it again.
    t.press(vk::vbKeyP);
    EXPECT_FALSE(app::MouseControl);
    t.press(vk::vbKeyP);
    EXPECT_TRUE(app::MouseControl);
}

TEST(WindowKeys, F7MinimisesAndF8UnloadsFreeingTheCursorInMouseMode) {
    {
        InGame t;
        app::Mouse = true;
        app::MouseControl = true;
        t.press(vk::vbKeyF7);
        EXPECT_TRUE(t.g->MinimizedByKey);
        EXPECT_TRUE(t.g->windowState() & Qt::WindowMinimized);
        EXPECT_FALSE(app::MouseControl);
    }
    {
        // A fresh window, because the one above is already minimised and has given up the cursor.
        InGame t;
        app::Mouse = true;
        app::MouseControl = true;
        t.press(vk::vbKeyF8);
        EXPECT_FALSE(app::MouseControl);
        EXPECT_TRUE(t.g->isUnloaded());
        EXPECT_TRUE(t.g->QuitRequested);
    }
}

TEST(WindowKeys, F7MinimisesOnItsPressNotOnTheKeysRepeat) {
    // F7 sent straight to the window minimises it before its release comes, and the X
    // server, which never saw that release, repeats F7 into the window once it is back:
    // a release and a press of the same moment. One activation must bring the game back.
    auto send = [](QWidget* w, QEvent::Type type, quint64 time) {
        // The event goes through the window's own Qt handling, because the time stamp is what
        // tells a repeat from a new press, and keyDown is not given one.
        QKeyEvent e(type, Qt::Key_F7, Qt::NoModifier);
        e.setTimestamp(time);
        QApplication::sendEvent(w, &e);
    };
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "keyboard");
        InGame t;
        app::Mouse = mouse;
        app::MouseControl = mouse;
        // Each release has the same time as the press after it, which marks the pair as the key's
        // repeat. The real release and press further down lie 500 ms apart.
        for (quint64 time : {5000u, 5040u, 5080u}) {
            send(&t.g.w(), QEvent::KeyRelease, time);
            send(&t.g.w(), QEvent::KeyPress, time);
        }
        EXPECT_FALSE(t.g->windowState() & Qt::WindowMinimized);
        EXPECT_FALSE(t.g->MinimizedByKey);
        EXPECT_EQ(app::MouseControl, mouse) << "the cursor stays as it was";
        // Let go and pressed anew, it minimises, as ever.
        send(&t.g.w(), QEvent::KeyRelease, 5500);
        send(&t.g.w(), QEvent::KeyPress, 6000);
        EXPECT_TRUE(t.g->windowState() & Qt::WindowMinimized);
        EXPECT_TRUE(t.g->MinimizedByKey);
    }
}

TEST(WindowKeys, F1KeepsTheGameStateAndTheCursorAsTheyWere) {
    for (bool paused : {false, true}) {
        InGame t;
        app::Mouse = true;
        if (paused) t.press(vk::vbKeyP);
        // The state mouse mode has in each case: steering while the game runs, the cursor free
        // during a pause. F1 must keep either one.
        app::MouseControl = !paused;
        const KeyState before = stateOf(t.g.w());
        // KeyState holds no picture, so the board is compared separately.
        const platform::Surface board = t.g->picBoard->image();
        t.press(vk::vbKeyF1);
        EXPECT_EQ(t.g.helpShown, 1) << paused;
        EXPECT_EQ(stateOf(t.g.w()), before) << paused;
        EXPECT_EQ(t.g->picBoard->image(), board) << paused;
    }
}
