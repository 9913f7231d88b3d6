// Turning the block a quarter turn clockwise.
//
// Every orientation has one fixed rule: an optional condition on where cell 0 stands,
// the board cells that must be free (the cells the block newly covers and the corners
// it sweeps through), and where cell 0 goes. There is no search for another place,
// with one exception: a vertical I in column 8 has no room to turn the usual way, so
// it turns one column further left (the kick) and remembers it in IKicked; the next
// horizontal-to-vertical turn of an I then lands one column right and one row lower,
// which brings a kicked block back to its column.
#include "gamewindow/frmMain.h"

#include <vector>

namespace game {

namespace {

struct Offset {
    int dx, dy;
};

// Where cell 0 must stand for the turn to be tried at all. The conditions keep every
// tested cell inside the board array: the turns that lift cell 0 need a row above it,
// the horizontal I also needs two rows below its own, and a vertical I in the last
// two columns has no room to its right.
enum class Where { Anywhere, IRows, UpToColumn7, Column8, BelowTopRow };

bool meets(Where w, const CellPos& c0) {
    switch (w) {
    case Where::Anywhere: return true;
    case Where::IRows: return c0.Y > 0 && c0.Y < 22;
    case Where::UpToColumn7: return c0.X <= 7;
    case Where::Column8: return c0.X == 8;
    case Where::BelowTopRow: return c0.Y > 0;
    }
    return false;
}

struct TurnRule {
    int32_t id;
    Where where;
    Offset shift;                // where cell 0 goes
    std::vector<Offset> tested;  // from cell 0 before the turn
    bool kick = false;
};

// The rules by orientation id. The O piece (3) has none: it does not turn. The
// vertical I has two, examined in order: the ordinary turn, then the kick.
const std::vector<TurnRule>& turnRules() {
    static const std::vector<TurnRule> rules = {
        {1, Where::IRows, {1, -1}, {{0, -1}, {1, -1}, {1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}}},
        {2, Where::UpToColumn7, {-1, 1}, {{1, 0}, {2, 0}, {-1, 1}, {1, 1}, {2, 1}, {-1, 2}, {-1, 3}}},
        {2, Where::Column8, {-2, 1},
         {{1, 0}, {-2, 1}, {-1, 1}, {1, 1}, {-2, 2}, {-1, 2}, {-2, 3}, {-1, 3}}, true},
        {4, Where::Anywhere, {0, 0}, {{-1, 0}, {1, 0}, {0, 2}, {1, 2}}},
        {5, Where::Anywhere, {-1, 1}, {{1, 0}, {-1, 1}, {-1, 2}, {1, 2}}},
        {6, Where::BelowTopRow, {1, -1}, {{0, -1}, {1, -1}, {0, 1}, {2, 1}}},
        {7, Where::Anywhere, {0, 0}, {{-1, 0}, {1, 0}, {1, 1}, {-1, 2}}},
        {8, Where::Anywhere, {1, 0}, {{1, 0}, {2, 0}, {0, 2}}},
        {9, Where::Anywhere, {-1, 0}, {{-1, 0}, {1, 1}, {0, 2}}},
        {10, Where::Anywhere, {-1, 0}, {{-1, 0}, {1, 0}, {1, 1}}},
        {11, Where::Anywhere, {1, 0}, {{0, 1}, {0, 2}, {1, 2}}},
        {12, Where::Anywhere, {2, 0}, {{2, 0}, {0, 1}, {2, 1}, {0, 2}}},
        {13, Where::Anywhere, {-1, 0}, {{-2, 0}, {-1, 0}, {-1, 2}, {0, 2}}},
        {14, Where::Anywhere, {-1, 1}, {{1, 0}, {-1, 1}, {1, 1}, {-1, 2}}},
        {15, Where::BelowTopRow, {0, -1}, {{0, -1}, {1, -1}, {1, 1}, {2, 1}}},
        {16, Where::Anywhere, {-1, 1}, {{-1, 1}, {1, 1}, {-1, 2}, {1, 2}}},
        {17, Where::BelowTopRow, {1, -1}, {{0, -1}, {1, -1}, {0, 1}, {1, 1}}},
        {18, Where::Anywhere, {-1, 0}, {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}}},
        {19, Where::Anywhere, {1, 0}, {{1, 0}, {2, 0}, {1, 2}, {2, 2}}},
    };
    return rules;
}

}  // namespace

void frmMain::RotateBlock() {
    const CellPos c0 = Piece[0];
    for (const TurnRule& rule : turnRules()) {
        if (rule.id != BlockShape || !meets(rule.where, c0)) continue;

        for (const Offset& t : rule.tested)
            if (Board(c0.X + t.dx, c0.Y + t.dy)) return;

        // The turned block is the successor's spawn form, moved so that its cell 0
        // lands on the old cell 0 plus the shift.
        const int32_t next = OrientationOf(BlockShape).successor;
        const Block& form = OrientationOf(next).spawn;
        Block turned{};
        for (size_t i = 0; i < turned.size(); ++i) {
            turned[i].X = c0.X + rule.shift.dx + form[i].X - form[0].X;
            turned[i].Y = c0.Y + rule.shift.dy + form[i].Y - form[0].Y;
        }

        // The turn back from a kick lands one column right and one row lower. Its
        // lowest cell then lies one row below every cell the ordinary turn tests, so
        // it is tested too: on a settled cell or in the floor row the turn is refused
        // (and the kick stays remembered), rather than let the block overlap the
        // heap or sink into the floor.
        const bool kickedBack = BlockShape == 1 && IKicked;
        if (kickedBack) {
            for (CellPos& c : turned) {
                c.X += 1;
                c.Y += 1;
            }
            if (Board(turned[3].X, turned[3].Y)) return;
        }

        Piece = turned;
        BlockShape = next;
        Rotated = true;
        if (rule.kick) IKicked = true;
        if (kickedBack) IKicked = false;
        return;
    }
}

}  // namespace game
