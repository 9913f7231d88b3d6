// The score tables: the record's bytes, the built-in tables, placing a finished game,
// the score limits, and files that are short, oversized, garbage or out of reach.
#include "app/globals.h"
#include "app/score_files.h"
#include "support/as_player.h"
#include "support/scripted.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using Bytes = std::vector<uint8_t>;

namespace {

// A file that can't be opened gives an empty vector, the same as an empty file, so a caller that
// must tell them apart checks the size or the file itself.
Bytes readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Writes in place: an existing file keeps its inode and mode, and a link is followed. The stream
// closes on return, so the bytes are there for the next call.
void writeBytes(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// No range check: from + n must not pass the end of b. An n of 0 is fine and gives nothing, which
// the placing tests rely on for positions 1 and 20.
Bytes slice(const Bytes& b, size_t from, size_t n) {
    return Bytes(b.begin() + static_cast<ptrdiff_t>(from), b.begin() + static_cast<ptrdiff_t>(from + n));
}

// The left side is taken by value, so joining onto a shared constant such as defaults() leaves it
// as it was.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Byte for byte, with no closing zero; a char such as '\xEB' comes out as the byte 0xEB whether
// char is signed or not.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A record's 44 bytes, put together by hand: cp1252 name bytes, score, duration, date.
Bytes record(const std::string& name20, int32_t score, const std::string& duration10,
             const std::string& date10) {
    // Goes through unsigned so that negative scores shift cleanly, lowest byte first: -80 is
    // 0xFFFFFFB0 and is stored as B0 FF FF FF. The texts must already be 20, 10 and 10 bytes long,
    // as nothing here pads them.
    const uint32_t u = static_cast<uint32_t>(score);
    return text(name20) + Bytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)} +
           text(duration10) + text(date10);
}

// An empty slot: each text is a zero byte followed by spaces, and the score is -9999, so that even
// a game of 0 points ranks above it. The zero byte is built by count, because a string literal
// would end at it.
Bytes cleared() {
    return record(std::string(1, '\0') + std::string(19, ' '), -9999,
                  std::string(1, '\0') + std::string(9, ' '), std::string(1, '\0') + std::string(9, ' '));
}

Bytes repeat(const Bytes& r, int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out = out + r;
    return out;
}

// Read once, from a fixture rather than from the program's own table, so that the two can be
// checked against each other.
const Bytes& defaults() {
    static const Bytes b = readBytes(KELVARA_FIXTURES_DIR "/default_scores.dat");
    return b;
}
// Counts from 1 with both ends included: 1 to 3 is offset 0 and 132 bytes, 1 to 19 is everything
// but the last record.
Bytes defaultRecords(int from, int to) {  // records from..to of the built-in table
    return slice(defaults(), 44 * static_cast<size_t>(from - 1), 44 * static_cast<size_t>(to - from + 1));
}

// Cuts as well as pads, and counts bytes, not letters: right for plain ASCII or text already in
// cp1252, but not for a UTF-8 name with accents.
std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// Gives each test a scores folder of its own and a known player, difficulty and duration. The
// program keeps these in globals that outlive a test, so SetUp sets them afresh and a test may
// change them freely.
class ScoreFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Must be read before the next line redirects the folder; TearDown puts it back.
        saved_ = app::ScoresFolder();
        app::setScoresFolder(dir_.path().toStdString());
        // 800, index 2 and "Normal" belong together, and path() without an argument names the
        // table of that index.
        app::Difficulty = 800;
        app::DifficultyIndex = 2;
        app::DifficultyName = "Normal";
        app::PlayerName = "Wren";
        app::ElapsedText = "00:12:34";
        // Neither a place (1 to 20) nor the -1 of an unplaced game, so a call that fails to set it
        // shows up.
        app::TablePosition = 0;
        app::ShowGameResult = false;
        // 20 records of 44 bytes. A missing fixture would read as empty, and this stops the test
        // before it compares against nothing.
        ASSERT_EQ(defaults().size(), 880u);
    }
    void TearDown() override { app::setScoresFolder(saved_); }
    std::string path(int n = 2) const { return app::ScoreFilePath(n); }
    // The entry the current player makes with `score` today.
    Bytes entry(int32_t score) const {
        // Built from PlayerName and the date at the moment of the call, so a test that changes the
        // name must do so first. The duration is the ElapsedText of SetUp, filled to ten.
        return record(pad(app::PlayerName, 20), score, "00:12:34  ", pad(app::TodayText(), 10).substr(0, 10));
    }
    QTemporaryDir dir_;
    std::string saved_;
    // Collects the message boxes with their prompt, style and title, so a test can demand a
    // certain error or none at all.
    testing_support::MsgBoxRecorder boxes_;
};

TEST_F(ScoreFiles, TheBuiltInTablesAreWrittenByteForByte) {
    app::CreateDefaultScoreFiles();
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(readBytes(path(n)), defaults()) << "scores" << n;
    // The global record is left holding the last one written, number 20.
    EXPECT_EQ(app::ScoreRec, app::DefaultScoreTable()[19]);
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(ScoreFiles, TheFileNamesFollowTheDifficultyIndex) {
    EXPECT_EQ(app::ScoreFilePath(1), dir_.path().toStdString() + "/scores1.dat");
    EXPECT_EQ(app::ScoreFilePath(0), dir_.path().toStdString() + "/scores0.dat");
}

// One game against one table. Position counts from 1, and -1 means not placed. An empty `before`
// with `missing` false is a file of no bytes, which is a different case from no file.
struct Placing {
    const char* what;
    Bytes before;        // the file before (none at all when `missing`)
    bool missing;
    int32_t score;
    int position;
    Bytes after;         // the file afterwards
};

TEST_F(ScoreFiles, AFinishedGameIsPlacedBelowEveryEqualScore) {
    // The table with the new entry at place p: records 1 to p - 1 stay, p to 19 move down one and
    // the 20th drops out. For p = 4 that is 132 + 44 + 704 = 880 bytes.
    const auto placed = [&](const Bytes& table, int p, int32_t score) {
        return slice(table, 0, 44 * static_cast<size_t>(p - 1)) + entry(score) +
               slice(table, 44 * static_cast<size_t>(p - 1), 44 * static_cast<size_t>(20 - p));
    };
    const Bytes shortFile = defaultRecords(1, 3);
    // A short table is filled up with empty slots when it is written. Its free place is 4, which
    // both 100 and -80 take, since either beats -9999. Ten stray bytes of a fourth record count as
    // an empty slot too.
    const Bytes shortPadded = shortFile + repeat(cleared(), 17);
    // Bytes past 880 are no record; they must come through a rewrite unchanged.
    const Bytes tail = text("what lies beyond the table stays");
    const std::vector<Placing> cases = {
        {"above record 1", defaults(), false, 3000, 1, placed(defaults(), 1, 3000)},
        {"equal to record 3", defaults(), false, 1740, 4, placed(defaults(), 4, 1740)},
        {"equal to record 1", defaults(), false, 2735, 2, placed(defaults(), 2, 2735)},
        {"just above record 20", defaults(), false, 121, 20, placed(defaults(), 20, 121)},
        {"equal to record 20", defaults(), false, 120, -1, defaults()},
        {"zero on the built-in table", defaults(), false, 0, -1, defaults()},
        {"zero into a cleared table", repeat(cleared(), 20), false, 0, 1,
         entry(0) + repeat(cleared(), 19)},
        {"into a short file", shortFile, false, 100, 4, placed(shortPadded, 4, 100)},
        {"into a file cut inside a record", shortFile + text("0123456789"), false, 5000, 1,
         placed(shortPadded, 1, 5000)},
        {"not placed on a short file", shortFile, false, 120 - 200, 4, placed(shortPadded, 4, -80)},
        {"into an empty file", Bytes{}, false, 7, 1, entry(7) + repeat(cleared(), 19)},
        {"into a missing file", Bytes{}, true, 7, 1, entry(7) + repeat(cleared(), 19)},
        {"into an oversized file", defaults() + tail, false, 2000, 2, placed(defaults(), 2, 2000) + tail},
    };
    for (const Placing& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the file of the case before, so that the missing case really starts without
        // one.
        std::remove(path().c_str());
        if (!c.missing) writeBytes(path(), c.before);
        app::EnterHighScore(c.score);
        EXPECT_EQ(app::TablePosition, c.position);
        EXPECT_EQ(app::LastScore, c.score);
        // Set for an unplaced game as well: the result is shown whatever the table says.
        EXPECT_TRUE(app::ShowGameResult);
        EXPECT_EQ(readBytes(path()), c.after);
    }
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(ScoreFiles, TheEntryIsCutOrPaddedAndStoredInTheTablesCodePage) {
    // Cut at twenty letters, then stored one byte per letter: the four UTF-8 bytes of "Zoë" become
    // three. A letter that cp1252 lacks turns into a single question mark, even the fish with its
    // four bytes.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"A Name Longer Than Twenty Letters", "A Name Longer Than T"},
        {"Zoë", pad("Zo\xEB", 20)},
        {"Ωmega 日本 🐟 €uro", pad("?mega ?? ? \x80uro", 20)},
        {"", std::string(20, ' ')},
    };
    for (const auto& [name, stored] : names) {
        SCOPED_TRACE(name);
        // Any score takes place 1 of a cleared table, so the entry starts at byte 0 of the file.
        writeBytes(path(), repeat(cleared(), 20));
        app::PlayerName = name;
        app::EnterHighScore(50);
        EXPECT_EQ(slice(readBytes(path()), 0, 20), text(stored));
        // The duration follows 20 bytes of name and 4 of score.
        EXPECT_EQ(slice(readBytes(path()), 24, 10), text("00:12:34  "));
    }
}

TEST_F(ScoreFiles, EveryByteOfARecordReadsBackAsItWas) {
    // A fixed seed, so that a failing round comes back on the next run.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        app::ScoreRecordBytes b;
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        if (round < 8)  // every byte value in the name at least once
            for (size_t i = 0; i < 20; ++i) b[i] = static_cast<uint8_t>(round * 32 + static_cast<int>(i));
        // cp1252 leaves a few byte values without a character, 0x81 among them. Decoding has to
        // keep those distinct too, or encoding could not give the same bytes back.
        const app::ScoreRecord r = app::DecodeScoreRecord(b);
        EXPECT_EQ(app::EncodeScoreRecord(r), b);
    }
    // The euro sign and a letter of the upper half.
    app::ScoreRecordBytes b{};
    b[0] = 0x80;
    b[1] = 0xE9;
    // In UTF-8 the euro sign takes three bytes and é two, hence five for two bytes of the record.
    EXPECT_EQ(app::DecodeScoreRecord(b).Name.substr(0, 5), "€é");
}

TEST_F(ScoreFiles, AGarbageTableLosesNoIntactRecord) {
    std::mt19937 rng(11);
    for (int round = 0; round < 50; ++round) {
        // 880, 897 or 914 bytes: a full table, alone or with 17 or 34 bytes behind it.
        Bytes junk(880 + (round % 3) * 17);
        for (auto& x : junk) x = static_cast<uint8_t>(rng());
        writeBytes(path(), junk);
        const int32_t score = static_cast<int32_t>(rng() % 5000);
        app::EnterHighScore(score);
        const Bytes after = readBytes(path());
        ASSERT_EQ(after.size(), junk.size());
        // Every junk record happened to score at least as much, so the file must not change at
        // all.
        if (app::TablePosition == -1) {
            EXPECT_EQ(after, junk);
            continue;
        }
        // Checks the four stretches of the new file in turn. With p = 3, bytes 0 to 87 stay, the
        // entry fills 88 to 131, old records 3 to 19 follow from 132, and whatever lay past 880 is
        // still there.
        const size_t p = static_cast<size_t>(app::TablePosition);
        EXPECT_EQ(slice(after, 0, 44 * (p - 1)), slice(junk, 0, 44 * (p - 1)));
        EXPECT_EQ(slice(after, 44 * (p - 1), 44), entry(score));
        EXPECT_EQ(slice(after, 44 * p, 44 * (20 - p)), slice(junk, 44 * (p - 1), 44 * (20 - p)));
        EXPECT_EQ(slice(after, 880, junk.size() - 880), slice(junk, 880, junk.size() - 880));
    }
}

TEST_F(ScoreFiles, ReadingATableGivesEmptySlotsBeyondItsEnd) {
    // Two whole records and three bytes of a third, which must read as an empty slot and not as a
    // half-filled one.
    writeBytes(path(), defaultRecords(1, 2) + text("cut"));
    const app::ScoreTable t = app::ReadScoreTable(path());
    EXPECT_EQ(t[0], app::DefaultScoreTable()[0]);
    EXPECT_EQ(t[1], app::DefaultScoreTable()[1]);
    for (size_t k = 2; k < 20; ++k) EXPECT_EQ(t[k], app::ClearedScoreRecord()) << k;
    EXPECT_EQ(app::ClearedScoreRecord().Score, app::EmptyScore);
}

TEST_F(ScoreFiles, TheLimitsComeFromTheCurrentDifficultysTable) {
    writeBytes(path(3), defaults());
    writeBytes(path(2), repeat(cleared(), 20));
    writeBytes(path(1), defaultRecords(1, 5));
    // The order of the cases matters: 750 maps to no table and is expected to keep index 4 and
    // "Insane" from the case just before it.
    const struct {
        int32_t difficulty;
        int32_t index;
        const char* name;
        int32_t minHigh, top;
    } cases[] = {
        {700, 3, "Hard", 120, 2735},
        {800, 2, "Normal", 0, 0},      // a cleared table
        {900, 1, "Easy", 0, 2735},     // a short one: record 20 is empty
        {600, 4, "Insane", 0, 0},      // a missing one, made empty by opening it
        {750, 4, "Insane", 0, 0},      // an edited difficulty keeps the last mapping
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // A value that no case expects, so a limit that was not set is noticed. Empty slots must
        // give 0 here, not their stored -9999.
        app::MinHighScore = app::TopScore = 555;
        app::Difficulty = c.difficulty;
        app::LoadScoreLimits();
        EXPECT_EQ(app::DifficultyIndex, c.index);
        EXPECT_EQ(app::DifficultyName, c.name);
        EXPECT_EQ(app::MinHighScore, c.minHigh);
        EXPECT_EQ(app::TopScore, c.top);
    }
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(ScoreFiles, AnEditedDifficultyBeforeAnyMappingUsesTableZero) {
    // The state before any known difficulty was seen; 750 must leave it so, and the game then goes
    // into scores0.dat.
    app::DifficultyIndex = 0;
    app::DifficultyName = "";
    app::Difficulty = 750;
    app::LoadScoreLimits();
    EXPECT_EQ(app::DifficultyIndex, 0);
    EXPECT_EQ(app::DifficultyName, "");
    app::EnterHighScore(10);
    EXPECT_EQ(app::TablePosition, 1);
    EXPECT_EQ(readBytes(path(0)), entry(10) + repeat(cleared(), 19));
}

TEST_F(ScoreFiles, AFolderOutOfReachIsReportedWithTheSystemsErrorAndNoCrash) {
    // A file where the folder should be: nothing can be opened in it, whoever runs this.
    const std::string blocker = dir_.path().toStdString() + "/blocker";
    // Opening a path below a plain file fails with ENOTDIR, error 20 on Linux, even for root, whom
    // a permission would not stop.
    writeBytes(blocker, text("x"));
    app::setScoresFolder(blocker);
    app::EnterHighScore(100);
    EXPECT_EQ(app::TablePosition, -1);
    EXPECT_TRUE(app::ShowGameResult);
    ASSERT_FALSE(boxes_.calls.empty());
    for (const auto& call : boxes_.calls) {
        EXPECT_EQ(call.prompt, "20 Not a directory");
        EXPECT_EQ(call.style, platform::forms::vbOKOnly);
        EXPECT_EQ(call.title, "Kelvara");
    }
    // Emptied so that the counts below belong to one call each: one box for reading the limits,
    // four for writing the four tables.
    boxes_.calls.clear();
    app::LoadScoreLimits();
    EXPECT_EQ(app::MinHighScore, 0);
    ASSERT_EQ(boxes_.calls.size(), 1u);
    EXPECT_EQ(boxes_.calls[0].prompt, "20 Not a directory");
    boxes_.calls.clear();
    app::CreateDefaultScoreFiles();
    EXPECT_EQ(boxes_.calls.size(), 4u);
}

TEST_F(ScoreFiles, ATableReachedThroughALinkIsWrittenThroughItAtomically) {
    // A table kept in a shared or synced folder, linked from the scores folder.
    const std::string root = dir_.path().toStdString();
    const std::string synced = root + "/synced";
    ASSERT_EQ(mkdir(synced.c_str(), 0700), 0);
    const std::string real = synced + "/normal.dat";
    // A relative link is resolved from the folder that holds it, here the scores folder, so
    // "synced/normal.dat" reaches the same file as the absolute path.
    const struct {
        const char* what;
        std::string link;     // what the table's link says
        std::string between;  // a link in between, when not empty: it points to `real`
        bool made;            // the linked table exists already
    } cases[] = {
        {"an absolute link", real, "", true},
        {"a relative link", "synced/normal.dat", "", true},
        {"a link to a link", root + "/between.dat", "synced/normal.dat", true},
        {"a link to a table not made yet", real, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the links themselves, not what they point to. symlink() refuses a name that
        // exists, so leftovers of the last case have to go; a name that isn't there does no harm.
        unlink(path().c_str());
        unlink(real.c_str());
        unlink((root + "/between.dat").c_str());
        if (c.made) writeBytes(real, defaults());
        if (!c.between.empty()) {
            ASSERT_EQ(symlink(c.between.c_str(), (root + "/between.dat").c_str()), 0);
        }
        ASSERT_EQ(symlink(c.link.c_str(), path().c_str()), 0);
        struct stat before {};
        // Fails when the table is not made yet; `before` then stays zero and is not looked at.
        stat(real.c_str(), &before);

        app::EnterHighScore(3000);
        EXPECT_EQ(app::TablePosition, 1);
        EXPECT_FALSE(app::ResultNotStored);
        EXPECT_TRUE(boxes_.calls.empty());
        // 3000 beats the top score of 2735, so the entry comes first and the 20th record drops
        // out; a table not made yet gets 19 empty slots instead.
        const Bytes want = c.made ? entry(3000) + defaultRecords(1, 19) : entry(3000) + repeat(cleared(), 19);
        EXPECT_EQ(readBytes(real), want);
        struct stat link {}, after {};
        // lstat looks at the link itself, where stat would follow it to the table and could not
        // tell whether the link survived.
        ASSERT_EQ(lstat(path().c_str(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a plain file";
        ASSERT_EQ(stat(real.c_str(), &after), 0);
        // Replaced whole, by a rename, as an unlinked table is; not rewritten in place.
        if (c.made) {
            // A rename brings in a new file, and so a new inode number; writing in place would
            // have kept the old one.
            EXPECT_NE(after.st_ino, before.st_ino);
        }
        // Looks in both folders for dot files that a replacement might leave behind. Hidden has to
        // be asked for, or entryList would pass over them.
        for (const std::string& folder : {root, synced})
            for (const auto& e : QDir(QString::fromStdString(folder)).entryList(QDir::Hidden | QDir::Files))
                EXPECT_FALSE(e.startsWith('.')) << "left behind: " << e.toStdString();
    }

    // The built-in tables go through a link in the same way.
    unlink(path(1).c_str());
    // The target doesn't exist yet, so the table must be created at the far end of the link.
    ASSERT_EQ(symlink("synced/easy.dat", path(1).c_str()), 0);
    app::CreateDefaultScoreFiles();
    EXPECT_EQ(readBytes(synced + "/easy.dat"), defaults());
    struct stat link {};
    ASSERT_EQ(lstat(path(1).c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

TEST_F(ScoreFiles, AGameThatDoesNotEnterTheTableLeavesTheFileUntouched) {
    // A table the player may read but not change: another user's (root's, when the
    // tests run as root), or their own made read-only.
    QTemporaryDir theirs;
    ASSERT_TRUE(theirs.isValid());
    // A temporary folder is open to its owner alone; another user needs these rights to reach the
    // table.
    ASSERT_EQ(chmod(theirs.path().toUtf8().constData(), 0755), 0);
    const std::string table = theirs.path().toStdString() + "/scores2.dat";
    writeBytes(table, defaults());
    ASSERT_EQ(chmod(table.c_str(), 0444), 0);
    struct stat before {};
    // Taken after the chmod, which itself moves the change time compared below.
    ASSERT_EQ(stat(table.c_str(), &before), 0);
    const bool ran = testing_support::RunAsPlayer({dir_.path().toStdString()}, [&] {
        app::setScoresFolder(theirs.path().toStdString());
        app::EnterHighScore(0);  // below every entry of the built-in table
        EXPECT_EQ(app::TablePosition, -1);
        EXPECT_FALSE(app::ResultNotStored);  // read, and not good enough
        EXPECT_TRUE(app::ShowGameResult);
        for (const auto& call : boxes_.calls) ADD_FAILURE() << "a box: " << call.prompt.toStdString();
        struct stat after {};
        ASSERT_EQ(stat(table.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // The change time moves on any write or chmod, even one that is undone afterwards, so an
        // equal stamp shows that the file was not touched for a moment.
        EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
        EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(readBytes(table), defaults());
    });
    if (!ran) GTEST_SKIP() << "no unprivileged user to run this as";
}

TEST(TableDates, WholeInTheirTenCharactersInEveryLocale) {
    const QDate day(2026, 12, 17);
    struct Case { QLocale locale; const char* written; };
    const Case cases[] = {
        {QLocale::c(), "17/12/2026"},  // "17 Dec 2026" is one character too long
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "17/12/2026"},
        {QLocale(QLocale::German, QLocale::Germany), "17.12.26"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "2026-12-17"},  // all ten, as written
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::DateText(day, c.locale), c.written) << c.locale.name().toStdString();
    }
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GT(all.size(), 100);
    for (const QDate d : {day, QDate(2000, 1, 1), QDate(1999, 9, 30)}) {
        for (const QLocale& l : all) {
            const std::string text = app::DateText(d, l);
            // Counted in characters, not bytes, since many locales write dates with letters that
            // take several bytes in UTF-8.
            EXPECT_LE(QString::fromStdString(text).size(), 10) << l.name().toStdString() << ": " << text;
            // A character outside cp1252 would come back as a question mark, so this demands dates
            // that the table can store.
            EXPECT_EQ(app::FromCp1252(app::ToCp1252(text)), text) << l.name().toStdString();
        }
    }
    const std::string today = app::TodayText();
    EXPECT_LE(QString::fromStdString(today).size(), 10) << today;
    EXPECT_EQ(app::FixedText(today, 10).substr(0, today.size()), today);
}

TEST_F(ScoreFiles, AReadOnlyScoresFolderLeavesTheTableAsItWas) {
    // Root writes every folder: this runs as a player.
    const bool ran = testing_support::RunAsPlayer({dir_.path().toStdString()}, [&] {
        writeBytes(path(), defaults());
        // The table itself stays writable, but it is replaced by a rename, and that needs write
        // access to the folder.
        ASSERT_EQ(chmod(dir_.path().toUtf8().constData(), 0500), 0);
        app::EnterHighScore(3000);
        // Opened again before anything is checked, so that a failed check can't leave behind a
        // folder that can't be cleared away.
        ASSERT_EQ(chmod(dir_.path().toUtf8().constData(), 0700), 0);
        EXPECT_EQ(app::TablePosition, -1);
        EXPECT_TRUE(app::ResultNotStored);  // good enough, but not stored
        EXPECT_EQ(readBytes(path()), defaults());
        ASSERT_EQ(boxes_.calls.size(), 1u);
        EXPECT_EQ(boxes_.calls[0].prompt, "13 Permission denied");
    });
    if (!ran) GTEST_SKIP() << "no unprivileged user to run this as";
}

// A rename asks only for rights on the folder and would replace a read-only table as well, so the
// program has to heed the file's mode itself. The new file must then take over the old one's mode.
TEST_F(ScoreFiles, AReadOnlyTableIsNotWrittenAndAReplacedOneKeepsItsMode) {
    // Root writes a file of any mode: what counts is the mode the player gave it.
    const struct {
        mode_t mode;
        bool written;
    } cases[] = {{0444, false}, {0400, false}, {0644, true}, {0600, true}, {0664, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        boxes_.calls.clear();
        writeBytes(path(), defaults());
        ASSERT_EQ(chmod(path().c_str(), c.mode), 0);
        app::EnterHighScore(3000);
        EXPECT_TRUE(app::ShowGameResult);
        struct stat st {};
        ASSERT_EQ(stat(path().c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. 0664 is the telling case:
        // under the common umask of 022 a new file would come out as 0644.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        if (c.written) {
            EXPECT_EQ(app::TablePosition, 1);
            EXPECT_FALSE(app::ResultNotStored);
            EXPECT_EQ(readBytes(path()), entry(3000) + defaultRecords(1, 19));
            EXPECT_TRUE(boxes_.calls.empty());
        } else {
            EXPECT_EQ(app::TablePosition, -1);
            EXPECT_TRUE(app::ResultNotStored);  // good enough, but not stored
            EXPECT_EQ(readBytes(path()), defaults());
            ASSERT_EQ(boxes_.calls.size(), 1u);
            EXPECT_EQ(boxes_.calls[0].prompt, "13 Permission denied");
        }
        // Makes the table writable for the next round, whose writeBytes opens this same file and
        // would be refused on 0444 unless run as root.
        ASSERT_EQ(chmod(path().c_str(), 0644), 0);
    }
}

}  // namespace
