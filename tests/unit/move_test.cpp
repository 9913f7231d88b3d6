// Carrying out one command: the board test, the eight redrawn squares, the sounds,
// the trail count, the soft drop's step and the hard drop's start.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using game::Block;
using game::CellPos;
using game::OrientationOf;
using testing_support::GameWindow;

namespace {

constexpr platform::Pixel kMarker = platform::rgb(1, 2, 3);

// A loaded window with a game under way but no loop running: the block of `id` with
// cell 0 at (x, y), both board pictures painted with a marker colour so that every
// pixel ProcessMove touches shows.
struct MoveBench {
    GameWindow g;
    explicit MoveBench(int id = 4, int x = 4, int y = 10) {
        g->WaitingForStart = false;
        g->BlockInPlay = true;
        g->PieceActive = true;
        g->PieceColorX = 60;
        place(id, x, y);
        g->picBoard->imageForDrawing().fill(kMarker);
        g->picAnimBuffer.fill(kMarker);
        app::SoundLog().clear();
    }
    void place(int id, int x, int y) {
        Block b = OrientationOf(id).spawn;
        const CellPos c0 = b[0];
        for (CellPos& c : b) { c.X += x - c0.X; c.Y += y - c0.Y; }
        g->Piece = b;
        g->BlockShape = id;
    }
    void run(int32_t command) {
        app::LastKey = command;
        g->CommandPending = true;
        g->ProcessMove();
    }
    // A marker picture with the block redrawn from `from` to `to`, as the board
    // should look afterwards.
    platform::Surface redrawn(const Block& from, const Block& to) {
        platform::Surface s(g->picBoard->image().width(), g->picBoard->image().height(), kMarker);
        for (const CellPos& c : from) s.blit(20 * c.X, 20 * c.Y, 20, 20, g->picBG, 20 * c.X, 20 * c.Y);
        for (const CellPos& c : to) s.blit(20 * c.X, 20 * c.Y, 20, 20, g->picBlock, g->PieceColorX, 0);
        return s;
    }
    platform::Surface untouched() {
        return platform::Surface(g->picBoard->image().width(), g->picBoard->image().height(), kMarker);
    }
    int count(const std::string& sound) {
        const auto& log = app::SoundLog();
        return static_cast<int>(std::count(log.begin(), log.end(), sound));
    }
};

const std::string kMoveSound = "fx:" + std::to_string(app::sfxMoveLeftRight);
const std::string kTurnSound = "fx:" + std::to_string(app::sfxRotate);

}  // namespace

TEST(ProcessMove, SidewaysMovesAreRefusedByWallsAndSettledCells) {
    struct Case {
        int32_t command;
        int id, x;
        int settledX;  // -1: none (settled cells are in row 11)
        bool moves;
        const char* why;
    };
    const std::vector<Case> cases = {
        {app::mcLeft, 4, 4, -1, true, "left on an open board"},
        {app::mcRight, 4, 4, -1, true, "right on an open board"},
        {app::mcLeft, 4, 1, -1, false, "left in column 0: the wall"},
        {app::mcRight, 4, 8, -1, false, "right in column 9: the wall"},
        {app::mcLeft, 4, 4, 2, false, "left into a settled cell"},
        {app::mcRight, 4, 4, 6, false, "right into a settled cell"},
        {app::mcLeft, 4, 4, 1, true, "a settled cell two columns away"},
    };
    for (const Case& c : cases) {
        MoveBench b(c.id, c.x, 10);
        if (c.settledX >= 0) b.g.settle(c.settledX, 11);
        b.g->TrailCount = 20;
        const Block before = b.g->Piece;
        b.run(c.command);
        Block expected = before;
        if (c.moves)
            for (CellPos& p : expected) p.X += c.command == app::mcLeft ? -1 : 1;
        EXPECT_EQ(b.g->Piece, expected) << c.why;
        EXPECT_EQ(b.g->picBoard->image(), c.moves ? b.redrawn(before, expected) : b.untouched()) << c.why;
        EXPECT_EQ(b.count(kMoveSound), c.moves ? 1 : 0) << c.why;
        // Carried out either way.
        EXPECT_FALSE(b.g->CommandPending) << c.why;
        EXPECT_EQ(b.g->TrailCount, 22) << c.why;
    }
}

TEST(ProcessMove, TurnRedrawsOnlyTheChangedSquaresAndAlwaysRestartsTheTimedFall) {
    struct Case {
        int id;
        bool turns;
    };
    for (const Case& c : std::vector<Case>{{4, true}, {12, true}, {1, true}, {3, false}}) {
        MoveBench b(c.id, 4, 10);
        app::AutoFall = false;
        b.g->TrailCount = 20;
        const Block before = b.g->Piece;
        b.run(app::mcTurn);
        if (c.turns) {
            EXPECT_NE(b.g->Piece, before) << c.id;
            EXPECT_EQ(b.g->picBoard->image(), b.redrawn(before, b.g->Piece)) << c.id;
        } else {
            EXPECT_EQ(b.g->Piece, before);
            EXPECT_EQ(b.g->picBoard->image(), b.untouched());
        }
        EXPECT_EQ(b.count(kTurnSound), c.turns ? 1 : 0) << c.id;
        EXPECT_FALSE(b.g->Rotated) << c.id;
        EXPECT_FALSE(b.g->CommandPending) << c.id;
        EXPECT_TRUE(app::AutoFall) << c.id;
        EXPECT_EQ(b.g->TrailCount, 25) << c.id;
    }
}

TEST(ProcessMove, AnimationBufferFollowsTheBlockOnlyWhileAnAnimationRuns) {
    struct Case {
        int32_t command;
        bool caption, bubbles;
    };
    for (const Case& c : std::vector<Case>{{app::mcLeft, false, false},
                                           {app::mcLeft, true, false},
                                           {app::mcRight, false, true},
                                           {app::mcTurn, false, false},
                                           {app::mcTurn, true, true}}) {
        MoveBench b(12, 4, 10);
        b.g->CaptionActive = c.caption;
        b.g->BubblesActive = c.bubbles;
        const Block before = b.g->Piece;
        b.run(c.command);
        ASSERT_NE(b.g->Piece, before);
        const bool animating = c.caption || c.bubbles;
        EXPECT_EQ(b.g->picAnimBuffer, animating ? b.redrawn(before, b.g->Piece) : b.untouched())
            << c.command << " caption " << c.caption << " bubbles " << c.bubbles;
    }
}

TEST(ProcessMove, TrailCountGrowsByTheCommandUpToFifty) {
    struct Case {
        int32_t command;
        int32_t before, after;
    };
    for (const Case& c : std::vector<Case>{{app::mcLeft, 49, 50},
                                           {app::mcLeft, 48, 50},
                                           {app::mcTurn, 49, 50},
                                           {app::mcTurn, 44, 49},
                                           {app::mcSoftDrop, 49, 50},
                                           {app::mcSoftDrop, 45, 48},
                                           {app::mcRight, 50, 50},
                                           {app::mcRight, -7, -5}}) {
        MoveBench b(12, 4, 10);
        b.g->TrailCount = c.before;
        b.run(c.command);
        EXPECT_EQ(b.g->TrailCount, c.after) << c.command << " from " << c.before;
    }
}

TEST(ProcessMove, SoftDropMakesOneFallStepAndStaysPending) {
    MoveBench b(12, 4, 10);
    app::AutoFall = true;
    app::WheelDown = false;
    const Block before = b.g->Piece;
    b.run(app::mcSoftDrop);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b.g->Piece[i].Y, before[i].Y + 1);
    EXPECT_FALSE(app::AutoFall);
    EXPECT_TRUE(b.g->CommandPending);
    EXPECT_TRUE(b.g->BlockMoved);
    EXPECT_EQ(b.g->TrailCount, 13);
}

TEST(ProcessMove, WheelNotchIsOneRowThenTheTimedFallTakesOver) {
    MoveBench b(12, 4, 10);
    app::WheelDown = true;
    const int row = b.g->Piece[0].Y;
    b.run(app::mcSoftDrop);
    EXPECT_EQ(b.g->Piece[0].Y, row + 1);
    EXPECT_FALSE(app::WheelDown);
    EXPECT_FALSE(b.g->CommandPending);
    EXPECT_TRUE(app::AutoFall);
    EXPECT_EQ(b.g->TrailCount, 10);
}

TEST(ProcessMove, HardDropOnlyStartsTheDrop) {
    for (bool autoFall : {false, true}) {
        MoveBench b(12, 4, 7);
        app::AutoFall = autoFall;
        const Block before = b.g->Piece;
        b.run(app::mcHardDrop);
        EXPECT_EQ(b.g->Piece, before);
        EXPECT_EQ(b.g->picBoard->image(), b.untouched());
        EXPECT_EQ(b.g->DropFromY, 140);
        EXPECT_TRUE(b.g->HardDropOn);
        EXPECT_TRUE(b.g->HardDropRunning);
        EXPECT_FALSE(b.g->CommandPending);
        EXPECT_EQ(app::AutoFall, autoFall) << "the hard drop leaves the timed fall as it was";
    }
}

TEST(ProcessMove, NoCommandDoesNothingAndStaysPending) {
    for (int32_t command : {0, 13, 41}) {
        MoveBench b(12, 4, 10);
        app::AutoFall = true;
        b.g->TrailCount = 17;
        const Block before = b.g->Piece;
        b.run(command);
        EXPECT_EQ(b.g->Piece, before) << command;
        EXPECT_TRUE(b.g->CommandPending) << command;
        EXPECT_EQ(b.g->TrailCount, 17) << command;
        EXPECT_EQ(b.g->picBoard->image(), b.untouched()) << command;
        EXPECT_TRUE(app::SoundLog().empty()) << command;
    }
}

// ---- the command slot, driven by keys on the virtual clock

namespace {

using platform::forms::vbKeyDown;
using platform::forms::vbKeyLeft;
using platform::forms::vbKeyRight;
using platform::forms::vbKeySpace;
using platform::forms::vbKeyUp;
using testing_support::postKey;

constexpr uint32_t kF2 = GameWindow::kStart;
constexpr uint32_t kFirstStep = kF2 + 300;  // the first block's first fall step
constexpr uint32_t t0 = kFirstStep + 100;   // the block is falling and accepts keys

// Every change of the falling block seen at the end of a pass of the game loop.
struct Change {
    uint32_t tick;
    Block piece;
    int32_t shape;
};

struct BlockWatch {
    std::vector<Change> changes;
    explicit BlockWatch(GameWindow& g) {
        g->PassObserver = [this, &g] {
            if (changes.empty() || changes.back().piece != g->Piece || changes.back().shape != g->BlockShape)
                changes.push_back({g.now(), g->Piece, g->BlockShape});
        };
    }
    // Ticks of the changes that kept the rows and moved the columns.
    std::vector<uint32_t> sidewaysMoves() const {
        std::vector<uint32_t> r;
        for (size_t i = 1; i < changes.size(); ++i)
            if (changes[i].shape == changes[i - 1].shape &&
                changes[i].piece[0].Y == changes[i - 1].piece[0].Y)
                r.push_back(changes[i].tick);
        return r;
    }
    // Ticks of the fall steps after `after` (the first step of the game is the first
    // change seen, not counted here).
    std::vector<uint32_t> fallSteps(uint32_t after = 0) const {
        std::vector<uint32_t> r;
        for (size_t i = 1; i < changes.size(); ++i)
            if (changes[i].tick > after && changes[i].shape == changes[i - 1].shape &&
                changes[i].piece[0].Y == changes[i - 1].piece[0].Y + 1 &&
                changes[i].piece[0].X == changes[i - 1].piece[0].X)
                r.push_back(changes[i].tick);
        return r;
    }
};

void holdKey(GameWindow& g, int vk, uint32_t from, uint32_t until, uint32_t repeatMs) {
    g.at(from, [&g, vk] { postKey(&g.w(), vk, true); });
    for (uint32_t t = from + repeatMs; t < until; t += repeatMs)
        g.at(t, [&g, vk] { postKey(&g.w(), vk, true, true); });
    g.at(until, [&g, vk] { postKey(&g.w(), vk, false); });
}

}  // namespace

TEST(CommandSlot, CarriesOutAtMostOnePostEvery40ms) {
    GameWindow g;
    BlockWatch watch(g);
    // Left held with a fast auto-repeat: a post every 10 ms for 75 ms.
    holdKey(g, vbKeyLeft, t0, t0 + 75, 10);
    g.endAt(t0 + 700);
    g.play();
    EXPECT_EQ(watch.sidewaysMoves(), (std::vector<uint32_t>{t0, t0 + 41, t0 + 82}));
    EXPECT_EQ(app::LastKey, app::mcLeft);
    EXPECT_FALSE(g->CommandPending);
}

TEST(CommandSlot, OfSeveralPostsBeforeTheSlotFiresOnlyTheLastRunsOnce) {
    GameWindow g(2);
    BlockWatch watch(g);
    Block beforeTurn{};
    int32_t shapeBeforeTurn = 0;
    g.at(t0, [&] { postKey(&g.w(), vbKeyRight, true); });
    g.at(t0 + 10, [&] { postKey(&g.w(), vbKeyLeft, true); });
    g.at(t0 + 20, [&] {
        postKey(&g.w(), vbKeyUp, true);
        beforeTurn = g->Piece;
        shapeBeforeTurn = g->BlockShape;
    });
    g.endAt(t0 + 300);
    g.play();
    ASSERT_NE(shapeBeforeTurn, 3) << "pick a seed whose first block turns";
    // What the turn alone does to the block.
    game::frmMain expected;
    expected.InitBoardBorders();
    expected.Piece = beforeTurn;
    expected.BlockShape = shapeBeforeTurn;
    expected.RotateBlock();
    ASSERT_TRUE(expected.Rotated);

    ASSERT_EQ(watch.changes.size(), 3u);  // first step, the Right, the turn
    EXPECT_EQ(watch.changes[1].tick, t0);
    EXPECT_EQ(watch.changes[2].tick, t0 + 41);
    EXPECT_EQ(watch.changes[2].piece, expected.Piece);
    EXPECT_EQ(watch.changes[2].shape, expected.BlockShape);
}

TEST(CommandSlot, DownHeldStepsAtEverySlotFiringAndItsReleaseGivesBackTheTimedFall) {
    GameWindow g;
    BlockWatch watch(g);
    bool autoFallWhileHeld = true;
    holdKey(g, vbKeyDown, t0, t0 + 310, 30);
    g.at(t0 + 300, [&] { autoFallWhileHeld = app::AutoFall; });
    bool pendingAfter = true, autoFallAfter = false;
    g.at(t0 + 311, [&] {
        pendingAfter = g->CommandPending;
        autoFallAfter = app::AutoFall;
    });
    g.endAt(kFirstStep + 801 + 10);
    g.play();
    std::vector<uint32_t> expected;
    for (uint32_t k = 0; 41 * k < 310; ++k) expected.push_back(t0 + 41 * k);
    // Then the timed fall again, a full interval after its last step.
    expected.push_back(kFirstStep + 801);
    EXPECT_EQ(watch.fallSteps(), expected);
    EXPECT_FALSE(autoFallWhileHeld);
    EXPECT_FALSE(pendingAfter);
    EXPECT_TRUE(autoFallAfter);
    EXPECT_EQ(g->TrailCount, 10) << "a key release resets the trail";
}

TEST(CommandSlot, DownHeldThroughALandingDropsTheNextBlockAsSoonAsItIsInPlay) {
    GameWindow g;
    BlockWatch watch(g);
    uint32_t lockTick = 0;
    auto observe = g->PassObserver;
    g->PassObserver = [&] {
        observe();
        if (lockTick == 0 && g->PieceLocked) lockTick = g.now();
    };
    holdKey(g, vbKeyDown, t0, t0 + 3000, 30);
    g.endAt(t0 + 3000);
    g.play();
    ASSERT_NE(lockTick, 0u);
    const std::vector<uint32_t> next = watch.fallSteps(lockTick);
    ASSERT_GE(next.size(), 3u);
    // The landing leaves the command pending: the next block's first step is the
    // next firing of the command slot, and the following ones come just as fast.
    EXPECT_EQ(next[0], lockTick + 41);
    EXPECT_EQ(next[1], lockTick + 82);
    EXPECT_EQ(next[2], lockTick + 123);
}

TEST(CommandSlot, PressPendingAtTheLockOfAHardDropRunsAsNothingUntilTheNextPost) {
    GameWindow g;
    BlockWatch watch(g);
    auto observe = g->PassObserver;
    bool wasDropping = false;
    uint32_t slide = 0;
    g->PassObserver = [&] {
        observe();
        // The hard drop slides at its contact with the floor: the block stays in play.
        if (slide == 0 && wasDropping && !g->HardDropRunning && g->BlockInPlay) {
            slide = g.now();
            // Another Space before the next hard-drop step, and one more just before
            // that step locks the block.
            g.at(slide + 1, [&] { postKey(&g.w(), vbKeySpace, true); });
            g.at(slide + 9, [&] { postKey(&g.w(), vbKeySpace, true); });
            g.at(slide + 900, [&] {
                EXPECT_EQ(app::LastKey, 0);
                EXPECT_TRUE(g->CommandPending);
            });
            g.at(slide + 1000, [&] { postKey(&g.w(), vbKeyLeft, true); });
        }
        wasDropping = g->HardDropRunning;
    };
    g.at(t0, [&] { postKey(&g.w(), vbKeySpace, true); });
    g.endAt(t0 + 2500);
    g.play();
    ASSERT_NE(slide, 0u);
    // The next block falls on the timed fall alone (the slide restarted it), and the
    // command slot does nothing to it until Left is posted.
    const std::vector<uint32_t> steps = watch.fallSteps(slide + 9);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], slide + 801);
    EXPECT_EQ(steps[1], slide + 801 * 2);
    const std::vector<uint32_t> moves = watch.sidewaysMoves();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_GE(moves[0], slide + 1000);
    EXPECT_LE(moves[0], slide + 1041);
    EXPECT_FALSE(g->CommandPending);
}
