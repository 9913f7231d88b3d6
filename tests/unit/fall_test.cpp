// Whole games and single steps of the fall, landing and lock, on the virtual clock.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/events.h"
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
using testing_support::cellOf;
using testing_support::tileOf;

namespace {
constexpr uint32_t kF2 = GameWindow::kStart;
constexpr uint32_t kFirstPass = kF2 + 300;  // the loop's set-up waits 300 ms

// Records the tick of every fall step of the first block (row of cell 0 changes).
struct StepLog {
    std::vector<std::pair<uint32_t, int>> steps;
    int lastRow = -100;
};
}  // namespace

TEST(GameLoop, FirstStepComesAtOnceThenEveryIntervalPlusOne) {
    GameWindow g;
    StepLog log;
    g->PassObserver = [&] {
        if (g->BlockInPlay && g->Piece[0].Y != log.lastRow && log.steps.size() < 6) {
            log.lastRow = g->Piece[0].Y;
            log.steps.emplace_back(g.now(), log.lastRow);
        }
    };
    g.endAt(kF2 + 5000);
    g.play();
    ASSERT_GE(log.steps.size(), 5u);
    EXPECT_EQ(log.steps[0].first, kFirstPass) << "the first block's first step comes at once";
    EXPECT_EQ(log.steps[0].second, 1);
    for (size_t i = 1; i < log.steps.size(); ++i) {
        // Strictly more than the interval: 801 ms after the previous step.
        EXPECT_EQ(log.steps[i].first - log.steps[i - 1].first, 801u) << i;
        EXPECT_EQ(log.steps[i].second, log.steps[i - 1].second + 1);
    }
}

TEST(GameLoop, SlotFiresOnlyAfterStrictlyMoreThanItsInterval) {
    GameWindow g;
    g->Timers[1].Last = static_cast<int32_t>(g.now());
    g.clock().advance(40);
    EXPECT_FALSE(g->SlotDue(1, 40));
    g.clock().advance(1);
    EXPECT_TRUE(g->SlotDue(1, 40));
    EXPECT_EQ(static_cast<uint32_t>(g->Timers[1].Last), g.now());
    // Intervals of 0 and below fire on every check.
    g->Timers[0].Last = static_cast<int32_t>(g.now());
    EXPECT_FALSE(g->SlotDue(0, 0));
    EXPECT_TRUE(g->SlotDue(0, -5));
}

TEST(GameLoop, SlotsKeepFiringAcrossTheCounterWrap) {
    GameWindow g;
    g.clock().set(0xFFFFFC00u);  // 1024 ms before the wrap
    g->Timers[0].Last = static_cast<int32_t>(0xFFFFFC00u);
    int fired = 0;
    for (int i = 0; i < 40; ++i) {
        g.clock().advance(100);
        fired += g->SlotDue(0, 250);
    }
    // Every third check (300 ms > 250 ms), before and after the wrap alike.
    EXPECT_EQ(fired, 13);
    EXPECT_EQ(static_cast<uint32_t>(g->Timers[0].Last), 0xFFFFFC00u + 3900u);
}

TEST(GameLoop, BlockThatLandsUnaidedEarnsExactlyTwoPoints) {
    GameWindow g;
    int32_t scoreAtFirstLock = -1;
    g->PassObserver = [&] {
        if (scoreAtFirstLock < 0 && g->PieceLocked) scoreAtFirstLock = g->Score;
    };
    g.endAt(kF2 + 30000);
    g.play();
    EXPECT_EQ(scoreAtFirstLock, 2);
}

TEST(GameLoop, FallStepsRedrawTheBlockOnTheBoard) {
    GameWindow g;
    Block atThirdStep{};
    platform::Surface boardAtThirdStep;
    g->PassObserver = [&] {
        if (boardAtThirdStep.isNull() && g->Piece[0].Y - g->NextPiece[0].Y >= 3 && g->BlockInPlay &&
            g->PieceActive) {
            atThirdStep = g->Piece;
            boardAtThirdStep = g->picBoard->image();
        }
    };
    g.endAt(kF2 + 4000);
    g.play();
    ASSERT_FALSE(boardAtThirdStep.isNull());
    const auto tile = tileOf(g.w(), g->PieceColorX);
    for (const CellPos& c : atThirdStep) EXPECT_EQ(cellOf(boardAtThirdStep, c.X, c.Y), tile);
    // The spawn rows are clean background again (unless the block still covers them).
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 3; ++y) {
            bool covered = false;
            for (const CellPos& c : atThirdStep) covered |= c.X == x && c.Y == y;
            if (!covered) {
                EXPECT_EQ(cellOf(boardAtThirdStep, x, y), cellOf(g->picBG, x, y)) << x << "," << y;
            }
        }
}

namespace {
// Puts the falling block of orientation `id` at its spawn cells moved by (dx, dy).
void place(GameWindow& g, int id, int dx, int dy) {
    Block b = OrientationOf(id).spawn;
    for (CellPos& c : b) { c.X += dx; c.Y += dy; }
    g->Piece = b;
    g->BlockShape = id;
    g->PieceColorX = 40;
    g->BlockInPlay = true;
    g->PieceLocked = false;
}
}  // namespace

TEST(Fall, DropContactBesideAFreeColumnSlidesAndLandsANextStepLater) {
    struct Case { const char* what; bool wallLeft, wallRight; bool slides; };
    for (const Case& c : {Case{"free both sides", false, false, true},
                          Case{"free on the right", true, false, true},
                          Case{"walled in both sides", true, true, false}}) {
        GameWindow g;
        // An O block (columns 4, 5) resting on a ledge at row 10, with optional walls
        // beside it at rows 8 and 9.
        for (int x = 0; x < 10; ++x) g.settle(x, 10);
        if (c.wallLeft) { g.settle(3, 8); g.settle(3, 9); }
        if (c.wallRight) { g.settle(6, 8); g.settle(6, 9); }
        place(g, 3, 0, 8);  // rows 8 and 9, just above the ledge
        app::LastKey = app::mcHardDrop;
        g->HardDropOn = g->HardDropRunning = true;
        g->DropContact = false;
        g->Landed = false;
        app::SoundLog().clear();
        g->MoveBlockDown();
        EXPECT_EQ(g->PieceLocked, !c.slides) << c.what;
        EXPECT_EQ(g->BlockInPlay, c.slides) << c.what;
        EXPECT_TRUE(g->DropContact) << c.what;
        EXPECT_EQ(app::SoundLog(), std::vector<std::string>{"fx:4"}) << c.what;  // the drop sound
        if (c.slides) {
            EXPECT_EQ(g->Piece[0].Y, 8) << "back where it is drawn";
            EXPECT_FALSE(g->HardDropOn);
            EXPECT_FALSE(g->HardDropRunning);
            EXPECT_TRUE(app::AutoFall);
            EXPECT_EQ(static_cast<uint32_t>(g->Timers[0].Last), g.now());
            // The next blocked step lands it.
            g->MoveBlockDown();
            EXPECT_TRUE(g->PieceLocked) << c.what;
        }
        // Locked at rest on the ledge: rows 8 and 9.
        EXPECT_TRUE(g->Board(4, 9) && g->Board(5, 8)) << c.what;
    }
}

TEST(Fall, NewBlockBlockedOnItsFirstStepStaysOnItsSpawnRows) {
    GameWindow g;
    g.settle(4, 2);
    g.settle(5, 2);
    place(g, 3, 0, 0);  // O at rows 0 and 1, row 2 occupied under it
    g->Landed = true;   // still set from the previous landing
    g->PieceActive = false;
    app::LastKey = 0;
    g->MoveBlockDown();
    EXPECT_FALSE(g->GameOver);
    EXPECT_TRUE(g->BlockInPlay);
    EXPECT_TRUE(g->PieceActive);
    EXPECT_FALSE(g->Landed);
    EXPECT_EQ(g->Piece, OrientationOf(3).spawn);
    for (const CellPos& c : g->Piece) EXPECT_EQ(cellOf(g->picBoard->image(), c.X, c.Y), tileOf(g.w(), 40));
    // Its next blocked step is an ordinary landing.
    g->MoveBlockDown();
    EXPECT_TRUE(g->PieceLocked);
    EXPECT_FALSE(g->GameOver);
}

TEST(Fall, ABlockedFirstStepIsNoDropContactWhateverTheLastCommand) {
    for (int32_t last : {0, static_cast<int32_t>(app::mcSoftDrop), static_cast<int32_t>(app::mcHardDrop)}) {
        GameWindow g;
        g.settle(4, 2);
        g.settle(5, 2);
        place(g, 3, 0, 0);  // O at rows 0 and 1, row 2 taken under it
        g->Landed = true;
        g->DropContact = false;
        g->PieceActive = false;
        app::LastKey = last;
        // Drawn on its spawn rows, in play; its next blocked step lands or slides it
        // like any falling block's, and the game goes on.
        g->MoveBlockDown();
        EXPECT_TRUE(g->PieceActive) << "last command " << last;
        EXPECT_EQ(g->Piece, OrientationOf(3).spawn) << "last command " << last;
        for (const CellPos& c : OrientationOf(3).spawn)
            EXPECT_EQ(cellOf(g->picBoard->image(), c.X, c.Y), tileOf(g.w(), 40)) << "last command " << last;
        g->MoveBlockDown();
        EXPECT_FALSE(g->GameOver) << "last command " << last;
    }
}

TEST(Fall, SpawnOverSettledCellsButFreeBelowMakesItsFirstStep) {
    GameWindow g;
    g.settle(4, 0, 0);
    g->RedrawBlocks();
    place(g, 3, 0, 0);
    g->Landed = true;
    g->MoveBlockDown();
    EXPECT_EQ(g->Piece[0].Y, 1);
    EXPECT_TRUE(g->PieceActive);
    // The block was never shown on its spawn rows, so its first step erases nothing
    // there: the settled cell it entered over keeps showing.
    EXPECT_TRUE(g->Board(4, 0));
    EXPECT_EQ(cellOf(g->picBoard->image(), 4, 0), tileOf(g.w(), 0));
    for (const CellPos& c : g->Piece) EXPECT_EQ(cellOf(g->picBoard->image(), c.X, c.Y), tileOf(g.w(), 40));
}

TEST(Fall, ABlockThatLandsRightAfterAPauseShowsWhereTheBoardHoldsIt) {
    GameWindow g;
    g->RedrawBlocks();  // picBuffer: the empty board
    g->WaitingForStart = false;
    place(g, 3, 0, 22);  // an O resting on the floor, shown
    for (const CellPos& c : g->Piece) g->DrawCell(*g->picBoard, c.X, c.Y, 40);
    g->PieceActive = true;
    app::LastKey = 0;
    // The pause shows the settled cells only; the block is drawn again by its next
    // step, but this one lands it.
    g->keyDown(platform::forms::vbKeyP, 0);
    ASSERT_TRUE(app::Paused);
    g->keyDown(platform::forms::vbKeyP, 0);
    ASSERT_FALSE(app::Paused);
    g->MoveBlockDown();
    ASSERT_TRUE(g->PieceLocked);
    for (const CellPos& c : g->Piece) {
        EXPECT_TRUE(g->Board(c.X, c.Y));
        EXPECT_EQ(cellOf(g->picBoard->image(), c.X, c.Y), tileOf(g.w(), 40)) << c.X << "," << c.Y;
    }
}

TEST(Fall, GameOverPushesTheBlockUpAndDrawsOnlyItsVisibleCells) {
    GameWindow g;
    for (int x = 0; x < 10; ++x) {
        if (x != 7) { g.settle(x, 1); g.settle(x, 2); }
    }
    place(g, 3, 0, 0);
    g->Landed = true;
    g->ScoreRolling = true;
    const platform::Surface before = g->picBoard->image();
    g->MoveBlockDown();
    EXPECT_TRUE(g->GameOver);
    EXPECT_FALSE(g->ScoreRolling);
    // Rows 0 and 1 did not fit; pushed up one row, the block fits at rows -1 and 0.
    EXPECT_EQ(g->Piece[0].Y, -1);
    EXPECT_EQ(g->Piece[2].Y, 0);
    const auto& board = g->picBoard->image();
    EXPECT_EQ(cellOf(board, 4, 0), tileOf(g.w(), 40));
    EXPECT_EQ(cellOf(board, 5, 0), tileOf(g.w(), 40));
    // Nothing else changed on the board.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 24; ++y)
            if (!(y == 0 && (x == 4 || x == 5))) {
                EXPECT_EQ(cellOf(board, x, y), cellOf(before, x, y));
            }
    // The last block stays visible in the bubble frames' background.
    EXPECT_EQ(cellOf(g->picBB, 4, 0), tileOf(g.w(), 40));
}

TEST(Fall, BlockWhollyAboveTheBoardDrawsNothing) {
    GameWindow g;
    for (int y = 0; y < 4; ++y)
        for (int x = 3; x < 7; ++x) g.settle(x, y);
    place(g, 2, 0, 0);  // vertical I, column 5, rows 0..3, all occupied
    g->Landed = true;
    const platform::Surface before = g->picBoard->image();
    g->MoveBlockDown();
    EXPECT_TRUE(g->GameOver);
    EXPECT_EQ(g->Piece[3].Y, -1);
    EXPECT_EQ(g->picBoard->image(), before);
}

TEST(Fall, HardDropEarnsARowEachAndSoftDropEverySecondRow) {
    GameWindow g;
    place(g, 1, 0, 0);  // horizontal I at row 0
    app::LastKey = app::mcHardDrop;
    for (int i = 0; i < 15; ++i) g->MoveBlockDown();
    EXPECT_EQ(g->MovePoints, 15);
    g->MovePoints = 0;
    app::LastKey = app::mcSoftDrop;
    g->SoftDropRows = 0;
    for (int i = 0; i < 5; ++i) g->MoveBlockDown();
    EXPECT_EQ(g->MovePoints, 3);  // rows 0, 2 and 4 of the soft drop count
    EXPECT_EQ(g->SoftDropRows, 5);
}

TEST(GameLoop, GameEndsWhenANewBlockCannotEnterAndTheBannerIsWiped) {
    GameWindow g;
    // A stack up to row 1 everywhere but one column, so no row is full.
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 9; ++x) g.settle(x, y, 20 * (y % 9));
    g->RedrawBlocks();
    bool over = false;
    g->PassObserver = [&] { over = over || g->GameOver; };
    const int played = app::NumberOfGamesPlayed;
    g.endAt(kF2 + 600000);
    g.play();
    EXPECT_FALSE(g->QuitRequested) << "the game ended by itself";
    EXPECT_TRUE(g->WaitingForStart);
    EXPECT_FALSE(g->GameReady);
    EXPECT_FALSE(app::GameInProgress);
    EXPECT_EQ(app::NumberOfGamesPlayed, played + 1);
    EXPECT_TRUE(g->lblMenu[4]->isVisibleTo(&g.w()));
    // The banner: the sprite over the board at (14, 200), 171 x 21.
    platform::Surface expect(171, 21);
    expect.blit(0, 0, g->picGameOverBG);
    platform::Surface shown(171, 21);
    shown.blit(0, 0, 171, 21, g->picBoard->image(), 14, 200);
    EXPECT_EQ(shown, expect);
    // The banner really is the sprite: where the mask is black, the sprite shows.
    int spritePixels = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 171; ++x)
            if (g->picGameOverMask.pixel(x, y) == platform::rgb(0, 0, 0)) {
                ++spritePixels;
                EXPECT_EQ(shown.pixel(x, y), g->picGameOver.pixel(x, y));
            }
    EXPECT_GT(spritePixels, 300);
    const auto& sounds = app::SoundLog();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "shot:GameOver.wav"), sounds.end());
}

TEST(GameLoop, AnimationSpeedSetsTheThreeIntervalsAndOtherValuesLeaveThem) {
    struct Case { int32_t speed, caption, hardDrop, frame; };
    const Case table[] = {{1, 10, 12, 18}, {2, 9, 10, 16}, {3, 8, 9, 14}, {4, 7, 8, 12},
                          {5, 6, 7, 10},   {6, 5, 6, 9},   {7, 4, 5, 8}};
    GameWindow g;
    for (const Case& c : table) {
        app::AnimSpeed = c.speed;
        g->ApplyAnimSpeed();
        EXPECT_EQ(g->CaptionStepMs, c.caption) << c.speed;
        EXPECT_EQ(g->HardDropStepMs, c.hardDrop) << c.speed;
        EXPECT_EQ(g->FrameStepMs, c.frame) << c.speed;
        for (int32_t other : {0, 8, -1}) {
            app::AnimSpeed = other;
            g->ApplyAnimSpeed();
            EXPECT_EQ(g->CaptionStepMs, c.caption) << other << " after " << c.speed;
            EXPECT_EQ(g->HardDropStepMs, c.hardDrop) << other << " after " << c.speed;
            EXPECT_EQ(g->FrameStepMs, c.frame) << other << " after " << c.speed;
        }
    }
}

// A hard drop that leaves the timed fall on (as the mouse's does): its steps come
// HardDropStepMs + 1 apart with the timed fall's steps in between, the landing ends
// it, and the first pass after the landing that tests the slots switches the drop
// off without a step of the next block.
TEST(GameLoop, HardDropStepsComeBesideTheTimedFallUntilTheLanding) {
    for (int32_t speed : {1, 4, 7}) {
        SCOPED_TRACE("animation speed " + std::to_string(speed));
        GameWindow g;
        app::AnimSpeed = speed;
        g->ApplyAnimSpeed();
        const uint32_t step = static_cast<uint32_t>(g->HardDropStepMs) + 1;
        uint32_t setUp = 0, lock = 0, nextFirstStep = 0, dropOff = 0;
        std::vector<uint32_t> steps;
        int lastRow = 0, scoreAtLock = -1;
        bool nextMovedBeforeDropOff = false;
        g->PassObserver = [&] {
            game::frmMain& w = g.w();
            if (setUp == 0) {
                if (!(w.BlockInPlay && w.PieceActive)) return;
                // A vertical I in column 0 under the ceiling, a column of settled cells
                // beside it down to the floor: it lands at rows 20 to 23, walled in.
                setUp = g.now();
                for (int y = 4; y <= 23; ++y) g.settle(1, y);
                w.RedrawBlocks();
                place(g, 2, -5, 1);
                for (const CellPos& c : w.Piece) w.DrawCell(*w.picBoard, c.X, c.Y, w.PieceColorX);
                lastRow = w.Piece[0].Y;
                app::AutoFall = true;
                // The hard drop starts 700 ms into the timed fall's 801.
                g.at(setUp + 700, [&g] {
                    app::LastKey = app::mcHardDrop;
                    g->ProcessMove();
                });
                return;
            }
            if (lock == 0) {
                if (w.BlockInPlay && w.Piece[0].Y != lastRow) {
                    lastRow = w.Piece[0].Y;
                    steps.push_back(g.now() - setUp);
                }
                if (w.PieceLocked) {
                    lock = g.now() - setUp;
                    scoreAtLock = w.Score;
                }
                return;
            }
            if (!w.BlockInPlay || w.PieceLocked) return;
            if (dropOff == 0) {
                dropOff = g.now() - setUp;
                nextMovedBeforeDropOff = w.PieceActive;
                EXPECT_FALSE(w.HardDropOn);
                return;
            }
            if (nextFirstStep == 0 && w.PieceActive) {
                nextFirstStep = g.now() - setUp;
                w.QuitRequested = true;
            }
        };
        g.endAt(g.now() + 10000);
        g.play();

        // 19 free rows from row 1 to row 20, each a step of the hard drop but one of
        // the timed fall at 801; the step after the last free one lands the block.
        std::vector<uint32_t> due = {801};
        for (uint32_t t = 700; t < 1000; t += step) due.push_back(t);
        std::sort(due.begin(), due.end());
        EXPECT_EQ(steps, std::vector<uint32_t>(due.begin(), due.begin() + 19));
        EXPECT_EQ(lock, due[19]);
        EXPECT_EQ(scoreAtLock, 19) << "a point a row, the timed fall's row too";
        EXPECT_FALSE(nextMovedBeforeDropOff);
        EXPECT_EQ(dropOff, lock) << "the pass after the promotion";
        EXPECT_EQ(nextFirstStep, 801u * 2) << "the next block waits for the timed fall";
    }
}
