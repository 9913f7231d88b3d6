// Starting a game with F2: the first block and the NEXT panel, a second game after a
// game over or an abandoned one, and no game for a window that is being unloaded.
#include "clear_script.h"

#include "app/globals.h"
#include "app/random.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/events.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

using testing_support::GameWindow;
using testing_support::postKey;
namespace vk = platform::forms;

namespace {

bool heard(const std::string& what) {
    const auto& log = app::SoundLog();
    return std::find(log.begin(), log.end(), what) != log.end();
}

}  // namespace

TEST(GameStart, AWindowBeingUnloadedTakesNoNewGame) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "F2 after F8" : "F2 after the close box");
        GameWindow g;
        // The start screen after a game: the next F2 would prepare a new game.
        g->GameReady = false;
        app::SoundLog().clear();
        const platform::Surface board = g->picBoard->image();
        if (byKey) postKey(&g.w(), vk::vbKeyF8, true);
        else g->close();
        postKey(&g.w(), vk::vbKeyF2, true);
        platform::DoEvents();
        ASSERT_TRUE(g->QuitRequested);
        EXPECT_FALSE(heard("shot:NewGame.wav"));
        EXPECT_TRUE(g->WaitingForStart) << "the game loop did not start either";
        EXPECT_EQ(g->picBoard->image(), board);
    }
}

namespace {

using game::Block;
using game::CellPos;
using game::OrientationOf;

Block spawnOneRowDown(int32_t shape) {
    Block b = OrientationOf(shape).spawn;
    for (CellPos& c : b) c.Y += 1;
    return b;
}

// The top-left corners of every 20 x 20 copy of `tile` in `panel`.
std::vector<std::pair<int, int>> tilesIn(const platform::Surface& panel, const platform::Surface& tile) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y + 20 <= panel.height(); ++y)
        for (int x = 0; x + 20 <= panel.width(); ++x) {
            bool same = true;
            for (int r = 0; r < 20 && same; ++r)
                same = std::memcmp(panel.bits() + (y + r) * panel.width() + x, tile.bits() + r * tile.width(),
                                   20 * sizeof(platform::Pixel)) == 0;
            if (same) found.emplace_back(x, y);
        }
    return found;
}

}  // namespace

TEST(GameStart, FirstBlockIsTheSetUpsPickAndTheNextPanelShowsTheOneAfterIt) {
    GameWindow g;
    // The two picks of the set-up, made ahead from the same seed.
    game::frmMain scratch;
    app::FixRandomSeed(77);
    scratch.PickNextBlock();
    const int32_t firstShape = scratch.NextShape, firstColour = scratch.NextColorX;
    scratch.PickNextBlock();
    const int32_t nextShape = scratch.NextShape, nextColour = scratch.NextColorX;
    app::FixRandomSeed(77);

    uint32_t firstPass = 0;
    int32_t shape = 0, colour = 0, shownShape = 0, shownColour = 0;
    Block piece{}, shownCells{};
    platform::Surface panel;
    int32_t secondShape = 0, secondColour = 0;
    bool landed = false;
    g->PassObserver = [&] {
        game::frmMain& w = g.w();
        if (firstPass == 0) {
            firstPass = g.now();
            shape = w.BlockShape;
            colour = w.PieceColorX;
            piece = w.Piece;
            shownShape = w.NextShape;
            shownColour = w.NextColorX;
            shownCells = w.NextPiece;
            panel = w.picNextBlock->image();
            // A hard drop brings the next block in soon.
            postKey(&w, vk::vbKeySpace, true);
            return;
        }
        landed = landed || w.PieceLocked;
        if (landed && w.BlockInPlay && !w.PieceLocked) {
            secondShape = w.BlockShape;
            secondColour = w.PieceColorX;
            w.QuitRequested = true;
        }
    };
    g.endAt(GameWindow::kStart + 20000);
    g.play();

    EXPECT_EQ(firstPass, GameWindow::kStart + 300);
    EXPECT_EQ(shape, firstShape);
    EXPECT_EQ(colour, firstColour);
    EXPECT_EQ(piece, spawnOneRowDown(firstShape)) << "its first step comes at the first pass";
    EXPECT_EQ(shownShape, nextShape);
    EXPECT_EQ(shownColour, nextColour);
    EXPECT_EQ(shownCells, OrientationOf(nextShape).spawn);
    // The panel shows that block: four tiles of its colour, laid out as its cells.
    const auto tiles = tilesIn(panel, testing_support::tileOf(g.w(), nextColour));
    ASSERT_EQ(tiles.size(), 4u);
    std::vector<std::pair<int, int>> fromCells;
    for (const CellPos& c : shownCells)
        fromCells.emplace_back(tiles[0].first + 20 * (c.X - shownCells[0].X),
                               tiles[0].second + 20 * (c.Y - shownCells[0].Y));
    std::sort(fromCells.begin(), fromCells.end(),
              [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    auto shown = tiles;
    std::sort(shown.begin(), shown.end(),
              [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    EXPECT_EQ(shown, fromCells);
    // And that is the block that comes after the first.
    EXPECT_EQ(secondShape, nextShape);
    EXPECT_EQ(secondColour, nextColour);
}

TEST(GameStart, F2StartsAFreshSecondGameAfterAGameOverAndAfterAnAbandonedGame) {
    for (bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "after an abandoned game" : "after a game over");
        GameWindow g;
        // The new board is compared with the model: no trail bubbles of the first game
        // rise on over it.
        app::Bubbles = false;
        bool escaped = false;
        if (abandoned) {
            g->PassObserver = [&] {
                if (escaped) return;
                escaped = true;
                postKey(&g.w(), vk::vbKeyEscape, true);
                g.at(g.now() + 500, [&g] { g->ResetToStart(); });
            };
        } else {
            // A stack up to row 1 in every column but the last: the game soon ends by itself.
            for (int y = 1; y < 24; ++y)
                for (int x = 0; x < 9; ++x) g.settle(x, y, 20 * (y % 9));
            g->RedrawBlocks();
        }
        g.endAt(GameWindow::kStart + 600000);
        g.play();
        ASSERT_TRUE(g->GameOver && !g->QuitRequested) << "the first game ended by itself";
        ASSERT_TRUE(g->WaitingForStart);
        EXPECT_EQ(app::Paused, abandoned);
        EXPECT_EQ(g->GameAborted, abandoned);
        EXPECT_EQ(app::NumberOfGamesPlayed, 1);

        // The second game.
        app::SoundLog().clear();
        const uint32_t f2 = g.now();
        uint32_t firstPass = 0, firstLock = 0;
        int32_t scoreAtFirstLock = -1;
        std::string atStart;
        g->PassObserver = [&] {
            game::frmMain& w = g.w();
            if (firstPass == 0) {
                firstPass = g.now();
                if (app::Paused || w.GameAborted || w.MenuShown) atStart += " still paused;";
                if (w.WaitingForStart || !app::GameInProgress) atStart += " not in progress;";
                if (w.Score != 0 || app::Level != 1 || w.LevelLines != 0) atStart += " score or level kept;";
                if (w.Piece != spawnOneRowDown(w.BlockShape) || !w.PieceActive) atStart += " no first step;";
                for (int y = 0; y <= 23; ++y)
                    for (int x = 0; x <= 9; ++x)
                        if (w.Board(x, y)) atStart += " a settled cell was kept;";
                ::testing::AssertionResult shown = clear_script::showsModel(w, w.picBoard->image(), &w.Piece);
                if (!shown) atStart += std::string(" the board shows: ") + shown.message();
            }
            if (firstLock == 0 && w.PieceLocked) {
                firstLock = g.now();
                scoreAtFirstLock = w.Score;
                w.QuitRequested = true;
            }
        };
        g.endAt(f2 + 60000);
        g.play();
        EXPECT_TRUE(heard("shot:NewGame.wav"));
        // The dissolve shown over 300 ms, its wait and the set-up's, then the first
        // step at once.
        EXPECT_EQ(firstPass, f2 + 900);
        EXPECT_EQ(atStart, "");
        EXPECT_NE(firstLock, 0u);
        EXPECT_EQ(scoreAtFirstLock, 2) << "the score counts from 0 again";
        EXPECT_FALSE(g->GameOver);
    }
}
