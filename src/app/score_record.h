// One entry of a top-20 table and its 44 bytes on disk.
//
// The tables are files other copies of the game wrote and read, so the layout is fixed
// byte for byte: the name (20), the score (signed 32-bit little-endian), the game's
// length (10) and its date (10), text one byte a character in the Windows-1252 code
// page with no terminators. Characters that code page cannot hold are stored as "?".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace app {

// Marks an empty slot; any real score is greater.
constexpr int32_t EmptyScore = -9999;
constexpr size_t ScoreRecordLength = 44;
constexpr int ScoreTableSize = 20;

// In memory each text holds exactly its field's number of characters (UTF-8).
struct ScoreRecord {
    std::string Name = std::string(20, ' ');
    int32_t Score = 0;
    std::string Duration = std::string(10, ' ');
    std::string Date = std::string(10, ' ');
    bool operator==(const ScoreRecord&) const = default;
};

using ScoreRecordBytes = std::array<uint8_t, ScoreRecordLength>;

// `text` assigned to a field `width` characters wide: its first characters, blanks after
// a shorter one.
std::string FixedText(const std::string& text, size_t width);

// The record a table's Clear writes into every slot, and what a read beyond a file's
// end gives: an empty slot with a NUL at the start of each text.
ScoreRecord ClearedScoreRecord();

ScoreRecordBytes EncodeScoreRecord(const ScoreRecord& r);
ScoreRecord DecodeScoreRecord(std::span<const uint8_t, ScoreRecordLength> bytes);

// The Windows-1252 text of `utf8` ('?' for what it cannot hold), and back.
std::string ToCp1252(const std::string& utf8);
std::string FromCp1252(const std::string& bytes);

}  // namespace app
