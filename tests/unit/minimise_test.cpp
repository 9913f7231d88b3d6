// Minimising and restoring the game window, and quitting it: what stops, what comes
// back, what is stored.
#include "app/globals.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>

using game::frmMain;
using testing_support::GameWindow;
using testing_support::cellOf;
using testing_support::tileOf;
using testing_support::postKey;

namespace {

enum class Phase { Waiting, Playing, Paused };

// Puts the window into a phase of the game without running the loop: a block falling
// at row 5, a settled cell on the floor.
void enterPhase(GameWindow& g, Phase p) {
    g.settle(4, 23, 20);
    g->picBuffer.blit(80, 460, 20, 20, g->picBlock, 20, 0);
    if (p == Phase::Waiting) return;
    g->WaitingForStart = false;
    g->Piece = {{{4, 5}, {5, 5}, {4, 6}, {5, 6}}};
    g->PieceColorX = 60;
    g->BlockInPlay = true;
    app::AutoFall = true;
    g->tmrTimeElapsed->setEnabled(true);
    if (p == Phase::Paused) {
        app::AutoFall = false;
        app::Paused = true;
        g->tmrTimeElapsed->setEnabled(false);
    }
}

// Sets the window's state with its notification ignored, so the handler runs once, here.
void setStateQuietly(GameWindow& g, int32_t state) {
    g->ResizeGuard = true;
    g->WindowState = state;
    g->ResizeGuard = false;
}

// Adds `points` as a lock does and runs the score roll to its end.
void rollTo(GameWindow& g, int32_t points) {
    g->MovePoints = points;
    g->UpdateScore();
    for (int i = 0; g->ScoreRolling && i < 100000; ++i) g->RollScore();
}

// The m digits the score panel shows in its m-digit places ('?' where none stands).
std::string digitsShown(GameWindow& g, int m) {
    std::string s;
    for (int k = m - 1; k >= 0; --k) {
        platform::Surface cell(14, 22);
        cell.blit(0, 0, 14, 22, g->picScore->image(), 52 + 7 * m - 14 * k, 50);
        char c = '?';
        for (int d = 0; d < 10; ++d)
            if (cell == g->picDigit[static_cast<size_t>(d)]) c = static_cast<char>('0' + d);
        s += c;
    }
    return s;
}

size_t count(const std::string& sound) {
    const auto& log = app::SoundLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), sound));
}

}  // namespace

TEST(Minimise, MinimisingStopsTheGame) {
    for (Phase p : {Phase::Waiting, Phase::Playing, Phase::Paused}) {
        for (bool mouse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(p) << ", mouse " << mouse);
            GameWindow g;
            app::Mouse = mouse;
            enterPhase(g, p);
            const int32_t lastState = g->LastWindowState;
            app::SoundLog().clear();
            setStateQuietly(g, platform::forms::vbMinimized);
            g->Form_Resize();
            EXPECT_FALSE(app::AutoFall);
            EXPECT_FALSE(g->tmrTimeElapsed->enabled());
            EXPECT_EQ(count("music:pause"), 1u);
            EXPECT_TRUE(g->picBoard->AutoRedraw);
            EXPECT_TRUE(g->picNextBlock->AutoRedraw);
            EXPECT_TRUE(g->picScore->AutoRedraw);
            EXPECT_EQ(g->LastWindowState, lastState);
            EXPECT_FALSE(g->RelayoutPending);
            EXPECT_EQ(app::Paused, p == Phase::Paused);
        }
    }
}

TEST(Minimise, RestoringTable) {
    struct Case {
        int32_t state, lastState;
        Phase phase;
        bool mouse, byKey;
        // expected
        bool redrawn, blockDrawn, autoFall, musicResumed, cursorLocked, mouseControl;
    };
    const int32_t N = platform::forms::vbNormal, M = platform::forms::vbMaximized;
    const Case cases[] = {
        // Back as laid out: the board is put back, the game goes on.
        {N, N, Phase::Waiting, false, false, true, false, true, true, false, false},
        {N, N, Phase::Playing, false, false, true, true, true, true, false, false},
        {N, N, Phase::Playing, true, true, true, false, true, true, true, true},
        {N, N, Phase::Playing, true, false, true, true, true, true, false, false},
        {M, M, Phase::Playing, false, true, true, false, true, true, false, false},
        // Paused stays paused; with the mouse the cursor is confined, steering stays off.
        {N, N, Phase::Paused, false, false, true, true, false, false, false, false},
        {N, N, Phase::Paused, true, true, true, false, false, false, true, false},
        {M, M, Phase::Paused, true, false, true, true, false, false, false, false},
        // Back in another state: no redraw, the layout is due again; the game goes on.
        {N, M, Phase::Playing, false, false, false, false, true, true, false, false},
        {M, N, Phase::Waiting, false, false, false, false, true, true, false, false},
        {N, M, Phase::Paused, true, true, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", last " << c.lastState << ", phase "
                                        << static_cast<int>(c.phase) << ", mouse " << c.mouse
                                        << ", by key " << c.byKey);
        GameWindow g;
        app::Mouse = c.mouse;
        enterPhase(g, c.phase);
        g->LastWindowState = c.lastState;
        setStateQuietly(g, platform::forms::vbMinimized);
        g->Form_Resize();
        g->MinimizedByKey = c.byKey;
        app::MouseControl = false;
        g->picBoard->Cls();  // whatever the window showed meanwhile
        app::SoundLog().clear();

        setStateQuietly(g, c.state);
        g->Form_Resize();

        EXPECT_FALSE(g->WindowMinimized);
        EXPECT_EQ(g->LastWindowState, c.state);
        EXPECT_EQ(g->RelayoutPending, !c.redrawn);
        EXPECT_EQ(cellOf(g->picBoard->image(), 4, 23) == tileOf(g.w(), 20), c.redrawn);
        EXPECT_EQ(cellOf(g->picBoard->image(), 4, 5) == tileOf(g.w(), 60), c.blockDrawn);
        EXPECT_EQ(app::AutoFall, c.autoFall);
        EXPECT_EQ(count("music:resume"), c.musicResumed ? 1u : 0u);
        EXPECT_EQ(g->MinimizedByKey, c.byKey && !c.cursorLocked);
        EXPECT_EQ(app::MouseControl, c.mouseControl);
        EXPECT_EQ(app::Paused, c.phase == Phase::Paused);
        // The clock is left to the game loop, which starts it on its next pass.
        EXPECT_FALSE(g->tmrTimeElapsed->enabled());
        EXPECT_FALSE(g->picBoard->AutoRedraw);
        EXPECT_FALSE(g->picScore->AutoRedraw);
        EXPECT_EQ(g->picScore->image(), g->picScoreC);
    }
}

TEST(Minimise, MutedMusicStaysMutedOnRestore) {
    GameWindow g;
    enterPhase(g, Phase::Playing);
    g->SoundMutedByKey = true;
    g->MinimizeWindow();
    app::SoundLog().clear();
    g->WindowState = platform::forms::vbNormal;
    EXPECT_EQ(count("music:resume"), 0u);
    EXPECT_TRUE(app::AutoFall);
}

TEST(Minimise, ResizeUnderTheGuardChangesNothing) {
    GameWindow g;
    enterPhase(g, Phase::Playing);
    g->ResizeGuard = true;
    g->WindowState = platform::forms::vbMinimized;
    g->Form_Resize();
    EXPECT_TRUE(app::AutoFall);
    EXPECT_TRUE(g->tmrTimeElapsed->enabled());
    EXPECT_FALSE(g->WindowMinimized);
}

TEST(Minimise, AMinimisedGameStandsStillAndGoesOnWhenRestored) {
    // F7 during a game: the block stops where it is and the clock stands, also across
    // the promotion of a new block; restoring lets both go on.
    GameWindow g;
    game::Block atMinimise{}, beforeRestore{};
    std::string clockAtMinimise, clockBeforeRestore;
    bool fellAfterRestore = false;
    const uint32_t t0 = GameWindow::kStart + 3000;
    g.at(t0, [&] {
        postKey(&g.w(), platform::forms::vbKeyF7, true);
        postKey(&g.w(), platform::forms::vbKeyF7, false);
    });
    g.at(t0 + 100, [&] {
        EXPECT_TRUE(g->isMinimized());
        EXPECT_TRUE(g->MinimizedByKey);
        clockAtMinimise = app::ElapsedText;
        // A block promoted meanwhile must not set the fall going again.
        g->PromoteNextBlock();
        atMinimise = g->Piece;
    });
    g.at(t0 + 20000, [&] {
        beforeRestore = g->Piece;
        clockBeforeRestore = app::ElapsedText;
        g->WindowState = platform::forms::vbNormal;
    });
    g.at(t0 + 25000, [&] { fellAfterRestore = g->Piece != beforeRestore; });
    g.endAt(t0 + 26000);
    g.play();
    EXPECT_EQ(clockBeforeRestore, clockAtMinimise);
    EXPECT_EQ(beforeRestore, atMinimise);
    EXPECT_TRUE(fellAfterRestore);
    EXPECT_NE(app::ElapsedText, clockBeforeRestore);
}

namespace {

// A game as a player sees it: the settled cells and the falling block on the board, the
// next block in its panel, 150 on the score panel.
void showPlaying(GameWindow& g) {
    enterPhase(g, Phase::Playing);
    g->picBoard->blit(0, 0, g->picBuffer);
    for (const game::CellPos& c : g->Piece) g->DrawCell(*g->picBoard, c.X, c.Y, g->PieceColorX);
    g->NextShape = 3;
    g->NextPiece = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    g->NextColorX = 40;
    g->DrawNextBlock();
    rollTo(g, 150);
}

}  // namespace

TEST(Minimise, ThePanelsComeBackAsTheyWereShown) {
    // Whichever way the window comes back (as it was laid out, or in another state
    // after the window manager changed it meanwhile), the panels show what they
    // showed when it went.
    const int32_t N = platform::forms::vbNormal, M = platform::forms::vbMaximized;
    for (int32_t back : {N, M}) {
        SCOPED_TRACE(testing::Message() << "back in state " << back);
        GameWindow g;
        showPlaying(g);
        const platform::Surface board = g->picBoard->image(), next = g->picNextBlock->image(),
                                score = g->picScore->image();
        setStateQuietly(g, platform::forms::vbMinimized);
        g->Form_Resize();
        setStateQuietly(g, back);
        g->Form_Resize();
        EXPECT_EQ(g->RelayoutPending, back != N);
        EXPECT_EQ(g->picBoard->image(), board);
        EXPECT_EQ(g->picNextBlock->image(), next);
        EXPECT_EQ(g->picScore->image(), score);
    }
}

TEST(Minimise, AScoreRollWhileMinimisedEndsOnTheRightNumber) {
    // A block that locked just before the window went rolls its points while nobody
    // looks; the restored panel shows the whole new score, not only the digits that
    // changed while minimised.
    GameWindow g;
    showPlaying(g);
    setStateQuietly(g, platform::forms::vbMinimized);
    g->Form_Resize();
    rollTo(g, 8);
    setStateQuietly(g, platform::forms::vbNormal);
    g->Form_Resize();
    EXPECT_EQ(digitsShown(g, 3), "158");
}
