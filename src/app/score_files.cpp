#include "app/score_files.h"

#include "app/app_path.h"
#include "app/error_box.h"
#include "app/globals.h"
#include "platform/recordfile.h"

#include <QDate>
#include <QLocale>
#include <QStandardPaths>
#include <vector>

namespace app {

namespace {

constexpr size_t kTableBytes = ScoreRecordLength * ScoreTableSize;

std::string g_scoresFolder;

ScoreRecord row(const char* name, int32_t score, const char* duration, const char* date) {
    return {FixedText(name, 20), score, FixedText(duration, 10), FixedText(date, 10)};
}

// Record k of a table read from disk; beyond the end, an empty slot.
ScoreRecord recordOf(const std::vector<uint8_t>& image, int k) {
    const auto bytes = platform::RecordAt(image, k, ScoreRecordLength);
    if (!bytes) return ClearedScoreRecord();
    return DecodeScoreRecord(std::span<const uint8_t, ScoreRecordLength>(bytes->data(), ScoreRecordLength));
}

void put(std::vector<uint8_t>& image, int k, const ScoreRecord& r) {
    const ScoreRecordBytes bytes = EncodeScoreRecord(r);
    platform::PutRecord(image, k, bytes);
}

// Reads a table's bytes as opening it for random access would (a missing file is made
// empty); a failure is reported and leaves `image` empty.
bool readTable(const std::string& path, std::vector<uint8_t>& image) {
    const platform::FileError e = platform::ReadRecordFile(path, kTableBytes, image);
    if (e.failed()) ShowErrorBox(e);
    return !e.failed();
}

bool replaceTable(const std::string& path, const std::vector<uint8_t>& image) {
    const platform::FileError e = platform::ReplaceFileHead(path, image);
    if (e.failed()) ShowErrorBox(e);
    return !e.failed();
}

}  // namespace

bool MapDifficulty(int32_t difficulty, int32_t& index, std::string& name) {
    switch (difficulty) {
    case dlEasy: index = 1; name = "Easy"; return true;
    case dlNormal: index = 2; name = "Normal"; return true;
    case dlHard: index = 3; name = "Hard"; return true;
    case dlInsane: index = 4; name = "Insane"; return true;
    default: return false;
    }
}

const std::string& ScoresFolder() {
    if (g_scoresFolder.empty()) g_scoresFolder = AppPath() + "scores/";
    return g_scoresFolder;
}

void setScoresFolder(const std::string& folder) {
    g_scoresFolder = folder;
    if (g_scoresFolder.empty() || g_scoresFolder.back() != '/') g_scoresFolder += '/';
}

std::string UserScoresFolder() {
    return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/kelvara/scores/"))
        .toStdString();
}

void PrepareScoresFolder() {
    const std::string beside = AppPath() + "scores/";
    if (platform::FolderExists(beside)) {
        if (platform::FolderWritable(beside)) {
            setScoresFolder(beside);
            return;
        }
    } else if (!platform::MakeFolders(beside).failed()) {
        setScoresFolder(beside);
        CreateDefaultScoreFiles();
        return;
    }
    // The program's folder is the installation's, which players may not write to: the
    // tables then live with the player's own data.
    const std::string own = UserScoresFolder();
    setScoresFolder(own);
    if (platform::FolderExists(own)) return;
    // A folder that cannot be made shows up as the errors of the files in it.
    platform::MakeFolders(own);
    CreateDefaultScoreFiles();
}

std::string ScoreFilePath(int32_t index) {
    return ScoresFolder() + "scores" + std::to_string(index) + ".dat";
}

const ScoreTable& DefaultScoreTable() {
    static const ScoreTable table = {{
        row("Coral Finch", 2735, "00:09:22", "07/09/1905"),
        row("Marlin Hayes", 1820, "00:18:09", "05/10/1965"),
        row("Nerys Tidewell", 1740, "00:34:41", "13/08/2008"),
        row("Oskar Brine", 1712, "00:21:32", "18/12/2007"),
        row("Pearl Okafor", 1690, "00:11:37", "02/07/1785"),
        row("Dorian Kelp", 1550, "01:04:15", "24/10/2008"),
        row("Isla Fathom", 1405, "00:01:52", "15/05/1668"),
        row("Rowan Shoal", 1335, "00:10:37", "14/02/1970"),
        row("Maren Lutz", 1230, "00:08:54", "23/12/1958"),
        row("Tobias Reef", 1110, "00:04:42", "08/11/1647"),
        row("Ondine Hart", 1055, "00:08:53", "17/09/1931"),
        row("Caspian Moor", 910, "00:12:09", "10/04/1943"),
        row("Wren Saltmarsh", 800, "00:05:52", "12/08/2008"),
        row("Nautilus Ned", 725, "00:05:28", "08/12/1973"),
        row("Sable Wader", 650, "00:26:33", "16/11/1965"),
        row("Delphine Ross", 530, "01:03:18", "19/06/1992"),
        row("Finn Harbour", 415, "00:00:24", "25/10/1995"),
        row("Lagoon Lou", 345, "00:02:12", "09/07/1969"),
        row("Kai Driftwood", 210, "00:11:02", "14/11/1962"),
        row("Morwenna Quay", 120, "00:02:54", "09/04/1982"),
    }};
    return table;
}

void CreateDefaultScoreFiles() {
    for (int32_t n = 1; n <= 4; ++n) {
        std::vector<uint8_t> image;
        for (int k = 1; k <= ScoreTableSize; ++k) {
            ScoreRec = DefaultScoreTable()[static_cast<size_t>(k - 1)];
            put(image, k, ScoreRec);
        }
        replaceTable(ScoreFilePath(n), image);
    }
}

void LoadScoreLimits() {
    MapDifficulty(Difficulty, DifficultyIndex, DifficultyName);
    std::vector<uint8_t> image;
    if (!readTable(ScoreFilePath(DifficultyIndex), image)) {
        // No table, no limits: the announcements stay quiet.
        MinHighScore = 0;
        TopScore = 0;
        return;
    }
    const int32_t last = recordOf(image, ScoreTableSize).Score;
    MinHighScore = last == EmptyScore ? 0 : last;
    const int32_t best = recordOf(image, 1).Score;
    TopScore = best == EmptyScore ? 0 : best;
}

void RemoveTableLeftovers() {
    for (int32_t n = 1; n <= 4; ++n) platform::RemoveReplaceLeftovers(ScoreFilePath(n));
}

ScoreTable ReadScoreTable(const std::string& path) {
    ScoreTable table;
    std::vector<uint8_t> image;
    readTable(path, image);
    for (int k = 1; k <= ScoreTableSize; ++k) table[static_cast<size_t>(k - 1)] = recordOf(image, k);
    return table;
}

std::string DateText(const QDate& day, const QLocale& locale) {
    // The date field holds ten characters of Windows-1252. The player's own short date
    // fits in most places ("17/12/2026", "2026-12-17", "17.12.26"), but not everywhere:
    // the C locale writes "17 Dec 2026", and some scripts have no Windows-1252 letters.
    // A date that would be cut or garbled is written as the built-in entries are.
    const std::string shown = locale.toString(day, QLocale::ShortFormat).toStdString();
    const bool fits = QString::fromStdString(shown).size() <= 10 && FromCp1252(ToCp1252(shown)) == shown;
    return fits ? shown : day.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}

std::string TodayText() { return DateText(QDate::currentDate(), QLocale::system()); }

void EnterHighScore(int32_t score) {
    const std::string path = ScoreFilePath(DifficultyIndex);
    ScoreRec.Score = score;
    ScoreRec.Name = FixedText(PlayerName, 20);
    ScoreRec.Date = FixedText(TodayText(), 10);
    ScoreRec.Duration = FixedText(ElapsedText, 10);
    LastScore = ScoreRec.Score;

    TablePosition = -1;
    // Until the table says otherwise, it is not known where the game stands.
    ResultNotStored = true;
    std::vector<uint8_t> image;
    if (readTable(path, image)) {
        // From the bottom up, past every entry the new score beats: it goes below every
        // entry with the same score, so the older of two equal scores stays higher.
        int i = ScoreTableSize;
        while (i >= 1 && score > recordOf(image, i).Score) --i;
        const int p = i + 1;
        if (p > ScoreTableSize) ResultNotStored = false;  // read and not good enough
        if (p <= ScoreTableSize) {
            // The whole table is written at once, with the bytes the entries moving down
            // one place would leave: the old record 20 falls out. Slots beyond the old end
            // of a short file move down as empty slots.
            const std::vector<uint8_t> before = image;
            for (int j = ScoreTableSize; j >= p + 1; --j) {
                const auto above = platform::RecordAt(before, j - 1, ScoreRecordLength);
                if (above) {
                    const ScoreRecordBytes copy = [&] {
                        ScoreRecordBytes b{};
                        std::copy(above->begin(), above->end(), b.begin());
                        return b;
                    }();
                    platform::PutRecord(image, j, copy);
                } else {
                    put(image, j, ClearedScoreRecord());
                }
            }
            put(image, p, ScoreRec);
            // A table that could not be written does not hold the game.
            // The table keeps its mode: one the player made read-only is not written.
            if (replaceTable(path, image)) {
                TablePosition = p;
                ResultNotStored = false;
            }
        }
    }
    ShowGameResult = true;
}

}  // namespace app
