// Many random games with random keys, checking the board's invariants after every
// pass of the game loop.
#include "app/globals.h"
#include "app/random.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <random>

using namespace platform::forms;
using testing_support::GameWindow;

namespace {

// Returns an empty string while the board is sound, else what is wrong.
std::string checkInvariants(game::frmMain& w) {
    for (int y = 0; y <= 23; ++y)
        if (!w.Board(-1, y) || !w.Board(10, y)) return "a wall cell was lost at row " + std::to_string(y);
    for (int x = -1; x <= 10; ++x)
        if (!w.Board(x, 24)) return "a floor cell was lost at column " + std::to_string(x);
    for (int x = -1; x <= 10; ++x)
        for (int y = -4; y <= -1; ++y)
            if ((x == -1 || x == 10) && w.Board(x, y)) return "a cell appeared beside the field above it";
    if (w.BlockInPlay && w.PieceActive && !w.GameOver) {
        for (const auto& c : w.Piece) {
            if (c.X < 0 || c.X > 9 || c.Y > 23 || c.Y < -4)
                return "the falling block left the field at " + std::to_string(c.X) + "," + std::to_string(c.Y);
            if (w.Board(c.X, c.Y))
                return "the falling block overlaps a settled cell at " + std::to_string(c.X) + "," + std::to_string(c.Y);
        }
    }
    for (int y = 0; y < w.TopRow && y <= 23; ++y)
        for (int x = 0; x <= 9; ++x)
            if (w.Board(x, y)) return "a settled cell lies above TopRow";
    return {};
}

}  // namespace

TEST(Soak, RandomGamesWithRandomKeysKeepTheBoardSound) {
    const int games = 40;
    int ended = 0;
    for (int game = 0; game < games; ++game) {
        GameWindow g(1000 + static_cast<uint64_t>(game));
        app::Difficulty = 300 + 100 * (game % 7);
        app::DropInterval = app::Difficulty;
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
        g->PassObserver = [&] {
            ++passes;
            if (fault.empty()) fault = checkInvariants(g.w());
        };
        g.play();
        EXPECT_EQ(fault, "") << "game " << game;
        EXPECT_GT(passes, 100) << "game " << game;
        ended += g->GameOver && !g->QuitRequested;
    }
    // Random play ends most games by itself, long before the time limit.
    EXPECT_GE(ended, games / 2);
}
