// Drawing the board and the next block.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"

#include <algorithm>

namespace game {

using platform::Surface;
using platform::forms::PictureBox;

void frmMain::DrawCell(Surface& target, int x, int y, int colorX) const {
    target.blit(20 * x, 20 * y, 20, 20, picBlock, colorX, 0);
}

void frmMain::DrawCell(PictureBox& target, int x, int y, int colorX) const {
    target.blit(20 * x, 20 * y, 20, 20, picBlock, colorX, 0);
}

void frmMain::EraseCell(Surface& target, int x, int y) const {
    target.blit(20 * x, 20 * y, 20, 20, picBG, 20 * x, 20 * y);
}

void frmMain::EraseCell(PictureBox& target, int x, int y) const {
    target.blit(20 * x, 20 * y, 20, 20, picBG, 20 * x, 20 * y);
}

void frmMain::RedrawMovedBlock(const Block& from) {
    // All four old cells go before the first new one is drawn, so a cell the block
    // keeps ends up drawn.
    for (const CellPos& c : from) EraseCell(*picBoard, c.X, c.Y);
    for (const CellPos& c : Piece) DrawCell(*picBoard, c.X, c.Y, PieceColorX);
    // While neither effect runs, picAnimBuffer may go stale: LinesCleared refills it from
    // picBuffer before it switches either of them on.
    if (!CaptionActive && !BubblesActive) return;
    // AnimateCaption composes from this buffer and copies the result to the board, so a block left
    // at its old cells here would reappear there under the caption.
    for (const CellPos& c : from) EraseCell(picAnimBuffer, c.X, c.Y);
    for (const CellPos& c : Piece) DrawCell(picAnimBuffer, c.X, c.Y, PieceColorX);
}

namespace {
struct Offset { int dx, dy; };
// Puts the centre of every orientation's bounding box at (63, 93) of the NEXT panel.
Offset previewOffset(int32_t shape) {
    // Shape 1, for example: 63 + 37 = 100 and 93 - 83 = 10, so its spawn cells centre on the edge
    // between columns 4 and 5, halfway down row 0.
    switch (shape) {
    case 1: return {-37, 83};
    case 2: return {-47, 53};
    case 3: return {-37, 73};
    case 4: case 6: case 9: case 11: case 13: case 15: case 17: case 19: return {-47, 73};
    case 14: case 16: return {-57, 63};
    default: return {-37, 63};  // 5, 7, 8, 10, 12, 18
    }
}
}  // namespace

void frmMain::DrawNextBlock() {
    const Offset o = previewOffset(NextShape);
    picNextBlock->blit(0, 0, picNextBlock2);
    for (const CellPos& c : NextPiece)
        picNextBlock->blit(20 * c.X + o.dx, 20 * c.Y + o.dy, 20, 20, picBlock, NextColorX, 0);
    picNextBlockBuffer = picNextBlock->image();
    if (NextShape == 1 || NextShape == 2) app::PlaySoundEffect(app::sfxLShape);
}

void frmMain::RedrawBlocks() {
    // Only occupied cells are drawn and empty ones are not erased, so the board must already show
    // its plain background.
    for (int y = 0; y <= 23; ++y)
        for (int x = 0; x <= 9; ++x)
            if (Board(x, y)) DrawCell(*picBoard, x, y, BoardColorX(x, y));
    // Both snapshots are taken before the falling block is drawn. BubbleFrame erases to
    // picBuffer's tiles and adds the block itself; a block caught in the snapshot would be left
    // behind as a ghost once it moved.
    picBuffer = picBoard->image();
    picAnimBuffer = picBoard->image();
    if (!WaitingForStart)
        for (const CellPos& c : Piece) DrawCell(*picBoard, c.X, c.Y, PieceColorX);
}

}  // namespace game
