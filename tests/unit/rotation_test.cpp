// Turning the block: every orientation's rule, its tested cells, its conditions, the
// walls and the floor, the kick of the vertical I and the turn back from it.
#include "gamewindow/frmMain.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>

using game::Block;
using game::CellPos;
using game::OrientationOf;
using game::frmMain;

namespace {

// Checks RotateBlock against a table of turn rules. Three tests walk the table: on an empty field,
// with one listed cell settled so the turn must be refused, and with one unlisted cell settled
// that must be ignored. The rest cover edges, full cycles, the kick and random heaps. They share
// Turner, which places a block by writing BlockShape and Piece directly. IKicked and settled cells
// outlast a placement, so a test sets or clears them itself before RotateBlock unless it wants the
// earlier state.
struct Off {
    int dx, dy;
};

// One turn rule: the block of `id` with cell 0 at `at`, the cells that must be free
// and the cells after the turn, both from cell 0 before the turn.
struct TurnCase {
    // Offsets grow to the right and downwards: for a block at (4, 10), {1, -1} is cell (5, 9), one
    // row higher.
    int id;
    CellPos at;
    std::vector<Off> tested;
    // The first entry is the new cell 0, so the order counts as well as the set of cells.
    std::array<Off, 4> after;
    int successor;
    bool kick = false;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<TurnCase>& turnCases() {
    // A rule tests more cells than the block enters. Id 1 on (4..7, 10) enters only (5, 9), (5,
    // 11) and (5, 12), yet seven cells must be free. Id 2 has two rows: from column 8 the ordinary
    // turn would cover columns 7 to 10, and 10 is the wall, so the kick moves the result one
    // column left, to 6 to 9. Id 3 has no row because it never turns.
    static const std::vector<TurnCase> cases = {
        {1, {4, 10}, {{0, -1}, {1, -1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}},
         {{{1, -1}, {1, 0}, {1, 1}, {1, 2}}}, 2},
        {2, {4, 10}, {{1, 0}, {2, 0}, {-1, 1}, {1, 1}, {2, 1}, {-1, 2}, {-1, 3}},
         {{{-1, 1}, {0, 1}, {1, 1}, {2, 1}}}, 1},
        {2, {8, 10}, {{1, 0}, {-2, 1}, {-1, 1}, {1, 1}, {-2, 2}, {-1, 2}, {-2, 3}, {-1, 3}},
         {{{-2, 1}, {-1, 1}, {0, 1}, {1, 1}}}, 1, true},
        {4, {4, 10}, {{-1, 0}, {1, 0}, {0, 2}, {1, 2}}, {{{0, 0}, {0, 1}, {1, 1}, {0, 2}}}, 5},
        {5, {4, 10}, {{1, 0}, {-1, 1}, {-1, 2}, {1, 2}}, {{{-1, 1}, {0, 1}, {1, 1}, {0, 2}}}, 6},
        {6, {4, 10}, {{0, -1}, {1, -1}, {0, 1}, {2, 1}}, {{{1, -1}, {0, 0}, {1, 0}, {1, 1}}}, 7},
        {7, {4, 10}, {{-1, 0}, {1, 0}, {1, 1}, {-1, 2}}, {{{0, 0}, {-1, 1}, {0, 1}, {1, 1}}}, 4},
        {8, {4, 10}, {{1, 0}, {2, 0}, {0, 2}}, {{{1, 0}, {2, 0}, {0, 1}, {1, 1}}}, 9},
        {9, {4, 10}, {{-1, 0}, {1, 1}, {0, 2}}, {{{-1, 0}, {-1, 1}, {0, 1}, {0, 2}}}, 8},
        {10, {4, 10}, {{-1, 0}, {1, 0}, {1, 1}}, {{{-1, 0}, {0, 0}, {0, 1}, {1, 1}}}, 11},
        {11, {4, 10}, {{0, 1}, {0, 2}, {1, 2}}, {{{1, 0}, {0, 1}, {1, 1}, {0, 2}}}, 10},
        {12, {4, 10}, {{2, 0}, {0, 1}, {2, 1}, {0, 2}}, {{{2, 0}, {2, 1}, {1, 1}, {0, 1}}}, 13},
        {13, {4, 10}, {{-2, 0}, {-1, 0}, {-1, 2}, {0, 2}}, {{{-1, 0}, {-1, 1}, {-1, 2}, {0, 2}}}, 14},
        {14, {4, 10}, {{1, 0}, {-1, 1}, {1, 1}, {-1, 2}}, {{{-1, 1}, {0, 1}, {1, 1}, {-1, 2}}}, 15},
        {15, {4, 10}, {{0, -1}, {1, -1}, {1, 1}, {2, 1}}, {{{0, -1}, {1, -1}, {1, 0}, {1, 1}}}, 12},
        {16, {4, 10}, {{-1, 1}, {1, 1}, {-1, 2}, {1, 2}}, {{{-1, 1}, {0, 1}, {1, 1}, {1, 2}}}, 17},
        {17, {4, 10}, {{0, -1}, {1, -1}, {0, 1}, {1, 1}}, {{{1, -1}, {1, 0}, {1, 1}, {0, 1}}}, 18},
        {18, {4, 10}, {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}}, {{{-1, 0}, {-1, 1}, {0, 1}, {1, 1}}}, 19},
        {19, {4, 10}, {{1, 0}, {2, 0}, {1, 2}, {2, 2}}, {{{1, 0}, {2, 0}, {1, 1}, {1, 2}}}, 16},
    };
    return cases;
}

// The block of orientation `id` with cell 0 at `at`.
Block blockAt(int id, CellPos at) {
    Block b = OrientationOf(id).spawn;
    // Has to be a copy: the loop moves b[0] first, and a reference would then give a shift of zero
    // for the other three cells.
    const CellPos c0 = b[0];
    for (CellPos& c : b) {
        c.X += at.X - c0.X;
        c.Y += at.Y - c0.Y;
    }
    return b;
}

// Keeps the order of the offsets, because the result is compared with Piece cell by cell.
Block cellsFrom(CellPos at, const std::array<Off, 4>& offs) {
    Block b{};
    for (size_t i = 0; i < 4; ++i) b[i] = {at.X + offs[i].dx, at.Y + offs[i].dy};
    return b;
}

std::string name(const TurnCase& c) {
    return "id " + std::to_string(c.id) + (c.kick ? " (kick)" : "");
}

// A window with only the walls and the floor, the block of `id` at `at`.
struct Turner {
    frmMain w;
    Turner() { w.InitBoardBorders(); }
    // Leaves IKicked and the board alone, so a test can carry a kick over several placements.
    void place(int id, CellPos at) {
        w.BlockShape = id;
        w.Piece = blockAt(id, at);
        // Cleared so that a true value afterwards can only come from the turn under test.
        w.Rotated = false;
    }
    // Covers columns 0 to 9 and rows -4 to 23 only. The walls and the floor lie outside these
    // ranges and keep what the constructor set.
    void clearField() {
        for (int x = 0; x <= 9; ++x)
            for (int y = -4; y <= 23; ++y) w.Board(x, y) = false;
    }
    // Turns and tells whether the block changed.
    bool turn() {
        const Block before = w.Piece;
        w.RotateBlock();
        return w.Piece != before;
    }
};

}  // namespace

TEST(Rotation, OnAnEmptyBoardEveryRuleGivesItsListedCells) {
    Turner t;
    for (const TurnCase& c : turnCases()) {
        t.place(c.id, c.at);
        // The flag outlasts turns of other blocks. Without this reset the kick row would leave it
        // true and the next row, id 4, would fail its check.
        t.w.IKicked = false;
        t.w.RotateBlock();
        EXPECT_EQ(t.w.Piece, cellsFrom(c.at, c.after)) << name(c);
        EXPECT_EQ(t.w.BlockShape, c.successor) << name(c);
        EXPECT_TRUE(t.w.Rotated) << name(c);
        EXPECT_EQ(t.w.IKicked, c.kick) << name(c);
        // The successor's spawn form, in its own cell order.
        EXPECT_EQ(t.w.Piece, blockAt(c.successor, t.w.Piece[0])) << name(c);
    }
}

// Proves that no entry of a tested list is redundant: with a single settled cell on the field,
// that cell alone must cause the refusal.
TEST(Rotation, EachTestedCellAloneRefusesTheTurnAndChangesNothing) {
    Turner t;
    for (const TurnCase& c : turnCases()) {
        for (const Off& o : c.tested) {
            // Both values are tried because a refused turn must leave a pending kick as it found
            // it, neither using it up nor setting it.
            for (bool kicked : {false, true}) {
                if (c.id == 1 && kicked) continue;  // the turn back is checked on its own
                // Cleared for every combination, otherwise the cell settled in the previous pass
                // could cause the refusal instead.
                t.clearField();
                t.place(c.id, c.at);
                t.w.IKicked = kicked;
                t.w.Board(c.at.X + o.dx, c.at.Y + o.dy) = true;
                const Block before = t.w.Piece;
                t.w.RotateBlock();
                EXPECT_EQ(t.w.Piece, before) << name(c) << " blocked at " << o.dx << "," << o.dy;
                EXPECT_EQ(t.w.BlockShape, c.id) << name(c);
                EXPECT_FALSE(t.w.Rotated) << name(c);
                EXPECT_EQ(t.w.IKicked, kicked) << name(c);
            }
        }
    }
}

// The counterpart of the test before: together they pin the tested lists down exactly, within a
// window of 8 by 7 cells around cell 0.
TEST(Rotation, SettledCellsOutsideTheTestedListNeverRefuse) {
    Turner t;
    for (const TurnCase& c : turnCases()) {
        const Block own = blockAt(c.id, c.at);
        for (int dx = -3; dx <= 4; ++dx)
            for (int dy = -2; dy <= 4; ++dy) {
                const int x = c.at.X + dx, y = c.at.Y + dy;
                // Matters for the kick row at column 8, where dx runs over columns 5 to 12 and 10
                // to 12 are not field cells. Rows need no such check, since a start in row 10
                // gives rows 8 to 14.
                if (x < 0 || x > 9) continue;
                const bool tested = std::any_of(c.tested.begin(), c.tested.end(),
                                                [&](Off o) { return o.dx == dx && o.dy == dy; });
                // A settled cell beneath the block itself would be an overlap rather than an
                // obstacle, so the block's own cells are left out.
                const bool covered = std::any_of(own.begin(), own.end(),
                                                 [&](CellPos p) { return p.X == x && p.Y == y; });
                if (tested || covered) continue;
                t.clearField();
                t.place(c.id, c.at);
                t.w.IKicked = false;
                t.w.Board(x, y) = true;
                EXPECT_TRUE(t.turn()) << name(c) << " with a cell at " << dx << "," << dy;
            }
    }
}

TEST(Rotation, ConditionsOnCellZeroAndTheWallsAndFloor) {
    struct Case {
        int id;
        CellPos at;
        bool turns;
        const char* why;
    };
    const std::vector<Case> cases = {
        {3, {4, 10}, false, "the O piece never turns"},
        {1, {3, 0}, false, "horizontal I in row 0"},
        {1, {3, 1}, true, "horizontal I in row 1"},
        {1, {3, 21}, true, "horizontal I in row 21"},
        {1, {3, 22}, false, "horizontal I in row 22"},
        {1, {3, 23}, false, "horizontal I in row 23"},
        {2, {9, 5}, false, "vertical I in column 9"},
        {2, {0, 5}, false, "vertical I in column 0: the left wall"},
        {2, {1, 5}, true, "vertical I in column 1"},
        {2, {7, 5}, true, "vertical I in column 7"},
        {6, {4, 0}, false, "T point down in row 0"},
        {6, {4, 1}, true, "T point down in row 1"},
        {15, {4, 0}, false, "L in row 0"},
        {15, {4, 1}, true, "L in row 1"},
        {17, {4, 0}, false, "J in row 0"},
        {17, {4, 1}, true, "J in row 1"},
        {7, {9, 5}, false, "T point left in column 9: the right wall"},
        {7, {8, 5}, true, "T point left in column 8"},
        {4, {5, 22}, false, "T point up on the floor"},
        {4, {5, 21}, true, "T point up one row above the floor"},
        {9, {5, 22}, false, "S on the floor"},
        {11, {4, 22}, false, "Z on the floor"},
        {13, {6, 22}, false, "L on the floor"},
        {19, {4, 22}, false, "J on the floor"},
        {19, {4, 21}, true, "J one row above the floor"},
    };
    Turner t;
    for (const Case& c : cases) {
        t.place(c.id, c.at);
        t.w.IKicked = false;
        const Block before = t.w.Piece;
        t.w.RotateBlock();
        // The flag, the cells and the orientation must agree, so a half-done turn fails at least
        // one of these checks.
        EXPECT_EQ(t.w.Rotated, c.turns) << c.why;
        EXPECT_EQ(t.w.Piece != before, c.turns) << c.why;
        EXPECT_EQ(t.w.BlockShape != c.id, c.turns) << c.why;
    }
}

TEST(Rotation, FullCyclesBringTheBlockBackToItsCells) {
    Turner t;
    for (int id = 1; id <= 19; ++id) {
        if (id == 3) continue;
        const CellPos at{4, 10};
        t.place(id, at);
        t.w.IKicked = false;
        const Block start = t.w.Piece;
        int turns = 0;
        // The limit of 5 ends the loop even if the successors never lead back to id; the count
        // below then fails.
        do {
            t.w.Rotated = false;
            ASSERT_TRUE(t.turn()) << id;
            ++turns;
        } while (t.w.BlockShape != id && turns < 5);
        // The I, S and Z pairs return after two turns, the T, L and J groups after four.
        EXPECT_EQ(turns, (id <= 2 || (id >= 8 && id <= 11)) ? 2 : 4) << id;
        EXPECT_EQ(t.w.Piece, start) << id;
    }
}

TEST(Rotation, KickInColumnEightAndTheTurnBackOneRowLower) {
    Turner t;
    t.place(2, {8, 5});
    t.w.IKicked = false;
    t.w.RotateBlock();
    EXPECT_EQ(t.w.Piece, (Block{{{6, 6}, {7, 6}, {8, 6}, {9, 6}}}));
    EXPECT_TRUE(t.w.IKicked);

    // Other blocks' turns, an ordinary vertical-I turn and a refused turn keep it.
    t.place(12, {4, 10});
    t.w.RotateBlock();
    t.place(2, {3, 10});
    t.w.RotateBlock();
    // From column 3 the ordinary rule applies, one column left and one row down, although a kick
    // is still pending.
    EXPECT_EQ(t.w.Piece[0], (CellPos{2, 11}));
    t.place(1, {3, 0});
    t.w.RotateBlock();
    EXPECT_FALSE(t.w.Rotated);
    EXPECT_TRUE(t.w.IKicked);

    // The turn back: column X0 + 2, rows Y0 to Y0 + 3; the kick is used up.
    t.place(1, {6, 6});
    t.w.RotateBlock();
    // The kick started from rows 5 to 8 of column 8, so the block regains its column but ends one
    // row lower.
    EXPECT_EQ(t.w.Piece, (Block{{{8, 6}, {8, 7}, {8, 8}, {8, 9}}}));
    EXPECT_EQ(t.w.BlockShape, 2);
    EXPECT_FALSE(t.w.IKicked);
    // The next turn of a horizontal I is an ordinary one again.
    t.place(1, {6, 6});
    t.w.RotateBlock();
    // Same start as the turn back above, but without the flag: column X0 + 1 and rows Y0 - 1 to Y0
    // + 2.
    EXPECT_EQ(t.w.Piece, (Block{{{7, 5}, {7, 6}, {7, 7}, {7, 8}}}));
}

TEST(Rotation, TurnBackFromAKickIsRefusedWhereItsLowestCellIsTaken) {
    struct Case {
        CellPos at;
        int settledX, settledY;  // -1: none
        bool turns;
        const char* why;
    };
    // The turn back reaches row Y0 + 3, one further than the ordinary turn, so row 21 is refused
    // here although an ordinary turn from it succeeds. From (3, 10) the new lowest cell is (5,
    // 13).
    const std::vector<Case> cases = {
        {{3, 20}, -1, -1, true, "row 20: the block reaches row 23"},
        {{3, 21}, -1, -1, false, "row 21: the lowest cell would be in the floor"},
        {{3, 10}, 5, 13, false, "a settled cell under the new column"},
        {{3, 10}, 5, 14, true, "a settled cell one row further down"},
        {{3, 10}, 4, 12, false, "a cell the ordinary turn tests"},
    };
    Turner t;
    for (const Case& c : cases) {
        t.clearField();
        if (c.settledX >= 0) t.w.Board(c.settledX, c.settledY) = true;
        t.place(1, c.at);
        // Set by hand instead of through a real kick, so the turn back can be tried from any
        // column and row.
        t.w.IKicked = true;
        const Block before = t.w.Piece;
        t.w.RotateBlock();
        EXPECT_EQ(t.w.Rotated, c.turns) << c.why;
        // Only a turn that goes ahead uses up the kick; a refused one leaves it pending for the
        // next attempt.
        EXPECT_EQ(t.w.IKicked, !c.turns) << c.why;
        if (!c.turns) {
            EXPECT_EQ(t.w.Piece, before) << c.why;
        } else {
            EXPECT_EQ(t.w.Piece[3], (CellPos{c.at.X + 2, c.at.Y + 3})) << c.why;
        }
    }
}

// Whatever the heap looks like, a turn that goes ahead leaves the block inside the
// field, on free cells, with cell 0 the leftmost cell of its top row.
TEST(Rotation, NoTurnEverPutsTheBlockOnTheHeapOrOutsideTheField) {
    // The fixed seed repeats the same heaps on each run, so a failure can be reproduced.
    std::mt19937 rng(4711);
    std::bernoulli_distribution settled(0.3);
    Turner t;
    int turned = 0;
    for (int round = 0; round < 300; ++round) {
        t.clearField();
        for (int x = 0; x <= 9; ++x)
            for (int y = 0; y <= 23; ++y) t.w.Board(x, y) = settled(rng);
        for (int id = 1; id <= 19; ++id)
            for (int x = 0; x <= 9; ++x)
                for (int y = 0; y <= 23; ++y)
                    for (bool kicked : {false, true}) {
                        const Block b = blockAt(id, {x, y});
                        // Only positions the block could really occupy are tried; from an
                        // overlapping start the checks below would prove nothing.
                        const bool fits = std::all_of(b.begin(), b.end(), [&](CellPos c) {
                            return c.X >= 0 && c.X <= 9 && c.Y <= 23 && !t.w.Board(c.X, c.Y);
                        });
                        if (!fits) continue;
                        t.place(id, {x, y});
                        // With the flag set, id 1 takes the turn-back path, so both ways of
                        // turning it meet the random heaps.
                        t.w.IKicked = kicked;
                        t.w.RotateBlock();
                        if (!t.w.Rotated) continue;
                        ++turned;
                        // Larger than any row of the field, so the first cell always replaces it.
                        int top = 99;
                        for (const CellPos& c : t.w.Piece) {
                            ASSERT_TRUE(c.X >= 0 && c.X <= 9 && c.Y >= 0 && c.Y <= 23)
                                << "id " << id << " at " << x << "," << y;
                            ASSERT_FALSE(t.w.Board(c.X, c.Y)) << "id " << id << " at " << x << "," << y;
                            top = std::min(top, c.Y);
                        }
                        EXPECT_EQ(t.w.Piece[0].Y, top);
                        for (const CellPos& c : t.w.Piece) {
                            if (c.Y == top) {
                                EXPECT_LE(t.w.Piece[0].X, c.X);
                            }
                        }
                    }
    }
    // Guards against an empty pass: if nearly all turns were refused, the checks inside the loop
    // would hardly run.
    EXPECT_GT(turned, 10000);
}
