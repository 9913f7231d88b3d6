// The Hall of Fame offscreen: its two layouts, the tables behind its tabs, the result
// messages and jingles, Clear Table on disk, Escape, and the statistics panel.
#include "app/globals.h"
#include "app/score_files.h"
#include "app/sounds.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "platform/recordfile.h"
#include "support/as_player.h"
#include "support/scripted.h"
#include "windows/frmScores.h"
#include "windows/game_stats.h"

#include <QFontMetrics>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using windows::frmScores;
using namespace platform::forms;

// A file that cannot be opened gives an empty vector, the same as an empty file, so a comparison
// with bytes read this way proves something only when one side is known to be filled.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
// Truncating matters when the new contents are shorter than the old: without it the tail of the
// former file could stay behind the bytes written here.
void writeBytes(const std::string& path, const std::vector<uint8_t>& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
// Compares whole log entries, so "endgame1.ogg" is found only as the exact entry
// "jingle:endgame1.ogg". The log is emptied in SetUp, which limits the answer to the running test.
bool jinglePlayed(const std::string& file) {
    const auto& log = app::SoundLog();
    return std::find(log.begin(), log.end(), "jingle:" + file) != log.end();
}

// Every test starts with the default tables on disk, browsing rather than after a game, with Hard
// as the difficulty. The window takes its state from the app globals while loading, so a test
// changes them before it calls load().
class ScoresWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app::CreateDefaultScoreFiles();
        app::ResultNotStored = false;
        // The opening tab follows this value: 700 opens tab 2 and 900 opens tab 0. The index below
        // is the number of the score file, one more than the tab, so tab 2 shows ScoreFilePath(3).
        app::Difficulty = 700;
        app::DifficultyIndex = 3;
        app::PlayerName = "Nameless Wonder";
        app::ShowGameResult = false;
        app::TablePosition = -1;
        app::LastScore = 0;
        app::SoundFXEnabled = true;
        // Equal to the score in row 20 of the default Hard table, so the limit and the file agree
        // until a test clears that table.
        app::MinHighScore = 120;
        app::SoundLog().clear();
    }
    void TearDown() override {
        app::ShowGameResult = false;
        app::Difficulty = 900;
        app::DifficultyIndex = 0;
    }
    // Loads the window without showing it. That is why the tests ask isVisibleTo(f.get()), which
    // tells whether a control would appear once its window is shown; isVisible() would be false
    // for all of them.
    std::unique_ptr<frmScores> load() {
        auto f = std::make_unique<frmScores>();
        f->Load();
        return f;
    }
};

TEST_F(ScoresWindow, BrowseLayoutShowsTheCurrentDifficultysTableByteForByte) {
    auto f = load();
    EXPECT_EQ(f->caption(), "Hall of Fame");
    EXPECT_EQ(f->SSTab1->tab(), 2);
    EXPECT_FALSE(f->lblScore->isVisibleTo(f.get()));
    EXPECT_FALSE(f->buttonEnabled(f->cmdSubmit));
    EXPECT_TRUE(f->buttonEnabled(f->cmdClearTable));
    ASSERT_NE(f->cmdClose, nullptr);
    EXPECT_EQ(f->cmdClose->Top(), 6090);
    // Browsing needs no room for the result message, so the window is 660 twips shorter than after
    // a game: 6765 instead of 7425.
    EXPECT_EQ(f->heightTwips(), 7425 - 660);
    ASSERT_EQ(f->LVScores->itemCount(), 20);
    const app::ScoreRecord& best = app::DefaultScoreTable()[0];
    // Rows count from 1 and columns from 0. The keys run through the alphabet with the rows, so
    // row 20 has the twentieth letter, "t".
    EXPECT_EQ(f->LVScores->itemKey(1), "a");
    EXPECT_EQ(f->LVScores->itemKey(20), "t");
    // One blank stands before the number whatever its length; the numbers are not padded to a
    // common width.
    EXPECT_EQ(f->LVScores->cellText(1, 0), " 1");
    EXPECT_EQ(f->LVScores->cellText(20, 0), " 20");
    EXPECT_EQ(f->LVScores->cellText(1, 1), QString::fromStdString(best.Name));
    // The name is shown at the full 20 characters of its field, with its padding and not trimmed.
    EXPECT_EQ(f->LVScores->cellText(1, 1).size(), 20);
    EXPECT_EQ(f->LVScores->cellText(1, 2), "2735");
    EXPECT_EQ(f->LVScores->cellText(1, 3), "00:09:22  ");
    EXPECT_EQ(f->LVScores->cellText(1, 4), "07/09/1905");
    // Rows start at 1, so 0 means that no row is selected.
    EXPECT_EQ(f->LVScores->selectedIndex(), 0);
    // Sound effects are on in SetUp, so the silence comes from browsing and not from the setting.
    EXPECT_TRUE(app::SoundLog().empty());
}

// One finished game and what the window must make of it. A position above 0 is the row reached and
// -1 means no place in the table. With effects off, jingle names the file that must not be played.
struct ResultCase {
    int position;
    bool effects;
    const char* message;
    const char* jingle;  // "": none at all
    bool notStored = false;
};

// Taking the fixture as a base gives each case a fresh SetUp, so neither the files nor the sound
// log carry over from one case to the next.
class ScoresResult : public ScoresWindow, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ScoresResult, MessageSelectionAndJingle) {
    const ResultCase& c = GetParam();
    app::ShowGameResult = true;
    app::TablePosition = c.position;
    app::LastScore = 1234;
    // Markup and an ampersand in the name show whether the label prints it as typed. Qt's
    // automatic text format could take the tags for rich text and lose them, hence the check for
    // PlainText below.
    app::PlayerName = "<b>Tom & Jerry</b>";
    app::SoundFXEnabled = c.effects;
    app::ResultNotStored = c.notStored;
    auto f = load();
    EXPECT_EQ(f->lblScore->caption().toStdString(), c.message);
    EXPECT_EQ(f->lblScore->textFormat(), Qt::PlainText);
    EXPECT_TRUE(f->lblScore->isVisibleTo(f.get()));
    EXPECT_TRUE(f->buttonEnabled(f->cmdSubmit));
    EXPECT_EQ(f->cmdSubmit->Top(), 6735);
    EXPECT_EQ(f->heightTwips(), 7425);
    // A place in the table selects its own row, so position 20 selects row 20; the -1 of a game
    // without a place must become 0, no selection.
    EXPECT_EQ(f->LVScores->selectedIndex(), c.position > 0 ? c.position : 0);
    if (*c.jingle) {
        // Covers both settings at once: with effects on the jingle must be in the log, with
        // effects off it must be missing.
        EXPECT_EQ(jinglePlayed(c.jingle), c.effects);
    } else {
        // An empty name means a result that earns neither jingle, even with effects on.
        EXPECT_FALSE(jinglePlayed("endgame1.ogg") || jinglePlayed("endgame2.ogg"));
    }
    if (!c.effects) {
        // Stricter than the jingle check: with effects off no sound of any kind may be logged.
        EXPECT_TRUE(app::SoundLog().empty());
    }
}

// Covers the last and the first place, a game without a place with and without effects, and a game
// that could not be stored. The texts are compared to the character, including the two blanks
// before 1234 and the CR LF between the lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoresResult,
    ::testing::Values(
        ResultCase{20, true,
                   " Congratulations, <b>Tom & Jerry</b>! Your score of  1234 points was good enough\r\n"
                   "  to get on the top 20 scores table at position #20.",
                   "endgame1.ogg"},
        ResultCase{1, false,
                   " Congratulations, <b>Tom & Jerry</b>! Your score of  1234 points was good enough\r\n"
                   "  to get on the top 20 scores table at position #1.",
                   "endgame1.ogg"},
        ResultCase{-1, true,
                   " <b>Tom & Jerry</b>, your score of  1234 points was not good enough\r\n"
                   "  to get on the top 20 scores table.",
                   "endgame2.ogg"},
        ResultCase{-1, false,
                   " <b>Tom & Jerry</b>, your score of  1234 points was not good enough\r\n"
                   "  to get on the top 20 scores table.",
                   "endgame2.ogg"},
        // The table could not be read or written: neither praise nor refusal.
        ResultCase{-1, true,
                   " <b>Tom & Jerry</b>, your score of  1234 points could not be stored\r\n"
                   "  in the top 20 scores table.",
                   "", true}),
    [](const ::testing::TestParamInfo<ResultCase>& info) {
        const ResultCase& c = info.param;
        // Test names may hold only letters, digits and underscores and must be unique. So -1
        // becomes a word, and notStored is asked first: its case also has position -1 with effects
        // on and would otherwise repeat the name "OffTheTableWithEffects".
        const std::string place = c.notStored      ? "NotStored"
                                  : c.position > 0 ? "AtPlace" + std::to_string(c.position)
                                                   : "OffTheTable";
        return place + (c.effects ? "WithEffects" : "Silent");
    });

TEST_F(ScoresWindow, AGameThatCouldNotBeStoredShowsTheTableAsItIsOnDisk) {
    // The scores folder is read-only to the player (root could write it: this runs as a
    // player). The game was good enough, but the table cannot take it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Kept outside the lambda, because a failed ASSERT in there leaves only the lambda. The folder
    // is then still put back after RunAsPlayer returns.
    const std::string saved = app::ScoresFolder();
    const bool ran = testing_support::RunAsPlayer({folder.path().toStdString()}, [&] {
        testing_support::MsgBoxRecorder boxes;
        app::setScoresFolder(folder.path().toStdString());
        // The default tables have to be written while the folder still accepts files; the bytes
        // read next are the state that must survive.
        app::CreateDefaultScoreFiles();
        const std::vector<uint8_t> before = fileBytes(app::ScoreFilePath(3));
        // Mode 0500 leaves the folder readable and searchable, so the tables can still be loaded,
        // but no entry can be created, renamed or removed in it.
        ASSERT_EQ(chmod(folder.path().toUtf8().constData(), 0500), 0);
        // 3000 beats the best default score of 2735, so only the failed write keeps this game out
        // of the first place.
        app::EnterHighScore(3000);
        auto f = load();
        // Write permission comes back before the checks, so that the temporary folder can be
        // removed even if one of them fails.
        ASSERT_EQ(chmod(folder.path().toUtf8().constData(), 0700), 0);
        // Exactly one box for storing and loading together: the failed store is reported once and
        // opening the window adds nothing.
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].prompt, "13 Permission denied");
        const std::string message = f->lblScore->caption().toStdString();
        EXPECT_EQ(message.find("not good enough"), std::string::npos) << message;
        EXPECT_EQ(message.find("Congratulations"), std::string::npos) << message;
        EXPECT_NE(message.find("could not be stored"), std::string::npos) << message;
        // The table as it is on disk, with no row of the game picked out.
        EXPECT_EQ(f->LVScores->cellText(1, 2), "2735");
        // The lowest row is checked as well as the best one, since an entry put in at the top
        // would have pushed the 120 out.
        EXPECT_EQ(f->LVScores->cellText(20, 2), "120");
        EXPECT_EQ(f->LVScores->selectedIndex(), 0);
        EXPECT_FALSE(jinglePlayed("endgame1.ogg") || jinglePlayed("endgame2.ogg"));
        EXPECT_EQ(fileBytes(app::ScoreFilePath(3)), before);
    });
    app::setScoresFolder(saved);
    // RunAsPlayer returns false when the body could not be run, and the test is then skipped
    // instead of passing without having checked anything.
    if (!ran) GTEST_SKIP() << "no unprivileged user to run this as";
}

TEST_F(ScoresWindow, ANewEntrysDateIsShownWhole) {
    app::ShowGameResult = true;
    app::PlayerName = "Wren";
    app::ElapsedText = "00:01:02";
    // 3000 is above the default best of 2735, so the new entry lands in row 1, where the date is
    // read below.
    app::EnterHighScore(3000);
    auto f = load();
    const QString date = f->LVScores->cellText(1, 4);
    const QString today = QString::fromStdString(app::TodayText());
    EXPECT_EQ(date.trimmed(), today);
    // Ten characters are what a date such as 07/09/1905 takes.
    EXPECT_LE(today.size(), 10);
    // The column is wide enough for the whole date, a blank's margin on either side.
    const QFontMetrics metrics(f->LVScores->font());
    EXPECT_LE(metrics.horizontalAdvance(today) + 2 * metrics.horizontalAdvance(QLatin1Char(' ')),
              f->LVScores->columnWidth(4))
        << today.toStdString();
}

TEST_F(ScoresWindow, AMissingFileShowsPlaceNumbersAndAShortFileEmptySlots) {
    std::remove(app::ScoreFilePath(3).c_str());
    std::vector<uint8_t> shortFile = fileBytes(app::ScoreFilePath(1));
    // A record takes 44 bytes, as 20 of them make 880. So 100 bytes hold two whole records (88
    // bytes) and 12 bytes of a third: row 2 still has its score and row 3 must come out empty.
    shortFile.resize(100);
    writeBytes(app::ScoreFilePath(1), shortFile);

    auto f = load();
    // The list has its 20 numbered rows even without a file; only the other columns stay blank.
    ASSERT_EQ(f->LVScores->itemCount(), 20);
    EXPECT_EQ(f->LVScores->cellText(7, 0), " 7");
    EXPECT_EQ(f->LVScores->cellText(7, 1), "");
    EXPECT_EQ(f->LVScores->cellText(7, 2), "");
    EXPECT_FALSE(platform::FileExists(app::ScoreFilePath(3)));  // showing it made no file

    // Alt+E goes to tab 0 and so to file 1, the one cut short above.
    f->keyDown('E', vbAltMask);
    EXPECT_EQ(f->SSTab1->tab(), 0);
    EXPECT_EQ(f->LVScores->cellText(2, 2), "1820");
    EXPECT_EQ(f->LVScores->cellText(3, 1), "");  // cut short: an empty slot
    EXPECT_EQ(f->LVScores->cellText(3, 2), "");
    // Rows wholly beyond the end of the file keep their place numbers too.
    EXPECT_EQ(f->LVScores->cellText(20, 0), " 20");
}

TEST_F(ScoresWindow, AltHShowsTheHardTableBeforeAnyClick) {
    // Set before load() so that the window opens on tab 0. DifficultyIndex is still 3, which shows
    // that the tab is chosen by this value and not by the index.
    app::Difficulty = 900;
    auto f = load();
    EXPECT_EQ(f->SSTab1->tab(), 0);
    f->keyDown('H', vbAltMask);
    EXPECT_EQ(f->SSTab1->tab(), 2);
    // The file behind the window has to change together with the tab, because Clear Table works on
    // the table that is shown.
    EXPECT_EQ(f->ScoreFile, app::ScoreFilePath(3));
    f->keyDown('H', 0);  // without Alt: nothing
    f->keyDown('I', vbAltMask);
    EXPECT_EQ(f->SSTab1->tab(), 3);
}

TEST_F(ScoresWindow, ClearTableCancelledLeavesTheFile) {
    const auto before = fileBytes(app::ScoreFilePath(3));
    // The recorder takes the place of the message boxes, answers each with the given button and
    // keeps its prompt, title and style.
    testing_support::MsgBoxRecorder boxes(vbCancel);
    auto f = load();
    f->cmdClearTable_Click();
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].prompt, "Delete top 20 Scores?");
    EXPECT_EQ(boxes.calls[0].title, "Delete Scores?");
    EXPECT_EQ(boxes.calls[0].style, vbQuestion | vbOKCancel);
    // Cancel must leave all of it alone: the bytes on disk, the rows in the list, the button and
    // the limit.
    EXPECT_EQ(fileBytes(app::ScoreFilePath(3)), before);
    EXPECT_EQ(f->LVScores->cellText(1, 2), "2735");
    EXPECT_TRUE(f->buttonEnabled(f->cmdClearTable));
    EXPECT_EQ(app::MinHighScore, 120);
}

TEST_F(ScoresWindow, ClearTableClearsTheShownTableAndOnlyThenTheLimit) {
    testing_support::MsgBoxRecorder boxes(vbOK);
    auto f = load();
    // Alt+N shows file 2 while the current difficulty is still that of file 3, so the table being
    // cleared is not the one the limit belongs to.
    f->keyDown('N', vbAltMask);  // another difficulty's table
    f->cmdClearTable_Click();
    std::vector<uint8_t> cleared;
    // The expected file is built with the program's own encoder: one cleared record repeated 20
    // times, 20 x 44 = 880 bytes.
    const app::ScoreRecordBytes rec = app::EncodeScoreRecord(app::ClearedScoreRecord());
    for (int k = 0; k < 20; ++k) cleared.insert(cleared.end(), rec.begin(), rec.end());
    ASSERT_EQ(cleared.size(), 880u);
    // A cleared record is not all zeros: its first byte is 0 and a blank follows.
    EXPECT_EQ(cleared[0], 0);
    EXPECT_EQ(cleared[1], ' ');
    EXPECT_EQ(fileBytes(app::ScoreFilePath(2)), cleared);
    // The table of the difficulty being played must survive the clearing of another one, and its
    // limit of 120 with it.
    EXPECT_NE(fileBytes(app::ScoreFilePath(3)), cleared);
    EXPECT_EQ(app::MinHighScore, 120);
    // The button goes off after clearing, and the rows of cleared records show an empty score
    // instead of a 0.
    EXPECT_FALSE(f->buttonEnabled(f->cmdClearTable));
    EXPECT_EQ(f->LVScores->cellText(1, 2), "");
    // The shared record is left holding a cleared one, not the last row read from the old table.
    EXPECT_EQ(app::ScoreRec, app::ClearedScoreRecord());

    f->keyDown('H', vbAltMask);  // the tab change enables it again
    EXPECT_TRUE(f->buttonEnabled(f->cmdClearTable));
    f->cmdClearTable_Click();
    EXPECT_EQ(fileBytes(app::ScoreFilePath(3)), cleared);
    // This time the shown table is that of the current difficulty, so the limit drops from 120 to
    // 0.
    EXPECT_EQ(app::MinHighScore, 0);

    // A table holding only cleared records is asked about and written again.
    f->keyDown('N', vbAltMask);
    f->cmdClearTable_Click();
    // One question for each of the three clearings. The last shows that a table of cleared records
    // does not count as empty; only a missing file brings the "Table is Empty!" box.
    EXPECT_EQ(boxes.calls.size(), 3u);
    EXPECT_EQ(fileBytes(app::ScoreFilePath(2)), cleared);
}

TEST_F(ScoresWindow, ClearTableOfAMissingFileSaysItIsEmpty) {
    std::remove(app::ScoreFilePath(3).c_str());
    testing_support::MsgBoxRecorder boxes(vbOK);
    auto f = load();
    f->cmdClearTable_Click();
    ASSERT_EQ(boxes.calls.size(), 1u);
    // Nothing is asked here: the notice is the only box, and although it is answered with OK no
    // file may be created.
    EXPECT_EQ(boxes.calls[0].prompt, "Table is Empty!");
    EXPECT_EQ(boxes.calls[0].title, "Kelvara");
    EXPECT_EQ(boxes.calls[0].style, vbExclamation);
    EXPECT_FALSE(platform::FileExists(app::ScoreFilePath(3)));
}

TEST_F(ScoresWindow, EscapeAndCloseUnloadTheModalWindow) {
    // Round 0 closes with Escape, key code 27, and round 1 with the Close button; both must end in
    // the same state.
    for (int how = 0; how < 2; ++how) {
        bool seen = false;
        // Called with the modal window in place of a user, so it has to close that window itself.
        // A failed ASSERT leaves only this lambda, and seen then stays false for the check after
        // the call.
        setModalResponder([&](QWidget& w) {
            auto* f = dynamic_cast<frmScores*>(&w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(frmScores::current(), f);
            seen = true;
            if (how == 0) {
                f->keyDown(27, 0);
            } else {
                f->cmdClose_Click();
            }
        });
        windows::ShowScores(nullptr);
        // The responder refers to the local seen, so it is taken away before that variable goes
        // out of scope.
        setModalResponder({});
        EXPECT_TRUE(seen);
        EXPECT_EQ(frmScores::current(), nullptr);
    }
}

TEST_F(ScoresWindow, ASuccessfulSubmissionDisablesSubmitOnce) {
    app::ShowGameResult = true;
    auto f = load();
    // The failed submission comes first, since a successful one leaves the button disabled and
    // nothing more to try.
    for (bool sent : {false, true}) {
        setModalResponder([&](QWidget& w) {
            // The dialog reports its outcome through this global. The window must read it and then
            // reset it, or an old success would count for the next dialog.
            app::ScoreSubmitted = sent;
            static_cast<Form&>(w).unload();
        });
        f->cmdSubmit_Click();
        setModalResponder({});
        EXPECT_EQ(f->buttonEnabled(f->cmdSubmit), !sent);
        EXPECT_FALSE(app::ScoreSubmitted);
    }
}

// --- the statistics panel

TEST(GameStats, LinesPerMinute) {
    // The rate is lines times 60 divided by the seconds: 750 lines in an hour give 12.5. Whole
    // results have no decimal place, and a time of zero gives "0" whatever the lines, so nothing
    // is divided by zero.
    struct Case { const char* elapsed; int lines; const char* shown; };
    const Case cases[] = {
        {"00:04:00", 10, "2.5"}, {"00:04:00", 0, "0"}, {"00:00:00", 0, "0"}, {"00:00:00", 7, "0"},
        {"00:01:00", 3, "3"},    {"01:00:00", 750, "12.5"}, {"00:00:30", 1, "2"},
        {"00:08:00", 2, "0.2"},  // 0.25: the half goes to the even digit
        {"00:08:00", 6, "0.8"},  // 0.75
        {"00:03:00", 1, "0.3"},
    };
    // A default-constructed QLocale takes the default of that moment, which makes it a copy to
    // restore at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());  // whatever the machine's own format is
    for (const Case& c : cases)
        EXPECT_EQ(windows::LinesPerMinuteText(c.elapsed, c.lines).toStdString(), c.shown) << c.elapsed << " " << c.lines;
    QLocale::setDefault(saved);
}

TEST(GameStats, LinesPerMinuteInThePlayersNumberFormat) {
    // 25 lines in one second are 1500 a minute, enough to show that the decimal sign follows the
    // locale while no grouping sign is put in.
    struct Case { QLocale::Language language; QLocale::Territory territory; const char* elapsed; int lines; const char* shown; };
    const Case cases[] = {
        {QLocale::German, QLocale::Germany, "00:04:00", 10, "2,5"},
        {QLocale::German, QLocale::Germany, "00:01:00", 3, "3"},
        {QLocale::German, QLocale::Germany, "00:00:01", 25, "1500"},  // no thousands dot
        {QLocale::French, QLocale::France, "00:08:00", 6, "0,8"},
        {QLocale::English, QLocale::UnitedStates, "00:04:00", 10, "2.5"},
    };
    const QLocale saved;
    for (const Case& c : cases) {
        // LinesPerMinuteText is given no locale, so the default is the only way to choose the
        // player's format.
        QLocale::setDefault(QLocale(c.language, c.territory));
        EXPECT_EQ(windows::LinesPerMinuteText(c.elapsed, c.lines).toStdString(), c.shown)
            << QLocale().name().toStdString() << " " << c.elapsed << " " << c.lines;
    }
    QLocale::setDefault(saved);
}

// The level shown is one less than the current level but not below 0: 0 gives "0", 1 gives "0" and
// 5 gives "4". When both record and high are set, the record banner wins.
struct StatsCase {
    int level;
    bool record, high;
    const char* levelsShown;
    const char* banner;
};

class GameStatsPanel : public ScoresWindow, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(GameStatsPanel, FillsOpensAndCloses) {
    const StatsCase& c = GetParam();
    app::Level = c.level;
    app::RecordShown = c.record;
    app::HighScoreShown = c.high;
    app::ElapsedText = "00:04:00";
    // Total lines are 1x1 + 2x2 + 0x3 + 1x4 = 9, expected in label 22. Over the four minutes set
    // above that is 2.25 a minute, for label 30.
    app::SingleClears = 1; app::DoubleClears = 2; app::TripleClears = 0; app::FourLineClears = 1;
    app::LastScore = 4321;
    app::PlayerName = "Tom & Jerry";
    auto f = load();
    windows::PicGameStats* p = f->PicGameStats_;
    EXPECT_FALSE(p->isVisibleTo(f.get()));
    // The second round shows that closing put everything back and that opening again fills in the
    // same values.
    for (int twice = 0; twice < 2; ++twice) {
        f->cmdGameStats_Click();
        EXPECT_TRUE(p->isVisibleTo(f.get()));
        // While the panel is open the tabs and these buttons are locked, so the table behind it
        // cannot be changed or cleared.
        EXPECT_FALSE(f->SSTab1->isEnabled());
        EXPECT_FALSE(f->buttonEnabled(f->cmdClearTable));
        EXPECT_FALSE(f->buttonEnabled(f->cmdGameStats));
        EXPECT_EQ(p->label(1)->caption(), "Tom & Jerry");
        EXPECT_EQ(p->label(2)->caption(), "Hard");
        EXPECT_EQ(p->label(3)->caption(), c.levelsShown);
        EXPECT_EQ(p->label(4)->caption(), "00:04:00");
        EXPECT_EQ(p->label(5)->caption(), "4321");
        EXPECT_EQ(p->label(22)->caption(), "9");
        EXPECT_EQ(p->label(9)->caption(), "1");
        EXPECT_EQ(p->label(8)->caption(), "2");
        EXPECT_EQ(p->label(6)->caption(), "1");
        EXPECT_EQ(p->label(30)->caption(), "2.2");  // 2.25 to even
        EXPECT_EQ(p->label(12)->caption(), "Levels complited: ");
        EXPECT_EQ(p->label(20)->caption(), "Total lines complited: ");
        EXPECT_EQ(p->label(23)->caption(), c.banner);
        // The banner label is hidden when it has no text, not merely left blank.
        EXPECT_EQ(p->label(23)->isVisibleTo(p), *c.banner != 0);
        // The lower level is for display only. If opening the panel counted down the global
        // itself, the second round would show 3 instead of 4 for level 5.
        EXPECT_EQ(app::Level, c.level);
        p->lblClose->onClick();
        EXPECT_FALSE(p->isVisibleTo(f.get()));
        EXPECT_TRUE(f->SSTab1->isEnabled());
        EXPECT_TRUE(f->buttonEnabled(f->cmdClearTable));
        EXPECT_TRUE(f->buttonEnabled(f->cmdGameStats));
        // Closing hides the banner too, in the cases that had one as well.
        EXPECT_FALSE(p->label(23)->isVisibleTo(p));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameStatsPanel,
                         ::testing::Values(StatsCase{0, false, false, "0", ""},
                                           StatsCase{1, false, true, "0", "New High Score!"},
                                           StatsCase{5, true, true, "4", "New Record!"}),
                         [](const ::testing::TestParamInfo<StatsCase>& info) {
                             const StatsCase& c = info.param;
                             // Gives Level0NoBanner, Level1HighScore and Level5Record; record is
                             // asked first because the last case has both flags set.
                             return "Level" + std::to_string(c.level) +
                                    (c.record ? "Record" : c.high ? "HighScore" : "NoBanner");
                         });

}  // namespace
