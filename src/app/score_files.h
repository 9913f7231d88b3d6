// The four top-20 score tables, one file per difficulty, and the result of the last
// finished game.
//
// Record 1 is the best entry; the records run by descending score, and of equal scores
// the older entry stands higher. A table is always replaced whole (see
// platform/recordfile.h), so an interrupted write never leaves a half-shifted table.
// Failures are reported with the common error box and the work goes on.
#pragma once

#include "app/score_record.h"

#include <QDate>
#include <QLocale>

#include <array>
#include <cstdint>
#include <string>

namespace app {

// The difficulty in its three forms: the level-1 fall interval (the setting), the index
// of its table (1 to 4) and its name.
enum DifficultyLevel : int32_t { dlEasy = 900, dlNormal = 800, dlHard = 700, dlInsane = 600 };
// Sets `index` and `name` from `difficulty`; false (and both unchanged) for any other value.
bool MapDifficulty(int32_t difficulty, int32_t& index, std::string& name);

using ScoreTable = std::array<ScoreRecord, ScoreTableSize>;

// --- the last game's result, read by the score window, the statistics and the submission
inline ScoreRecord ScoreRec;          // the record buffer every table write goes through
inline int32_t LastScore = 0;         // the score of the last finished game
inline int32_t TablePosition = 0;     // its place 1 to 20, -1 when it did not reach the table
inline bool ShowGameResult = false;   // the score window opens with the result
// True when the table could not be read or the game's entry not written: the game is
// not in the table, but neither was it shown to fall short (TablePosition is -1).
inline bool ResultNotStored = false;

// The folder of the score files, with a trailing separator. Until start-up picks it, the
// "scores" folder beside the program.
const std::string& ScoresFolder();
void setScoresFolder(const std::string& folder);
// Start-up's choice: the "scores" folder beside the program, made with the default tables
// when it is missing; when the program's folder cannot take it (installed read-only), the
// per-user folder $XDG_DATA_HOME/kelvara/scores (by default ~/.local/share), made the same
// way. An existing folder is left as it is, whatever it holds.
void PrepareScoresFolder();
// The per-user folder used when the program's folder is read-only.
std::string UserScoresFolder();

// The file of table `index` ("scores" + index + ".dat").
std::string ScoreFilePath(int32_t index);

// Writes the built-in table into all four files, 1 to 4.
void CreateDefaultScoreFiles();
// Removes the temporary files a write of the four tables killed half-way left beside
// them. Only while this program alone may write them (it holds the single-instance lock).
void RemoveTableLeftovers();
// The built-in table: the same twenty rows for every difficulty.
const ScoreTable& DefaultScoreTable();

// DifficultyIndex and DifficultyName from Difficulty, then MinHighScore and TopScore from
// records 20 and 1 of that table (0 for an empty slot).
void LoadScoreLimits();

// The twenty records of a table as read: a record beyond the file's end (or cut short)
// is the cleared record, an empty slot. A failure is reported and gives cleared records.
ScoreTable ReadScoreTable(const std::string& path);

// Places a finished game's `score` into the current difficulty's table (its entry built
// in ScoreRec with PlayerName, today's date and ElapsedText), sets LastScore,
// TablePosition, ResultNotStored and ShowGameResult. A game that does not enter the
// table leaves the file untouched, and a table that may not be written (made
// read-only) is not written: the game is then not stored.
void EnterHighScore(int32_t score);

// Today's date in the system's short date format, as a table entry's date: where that
// format does not fit the entry's ten Windows-1252 characters, day/month/year as the
// built-in entries have it ("17/12/2026").
std::string TodayText();
// `day` as TodayText writes it under `locale`.
std::string DateText(const QDate& day, const QLocale& locale);

}  // namespace app
