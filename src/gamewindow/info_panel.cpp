// The level and lines digits over their panels, and the info panel beside the board:
// the clock, the player, the difficulty, the control and the score a place in the
// table needs.
#include "app/globals.h"
#include "app/score_files.h"
#include "gamewindow/frmMain.h"

#include <algorithm>

namespace game {

using platform::forms::PictureBox;
using platform::forms::twipsToPixels;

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

QString frmMain::controlText() const {
    return app::Mouse ? QStringLiteral("Mouse") : QStringLiteral("Keyboard");
}

void frmMain::ShowInfoPanel() {
    lblPrefix[0]->setCaption(QStringLiteral("Time Elapsed:"));
    lblInfo[0]->setCaption(QString::fromStdString(app::ElapsedText));
    switch (app::Difficulty) {
    case 900: app::DifficultyName = "Easy"; break;
    case 800: app::DifficultyName = "Normal"; break;
    case 700: app::DifficultyName = "Hard"; break;
    case 600: app::DifficultyName = "Insane"; break;
    default: break;
    }
    // The table may have changed since the last call (a game entered, the options
    // switched the difficulty): its limits are read afresh. Shown or not, the game
    // goes by them (its table, its speed steps, its announcements).
    app::LoadScoreLimits();
    const int W = designOuterWidthTwips();
    const int left = app::ScreenClass == 2 ? 12550 : W - 2900;
    auto rowTop = [](size_t i) {
        return (app::ScreenClass == 1 ? 6700 : 200) + 350 * static_cast<int>(i);
    };
    if (!app::DisplayInfo) {
        // Hidden, the captions still stand in their places: the record banner takes
        // the place of row 4.
        for (size_t i = 0; i < 6; ++i) {
            lblPrefix[i]->hide();
            lblInfo[i]->hide();
            lblPrefix[i]->move(twipsToPixels(left), twipsToPixels(rowTop(i)));
        }
        return;
    }
    lblPrefix[1]->setCaption(QStringLiteral("Player:"));
    lblInfo[1]->setCaption(QString::fromStdString(app::PlayerName));
    lblPrefix[2]->setCaption(QStringLiteral("Difficulty:"));
    lblInfo[2]->setCaption(QString::fromStdString(app::DifficultyName));
    lblPrefix[3]->setCaption(QStringLiteral("Control:"));
    lblInfo[3]->setCaption(controlText());
    lblPrefix[4]->setCaption(QStringLiteral("Minimum High Score:"));
    lblInfo[4]->setCaption(QString::number(app::MinHighScore + 1));
    for (size_t i = 0; i < 6; ++i) {
        const int top = rowTop(i);
        lblPrefix[i]->adjustSize();
        lblInfo[i]->adjustSize();
        // The clock's caption is 1455 twips wide, or as wide as its text needs in
        // the font this machine has.
        if (i == 0) lblPrefix[0]->setFixedWidth(std::max(1455 / 15, lblPrefix[0]->sizeHint().width()));
        lblPrefix[i]->move(twipsToPixels(left), twipsToPixels(top));
        lblInfo[i]->move(lblPrefix[i]->x() + lblPrefix[i]->width() + twipsToPixels(80),
                         twipsToPixels(top));
        lblPrefix[i]->show();
        lblInfo[i]->show();
    }
    if (!lblRecord->caption().isEmpty()) { lblPrefix[4]->hide(); lblInfo[4]->hide(); }
    if (app::ScreenClass == 1) {
        // On the small scene's bright water the rows read better in white and yellow.
        for (size_t i = 0; i < 6; ++i) {
            lblPrefix[i]->setForeColor(kSmallCaptionColor);
            lblInfo[i]->setForeColor(kSmallValueColor);
        }
    }
}

}  // namespace game
