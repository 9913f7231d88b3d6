// A pause at any moment of a game. P, or Escape with its in-board menu, may come in any
// pass of the game loop: also inside the fall step that lands the block, while rows
// vanish, while the LEVEL UP! caption rises, as the game ends, with the menu open or
// under mouse control. Whenever the key pauses the game, P (Escape for the menu) ends
// the pause again and the game goes on from where it stood: the next block comes, or
// the game ends as it would have.
//
// Each case is played once for every moment of a stretch of the game at which the key
// can come. The virtual clock moves one millisecond per pass of the event pump, so
// that among those moments is the one at which the pump that opens a fall step reads
// the key, as it happens to a player who presses P a moment after a hard drop.
#include "clear_script.h"
#include "platform/forms/keys.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace clear_script;
using testing_support::postKeyPress;
namespace vk = platform::forms;

namespace {

struct Case {
    const char* what = "";
    // Runs once the first block falls; the block it rests locks `landsAt` ms later by
    // the timed fall, unless a key ends its fall first.
    std::function<void(game::frmMain&)> setUp = {};
    uint32_t landsAt = 0;
    std::vector<std::pair<uint32_t, int>> keys = {};  // ms after the set-up, and the key
    int pauseKey = 0;
    // The pause key comes at from, from + every, ... to (ms after the set-up); with
    // `aroundLanding`, counted from the millisecond at which the step that lands the
    // block starts (found by playing the case once without the key).
    int32_t from = 0, to = 0, every = 1;
    bool aroundLanding = false;
    int resumeKey = 0;
    bool mouse = false;
    bool endsGame = false;      // the game comes to its end after the resume
    bool someKeyPauses = true;  // the stretch holds a moment at which the key pauses
    bool someKeyInStep = true;  // ... and one at which a fall step's pump reads it
};

struct Outcome {
    uint32_t landingStep = 0;  // ms after the set-up: the slot that landed the block fired
    bool paused = false;
    bool readInStep = false;  // the pause key was read by the pump inside a fall step
    std::string fault;
};

constexpr uint32_t kPauseLasts = 600;
constexpr uint32_t kLimit = 30000;

// Plays the case with the pause key at `keyAt` ms after the set-up; without it, only
// until the block has landed.
Outcome play(const Case& c, std::optional<uint32_t> keyAt) {
    // Declared before the window: the clock's actions refer to it until the window goes.
    struct {
        Outcome r;
        uint32_t setUp = 0, keyTick = 0, pausedAt = 0, resumeAt = 0;
        bool resumeChecked = false, wasActive = false;
        int arrivals = 0, arrivalsAtKey = 0, arrivalsAtResume = 0;
        Snapshot atPause;
        Block pieceAtPause{};
    } s;
    auto fail = [&s](const std::string& what) {
        if (s.r.fault.empty()) s.r.fault = what;
    };
    GameWindow g;
    app::Bubbles = false;
    app::Mouse = c.mouse;
    g.clock().setStepPerPass(1);

    auto resume = [&] {
        s.resumeAt = g.now();
        s.arrivalsAtResume = s.arrivals;
        postKeyPress(&g.w(), c.resumeKey);
        g.at(s.resumeAt + 10, [&] {
            s.resumeChecked = true;
            if (app::Paused || g->MenuShown) fail("the key did not end the pause");
            if (!g->lblGamePaused->isHidden() || !g->lblGamePaused2->isHidden())
                fail("\"Game Paused!\" stayed on the board");
            if (!g->tmrTimeElapsed->enabled()) fail("the clock stayed stopped");
            if (c.mouse && !app::MouseControl) fail("mouse steering stayed off");
        });
    };
    // Looks at the game once the key has had its effect.
    auto afterKey = [&] {
        game::frmMain& w = g.w();
        if (!app::Paused || w.GameOver) return;
        s.pausedAt = g.now();
        s.r.paused = true;
        // A slot fired in the millisecond before the key came: the pump of the step
        // that slot started read the key, not the loop's own.
        s.r.readInStep = static_cast<uint32_t>(w.Timers[0].Last) + 1 == s.keyTick ||
                         static_cast<uint32_t>(w.Timers[6].Last) + 1 == s.keyTick;
        s.atPause = snapshot(w);
        s.pieceAtPause = w.Piece;
        const bool menu = w.MenuShown;
        g.at(s.pausedAt + 300, [&, menu] {
            if (!app::Paused) fail("the pause ended by itself");
            if (!(snapshot(g.w()).colour == s.atPause.colour) || !(g->Piece == s.pieceAtPause))
                fail("the game moved on while paused");
            // P does nothing while the menu is open.
            if (menu) postKeyPress(&g.w(), vk::vbKeyP);
        });
        g.at(s.pausedAt + 400, [&, menu] {
            if (menu && !(app::Paused && g->MenuShown && g->lblGamePaused2->isHidden()))
                fail("P acted while the menu was open");
        });
        g.at(s.pausedAt + kPauseLasts, resume);
    };

    g->PassObserver = [&] {
        game::frmMain& w = g.w();
        if (s.setUp == 0) {
            if (!(w.BlockInPlay && w.PieceActive)) return;
            s.setUp = g.now();
            c.setUp(w);
            w.Timers[0].Last = static_cast<int32_t>(s.setUp + c.landsAt - (app::DropInterval + 1));
            for (const auto& [at, key] : c.keys)
                g.at(s.setUp + at, [&g, key = key] { postKeyPress(&g.w(), key); });
            s.wasActive = true;
            if (!keyAt) return;
            s.keyTick = s.setUp + *keyAt;
            g.at(s.keyTick, [&] {
                s.arrivalsAtKey = s.arrivals;
                postKeyPress(&g.w(), c.pauseKey);
            });
            g.at(s.keyTick + 10, afterKey);
            return;
        }
        if (s.r.landingStep == 0 && w.PieceLocked) {
            const int32_t setUp = static_cast<int32_t>(s.setUp);
            s.r.landingStep = static_cast<uint32_t>(
                std::max(w.Timers[0].Last - setUp, w.Timers[6].Last - setUp));
            if (!keyAt) w.QuitRequested = true;
        }
        // A block arrives when it makes its first step (or shows on its spawn rows).
        if (w.BlockInPlay && w.PieceActive && !s.wasActive) ++s.arrivals;
        s.wasActive = w.BlockInPlay && w.PieceActive;
        // Once a block has come after the resume (or, without a pause, after the key),
        // the game has gone on: enough.
        const bool cameAfter = s.pausedAt == 0
                                   ? g.now() > s.keyTick + 10 && s.arrivals > s.arrivalsAtKey
                                   : s.resumeChecked && s.arrivals > s.arrivalsAtResume;
        if (keyAt && cameAfter && !c.endsGame) w.QuitRequested = true;
    };
    const uint32_t limit = GameWindow::kStart + 2000 + kLimit;
    g.endAt(limit);
    g.play();

    if (!keyAt) {
        if (s.r.landingStep == 0) fail("the block never landed");
    } else if (s.setUp == 0) {
        fail("the game never started");
    } else if (c.endsGame) {
        if (!(g->WaitingForStart && g->GameOver)) fail("the game did not end");
        if (app::Paused || !g->lblGamePaused->isHidden()) fail("the game ended paused");
        if (s.pausedAt != 0 && !s.resumeChecked) fail("the game ended during the pause");
    } else if (g->GameOver) {
        fail("the game ended");
    } else if (g.now() >= limit) {
        fail((s.pausedAt == 0 ? "no block came after the key" : "no block came after the resume") +
             std::string(" (paused ") + std::to_string(app::Paused) + ", in play " +
             std::to_string(g->BlockInPlay) + ", active " + std::to_string(g->PieceActive) +
             ", cell 0 at row " + std::to_string(g->Piece[0].Y) + ", auto fall " +
             std::to_string(app::AutoFall) + ", hard drop " + std::to_string(g->HardDropOn) + ")");
    }
    return s.r;
}

// The board of the last block that fits: rows 2 to 23 full but for column 9, and a
// bar resting on them in row 1. When it has landed, the next block cannot enter.
std::function<void(game::frmMain&)> lastBlockThatFits() {
    return layout(std::vector<std::string>(22, "#########."), bar(0, 1));
}

// The block lands in a well (walled on both sides, so it locks at the contact) after
// a hard drop of 16 rows started by Space at once.
const std::vector<std::string> kWell = {".#######..", ".#######..", ".#######..", ".#######.."};

std::function<void(game::frmMain&)> fastFall(std::function<void(game::frmMain&)> setUp) {
    // The next block comes while the rows still vanish or the caption rises.
    return [setUp = std::move(setUp)](game::frmMain& w) {
        setUp(w);
        app::DropInterval = 60;
    };
}

std::function<void(game::frmMain&)> levelUpClear() {
    return [](game::frmMain& w) {
        clearOf(1)(w);
        w.LevelLines = 7;  // the clear raises the level: the caption rises
        app::DropInterval = 60;
    };
}

}  // namespace

TEST(PauseAtAnyMoment, EndsByItsKeyAndTheGameGoesOn) {
    const int P = vk::vbKeyP, Esc = vk::vbKeyEscape;
    const std::vector<std::pair<uint32_t, int>> space = {{1, vk::vbKeySpace}};
    const std::vector<Case> cases = {
        {.what = "P a moment after Space, as the hard drop lands",
         .setUp = layout(kWell, column(0, 2)), .landsAt = 800, .keys = space, .pauseKey = P,
         .from = -2, .to = 2, .aroundLanding = true, .resumeKey = P},
        {.what = "Escape a moment after Space, as the hard drop lands",
         .setUp = layout(kWell, column(0, 2)), .landsAt = 800, .keys = space, .pauseKey = Esc,
         .from = -2, .to = 2, .aroundLanding = true, .resumeKey = Esc},
        {.what = "P as the timed fall lands the block", .setUp = layout({}, column(4, 20)),
         .landsAt = 20, .pauseKey = P, .from = -2, .to = 2, .aroundLanding = true, .resumeKey = P},
        {.what = "Escape as the timed fall lands the block", .setUp = layout({}, column(4, 20)),
         .landsAt = 20, .pauseKey = Esc, .from = -2, .to = 2, .aroundLanding = true,
         .resumeKey = Esc},
        {.what = "P under mouse control as the block lands", .setUp = layout({}, column(4, 20)),
         .landsAt = 20, .pauseKey = P, .from = -2, .to = 2, .aroundLanding = true, .resumeKey = P,
         .mouse = true},
        {.what = "P while the rows vanish", .setUp = fastFall(clearOf(2)), .landsAt = 20,
         .pauseKey = P, .from = 60, .to = 420, .every = 30, .resumeKey = P,
         .someKeyInStep = false},
        {.what = "P while the LEVEL UP! caption rises", .setUp = levelUpClear(), .landsAt = 20,
         .pauseKey = P, .from = 200, .to = 2400, .every = 200, .resumeKey = P,
         .someKeyInStep = false},
        {.what = "P as the last block that fits lands", .setUp = lastBlockThatFits(),
         .landsAt = 20, .pauseKey = P, .from = -2, .to = 2, .aroundLanding = true, .resumeKey = P,
         .endsGame = true},
        {.what = "P as the game ends", .setUp = lastBlockThatFits(), .landsAt = 20,
         .pauseKey = P, .from = 815, .to = 827, .every = 3, .resumeKey = P, .endsGame = true,
         .someKeyPauses = false, .someKeyInStep = false},
        {.what = "Escape as the game ends", .setUp = lastBlockThatFits(), .landsAt = 20,
         .pauseKey = Esc, .from = 815, .to = 827, .every = 3, .resumeKey = Esc,
         .endsGame = true, .someKeyPauses = false, .someKeyInStep = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t base = 0;
        if (c.aroundLanding) {
            const Outcome dry = play(c, std::nullopt);
            ASSERT_EQ(dry.fault, "");
            base = static_cast<int32_t>(dry.landingStep);
            // The hard drop lands some 100 to 250 ms after Space: when a player's P
            // comes.
            if (!c.keys.empty()) {
                EXPECT_GE(base, 100);
                EXPECT_LE(base, 250);
            }
        }
        int runs = 0, paused = 0, inStep = 0, faults = 0;
        for (int32_t at = base + c.from; at <= base + c.to; at += c.every) {
            const Outcome r = play(c, static_cast<uint32_t>(at));
            ++runs;
            paused += r.paused;
            inStep += r.readInStep;
            if (!r.fault.empty() && ++faults <= 3)
                ADD_FAILURE() << "key at +" << at << " ms: " << r.fault;
        }
        EXPECT_EQ(faults, 0) << "of " << runs << " runs";
        // The stretch holds the moments the case is about.
        if (c.someKeyPauses) {
            EXPECT_GT(paused, 0) << "no key paused the game";
        }
        if (c.someKeyInStep) {
            EXPECT_GT(inStep, 0) << "no key came inside a fall step";
        }
    }
}
