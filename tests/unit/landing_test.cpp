// A key at the landing: a command given as the block lands, or given a moment before
// and still waiting for its slot, must not act on the block that has just been stored
// in the board, nor on the next block before it is shown. Scripted games on the
// virtual clock: a block is laid to rest where the timed fall lands it at a chosen
// tick, and keys come at chosen ticks around it.
#include "clear_script.h"
#include "platform/forms/keys.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace clear_script;
using testing_support::postKey;
namespace vk = platform::forms;

namespace {

struct KeyAt {
    uint32_t at;  // ms after the set-up
    int key;
};

struct Landing {
    const char* what;
    std::vector<std::string> rows;  // the last one is row 23
    Block block;                    // resting where its next step is blocked
    int32_t shape;                  // its orientation id
    bool slid;                      // it slid at the contact of a drop before
    uint32_t landsAt;               // ms after the set-up, by the timed fall
    std::vector<KeyAt> keys;        // pressed and held
    uint32_t nextStepsAfter;        // the next block's first step, ms after the lock
};

struct Outcome {
    uint32_t setUp = 0, lock = 0, nextStep = 0;
    bool gameOver = false;
    Snapshot atLock;
    Block nextSpawn{}, nextAtFirstStep{};
    std::string pictureFault;  // the first pass at which picBoard disagreed with the model
};

// Plays the case: once the first block is falling it is replaced by the case's block,
// which then lands at `landsAt`; the game runs until the next block's first step.
Outcome play(const Landing& c) {
    GameWindow g;
    // The board is compared with the model: no bubbles rise over it.
    app::Bubbles = false;
    Outcome o;
    bool setUp = false;
    g->PassObserver = [&] {
        game::frmMain& w = g.w();
        if (!setUp) {
            if (!(w.BlockInPlay && w.PieceActive)) return;
            setUp = true;
            o.setUp = g.now();
            layout(c.rows, c.block)(w);
            w.BlockShape = c.shape;
            w.DropContact = c.slid;
            w.Timers[0].Last = static_cast<int32_t>(o.setUp + c.landsAt - (app::DropInterval + 1));
            for (const KeyAt& k : c.keys)
                g.at(o.setUp + k.at, [&g, key = k.key] { postKey(&g.w(), key, true); });
            return;
        }
        o.gameOver = o.gameOver || w.GameOver;
        if (o.lock == 0 && w.PieceLocked && !w.BlockInPlay) {
            o.lock = g.now();
            o.atLock = snapshot(w);
            o.nextSpawn = w.NextPiece;
        }
        if (o.lock == 0) return;
        const bool nextShown = w.BlockInPlay && !w.PieceLocked && w.PieceActive;
        // From the lock until the next block is shown the board shows the model alone.
        if (!nextShown && o.pictureFault.empty() && !w.GameOver) {
            ::testing::AssertionResult r = showsModel(w, w.picBoard->image());
            if (!r) o.pictureFault = "at +" + std::to_string(g.now() - o.lock) + ": " + r.message();
        }
        if (nextShown && o.nextStep == 0) {
            o.nextStep = g.now();
            o.nextAtFirstStep = w.Piece;
            w.QuitRequested = true;
        }
    };
    g.endAt(g.now() + 20000);
    g.play();
    return o;
}

Block shifted(Block b, int dx, int dy) {
    for (CellPos& c : b) {
        c.X += dx;
        c.Y += dy;
    }
    return b;
}

const std::vector<std::string> kWell = {".#######..", ".#######..", ".#######..", ".#######.."};

}  // namespace

TEST(KeyAtTheLanding, ActsNeitherOnTheLockedBlockNorOnTheNextBeforeItIsShown) {
    const std::vector<Landing> cases = {
        {"Down as a block walled in on both sides lands", kWell, column(0, 20), 2, false, 10,
         {{10, vk::vbKeyDown}}, 41},
        {"Down as a block that slid at a drop's contact lands", {}, bar(3, 23), 1, true, 10,
         {{10, vk::vbKeyDown}}, 41},
        {"Left as the block lands", {}, column(4, 20), 2, false, 10, {{10, vk::vbKeyLeft}}, 801},
        {"Up as the block lands", {}, column(4, 20), 2, false, 10, {{10, vk::vbKeyUp}}, 801},
        // The first Left runs at once, the second waits for the slot, which falls due
        // 41 ms later: in the millisecond of the landing.
        {"Left waiting for a slot due at the landing", {}, column(4, 20), 2, false, 42,
         {{1, vk::vbKeyLeft}, {10, vk::vbKeyLeft}}, 801},
        // Here the slot falls due after the lock, once the next block has come.
        {"Left waiting when the next block comes", {}, column(4, 20), 2, false, 30,
         {{1, vk::vbKeyLeft}, {20, vk::vbKeyLeft}}, 801},
    };
    for (const Landing& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = play(c);
        EXPECT_FALSE(o.gameOver) << "a plainly wrong game over";
        if (o.lock == 0) {
            ADD_FAILURE() << "the block never locked";
            continue;
        }
        EXPECT_EQ(o.lock - o.setUp, c.landsAt);
        // The board holds the block where it rested (one column further left when a
        // first Left moved it), and nothing else changed.
        std::vector<std::string> board(24 - c.rows.size(), "..........");
        board.insert(board.end(), c.rows.begin(), c.rows.end());
        for (const CellPos& p : c.keys.size() > 1 ? shifted(c.block, -1, 0) : c.block)
            board[static_cast<size_t>(p.Y)][static_cast<size_t>(p.X)] = '#';
        EXPECT_EQ(o.atLock.rows(), board);
        EXPECT_EQ(o.pictureFault, "");
        // The next block makes its first step where it entered, untouched: by the timed
        // fall a full interval after the landing, or by the held Down at its slot.
        if (o.nextStep == 0) {
            ADD_FAILURE() << "the next block was never shown";
            continue;
        }
        EXPECT_EQ(o.nextStep - o.lock, c.nextStepsAfter);
        EXPECT_EQ(o.nextAtFirstStep, shifted(o.nextSpawn, 0, 1));
    }
}
