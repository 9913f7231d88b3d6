// The board model: walls and floor, the nineteen orientations, picking the next block.
#include "app/globals.h"
#include "app/random.h"
#include "gamewindow/frmMain.h"

#include <cassert>

namespace game {

size_t BoardGrid::index(int x, int y) {
    assert(inRange(x, y));
    return static_cast<size_t>((y - MinY) * (MaxX - MinX + 1) + (x - MinX));
}

size_t ColorGrid::index(int x, int y) {
    assert(x >= 0 && x <= 9 && y >= 0 && y <= 23);
    return static_cast<size_t>(y * 10 + x);
}

namespace {
// Cell 0 is the leftmost cell of the form's top row; turns keep it there.
// The forms are drawn row by row from the top, # a cell, . a gap.
const std::array<Orientation, 20> kOrientations = {{
    {{}, 0},
    {{{{3, 0}, {4, 0}, {5, 0}, {6, 0}}}, 2},   // 1  I  ####
    {{{{5, 0}, {5, 1}, {5, 2}, {5, 3}}}, 1},   // 2  I  #/#/#/#
    {{{{4, 0}, {5, 0}, {4, 1}, {5, 1}}}, 0},   // 3  O  ##/##
    {{{{5, 0}, {4, 1}, {5, 1}, {6, 1}}}, 5},   // 4  T  .#./###
    {{{{4, 0}, {4, 1}, {5, 1}, {4, 2}}}, 6},   // 5  T  #./##/#.
    {{{{4, 0}, {5, 0}, {6, 0}, {5, 1}}}, 7},   // 6  T  ###/.#.
    {{{{5, 0}, {4, 1}, {5, 1}, {5, 2}}}, 4},   // 7  T  .#/##/.#
    {{{{4, 0}, {4, 1}, {5, 1}, {5, 2}}}, 9},   // 8  S  #./##/.#
    {{{{5, 0}, {6, 0}, {4, 1}, {5, 1}}}, 8},   // 9  S  .##/##.
    {{{{5, 0}, {4, 1}, {5, 1}, {4, 2}}}, 11},  // 10 Z  .#/##/#.
    {{{{4, 0}, {5, 0}, {5, 1}, {6, 1}}}, 10},  // 11 Z  ##./.##
    {{{{4, 0}, {5, 0}, {5, 1}, {5, 2}}}, 13},  // 12 L  ##/.#/.#
    {{{{6, 0}, {6, 1}, {5, 1}, {4, 1}}}, 14},  // 13 L  ..#/###
    {{{{5, 0}, {5, 1}, {5, 2}, {6, 2}}}, 15},  // 14 L  #./#./##
    {{{{4, 0}, {5, 0}, {6, 0}, {4, 1}}}, 12},  // 15 L  ###/#..
    {{{{5, 0}, {6, 0}, {5, 1}, {5, 2}}}, 17},  // 16 J  ##/#./#.
    {{{{4, 0}, {5, 0}, {6, 0}, {6, 1}}}, 18},  // 17 J  ###/..#
    {{{{5, 0}, {5, 1}, {5, 2}, {4, 2}}}, 19},  // 18 J  .#/.#/##
    {{{{4, 0}, {4, 1}, {5, 1}, {6, 1}}}, 16},  // 19 J  #../###
}};
}  // namespace

const Orientation& OrientationOf(int32_t id) {
    assert(id >= 1 && id <= 19);
    return kOrientations[static_cast<size_t>(id)];
}

void frmMain::InitBoardBorders() {
    for (int x = -1; x <= 10; ++x) Board(x, 24) = true;
    for (int y = 0; y <= 23; ++y) Board(-1, y) = true;
    for (int y = 0; y <= 23; ++y) Board(10, y) = true;
}

void frmMain::PickNextBlock() {
    // Uniform over the nineteen orientations, not over the seven shapes.
    NextShape = static_cast<int32_t>(app::Rnd() * 19 + 1);
    if (app::BlockColor == app::bcMixed) NextColorX = app::RndInt(9) * 20;
    else NextColorX = app::BlockColor * 20;
}

void frmMain::SetNextCells() {
    if (NextShape < 1 || NextShape > 19) return;
    NextPiece = OrientationOf(NextShape).spawn;
}

bool frmMain::CellsFree(const Block& cells) const {
    for (const CellPos& c : cells)
        if (Board(c.X, c.Y)) return false;
    return true;
}

}  // namespace game
