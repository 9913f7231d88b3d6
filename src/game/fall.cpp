// Falling, landing and locking: every downward move of the block goes through
// MoveBlockDown, whether it is the timed fall, a soft drop or a hard drop.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/clock.h"
#include "platform/events.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
void shift(Block& b, int dy) {
    for (CellPos& c : b) c.Y += dy;
}
}  // namespace

void frmMain::MoveBlockDown() {
    platform::DoEvents();
    // A pause (P, or the menu's Escape) read by the events just run comes before this
    // step: the block stays where it is, still in play and taking keys, so the key
    // that ends the pause finds it there. Made now, the step could land the block,
    // and then no key is taken and no block comes until the pause has ended.
    if (app::Paused) return;

    const Block before = Piece;
    shift(Piece, 1);

    if (CellsFree(Piece)) {
        // A block that has not been shown yet has no picture to erase; its spawn cells
        // may even lie on settled cells (it entered over them), and erasing them would
        // leave holes in the board's picture where the board holds cells.
        RedrawMovedBlock(PieceActive ? before : Piece);
        if (app::LastKey != app::mcHardDrop) app::PlaySoundEffect(app::sfxMoveDown);
        if (app::LastKey == app::mcSoftDrop) {
            if (SoftDropRows % 2 == 0) ++MovePoints;
            ++SoftDropRows;
        } else if (app::LastKey == app::mcHardDrop) {
            ++MovePoints;
        }
        PieceActive = true;
        Landed = false;
        DropContact = false;
        platform::DoEvents();
        return;
    }

    // Blocked: the cells stay one row down, the picture stays where it was.
    auto trailFromDrop = [this] {
        DropToY = (Piece[0].Y - 1) * 20;
        // Int((to - from) / 10 + 2) + 20, at most 50; no lower bound.
        TrailCount = static_cast<int32_t>(std::floor((DropToY - DropFromY) / 10.0 + 2)) + 20;
        TrailCount = std::min(TrailCount, 50);
        SpawnTrailBubbles(DropToY);
    };

    // The slide belongs to a drop of a block the player has seen fall. A block whose
    // very first step is blocked goes to its spawn rows below, whatever LastKey says
    // (a wheel notch sets it even while the keys are shut): slid back unseen, its next
    // step would try to lift it above the board and end the game.
    const bool dropping = app::LastKey == app::mcHardDrop || app::LastKey == app::mcSoftDrop;
    if (dropping && !DropContact && !Landed) {
        platform::DoEvents();
        // Paused at the contact, likewise: the block goes back to where it shows.
        if (app::Paused) {
            shift(Piece, -1);
            return;
        }
        if (app::LastKey == app::mcHardDrop) app::PlaySoundEffect(app::sfxDrop);
        DropContact = true;
        bool blockedRight = false, blockedLeft = false;
        for (const CellPos& c : Piece) {
            if (Board(c.X + 1, c.Y - 1)) blockedRight = true;
            if (Board(c.X - 1, c.Y - 1)) blockedLeft = true;
        }
        if (!(blockedRight && blockedLeft)) {
            // The slide: the block stays in play a full fall interval longer, so the
            // player can still push it sideways off the ledge.
            shift(Piece, -1);
            HardDropOn = false;
            HardDropRunning = false;
            app::AutoFall = true;
            BlockInPlay = true;
            Timers[0].Last = static_cast<int32_t>(platform::timeGetTime());
            trailFromDrop();
            platform::DoEvents();
            return;
        }
    }

    if (!Landed) {
        Landed = true;
        trailFromDrop();
        LockBlock();
        PieceActive = false;
        platform::DoEvents();
        return;
    }

    // A new block that cannot make its first step.
    if (MoveBlockUp()) return;
    PlaceFinalBlock();
    for (const CellPos& c : Piece) DrawCell(picBB, c.X, c.Y, PieceColorX);
}

bool frmMain::MoveBlockUp() {
    shift(Piece, -1);
    bool fits = CellsFree(Piece);
    for (const CellPos& c : Piece) fits = fits && c.Y >= 0;
    if (!fits) return false;
    for (const CellPos& c : Piece) DrawCell(*picBoard, c.X, c.Y, PieceColorX);
    if (CaptionActive || BubblesActive)
        for (const CellPos& c : Piece) DrawCell(picAnimBuffer, c.X, c.Y, PieceColorX);
    Landed = false;
    DropContact = false;
    PieceActive = true;
    return true;
}

void frmMain::PlaceFinalBlock() {
    for (;;) {
        if (CellsFree(Piece)) break;
        if (std::all_of(Piece.begin(), Piece.end(), [](const CellPos& c) { return c.Y < 0; })) break;
        shift(Piece, -1);
    }
    for (const CellPos& c : Piece)
        if (c.Y >= 0) DrawCell(*picBoard, c.X, c.Y, PieceColorX);
    // The counter rolls no further, but the panel that stays after the game shows the
    // final score: a roll still running (the last lock's points, at a high level often
    // all of them) shows its target at once.
    if (ScoreRolling) {
        ScoreFinish = true;
        RollScore();
        picScoreC.blit(0, 0, picScore->image());
    }
    ScoreRolling = false;
    GameOver = true;
}

void frmMain::LockBlock() {
    if (PieceLocked) return;
    TrailBubblesActive = false;
    TrailCount = 10;
    for (CellPos& c : Piece) {
        c.Y -= 1;
        Board(c.X, c.Y) = true;
        BoardColorX(c.X, c.Y) = PieceColorX;
        // Normally the block already shows here from its last step, but not after a
        // pause, which shows the settled cells only until the block moves again: a
        // block whose next step lands it would stay unseen in the board.
        DrawCell(*picBoard, c.X, c.Y, PieceColorX);
    }
    if (MovePoints < 2) MovePoints = 2;
    if (app::LastKey == app::mcHardDrop) app::LastKey = 0;
    for (const CellPos& c : Piece) TopRow = std::min(TopRow, c.Y);
    CheckLines();
    BlockInPlay = false;
    HardDropRunning = false;
    if (CaptionActive || BubblesActive) picBuffer = picAnimBuffer;
    for (int y = 0; y <= 23; ++y)
        for (int x = 0; x <= 9; ++x)
            if (Board(x, y)) DrawCell(picBuffer, x, y, BoardColorX(x, y));
    UpdateScore();
    MovePoints = 0;
    PieceLocked = true;
}

}  // namespace game
