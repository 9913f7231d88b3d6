// Carrying out the move commands.
//
// Keys and wheel notches only post a command (LastKey, CommandPending); the game loop
// carries it out on its command slot, at most once every 40 ms, whatever the key's
// repeat rate. The mouse sets a command and calls ProcessMove at once. There is one
// slot and no queue: the last post wins.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"

#include <algorithm>

namespace game {

namespace {
// The trail bubbles grow with every command the player gives, up to their pool size.
void growTrail(int32_t& trailCount, int32_t by) { trailCount = std::min(trailCount + by, 50); }
}  // namespace

namespace {
// A move, a turn or a hard drop is aimed at the block the player sees; when that block
// has gone before the command's turn came, the command goes with it.
bool lapsesWithTheBlock(int32_t command) {
    return command == app::mcLeft || command == app::mcRight || command == app::mcTurn ||
           command == app::mcHardDrop;
}
}  // namespace

void frmMain::ProcessMove() {
    // A command acts only on a block in play that the player can see. A key taken in
    // the pass that lands the block, or one still waiting when its slot falls due in
    // that millisecond, would otherwise run on a block whose cells are already in
    // Board: a soft drop there finds the block's own cells and ends the game, a move or
    // a turn shifts its picture off the cells the board keeps; and a move still waiting
    // when the next block comes would draw that block on its spawn rows before it is
    // shown. A held Down is the exception: it stays pending through the landing and
    // drops the next block, whose first step it may make, as the timed fall would.
    const bool inPlay = BlockInPlay && !PieceLocked;
    const bool actsNow = inPlay && (PieceActive || app::LastKey == app::mcSoftDrop);
    if (!actsNow) {
        if (lapsesWithTheBlock(app::LastKey)) CommandPending = false;
        return;
    }

    // A move or turn touches only the eight squares that change.
    auto sideways = [&](int dx) {
        const Block from = Piece;
        for (CellPos& c : Piece) c.X += dx;
        // The walls in columns -1 and 10 are occupied, so they stop the block too.
        if (!CellsFree(Piece)) {
            Piece = from;
        } else {
            RedrawMovedBlock(from);
            app::PlaySoundEffect(app::sfxMoveLeftRight);
        }
        CommandPending = false;
        growTrail(TrailCount, 2);
    };

    switch (app::LastKey) {
    case app::mcLeft:
        sideways(-1);
        break;
    case app::mcRight:
        sideways(1);
        break;
    case app::mcTurn: {
        const Block from = Piece;
        RotateBlock();
        if (Rotated) {
            RedrawMovedBlock(from);
            app::PlaySoundEffect(app::sfxRotate);
            Rotated = false;
        }
        // A turn hands the block back to the timed fall, also during a drop.
        CommandPending = false;
        app::AutoFall = true;
        growTrail(TrailCount, 5);
        break;
    }
    case app::mcSoftDrop:
        // The timed fall waits while the soft drop is held; the command stays pending,
        // so the loop repeats the step at every firing of its slot until Down is
        // released.
        app::AutoFall = false;
        MoveBlockDown();
        growTrail(TrailCount, 3);
        BlockMoved = true;
        if (app::WheelDown) {
            // A wheel notch is one row: it ends as if Down had been released.
            app::WheelDown = false;
            int key = platform::forms::vbKeyDown;
            Form_KeyUp(key, 0);
        }
        break;
    case app::mcHardDrop:
        // Nothing moves here: the hard-drop slot of the loop makes the steps. The drop
        // is measured from cell 0's pixel row for the landing and the trail.
        CommandPending = false;
        DropFromY = Piece[0].Y * 20;
        HardDropOn = true;
        HardDropRunning = true;
        break;
    default:
        // No command (a hard-dropped block was locked while another press was still
        // pending): the slot keeps firing and doing nothing until the next post.
        break;
    }
}

}  // namespace game
