/*
 * Checks three things about the board: which cells outside the field read as occupied, the table
 * of nineteen block orientations, and the draw of the next block. The table tests set NextShape,
 * call SetNextCells and read the cells back from NextPiece, or look an orientation up directly
 * through OrientationOf. The draw tests call PickNextBlock and read NextShape and NextColorX. The
 * colour setting reaches the draw through the global app::BlockColor, so it has to be in place
 * before a block is picked.
 */
#include "app/globals.h"
#include "app/random.h"
#include "gamewindow/frmMain.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <map>
#include <string>

using game::frmMain;
using game::OrientationOf;

TEST(Board, WallsAndFloorReadOccupiedOnlyBesideAndBelowTheField) {
    frmMain w;
    w.InitBoardBorders();
    struct Case { int x, y; bool occupied; };
    // Columns 0 to 9 and rows 0 to 23 are the field. The walls at columns -1 and 10 count only
    // from row 0 down, so a cell beside the field at row -1 is still free.
    for (const Case& c : std::vector<Case>{
             {-1, 0, true}, {10, 23, true}, {-1, -1, false}, {10, -4, false},
             {-1, 24, true}, {10, 24, true}, {0, 24, true}, {5, 12, false}, {0, -4, false}}) {
        EXPECT_EQ(w.Board(c.x, c.y), c.occupied) << c.x << "," << c.y;
    }
}

TEST(Board, EverySpawnFormStartsAtRowZeroInsideColumnsThreeToSix) {
    for (int id = 1; id <= 19; ++id) {
        const auto& o = OrientationOf(id);
        EXPECT_EQ(o.spawn[0].Y, 0) << id;
        for (const auto& c : o.spawn) {
            EXPECT_GE(c.X, 3) << id;
            EXPECT_LE(c.X, 6) << id;
            EXPECT_GE(c.Y, 0) << id;
            EXPECT_LE(c.Y, 3) << id;
            // Cell 0 is in the top row, leftmost there.
            if (c.Y == 0) {
                // Cell 0 is compared with itself too, so equality has to pass.
                EXPECT_LE(o.spawn[0].X, c.X) << id;
            }
        }
        // Successors stay within a shape and cycle back.
        int next = id, turns = 0;
        // The limit of five turns ends the loop if a chain never comes back to its start. Id 4
        // runs 5, 6, 7, 4 and stops after four turns; id 3 has successor 0, which stops it at once
        // and is why it is excused below.
        do { next = OrientationOf(next).successor; ++turns; } while (next != id && next != 0 && turns < 5);
        EXPECT_TRUE(next == id || id == 3) << id;
    }
}

TEST(Board, SetNextCellsIgnoresIdsOutsideTheTable) {
    frmMain w;
    // A valid id fills NextPiece first, so a bad id that cleared or overwrote the cells would
    // show.
    w.NextShape = 12;
    w.SetNextCells();
    const auto before = w.NextPiece;
    for (int bad : {0, 20, -3}) {
        w.NextShape = bad;
        w.SetNextCells();
        EXPECT_EQ(w.NextPiece, before);
    }
}

TEST(PickNextBlock, UniformOverTheNineteenOrientations) {
    testing_support::ResetGlobals();
    // With a fixed seed the counts are the same at every run, so the statistical limit below
    // cannot fail by chance now and then.
    app::FixRandomSeed(20261217);
    frmMain w;
    app::BlockColor = app::bcMixed;
    std::map<int, int> ids, colours;
    const int draws = 19 * 4000;
    for (int i = 0; i < draws; ++i) {
        w.PickNextBlock();
        ++ids[w.NextShape];
        ++colours[w.NextColorX];
    }
    app::ReleaseRandomSeed();
    // The sum below runs only over ids that were drawn. A missing one would add nothing to it, so
    // all nineteen must be present first.
    ASSERT_EQ(ids.size(), 19u);
    EXPECT_EQ(ids.begin()->first, 1);
    EXPECT_EQ(ids.rbegin()->first, 19);
    // Chi-square with 18 degrees of freedom: 42.3 is the 0.1 % point.
    double chi = 0;
    // Each id is expected 4000 times in the 76000 draws; a count of 4100, for example, adds 100 *
    // 100 / 4000 = 2.5.
    for (const auto& [id, n] : ids) chi += (n - 4000.0) * (n - 4000.0) / 4000.0;
    EXPECT_LT(chi, 42.3);
    // Mixed colour: the nine plain colours, never the dotted tile.
    ASSERT_EQ(colours.size(), 9u);
    EXPECT_EQ(colours.count(app::bcDoted * 20), 0u);
    // NextColorX is the colour code times 20, so 160 is code 8, the last plain colour.
    EXPECT_EQ(colours.rbegin()->first, 160);
}

TEST(PickNextBlock, OneColourSettingColoursEveryBlock) {
    testing_support::ResetGlobals();
    frmMain w;
    // Code 9 lies past the plain colours 0 to 8: a fixed setting is used as it is.
    for (int code : {0, 4, 9}) {
        app::BlockColor = code;
        for (int i = 0; i < 50; ++i) {
            w.PickNextBlock();
            EXPECT_EQ(w.NextColorX, code * 20);
        }
    }
}

TEST(PickNextBlock, RandomColourPicksOnePlainColourPerGame) {
    testing_support::GameWindow g(7);
    app::RandColor = true;
    std::map<int, int> seen;
    for (int game = 0; game < 40; ++game) {
        g->NewGame();
        ASSERT_GE(app::BlockColor, 0);
        ASSERT_LE(app::BlockColor, 8);
        ++seen[app::BlockColor];
        for (int i = 0; i < 5; ++i) {
            g->PickNextBlock();
            EXPECT_EQ(g->NextColorX, app::BlockColor * 20);
        }
    }
    // A loose bound for 40 games: a pick stuck on one colour would leave a single entry.
    EXPECT_GT(seen.size(), 3u);
}

// The nineteen orientations, cell by cell in their order, with their forms (row by row
// from the top, X a cell, a full stop a gap, from the leftmost column of the cells) and
// clockwise successors.
TEST(Board, SpawnCellsOfEveryOrientationAreTheTablesInTheirOrder) {
    struct Row {
        int id;
        std::array<std::pair<int, int>, 4> cells;
        const char* form;
        int successor;
    };
    // Cells are column and row pairs, compared index by index, so their order counts: id 13 lists
    // its lower row from right to left.
    const Row table[] = {
        {1, {{{3, 0}, {4, 0}, {5, 0}, {6, 0}}}, "XXXX", 2},
        {2, {{{5, 0}, {5, 1}, {5, 2}, {5, 3}}}, "X/X/X/X", 1},
        {3, {{{4, 0}, {5, 0}, {4, 1}, {5, 1}}}, "XX/XX", 0},
        {4, {{{5, 0}, {4, 1}, {5, 1}, {6, 1}}}, ".X./XXX", 5},
        {5, {{{4, 0}, {4, 1}, {5, 1}, {4, 2}}}, "X./XX/X.", 6},
        {6, {{{4, 0}, {5, 0}, {6, 0}, {5, 1}}}, "XXX/.X.", 7},
        {7, {{{5, 0}, {4, 1}, {5, 1}, {5, 2}}}, ".X/XX/.X", 4},
        {8, {{{4, 0}, {4, 1}, {5, 1}, {5, 2}}}, "X./XX/.X", 9},
        {9, {{{5, 0}, {6, 0}, {4, 1}, {5, 1}}}, ".XX/XX.", 8},
        {10, {{{5, 0}, {4, 1}, {5, 1}, {4, 2}}}, ".X/XX/X.", 11},
        {11, {{{4, 0}, {5, 0}, {5, 1}, {6, 1}}}, "XX./.XX", 10},
        {12, {{{4, 0}, {5, 0}, {5, 1}, {5, 2}}}, "XX/.X/.X", 13},
        {13, {{{6, 0}, {6, 1}, {5, 1}, {4, 1}}}, "..X/XXX", 14},
        {14, {{{5, 0}, {5, 1}, {5, 2}, {6, 2}}}, "X./X./XX", 15},
        {15, {{{4, 0}, {5, 0}, {6, 0}, {4, 1}}}, "XXX/X..", 12},
        {16, {{{5, 0}, {6, 0}, {5, 1}, {5, 2}}}, "XX/X./X.", 17},
        {17, {{{4, 0}, {5, 0}, {6, 0}, {6, 1}}}, "XXX/..X", 18},
        {18, {{{5, 0}, {5, 1}, {5, 2}, {4, 2}}}, ".X/.X/XX", 19},
        {19, {{{4, 0}, {4, 1}, {5, 1}, {6, 1}}}, "X../XXX", 16},
    };
    frmMain w;
    for (const Row& r : table) {
        w.NextShape = r.id;
        w.SetNextCells();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(w.NextPiece[i].X, r.cells[i].first) << "id " << r.id << ", cell " << i;
            EXPECT_EQ(w.NextPiece[i].Y, r.cells[i].second) << "id " << r.id << ", cell " << i;
        }
        // The form drawn from the cells (checks the table above against itself).
        int left = 9, right = 0, bottom = 0;
        for (const auto& c : r.cells) {
            left = std::min(left, c.first);
            right = std::max(right, c.first);
            bottom = std::max(bottom, c.second);
        }
        // For id 9 the columns run from 4 to 6 and the rows from 0 to 1: row 0 gives .XX, row 1
        // gives XX. and the slash between them makes .XX/XX. in all.
        std::string form;
        for (int y = 0; y <= bottom; ++y) {
            if (y > 0) form += '/';
            for (int x = left; x <= right; ++x) {
                bool cell = false;
                for (const auto& c : r.cells) cell = cell || (c.first == x && c.second == y);
                form += cell ? 'X' : '.';
            }
        }
        EXPECT_EQ(form, r.form) << "id " << r.id;
        EXPECT_EQ(OrientationOf(r.id).successor, r.successor) << "id " << r.id;
    }
}
