// Finding and clearing full rows.
//
// The search runs inside the lock and scores the rows at once; their removal is an
// animation on the game loop's line-clear slot, which never waits, so the next block
// is already falling while the rows vanish. Each row vanishes two cells a step, then
// the rows above it move down one row, in the model and in the pictures. The rows go
// lowest first: by the time the row at index k of FullRows comes to be removed, the k
// rows removed before it all lay below it, so it now lies at FullRows(k) + k.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::CheckLines() {
    // The rows of this lock score at the level it happened at: finishing a running
    // clear below may raise the level before the search, and that level-up belongs to
    // the rows that were cleared before.
    LockLevel = app::Level;
    // A block can lock while the previous clear is still vanishing (four rows take
    // about a second, a fast drop is quicker). The rows of that clear are still full
    // in the model, and FullRows, LinesToVanish, VanishIndex and VanishStep belong to
    // its search: searching now would record and score them again. So the running
    // clear is finished first, without its animation, and the search then sees only
    // what the new block completed.
    if (LinesClearing) finishLineClear();
    for (size_t i = 0; i < 4; ++i) FullRows[i] = 0;
    FindFullLines();
}

void frmMain::FindFullLines() {
    FullLineCount = 0;
    // The timed fall rests until the next block comes into play.
    app::AutoFall = false;
    if (TopRow <= 23) {
        for (int32_t y = 23; y >= TopRow; --y) {
            bool full = true;
            for (int x = 0; x <= 9 && full; ++x) full = Board(x, y);
            if (!full) continue;
            FullRows[static_cast<size_t>(FullLineCount)] = y;
            ++FullLineCount;
            // One block fills at most four rows; never write past what FullRows holds.
            if (FullLineCount == 4) break;
        }
    }
    if (FullLineCount > 0) {
        LinesClearing = true;
        AddLinesScore(FullLineCount);
        LinesToVanish = FullLineCount;
    }
}

void frmMain::VanishCellsOutward(int32_t RowBase, int32_t k, int32_t Stp) {
    const int32_t row = RowBase + k;
    EraseCell(*picBoard, 4 - Stp, row);
    EraseCell(*picBoard, 5 + Stp, row);
}

void frmMain::VanishCellsInward(int32_t RowBase, int32_t k, int32_t Stp) {
    const int32_t row = RowBase + k;
    EraseCell(*picBoard, Stp, row);
    EraseCell(*picBoard, 9 - Stp, row);
}

void frmMain::CollapseRow(int32_t k) {
    const int32_t row = FullRows[static_cast<size_t>(k)] + k;
    const int width = picBuffer.width();

    // Above the settled cells picBuffer is clean background; make it so before the
    // rows move, since the top row is about to move into it.
    if (TopRow > 0) picBuffer.blit(0, 0, width, 20 * TopRow, picBG, 0, 0);

    for (int32_t y = row; y >= TopRow + 1; --y) {
        for (int x = 0; x <= 9; ++x) {
            Board(x, y) = Board(x, y - 1);
            BoardColorX(x, y) = BoardColorX(x, y - 1);
            if (Board(x, y)) DrawCell(picBuffer, x, y, BoardColorX(x, y));
            else EraseCell(picBuffer, x, y);
        }
    }
    // The row above TopRow is empty, so that is what moves into TopRow; nothing above
    // row 0 is ever read.
    for (int x = 0; x <= 9; ++x) {
        Board(x, TopRow) = false;
        EraseCell(picBuffer, x, TopRow);
    }

    picBoard->blit(0, 20 * TopRow, width, 20 * (row - TopRow + 1), picBuffer, 0, 20 * TopRow);
    ++TopRow;
}

void frmMain::LineClearStep() {
    if (LinesToVanish <= 0) return;
    const int32_t k = VanishIndex;
    const int32_t rowBase = FullRows[static_cast<size_t>(k)];

    if (VanishStep == 0) app::PlaySoundEffect(app::sfxClearLine);
    // The rows of one clear alternate, and the last one always opens from the middle.
    if (LinesToVanish % 2 == 1) VanishCellsOutward(rowBase, k, VanishStep);
    else VanishCellsInward(rowBase, k, VanishStep);
    ++VanishStep;

    if (VanishStep == 5) {
        --LinesToVanish;
        VanishDelay = 150;
        CollapseRow(k);
        VanishStep = 0;
        ++VanishIndex;
    } else {
        VanishDelay = 30;
    }

    if (LinesToVanish == 0) endLineClear();
}

void frmMain::endLineClear() {
    const int32_t last = FullRows[static_cast<size_t>(VanishIndex - 1)] + VanishIndex - 1;
    LinesCleared(last);
    VanishDelay = 150;
    LinesClearing = false;
    VanishStep = 0;
    VanishIndex = 0;
}

void frmMain::finishLineClear() {
    // The rows left go at once: CollapseRow redraws every row it moves from the model
    // and shows them on picBoard, which also covers the half-vanished row. The clear
    // is counted as any other (LinesCleared), so its level-up is not lost either.
    if (LinesToVanish <= 0) {
        LinesClearing = false;
        return;
    }
    while (LinesToVanish > 0) {
        --LinesToVanish;
        CollapseRow(VanishIndex);
        VanishStep = 0;
        ++VanishIndex;
    }
    endLineClear();
}

}  // namespace game
