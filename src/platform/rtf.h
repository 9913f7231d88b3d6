// A small reader of rich text (RTF) into a QTextDocument, for the help document.
//
// It knows the part of RTF that a word processor's plain documents use: groups,
// the font and colour tables, bold, italic, underline, font size and colour,
// paragraphs with alignment, indents and tab stops, line breaks, tabs, the code-page escapes
// (\'hh in Windows-1252), Unicode escapes (\uN with \ucN) and the named punctuation.
// Anything else is skipped. Any input is safe: the nesting depth, the numbers and the
// size of the input are bounded, and text that is not RTF is refused.
#pragma once

#include <string>
#include <string_view>

class QTextDocument;

namespace platform {

// Why a document could not be read: a number and its description, as the error box
// shows them.
struct RtfError {
    int number = 0;
    std::string description;
};

// The limits that keep a hostile file harmless.
constexpr size_t RtfMaxBytes = 8u << 20;  // 8 MiB
constexpr int RtfMaxDepth = 128;          // groups inside groups

// The runtime's "Invalid file format" error, for a file that is not RTF.
constexpr int RtfErrInvalidFormat = 321;

// Replaces `doc`'s content with the document in `rtf`. False (and `doc` left as it
// was) when the text is not RTF or breaks a limit.
bool readRtf(std::string_view rtf, QTextDocument& doc, RtfError* error = nullptr);

// Reads the file at `path`: errno and its text when it cannot be opened or read.
bool loadRtfFile(const std::string& path, QTextDocument& doc, RtfError* error = nullptr);

}  // namespace platform
