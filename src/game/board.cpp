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
const std::array<Orientation, 20> kOrientations = {{
    {{}, 0},
    {{{{3, 0}, {4, 0}, {5, 0}, {6, 0}}}, 2},   // 1  I  XXXX
    {{{{5, 0}, {5, 1}, {5, 2}, {5, 3}}}, 1},   // 2  I  X/X/X/X
    {{{{4, 0}, {5, 0}, {4, 1}, {5, 1}}}, 0},   // 3  O  XX/XX
    {{{{5, 0}, {4, 1}, {5, 1}, {6, 1}}}, 5},   // 4  T  .X./XXX
    {{{{4, 0}, {4, 1}, {5, 1}, {4, 2}}}, 6},   // 5  T  X./XX/X.
    {{{{4, 0}, {5, 0}, {6, 0}, {5, 1}}}, 7},   // 6  T  XXX/.X.
    {{{{5, 0}, {4, 1}, {5, 1}, {5, 2}}}, 4},   // 7  T  .X/XX/.X
    {{{{4, 0}, {4, 1}, {5, 1}, {5, 2}}}, 9},   // 8  S  X./XX/.X
    {{{{5, 0}, {6, 0}, {4, 1}, {5, 1}}}, 8},   // 9  S  .XX/XX.
    {{{{5, 0}, {4, 1}, {5, 1}, {4, 2}}}, 11},  // 10 Z  .X/XX/X.
    {{{{4, 0}, {5, 0}, {5, 1}, {6, 1}}}, 10},  // 11 Z  XX./.XX
    {{{{4, 0}, {5, 0}, {5, 1}, {5, 2}}}, 13},  // 12 L  XX/.X/.X
    {{{{6, 0}, {6, 1}, {5, 1}, {4, 1}}}, 14},  // 13 L  ..X/XXX
    {{{{5, 0}, {5, 1}, {5, 2}, {6, 2}}}, 15},  // 14 L  X./X./XX
    {{{{4, 0}, {5, 0}, {6, 0}, {4, 1}}}, 12},  // 15 L  XXX/X..
    {{{{5, 0}, {6, 0}, {5, 1}, {5, 2}}}, 17},  // 16 J  XX/X./X.
    {{{{4, 0}, {5, 0}, {6, 0}, {6, 1}}}, 18},  // 17 J  XXX/..X
    {{{{5, 0}, {5, 1}, {5, 2}, {4, 2}}}, 19},  // 18 J  .X/.X/XX
    {{{{4, 0}, {4, 1}, {5, 1}, {6, 1}}}, 16},  // 19 J  X../XXX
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
