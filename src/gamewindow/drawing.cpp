// Drawing the board, the next block, the digits and the info panel.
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
    if (!CaptionActive && !BubblesActive) return;
    for (const CellPos& c : from) EraseCell(picAnimBuffer, c.X, c.Y);
    for (const CellPos& c : Piece) DrawCell(picAnimBuffer, c.X, c.Y, PieceColorX);
}

namespace {
struct Offset { int dx, dy; };
// Puts the centre of every orientation's bounding box at (63, 93) of the NEXT panel.
Offset previewOffset(int32_t shape) {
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
    for (int y = 0; y <= 23; ++y)
        for (int x = 0; x <= 9; ++x)
            if (Board(x, y)) DrawCell(*picBoard, x, y, BoardColorX(x, y));
    picBuffer = picBoard->image();
    picAnimBuffer = picBoard->image();
    if (!WaitingForStart)
        for (const CellPos& c : Piece) DrawCell(*picBoard, c.X, c.Y, PieceColorX);
}

namespace {
// Shows a one- or two-digit number in a pair of digit boxes.
void showDigits(const platform::forms::ImageList& il, PictureBox* units, PictureBox* tens,
                int v, int layoutOffset) {
    if (v < 10) {
        tens->hide();
        units->setBounds(10755 - layoutOffset, units->y() * 15, 14 * 15, 22 * 15);
        units->setPicture(il.ListImages(v + 5));
        units->show();
        return;
    }
    units->setBounds(10860 - layoutOffset, units->y() * 15, 14 * 15, 22 * 15);
    tens->setBounds(10650 - layoutOffset, tens->y() * 15, 14 * 15, 22 * 15);
    units->setPicture(il.ListImages(v % 10 + 5));
    tens->setPicture(il.ListImages(v / 10 % 10 + 5));
    units->show();
    tens->show();
}
}  // namespace

void frmMain::SetLevel() {
    const int v = app::Level;
    if (v <= 0) return;
    if (v == 1) picLevelDigit2->setPicture(ilGeneral.ListImages(15));
    showDigits(ilGeneral, picLevelDigit1, picLevelDigit2, v, LayoutOffset);
    picLevelDigit1->raise();
    picLevelDigit2->raise();
    picLevel->update();
}

void frmMain::SetLines() {
    int v = LevelLines;
    if (v < 0) return;
    if (v == 0) picLinesDigit2->setPicture(ilGeneral.ListImages(15));
    // Two digit cells, and only level 21 counts past 7. From 99 lines on the panel
    // stays at 99: showing the last two digits would read as the count starting again
    // (100 as "0"), as if a level-up had happened where none can.
    showDigits(ilGeneral, picLinesDigit1, picLinesDigit2, v > 99 ? 99 : v, LayoutOffset);
    picLinesDigit1->raise();
    picLinesDigit2->raise();
    picLines->update();
}

void frmMain::ShowInfoPanel() {
    lblPrefix[0]->setCaption(QStringLiteral("Time Elapsed:"));
    lblInfo[0]->setCaption(QString::fromStdString(app::ElapsedText));
    if (!app::DisplayInfo) {
        for (size_t i = 0; i < 6; ++i) { lblPrefix[i]->hide(); lblInfo[i]->hide(); }
        return;
    }
    lblPrefix[1]->setCaption(QStringLiteral("Player:"));
    lblInfo[1]->setCaption(QString::fromStdString(app::PlayerName));
    switch (app::Difficulty) {
    case 900: app::DifficultyName = "Easy"; break;
    case 800: app::DifficultyName = "Normal"; break;
    case 700: app::DifficultyName = "Hard"; break;
    case 600: app::DifficultyName = "Insane"; break;
    default: break;
    }
    lblPrefix[2]->setCaption(QStringLiteral("Difficulty:"));
    lblInfo[2]->setCaption(QString::fromStdString(app::DifficultyName));
    lblPrefix[3]->setCaption(QStringLiteral("Control:"));
    lblInfo[3]->setCaption(app::Mouse ? QStringLiteral("Mouse") : QStringLiteral("Keyboard"));
    lblPrefix[4]->setCaption(QStringLiteral("Minimum High Score:"));
    lblInfo[4]->setCaption(QString::number(app::MinHighScore + 1));
    const int W = 12095;
    for (size_t i = 0; i < 6; ++i) {
        const int top = (app::ScreenClass == 1 ? 6700 : 200) + 350 * static_cast<int>(i);
        const int left = app::ScreenClass == 2 ? 12550 : W - 2900;
        lblPrefix[i]->adjustSize();
        lblInfo[i]->adjustSize();
        // The clock's caption is 1455 twips wide, or as wide as its text needs in
        // the font this machine has.
        if (i == 0) lblPrefix[0]->setFixedWidth(std::max(1455 / 15, lblPrefix[0]->sizeHint().width()));
        lblPrefix[i]->move(left / 15, top / 15);
        lblInfo[i]->move(lblPrefix[i]->x() + lblPrefix[i]->width() + 80 / 15, top / 15);
        lblPrefix[i]->show();
        lblInfo[i]->show();
        if (app::ScreenClass == 1) {
            lblPrefix[i]->setForeColor(platform::rgb(255, 255, 255));
            lblInfo[i]->setForeColor(platform::rgb(0xFF, 0xFF, 0x80));
        }
    }
    if (!lblRecord->caption().isEmpty()) { lblPrefix[4]->hide(); lblInfo[4]->hide(); }
}

// ---- what comes with its own feature: until then it does what the game relies on.

void frmMain::LockCursor() { app::MouseControl = true; }

}  // namespace game
