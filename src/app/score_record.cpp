/*
 * Turns a score entry into its 44 bytes and back. On the way out each text is first cut or padded
 * to its field's width in characters, then mapped one character to one byte, so the offsets 0, 20,
 * 24 and 34 hold whatever the text. On the way in the same offsets are read and each byte becomes
 * one character again, kept in memory as UTF-8.
 */
#include "app/score_record.h"

#include <QString>
#include <QList>

namespace app {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252. The five it leaves undefined map to the control
// characters of the same number, so every byte reads back as it was written.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char toByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // The index in the table is the byte less 0x80: the euro sign, 0x20AC, sits at 0 and gives
    // 0x80; 0x0160 sits at 10 and gives 0x8A.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

char32_t fromByte(uint8_t b) {
    if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
    return b;
}

void putText(ScoreRecordBytes& out, size_t at, const std::string& text, size_t width) {
    // Padding comes before the conversion: the loop below reads `width` bytes, which a shorter
    // text would not have.
    const std::string bytes = ToCp1252(FixedText(text, width));
    for (size_t i = 0; i < width; ++i) out[at + i] = static_cast<uint8_t>(bytes[i]);
}

std::string getText(std::span<const uint8_t, ScoreRecordLength> in, size_t at, size_t width) {
    return FromCp1252(std::string(reinterpret_cast<const char*>(in.data()) + at, width));
}

}  // namespace

std::string FixedText(const std::string& text, size_t width) {
    // Counted in code points, not UTF-8 bytes: an accented letter takes one place of the field,
    // and none is cut in half.
    const QList<uint> chars = QString::fromStdString(text).toUcs4();
    QString out;
    for (size_t i = 0; i < width; ++i) {
        const char32_t c = i < static_cast<size_t>(chars.size()) ? chars[static_cast<qsizetype>(i)] : U' ';
        out += QString::fromUcs4(&c, 1);
    }
    return out.toStdString();
}

ScoreRecord ClearedScoreRecord() {
    ScoreRecord r;
    r.Name = std::string(1, '\0') + std::string(19, ' ');
    r.Score = EmptyScore;
    r.Duration = std::string(1, '\0') + std::string(9, ' ');
    r.Date = r.Duration;
    return r;
}

ScoreRecordBytes EncodeScoreRecord(const ScoreRecord& r) {
    ScoreRecordBytes out{};
    putText(out, 0, r.Name, 20);
    const uint32_t s = static_cast<uint32_t>(r.Score);
    // Lowest byte first, whatever the machine's own order: 2735 is 0x0AAF and is stored as AF 0A
    // 00 00. The unsigned copy carries negative scores through the shifts unchanged.
    for (size_t i = 0; i < 4; ++i) out[20 + i] = static_cast<uint8_t>(s >> (8 * i));
    putText(out, 24, r.Duration, 10);
    putText(out, 34, r.Date, 10);
    return out;
}

ScoreRecord DecodeScoreRecord(std::span<const uint8_t, ScoreRecordLength> bytes) {
    ScoreRecord r;
    r.Name = getText(bytes, 0, 20);
    uint32_t s = 0;
    for (size_t i = 0; i < 4; ++i) s |= static_cast<uint32_t>(bytes[20 + i]) << (8 * i);
    r.Score = static_cast<int32_t>(s);
    r.Duration = getText(bytes, 24, 10);
    r.Date = getText(bytes, 34, 10);
    return r;
}

std::string ToCp1252(const std::string& utf8) {
    std::string out;
    for (const uint c : QString::fromStdString(utf8).toUcs4()) out += toByte(c);
    return out;
}

std::string FromCp1252(const std::string& bytes) {
    QString out;
    for (const char b : bytes) {
        const char32_t c = fromByte(static_cast<uint8_t>(b));
        out += QString::fromUcs4(&c, 1);
    }
    return out.toStdString();
}

}  // namespace app
