// Finding and clearing full rows, as the game loop runs it: scripted games on the
// virtual clock, checked on the model and on the board pictures.
#include "clear_script.h"

#include <gtest/gtest.h>

using namespace clear_script;

namespace {

// The columns of a row that have vanished after step s (0 to 3) of its animation.
std::vector<int> vanishedAfter(int s, bool outward) {
    std::vector<int> cols;
    for (int x = 0; x <= 9; ++x) {
        const bool gone = outward ? (x >= 4 - s && x <= 5 + s) : (x <= s || x >= 9 - s);
        if (gone) cols.push_back(x);
    }
    return cols;
}

// Checks the five steps of row k of a clear that starts at steps[first]: two cells
// vanish a step on picBoard only, then the row is removed.
void expectRowVanishes(GameWindow& g, const Script& s, size_t first, int k, int row,
                       bool outward, const Snapshot& modelBefore, const platform::Surface& bufferBefore) {
    const game::frmMain& w = g.w();
    for (int st = 0; st < 4; ++st) {
        const StepRecord& step = s.steps[first + static_cast<size_t>(st)];
        SCOPED_TRACE("row " + std::to_string(k) + " step " + std::to_string(st));
        EXPECT_EQ(step.vanishIndex, k);
        EXPECT_EQ(step.vanishStep, st + 1);
        EXPECT_EQ(clearColumns(w, step.board, row), vanishedAfter(st, outward));
        // The model and the settled-cells picture keep the full row until it goes.
        EXPECT_EQ(step.model.rows(), modelBefore.rows());
        EXPECT_TRUE(step.buffer == bufferBefore);
    }
    const StepRecord& removal = s.steps[first + 4];
    EXPECT_EQ(removal.vanishIndex, removal.linesClearing ? k + 1 : 0);
    EXPECT_EQ(removal.vanishStep, 0);
    EXPECT_TRUE(showsModel(w, removal.buffer, removal.model)) << "row " << k;
    EXPECT_TRUE(showsModel(w, removal.board, removal.model, removal.pieceShown ? &removal.piece : nullptr))
        << "row " << k;
}

std::vector<uint32_t> intervals(const Script& s) {
    std::vector<uint32_t> d;
    for (size_t i = 1; i < s.steps.size(); ++i) d.push_back(s.steps[i].tick - s.steps[i - 1].tick);
    return d;
}

}  // namespace

TEST(LineClear, RowsTwentyThreeAndTwentyOneAreRemovedEachAtItsPlace) {
    GameWindow g;
    Script s(g);
    s.stage(layout({".......#..",   // 20
                    ".#########",   // 21
                    ".####.....",   // 22
                    ".#########"},  // 23
                   column(0, 20)));
    s.play();

    ASSERT_EQ(s.locks.size(), 1u);
    const LockRecord& lock = s.locks[0];
    EXPECT_EQ(lock.fullRows, (std::array<int32_t, 5>{23, 21, 0, 0, 0}));
    EXPECT_EQ(lock.fullLineCount, 2);
    EXPECT_EQ(lock.linesToVanish, 2);
    EXPECT_EQ(lock.score, 2 + 300);

    ASSERT_EQ(s.steps.size(), 10u);
    // The first clear after the window loads starts in the pass of the lock; then a
    // step every 31 ms, and 151 ms after a row's removal.
    EXPECT_EQ(s.steps[0].tick, lock.tick);
    EXPECT_EQ(intervals(s), (std::vector<uint32_t>{31, 31, 31, 31, 151, 31, 31, 31, 31}));

    // Row 23 vanishes inwards; then the former row 21, now at 22, outwards.
    expectRowVanishes(g, s, 0, 0, 23, false, lock.model, lock.buffer);
    EXPECT_EQ(s.steps[4].model.rows(20), (std::vector<std::string>{
        "..........", "#......#..", "##########", "#####....."}));
    expectRowVanishes(g, s, 5, 1, 22, true, s.steps[4].model, s.steps[4].buffer);

    const StepRecord& last = s.steps.back();
    EXPECT_FALSE(last.linesClearing);
    EXPECT_EQ(last.model.rows(20), (std::vector<std::string>{
        "..........", "..........", "#......#..", "#####....."}));
    // Colours travel with their cells: the lone cell of row 20 is now in row 22.
    EXPECT_EQ(last.model.at(7, 22), colourAt(7, 20));
    EXPECT_EQ(last.model.at(3, 23), colourAt(3, 22));
    EXPECT_EQ(last.topRow, 22);
    EXPECT_EQ(last.bubbleY, (22 + 1) * 20) << "the clear ends at row 22";
    EXPECT_EQ(app::DoubleClears, 1);
    EXPECT_EQ(countSound("fx:0"), 2);
}

TEST(LineClear, OneToFourRowsAlternateAndTheLastOpensFromTheMiddle) {
    const std::vector<std::vector<bool>> outwardByCount = {
        {true}, {false, true}, {true, false, true}, {false, true, false, true}};
    const int points[] = {100, 300, 500, 1000};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(std::to_string(n) + " rows");
        GameWindow g;
        Script s(g);
        s.stage(clearOf(n));
        s.play();

        ASSERT_EQ(s.locks.size(), 1u);
        ASSERT_EQ(s.steps.size(), static_cast<size_t>(5 * n));
        EXPECT_EQ(s.locks[0].score, 2 + points[n - 1]);
        Snapshot before = s.locks[0].model;
        platform::Surface buffer = s.locks[0].buffer;
        for (int k = 0; k < n; ++k) {
            // Lowest first: each removal brings the next full row down to 23.
            expectRowVanishes(g, s, static_cast<size_t>(5 * k), k, 23,
                              outwardByCount[static_cast<size_t>(n - 1)][static_cast<size_t>(k)],
                              before, buffer);
            // The clear sound starts once a row, at its first step.
            EXPECT_EQ(s.steps[static_cast<size_t>(5 * k)].clearSounds, k + 1);
            EXPECT_EQ(s.steps[static_cast<size_t>(5 * k + 4)].clearSounds, k + 1);
            before = s.steps[static_cast<size_t>(5 * k + 4)].model;
            buffer = s.steps[static_cast<size_t>(5 * k + 4)].buffer;
        }
        // What stood above the rows (the rest of the I) has come down n rows.
        std::vector<std::string> expect(24, "..........");
        for (int y = 20 + n; y <= 23; ++y) expect[static_cast<size_t>(y)] = "#.........";
        EXPECT_EQ(snapshot(g.w()).rows(), expect);
        EXPECT_EQ(g->TopRow, 20 + n);
        EXPECT_TRUE(showsModel(g.w(), g->picBuffer));
        const Block* falling = g->PieceActive ? &g->Piece : nullptr;
        EXPECT_TRUE(showsModel(g.w(), g->picBoard->image(), falling));
        EXPECT_EQ(countSound("fx:0"), n);
        const int kinds[] = {app::SingleClears, app::DoubleClears, app::TripleClears, app::FourLineClears};
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(kinds[i - 1], i == n ? 1 : 0) << i;
        EXPECT_EQ(g->LevelLines, n);
    }
}

TEST(LineClear, OnlyTheBottomRowOccupiedLeavesTopRowAt24) {
    GameWindow g;
    Script s(g);
    s.stage(layout({"....######"}, bar(0, 23)));
    s.play();
    ASSERT_EQ(s.steps.size(), 5u);
    EXPECT_EQ(g->TopRow, 24);
    EXPECT_EQ(snapshot(g.w()).rows(), std::vector<std::string>(24, ".........."));
    EXPECT_TRUE(showsModel(g.w(), g->picBuffer));

    // The next search looks at no row until a lock lowers TopRow again.
    for (int x = 0; x <= 9; ++x) g->Board(x, 23) = true;
    g->CheckLines();
    EXPECT_EQ(g->FullLineCount, 0);
    EXPECT_FALSE(g->LinesClearing);
    g->TopRow = 23;
    g->CheckLines();
    EXPECT_EQ(g->FullLineCount, 1);
    EXPECT_EQ(g->FullRows[0], 23);
}

TEST(LineClear, AClearWithACellInRowZeroEmptiesRowZero) {
    GameWindow g;
    Script s(g);
    std::vector<std::string> rows(23, ".........#");
    rows.push_back(".#########");
    auto setUp = layout(rows, column(0, 20));
    s.stage([&](game::frmMain& w) {
        setUp(w);
        // Something above the board must not come down into it.
        w.Board(9, -1) = true;
    });
    s.play();
    ASSERT_EQ(s.locks.size(), 1u);
    EXPECT_EQ(s.locks[0].fullRows[0], 23);
    const Snapshot after = snapshot(g.w());
    std::vector<std::string> expect(24, ".........#");
    expect[0] = "..........";
    for (int y = 21; y <= 23; ++y) expect[static_cast<size_t>(y)] = "#........#";
    EXPECT_EQ(after.rows(), expect);
    EXPECT_EQ(after.at(9, 1), colourAt(9, 0));
    EXPECT_EQ(g->TopRow, 1);
    EXPECT_TRUE(showsModel(g.w(), g->picBuffer));
    const Block* falling = g->PieceActive ? &g->Piece : nullptr;
    EXPECT_TRUE(showsModel(g.w(), g->picBoard->image(), falling));
}

TEST(LineClear, ASearchWithoutFullRowsChangesOnlyWhatItMust) {
    GameWindow g;
    settleRows(g.w(), {".#########", "#########.", "##.#######"});
    g->FullRows = {9, 9, 9, 9, 77};
    g->MovePoints = 2;
    g->BubbleCount = 5;
    g->LinesToVanish = 0;
    app::AutoFall = true;
    const Snapshot before = snapshot(g.w());
    g->CheckLines();
    EXPECT_EQ(g->FullRows, (std::array<int32_t, 5>{0, 0, 0, 0, 77}));
    EXPECT_EQ(g->FullLineCount, 0);
    EXPECT_FALSE(app::AutoFall);
    EXPECT_FALSE(g->LinesClearing);
    EXPECT_EQ(g->MovePoints, 2) << "no line points";
    EXPECT_EQ(g->BubbleCount, 5);
    EXPECT_EQ(snapshot(g.w()).colour, before.colour);
}

// A block locked while the previous clear still vanishes: the running clear is
// finished first, so its rows are neither found nor scored again.
TEST(LineClear, ABlockLockedDuringTheAnimationFinishesTheRunningClearFirst) {
    struct Case {
        const char* what;
        int index, step;  // the moment of the second lock
        bool completes;   // the second block completes two rows of its own
        int32_t score;
        std::vector<std::string> atLock, atEnd;  // rows 20 to 23
    };
    const std::vector<Case> cases = {
        {"first row half gone", 0, 2, true, 604,
         {".#........", ".#........", "##########", "##########"},
         {"..........", "..........", ".#........", ".#........"}},
        {"second row half gone", 1, 3, true, 604,
         {".#........", ".#........", "##########", "##########"},
         {"..........", "..........", ".#........", ".#........"}},
        {"nothing completed", 0, 1, false, 304,
         {"..........", "..####....", "#.########", "#.########"},
         {"..........", "..####....", "#.########", "#.########"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow g;
        Script s(g);
        s.stage(layout({"..########", "..########", ".#########", ".#########"}, column(0, 20)));
        s.stage(
            [&](game::frmMain& w) {
                if (c.completes) {
                    int top = 0;
                    while (!w.Board(1, top)) ++top;
                    restBlock(w, column(1, top - 4));
                } else {
                    int top = 0;
                    while (!w.Board(2, top)) ++top;
                    restBlock(w, bar(2, top - 1));
                }
            },
            [&](game::frmMain& w) {
                return w.LinesClearing && w.VanishIndex == c.index && w.VanishStep == c.step;
            });
        s.play();

        ASSERT_EQ(s.locks.size(), 2u);
        const LockRecord& second = s.locks[1];
        EXPECT_EQ(second.score, c.score) << "no row scored twice";
        EXPECT_EQ(second.model.rows(20), c.atLock);
        EXPECT_TRUE(showsModel(g.w(), second.buffer, second.model));
        EXPECT_TRUE(showsModel(g.w(), second.board, second.model));
        EXPECT_EQ(second.fullLineCount, c.completes ? 2 : 0);
        EXPECT_EQ(second.linesClearing, c.completes);
        if (c.completes) {
            EXPECT_EQ(second.fullRows, (std::array<int32_t, 5>{23, 22, 0, 0, 0}));
            EXPECT_EQ(second.linesToVanish, 2);
            EXPECT_EQ(second.vanishIndex, 0);
            EXPECT_EQ(second.vanishStep, 0);
        }
        std::vector<std::string> end(20, "..........");
        end.insert(end.end(), c.atEnd.begin(), c.atEnd.end());
        EXPECT_EQ(snapshot(g.w()).rows(), end);
        EXPECT_TRUE(showsModel(g.w(), g->picBuffer));
        const Block* falling = g->PieceActive ? &g->Piece : nullptr;
        EXPECT_TRUE(showsModel(g.w(), g->picBoard->image(), falling));
        EXPECT_EQ(g->Score, c.score);
        EXPECT_EQ(app::DoubleClears, c.completes ? 2 : 1);
        EXPECT_EQ(app::SingleClears + app::TripleClears + app::FourLineClears, 0);
        EXPECT_EQ(g->LevelLines, c.completes ? 4 : 2);
        EXPECT_FALSE(g->LinesClearing);
    }
}
