// Many random games with random keys, checking the board and its picture after every
// pass of the game loop.
#include "app/globals.h"
#include "app/random.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>

using namespace platform::forms;
using game::CellPos;
using testing_support::GameWindow;

namespace {

std::string at(int x, int y) { return " at " + std::to_string(x) + "," + std::to_string(y); }

// True when the 20 x 20 square at (x, y) of `a` holds the pixels of the one at (sx, sy)
// of `b`.
bool sameSquare(const platform::Surface& a, int x, int y, const platform::Surface& b, int sx, int sy) {
    for (int r = 0; r < 20; ++r)
        if (std::memcmp(a.bits() + (y + r) * a.width() + x, b.bits() + (sy + r) * b.width() + sx,
                        20 * sizeof(platform::Pixel)) != 0)
            return false;
    return true;
}

// The board model: walls, floor, TopRow and the falling block in any state.
std::string checkModel(const game::frmMain& w) {
    for (int y = 0; y <= 23; ++y)
        if (!w.Board(-1, y) || !w.Board(10, y)) return "a wall cell was lost at row " + std::to_string(y);
    for (int x = -1; x <= 10; ++x)
        if (!w.Board(x, 24)) return "a floor cell was lost at column " + std::to_string(x);
    for (int y = -4; y <= -1; ++y)
        if (w.Board(-1, y) || w.Board(10, y)) return "a cell appeared beside the field above it";
    for (int y = 0; y < w.TopRow && y <= 23; ++y)
        for (int x = 0; x <= 9; ++x)
            if (w.Board(x, y)) return "a settled cell lies above TopRow" + at(x, y);
    if (w.BlockInPlay && !w.GameOver) {
        for (const CellPos& c : w.Piece) {
            if (c.X < 0 || c.X > 9 || c.Y < 0 || c.Y > 23) return "the falling block left the field" + at(c.X, c.Y);
            // Only a block that has not made its first step may lie on settled cells
            // (it entered over them and will step off them).
            if (w.PieceActive && w.Board(c.X, c.Y)) return "the falling block overlaps a settled cell" + at(c.X, c.Y);
        }
    }
    return {};
}

// The picture: every settled cell shows its tile and every free cell the board's
// background, except under the falling block while it is shown and in the row that
// is vanishing.
std::string checkPicture(const game::frmMain& w) {
    const platform::Surface& board = w.picBoard->image();
    const bool blockShown = w.BlockInPlay && w.PieceActive;
    const int vanishing = w.LinesClearing && w.LinesToVanish > 0
                              ? w.FullRows[static_cast<size_t>(w.VanishIndex)] + w.VanishIndex
                              : -1;
    for (int y = 0; y <= 23; ++y) {
        if (y == vanishing) continue;
        for (int x = 0; x <= 9; ++x) {
            if (blockShown && std::any_of(w.Piece.begin(), w.Piece.end(),
                                          [&](const CellPos& c) { return c.X == x && c.Y == y; }))
                continue;
            if (w.Board(x, y)) {
                if (!sameSquare(board, 20 * x, 20 * y, w.picBlock, w.BoardColorX(x, y), 0))
                    return "a settled cell does not show its tile" + at(x, y);
            } else if (!sameSquare(board, 20 * x, 20 * y, w.picBG, 20 * x, 20 * y)) {
                return "a free cell does not show the background" + at(x, y);
            }
        }
    }
    return {};
}

}  // namespace

TEST(Soak, RandomGamesWithRandomKeysKeepTheBoardAndItsPictureSound) {
    const int games = 40;
    int ended = 0;
    long pictureChecks = 0;
    for (int game = 0; game < games; ++game) {
        GameWindow g(1000 + static_cast<uint64_t>(game));
        app::Difficulty = 300 + 100 * (game % 7);
        app::DropInterval = app::Difficulty;
        // Bubbles are drawn over the board; half the games go without them, so the
        // picture can be checked all the time there.
        app::Bubbles = game % 2 == 1;
        std::mt19937 rng(static_cast<unsigned>(game));
        const int keys[] = {vbKeyLeft, vbKeyRight, vbKeyUp, vbKeyDown, vbKeySpace, vbKeyLeft,
                            vbKeyRight, vbKeyUp};
        uint32_t t = GameWindow::kStart + 400;
        const uint32_t limit = GameWindow::kStart + 30 * 60 * 1000;
        while (t < limit) {
            t += 5 + rng() % 400;
            const int k = keys[rng() % 8];
            const bool release = rng() % 3 == 0;
            g.at(t, [&g, k, release] {
                testing_support::postKey(&g.w(), k, true);
                if (release) testing_support::postKey(&g.w(), k, false);
            });
            if (rng() % 200 == 0) {  // a pause now and then
                g.at(t + 1, [&g] { testing_support::postKeyPress(&g.w(), vbKeyP); });
                g.at(t + 700, [&g] { testing_support::postKeyPress(&g.w(), vbKeyP); });
                t += 701;
            }
        }
        g.endAt(limit + 1);
        std::string fault;
        long passes = 0;
        bool overSeen = false;
        game::BoardGrid before = g->Board;  // the board at the end of the previous pass
        g->PassObserver = [&] {
            game::frmMain& w = g.w();
            ++passes;
            if (fault.empty()) fault = checkModel(w);
            // A bubble may stay on the picture after its effect stopped (a trail between
            // a lock and the next block, a line slot a smaller clear no longer visits).
            if (fault.empty() && !app::Bubbles && !w.GameOver && !w.CaptionActive &&
                !w.BubblesActive && !w.TrailBubblesActive) {
                ++pictureChecks;
                fault = checkPicture(w);
            }
            if (w.GameOver && !overSeen) {
                overSeen = true;
                // A game ends only when a new block cannot enter: its spawn cells were
                // taken on the board its first step was tried on.
                bool taken = false;
                for (const CellPos& c : game::OrientationOf(w.BlockShape).spawn) taken = taken || before(c.X, c.Y);
                if (!taken && fault.empty()) fault = "the game ended while the last block's spawn cells were free";
            }
            before = w.Board;
            if (!fault.empty()) w.QuitRequested = true;
        };
        g.play();
        EXPECT_EQ(fault, "") << "game " << game << ", pass " << passes << ", tick " << g.now();
        EXPECT_GT(passes, 100) << "game " << game;
        ended += g->GameOver && !g->QuitRequested;
    }
    // Random play ends most games by itself, long before the time limit.
    EXPECT_GE(ended, games / 2);
    EXPECT_GT(pictureChecks, 1000);
}
