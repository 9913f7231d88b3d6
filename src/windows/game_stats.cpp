/*
 * Lays a panel of numbered labels over the score window and fills it from the game's globals. The
 * constructor builds the labels once from a table of rows; each open() rewrites their captions,
 * and close() only hides the panel, so the labels live as long as it does. While the panel is up
 * the owner's tab control and buttons are disabled, and close() enables them again, so the two
 * calls belong in pairs. The rate is worked out by a free function from the same elapsed text and
 * line total that the panel displays.
 */
#include "windows/game_stats.h"

#include "app/globals.h"
#include "app/score_files.h"
#include "platform/forms/placement.h"
#include "platform/forms/form.h"
#include "platform/forms/system_colors.h"
#include "windows/frmScores.h"

#include <QFont>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace windows {

using namespace platform::forms;
using platform::Pixel;
using platform::Surface;
using platform::rgb;

namespace {

constexpr Pixel kValueColour = rgb(0xFF, 0xFF, 0x80);  // &H0080FFFF

// The panel is laid out in twips, like the window it lies on.
void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QFont arial(double points, bool bold) { return designFont(QStringLiteral("Arial"), points, bold); }

// One line of the panel: its top in twips, then the label numbers of the caption and of the value.
// The numbers index labels_, so each must be unique and at most 30.
struct Row {
    int top;
    int caption;
    const char* text;
    bool bold;
    int value;
};
// Rows are 430 twips apart. open() looks the values up by number, so changing a number here means
// changing it there too.
constexpr Row kRows[] = {
    {300, 10, "Player's name: ", true, 1},
    {730, 11, "Difficulty level: ", true, 2},
    {1160, 12, "Levels complited: ", true, 3},
    {1590, 13, "Game duration: ", true, 4},
    {2020, 14, "Total score: ", true, 5},
    {2450, 20, "Total lines complited: ", true, 22},
    {2880, 18, "Singles: ", false, 9},
    {3310, 17, "Doubles: ", false, 8},
    {3740, 16, "Triples: ", false, 7},
    {4170, 15, "Quadruples: ", false, 6},
    {4600, 19, "Lines per minute: ", true, 30},
};

}  // namespace

QString LinesPerMinuteText(const std::string& elapsedText, int lines) {
    const QTime t = QTime::fromString(QString::fromStdString(elapsedText), QStringLiteral("HH:mm:ss"));
    // Text that is not a valid time of day, such as an empty string, counts as no time at all.
    const int h = t.isValid() ? t.hour() : 0, n = t.isValid() ? t.minute() : 0, s = t.isValid() ? t.second() : 0;
    const float m = static_cast<float>(h * 60 + n) + static_cast<float>(s) / 60.0f;
    // The test keeps a zero time from dividing; the result is then 0. For example, 10 lines in
    // 00:01:30 are 10 / 1.5, about 6.67.
    const double rate = m > 0 ? static_cast<double>(lines) / static_cast<double>(m) : static_cast<double>(m);
    // One decimal place, a half going to the even digit.
    const double tenths = std::nearbyint(rate * 10.0);
    // In the player's own number format ("2,5" in German), as every other figure of
    // theirs reads; a rate has no thousands to group.
    QLocale format;
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    // The g format drops trailing zeros, so 2.0 reads as 2, and 15 digits are enough not to round
    // the value again.
    return format.toString(tenths / 10.0, 'g', 15);
}

PicGameStats::PicGameStats(frmScores* owner) : PictureBox(owner), owner_(owner) {
    AutoSize = false;
    const Surface texture = Surface::load(":/art/windows/stats.png");
    // A texture that failed to load has no width, and the panel then goes without a picture.
    if (texture.width() > 0) setPicture(texture);
    placeTwips(this, 100, 360, 8010, 5520);

    // Files each new label under its number. Numbers 0 and 24 to 29 are not given out and stay
    // null in labels_.
    auto make = [this](int number) {
        auto* l = new Label(this);
        labels_[static_cast<size_t>(number)] = l;
        return l;
    };
    for (const Row& r : kRows) {
        Label* c = make(r.caption);
        placeTwips(c, 1200, r.top, 2400, 270);
        c->setForeColor(rgb(255, 255, 255));
        c->setFont(arial(11.25, r.bold));
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setCaption(QString::fromLatin1(r.text));
        Label* v = make(r.value);
        // The value column starts at 3600, just where the right-aligned caption ends (1200 +
        // 2400), so the two meet.
        placeTwips(v, 3600, r.top, 2400, 270);
        v->setForeColor(kValueColour);
        v->setFont(arial(11.25, true));
        v->setAlignment(Qt::AlignCenter);
    }
    // Stands on the total score's row, to the right of the value, and stays hidden until open()
    // has something to announce.
    Label* banner = make(23);
    placeTwips(banner, 5520, 2020, 2000, 270);
    banner->setForeColor(rgb(255, 0, 0));
    banner->setFont(arial(11.25, true));
    banner->setAlignment(Qt::AlignCenter);
    banner->hide();

    Label* frame = make(21);
    placeTwips(frame, 3520, 5030, 1060, 385);
    frame->setFrameShape(QFrame::Box);
    frame->setTransparent(false);
    frame->setBackColor(SystemColor(19));
    // The frame reaches a little beyond the label button on each side, so a click on that rim
    // closes the panel too.
    frame->onClick = [this] { close(); };

    // Made after the frame so that it is stacked above it.
    lblClose = new Label(this);
    placeTwips(lblClose, 3560, 5060, 1000, 330);
    lblClose->setFrameShape(QFrame::Box);
    lblClose->setAlignment(Qt::AlignCenter);
    lblClose->setFont(arial(12.75, true));
    lblClose->setCaption(QStringLiteral("Close"));
    lblClose->setTransparent(false);
    lblClose->setForeColor(kValueColour);
    lblClose->setBackColor(SystemColor(13));
    // The label-button look: black under the pointer, highlight again when it leaves.
    lblClose->onMouseMove = [this](int, int, double, double) { lblClose->setBackColor(rgb(0, 0, 0)); };
    lblClose->onLeave = [this] {
        lblClose->setForeColor(kValueColour);
        lblClose->setBackColor(SystemColor(13));
    };
    lblClose->onClick = [this] { close(); };
}

// Gives null for a number out of range or not in use. open() uses the results unchecked because
// the constructor creates every number it asks for.
Label* PicGameStats::label(int number) const {
    return number >= 0 && number < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(number)] : nullptr;
}

void PicGameStats::open() {
    show();
    raise();
    placeTwips(this, 100, 360, 8010, 5520);
    // The list beneath must not react while the panel covers it; close() gives it back.
    owner_->SSTab1->setEnabled(false);
    if (owner_->cmdClearTable) owner_->cmdClearTable->setEnabledByDispatch(false);

    label(1)->setCaption(QString::fromStdString(app::PlayerName));
    int32_t index = 0;
    std::string name;
    // When the difficulty cannot be mapped, the label keeps the caption it had.
    if (app::MapDifficulty(app::Difficulty, index, name)) label(2)->setCaption(QString::fromStdString(name));
    // Shown only: the game's own Level stays as it is.
    label(3)->setCaption(QString::number(app::Level == 0 ? 0 : app::Level - 1));
    label(4)->setCaption(QString::fromStdString(app::ElapsedText));
    label(5)->setCaption(QString::number(app::LastScore));
    // Each clear counts for the lines it removed: 1 quadruple, 2 triples, 3 doubles and 5 singles
    // make 4 + 6 + 6 + 5 = 21.
    const int lines = 4 * app::FourLineClears + 3 * app::TripleClears + 2 * app::DoubleClears + app::SingleClears;
    label(22)->setCaption(QString::number(lines));
    label(9)->setCaption(QString::number(app::SingleClears));
    label(8)->setCaption(QString::number(app::DoubleClears));
    label(7)->setCaption(QString::number(app::TripleClears));
    label(6)->setCaption(QString::number(app::FourLineClears));
    label(30)->setCaption(LinesPerMinuteText(app::ElapsedText, lines));
    if (owner_->cmdGameStats) owner_->cmdGameStats->setEnabledByDispatch(false);

    Label* banner = label(23);
    banner->setCaption(QString());
    // A record is tested first, so when both flags are set only the record is announced.
    if (app::RecordShown) {
        banner->setCaption(QStringLiteral("New Record!"));
        banner->show();
    } else if (app::HighScoreShown) {
        banner->setCaption(QStringLiteral("New High Score!"));
        banner->show();
    }
}

// Hides QWidget's own close() rather than overriding it, so a call through a QWidget pointer would
// not enable the owner's controls again.
void PicGameStats::close() {
    hide();
    owner_->SSTab1->setEnabled(true);
    if (owner_->cmdClearTable) owner_->cmdClearTable->setEnabledByDispatch(true);
    if (owner_->cmdGameStats) owner_->cmdGameStats->setEnabledByDispatch(true);
    // Hidden here so that the next open() starts without a banner and shows one only if a flag is
    // set.
    label(23)->hide();
}

}  // namespace windows
