/*
 * Shows the top-20 table of each difficulty in a modal window, either with the last game's result
 * or for browsing. Form_Load picks the layout from app::ShowGameResult, fills the list for the
 * current difficulty and chooses the caption and jingle. From then on tab clicks and clearing
 * point ScoreFile at the table of the tab shown and refill the list. The result comes in through
 * app globals such as LastScore and TablePosition, so they must be set before ShowScores is
 * called.
 */
#include "windows/frmScores.h"

#include "app/error_box.h"
#include "app/globals.h"
#include "app/score_files.h"
#include "app/sounds.h"
#include "platform/forms/placement.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/recordfile.h"
#include "windows/game_stats.h"
#include "windows/frmSubmitScore.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <memory>
#include <vector>

namespace windows {

using namespace platform::forms;
using platform::Pixel;
using platform::Surface;
using platform::rgb;

namespace {

frmScores* g_current = nullptr;

// Client height of each layout; the outer heights of the design differ by the frame.
constexpr int kClientWidth = 8220;
constexpr int kResultClientHeight = 7425;
// 7425 - 660 = 6765 twips: the browsing layout has no result label, so the window is shorter.
constexpr int kBrowseClientHeight = 7425 - (7810 - 7150);

QString rankText(int i) { return QStringLiteral(" %1").arg(i); }
// Turns a rank into a letter key: rank 1 gives "a" (96 + 1) and rank 20 gives "t". Form_Load finds
// the player's row by the same key, so filling and lookup must both go through here.
QString rowKey(int i) { return QString(QChar(96 + i)); }
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QFont pointFont(const char* family, double points, bool bold) {
    return designFont(QString::fromLatin1(family), points, bold);
}

QWidget* makeLine(QWidget* parent, QColor colour) {
    auto* w = new QWidget(parent);
    // A plain child widget does not paint its own background by default; without this the palette
    // colour set below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    return w;
}

}  // namespace

frmScores* frmScores::current() { return g_current; }

frmScores::frmScores()
    : SSTab1(new TabStrip(this)), LVScores(new ListView(this)), lblScore(new Label(this)) {
    setCaption(QStringLiteral("Hall of Fame"));
    setFixedBorder(true);
    setMinMaxButtons(false, false);
    KeyPreview = true;
    resizeTwips(kClientWidth, kResultClientHeight);

    SSTab1->setBounds(47, 0, 8130, 5920);
    for (const char* c : {"&Easy", "&Normal", "&Hard", "&Insane"}) SSTab1->addTab(QString::fromLatin1(c));
    SSTab1->setTab(3);  // the stored tab: the last one
    // Attached after the setTab above, so choosing the initial tab cannot reach SSTab1_Click while
    // the list is still being set up.
    SSTab1->onClick = [this](int previous) { SSTab1_Click(previous); };

    LVScores->setBounds(105, 375, 8000, 5480);
    LVScores->setFont(pointFont("Verdana", 9.75, true));
    LVScores->addColumn(QStringLiteral("Rank"), 700, lvwColumnLeft);
    LVScores->addColumn(QStringLiteral("Player's Name"), 2530, lvwColumnLeft);
    LVScores->addColumn(QStringLiteral("Score"), 1200, lvwColumnCenter);
    LVScores->addColumn(QStringLiteral("Game Duration"), 1800, lvwColumnCenter);
    LVScores->addColumn(QStringLiteral("Date"), 1700, lvwColumnCenter);
    const QImage back(QStringLiteral(":/art/windows/scorelist.png"));
    if (!back.isNull()) LVScores->setPicture(back);
    // The list is a sibling of the tab strip, not its child, and lies inside the strip's area, so
    // it has to be stacked on top to be seen.
    LVScores->raise();

    lblScore->setBounds(120, 6060, 7960, 585);
    lblScore->setFrameShape(QFrame::Box);
    lblScore->setTransparent(false);
    lblScore->setBackColor(rgb(255, 255, 255));
    lblScore->setForeColor(rgb(255, 0, 0));
    lblScore->setFont(pointFont("Arial", 9.75, true));
    lblScore->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdSubmit = ControlSite::createButton(this, QStringLiteral("frmScores.cmdSubmit"), 120, 6735);
    cmdGameStats = ControlSite::createButton(this, QStringLiteral("frmScores.cmdGameStats"), 2540, 6735);
    cmdClearTable = ControlSite::createButton(this, QStringLiteral("frmScores.cmdClearTable"), 4460, 6735);
    cmdClose = ControlSite::createButton(this, QStringLiteral("frmScores.cmdClose"), 6380, 6735);
    if (cmdSubmit) cmdSubmit->onClick = [this] { cmdSubmit_Click(); };
    if (cmdGameStats) cmdGameStats->onClick = [this] { cmdGameStats_Click(); };
    if (cmdClearTable) cmdClearTable->onClick = [this] { cmdClearTable_Click(); };
    if (cmdClose) cmdClose->onClick = [this] { cmdClose_Click(); };

    const QColor windowBack = palette().color(QPalette::Window);
    Line[0] = makeLine(this, windowBack);   // top
    Line[1] = makeLine(this, Qt::black);    // bottom
    Line[2] = makeLine(this, windowBack);   // left
    Line[3] = makeLine(this, Qt::black);    // right

    PicGameStats_ = new PicGameStats(this);
    PicGameStats_->hide();
}

// Form_Unload clears the pointer as well; this covers a window destroyed without being unloaded.
// The comparison keeps one window from wiping the pointer to another.
frmScores::~frmScores() {
    if (g_current == this) g_current = nullptr;
}

// A null button gives false before anything is read from it. The cast drops const just to call
// getProperty.
bool frmScores::buttonEnabled(const ControlSite* b) const {
    return b && const_cast<ControlSite*>(b)->getProperty(glimmerkey::DISPID_Enabled).toBool();
}

void frmScores::setButtonEnabled(ControlSite* b, bool on) {
    if (b) b->setEnabledByDispatch(on);
}

// Moves the buttons to a new top, each keeping its left edge, and stretches the frame from 6000
// down to frameBottom: 1370 twips high for the result layout (7370), 720 for browsing (6720). The
// right line is 15 twips longer than the left so that it fills the corner where it meets the
// bottom line.
void frmScores::placeButtons(int top, int frameBottom) {
    for (ControlSite* b : {cmdSubmit, cmdGameStats, cmdClearTable, cmdClose})
        if (b) b->moveTo(b->Left(), top);
    placeControl(Line[0], 45, 6000, 8170 - 45, 15);
    placeControl(Line[1], 45, frameBottom, 8170 - 45, 15);
    placeControl(Line[2], 45, 6000, 15, frameBottom - 6000);
    placeControl(Line[3], 8162, 6000, 15, frameBottom - 6000 + 15);
}

void frmScores::Form_Load() {
    // Set at load rather than in the constructor, so current() does not report a window that has
    // been built but not yet loaded.
    g_current = this;
    const bool result = app::ShowGameResult;
    resizeTwips(kClientWidth, result ? kResultClientHeight : kBrowseClientHeight);
    // Centres on the whole primary screen. The screen is measured in pixels and the form in twips,
    // so the screen size is converted before subtracting.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        moveTwips((pixelsToTwips(g.width()) - widthTwips()) / 2,
                  (pixelsToTwips(g.height()) - heightTwips()) / 2);
    }

    // The name keeps what it was: only the index follows the setting here.
    std::string name = app::DifficultyName;
    app::MapDifficulty(app::Difficulty, app::DifficultyIndex, name);

    // SSTab1_Click returns at once while this is set, so the setTab below cannot load the table a
    // second time. It must be cleared again afterwards, or the player's own tab clicks would do
    // nothing.
    IgnoreTabClick = true;
    ScoreFile = app::ScoreFilePath(app::DifficultyIndex);
    // Difficulties count from 1 and tabs from 0, so index 3 selects tab 2. With an index outside 1
    // to 4 the list is left unfilled and the tab stays as the constructor set it.
    if (app::DifficultyIndex >= 1 && app::DifficultyIndex <= 4) {
        if (!platform::FileExists(ScoreFile))
            ShowEmptyScoreList();
        else
            LoadScoreList();
        SSTab1->setTab(app::DifficultyIndex - 1);
    }
    IgnoreTabClick = false;

    if (result) {
        lblScore->show();
        placeButtons(6735, 7370);
        setButtonEnabled(cmdSubmit, true);
        const QString player = fromUtf8(app::PlayerName);
        std::string jingle;
        // A position from 1 to 20 means the game placed. This is tested first, so ResultNotStored
        // matters only when there is no such position.
        if (app::TablePosition >= 1 && app::TablePosition <= 20) {
            LVScores->setHotTracking(true);
            // Highlights the player's own row: position 3 looks up key "c". The list must already
            // be filled at this point, which is why the result is handled after the table is
            // loaded.
            LVScores->setSelectedIndex(LVScores->indexOfKey(rowKey(app::TablePosition)));
            lblScore->setCaption(QStringLiteral(" Congratulations, ") + player +
                                 QStringLiteral("! Your score of  ") + QString::number(app::LastScore) +
                                 QStringLiteral(" points was good enough\r\n"
                                                "  to get on the top 20 scores table at position #") +
                                 QString::number(app::TablePosition) + QStringLiteral("."));
            jingle = "endgame1.ogg";
        } else if (app::ResultNotStored) {
            // The table could not be read or written (the player has been shown why):
            // whether the score was good enough is unknown, so neither the praise nor
            // the refusal, and neither jingle.
            lblScore->setCaption(QStringLiteral(" ") + player + QStringLiteral(", your score of  ") +
                                 QString::number(app::LastScore) +
                                 QStringLiteral(" points could not be stored\r\n"
                                                "  in the top 20 scores table."));
        } else {
            lblScore->setCaption(QStringLiteral(" ") + player + QStringLiteral(", your score of  ") +
                                 QString::number(app::LastScore) +
                                 QStringLiteral(" points was not good enough\r\n"
                                                "  to get on the top 20 scores table."));
            jingle = "endgame2.ogg";
        }
        if (app::SoundFXEnabled && !jingle.empty()) app::StartJingle(jingle);
    } else {
        // With the label hidden, the buttons move up 645 twips (6735 to 6090) into its place, and
        // submission is turned off because there is no fresh result to send.
        lblScore->hide();
        placeButtons(6090, 6720);
        setButtonEnabled(cmdSubmit, false);
    }
}

// Adds all 20 ranks with the other columns blank, so a missing score file still looks like a
// table.
void frmScores::ShowEmptyScoreList() {
    LVScores->clearItems();
    for (int i = 1; i <= 20; ++i) LVScores->addItem(rowKey(i), rankText(i));
}

void frmScores::LoadScoreList() {
    LVScores->clearItems();
    RecLen = 44;
    // A failed read is reported by the reader and shows its slots empty.
    const app::ScoreTable table = app::ReadScoreTable(ScoreFile);
    for (int i = 1; i <= 20; ++i) {
        // The table counts from 0 and the ranks from 1: rank 1 reads table[0], rank 20 reads
        // table[19].
        const app::ScoreRecord& Rec = table[static_cast<size_t>(i - 1)];
        const int row = LVScores->addItem(rowKey(i), rankText(i));
        LVScores->setSubItem(row, 1, fromUtf8(Rec.Name));
        // EmptyScore marks an unused slot and is shown as a blank cell instead of a number.
        LVScores->setSubItem(row, 2, Rec.Score == app::EmptyScore ? QString() : QString::number(Rec.Score));
        LVScores->setSubItem(row, 3, fromUtf8(Rec.Duration));
        LVScores->setSubItem(row, 4, fromUtf8(Rec.Date));
    }
}

void frmScores::SSTab1_Click(int) {
    if (IgnoreTabClick) return;
    // Clearing a table turns this button off; moving to another tab turns it on again for the
    // table shown there.
    setButtonEnabled(cmdClearTable, true);
    // ScoreFilePath takes the difficulty index, which is one more than the tab: the first tab, 0,
    // asks for file 1.
    ScoreFile = app::ScoreFilePath(SSTab1->tab() + 1);
    if (!platform::FileExists(ScoreFile))
        ShowEmptyScoreList();
    else
        LoadScoreList();
}

void frmScores::cmdClearTable_Click() {
    // The table cleared is the one the player sees: the tab shown, whatever file the
    // list was last filled from.
    const int index = SSTab1->tab() + 1;
    ScoreFile = app::ScoreFilePath(index);
    if (!platform::FileExists(ScoreFile)) {
        MsgBox(QStringLiteral("Table is Empty!"), vbExclamation | vbOKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("Delete top 20 Scores?"), vbQuestion | vbOKCancel, QStringLiteral("Delete Scores?")) != vbOK)
        return;
    RecLen = 44;
    app::ScoreRec = app::ClearedScoreRecord();
    const app::ScoreRecordBytes rec = app::EncodeScoreRecord(app::ScoreRec);
    std::vector<uint8_t> head;
    // Twenty copies of one encoded blank record are joined in memory, so the table is replaced in
    // a single call instead of record by record.
    for (int k = 1; k <= 20; ++k) head.insert(head.end(), rec.begin(), rec.end());
    if (const platform::FileError e = platform::ReplaceFileHead(ScoreFile, head); e.failed()) app::ShowErrorBox(e);
    LVScores->clearItems();
    ShowEmptyScoreList();
    setButtonEnabled(cmdClearTable, false);
    // MinHighScore belongs to the current difficulty. Clearing tab 2 (index 3) while
    // DifficultyIndex is 1 must leave it alone.
    if (index == app::DifficultyIndex) app::MinHighScore = 0;
}

void frmScores::cmdSubmit_Click() {
    ShowSubmitScore(this);
    // The dialog returns nothing, so it reports success through this flag. The button goes off to
    // keep one result from being sent twice, and the flag is reset so that it cannot count for a
    // later showing. After a refusal or a plain close the button stays on for another try.
    if (app::ScoreSubmitted) {
        setButtonEnabled(cmdSubmit, false);
        app::ScoreSubmitted = false;
    }
}

void frmScores::cmdGameStats_Click() { PicGameStats_->open(); }

void frmScores::cmdClose_Click() { unload(); }

void frmScores::Form_KeyDown(int& KeyCode, int Shift) {
    // 27 is Esc, which closes the window. The code is zeroed through the reference to mark the key
    // as used, as is done below for a tab's access key.
    if (KeyCode == 27) {
        KeyCode = 0;
        unload();
        return;
    }
    if (SSTab1->accessKey(KeyCode, Shift)) KeyCode = 0;
}

void frmScores::Form_Unload(int&) {
    // The object lives on until ShowScores returns, so the pointer is dropped here to stop
    // current() from handing out a window that has already closed.
    if (g_current == this) g_current = nullptr;
}

void ShowScores(QWidget* owner) {
    auto window = std::make_unique<frmScores>();
    window->showModal(owner);
}

}  // namespace windows
