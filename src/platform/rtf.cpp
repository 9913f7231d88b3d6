// The RTF reader. One pass over the text with a stack of group states; text runs are
// written to the document with the character format of their group, paragraphs get
// the paragraph format in force at their \par. The same pass runs first without a
// document, so a file that breaks a limit is refused before anything is replaced.
#include "platform/rtf.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Windows-1252 in the range where it differs from Latin-1 (0 where the code page
// has no character).
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F the two code pages agree, so the byte is the character. Inside, the table
// decides: 0x93 is entry 19, the left double quote U+201C, while 0x81, whose entry is 0, becomes
// the replacement character U+FFFD.
QChar fromCp1252(unsigned char c) {
    if (c >= 0x80 && c < 0xA0) {
        const char16_t u = Cp1252High[c - 0x80];
        return u ? QChar(u) : QChar(0xFFFD);
    }
    return QChar(c);
}

// Where a group's characters go. A nested group starts with its parent's destination, so the {\f0
// ...} groups inside \fonttbl still feed the font table.
enum class Dest { Text, FontTable, ColorTable, Skip };

// These defaults are what \plain restores. Sizes are in half points, so 24 means 12 pt; a font of
// -1 leaves the family unset.
struct CharState {
    bool bold = false, italic = false, underline = false;
    int halfPoints = 24;
    int color = 0;  // index into the colour table; 0 is the automatic colour
    int font = -1;
};

struct ParState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
    std::vector<int> tabs;  // tab stops, twips from the left edge
};

// Each '{' copies the tab stops with the rest of the group, so this also bounds the cost of deep
// nesting. Further \tx words are ignored.
constexpr size_t kMaxTabStops = 64;

struct Group {
    CharState chr;
    ParState par;
    Dest dest = Dest::Text;
    int uc = 1;
};

// Destinations whose content is not part of the text.
bool skippedDestination(std::string_view w) {
    static constexpr std::string_view names[] = {
        "info", "stylesheet", "pict", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "object", "fldinst", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable",
        "listoverridetable", "rsidtbl", "generator", "author", "operator", "title",
        "subject", "comment", "keywords", "doccomm", "filetbl", "revtbl", "bkmkstart",
        "bkmkend", "xe", "tc", "txe", "nonshppict", "shppict", "mmathPr", "pgdsctbl",
    };
    for (auto n : names)
        if (w == n) return true;
    return false;
}

// Takes a long long because a parameter may have ten digits, more than an int holds. Clamping
// comes before the cast, so \fs9999999999 ends up as 400.
int clampInt(long long v, int lo, int hi) {
    return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

// One object serves one pass, since run() does not reset the stack and the tables. With a null
// cursor it parses and checks limits in the same way but inserts nothing, and its result does not
// depend on the cursor.
class Reader {
public:
    Reader(std::string_view in, QTextCursor* out) : in_(in), out_(out) {}

    bool run(RtfError* error) {
        size_t start = 0;
        while (start < in_.size() && std::isspace(static_cast<unsigned char>(in_[start]))) ++start;
        if (in_.size() > RtfMaxBytes || in_.substr(start, 5) != "{\\rtf")
            return fail(error, RtfErrInvalidFormat, "Invalid file format");
        pos_ = start;
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                // Pending text is written before the stack changes, so one run never mixes the
                // formats of two groups.
                flush();
                if (stack_.size() >= static_cast<size_t>(RtfMaxDepth))
                    return fail(error, RtfErrInvalidFormat, "Invalid file format");
                // The outermost group starts from the defaults, a nested one from its parent's
                // state. groupStart_ then marks the next item as the one that may name a table or
                // be \*.
                stack_.push_back(stack_.empty() ? Group{} : stack_.back());
                groupStart_ = true;
                continue;
            }
            if (stack_.empty()) break;  // text after the document's closing brace
            if (c == '}') {
                flush();
                // Must come before the pop, because it looks at the closing group's destination.
                endTableEntryIfOpen();
                // The last paragraph is formatted after the loop, when the stack may be empty, so
                // the outermost group's paragraph format is kept for blockFormat().
                if (stack_.size() == 1) lastPar_ = g().par;
                stack_.pop_back();
                groupStart_ = false;
                if (stack_.empty()) break;
                continue;
            }
            if (c == '\\') {
                controlWord();
                continue;
            }
            groupStart_ = false;
            // Raw line ends merely wrap the RTF source; they are neither spaces nor paragraph
            // breaks.
            if (c == '\r' || c == '\n' || c == '\0') continue;
            if (c == '\t') { text(QChar('\t')); continue; }
            text(fromCp1252(static_cast<unsigned char>(c)));
        }
        flush();
        finishParagraph();
        return true;
    }

private:
    static bool fail(RtfError* error, int number, const char* description) {
        if (error) *error = {number, description};
        return false;
    }

    Group& g() { return stack_.back(); }

    void controlWord() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        std::string word;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
            // Letters beyond the 32nd are dropped but still consumed, so the tail of an overlong
            // word does not turn up as text.
            if (word.size() < 32) word += in_[pos_];
            ++pos_;
        }
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < in_.size() && in_[pos_] == '-') { negative = true; ++pos_; }
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            // Ten digits keep param well inside a long long; later ones are consumed and ignored.
            if (digits < 10) param = param * 10 + (in_[pos_] - '0');
            ++digits;
            ++pos_;
            hasParam = true;
        }
        if (negative) param = -param;
        // One space after a control word belongs to the word. A second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        const bool first = groupStart_;
        groupStart_ = false;
        apply(word, hasParam, param, first);
    }

    void controlSymbol(char c) {
        const bool first = groupStart_;
        groupStart_ = false;
        switch (c) {
        case '\\': case '{': case '}': text(QChar(c)); break;
        case '~': text(QChar(0x00A0)); break;
        case '_': text(QChar(0x2011)); break;
        case '-': break;  // optional hyphen
        case '*':
            if (first) g().dest = Dest::Skip;  // an optional destination we do not know
            break;
        case '\'': {
            // Two hex digits make one byte: \'e9 gives 14 * 16 + 9 = 233, an e with an acute
            // accent. With fewer than two, whatever was read is consumed and no character results.
            int v = 0, n = 0;
            while (n < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_]))) {
                const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(in_[pos_++])));
                v = v * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
                ++n;
            }
            if (n == 2) text(fromCp1252(static_cast<unsigned char>(v)));
            break;
        }
        // With CR LF line ends the CR is taken here and run() drops the LF, so there is one
        // paragraph break, not two.
        case '\r': case '\n': paragraph(); break;  // "\" at a line end is a \par
        default: break;
        }
    }

    void apply(const std::string& w, bool has, long long p, bool first) {
        if (stack_.empty()) return;
        // A switch without a number turns on: \b and \b1 give bold, \b0 ends it.
        const int on = has ? (p != 0) : 1;
        if (w == "bin") {  // binary data: skipped whole
            // Handled before the destination is looked at, because raw bytes in a skipped picture
            // may also hold braces that would upset the group stack. The count is held to what is
            // left: \bin500 with 20 bytes remaining moves to the end, and a negative count moves
            // nowhere.
            pos_ += static_cast<size_t>(clampInt(p, 0, static_cast<int>(in_.size() - pos_)));
            return;
        }
        if (first && (w == "fonttbl")) { g().dest = Dest::FontTable; return; }
        if (first && (w == "colortbl")) {
            g().dest = Dest::ColorTable;
            colors_.clear();
            entryOpen_ = false;
            return;
        }
        // Groups nested in this one inherit Skip, and the closing brace brings the outer
        // destination back.
        if (skippedDestination(w)) { g().dest = Dest::Skip; return; }
        Dest d = g().dest;
        if (d == Dest::Skip) return;
        if (d == Dest::ColorTable) {
            if (w == "red") { entry_.red = clampInt(p, 0, 255); entryOpen_ = true; }
            else if (w == "green") { entry_.green = clampInt(p, 0, 255); entryOpen_ = true; }
            else if (w == "blue") { entry_.blue = clampInt(p, 0, 255); entryOpen_ = true; }
            return;
        }
        if (d == Dest::FontTable) {
            if (w == "f") { fontNumber_ = clampInt(p, 0, 65535); fontName_.clear(); }
            return;
        }
        // The words below may change the format, so text read so far is written under the old one
        // first.
        flush();
        CharState& c = g().chr;
        ParState& par = g().par;
        if (w == "par" || w == "page" || w == "sect") paragraph();
        else if (w == "line") text(QChar(QChar::LineSeparator));
        else if (w == "tab") text(QChar('\t'));
        else if (w == "b") c.bold = on;
        else if (w == "i") c.italic = on;
        else if (w == "ul") c.underline = on;
        else if (w == "ulnone") c.underline = false;
        else if (w == "fs") c.halfPoints = has ? clampInt(p, 2, 400) : 24;
        else if (w == "cf") c.color = clampInt(p, 0, 1 << 16);
        else if (w == "f") c.font = clampInt(p, 0, 65535);
        else if (w == "plain") c = CharState{};
        else if (w == "pard") par = ParState{};
        else if (w == "ql") par.align = Qt::AlignLeft;
        else if (w == "qc") par.align = Qt::AlignHCenter;
        else if (w == "qr") par.align = Qt::AlignRight;
        else if (w == "qj") par.align = Qt::AlignJustify;
        else if (w == "li") par.left = clampInt(p, -30000, 30000);
        else if (w == "ri") par.right = clampInt(p, -30000, 30000);
        else if (w == "fi") par.first = clampInt(p, -30000, 30000);
        else if (w == "sb") par.before = clampInt(p, 0, 30000);
        else if (w == "sa") par.after = clampInt(p, 0, 30000);
        else if (w == "tx" && par.tabs.size() < kMaxTabStops) par.tabs.push_back(clampInt(p, 0, 30000));
        else if (w == "uc") g().uc = clampInt(p, 0, 10);
        else if (w == "u") {
            long long v = p < 0 ? p + 65536 : p;
            text(QChar(static_cast<char16_t>(clampInt(v, 0, 0xFFFF))));
            skip_ = g().uc;
        }
        else if (w == "emdash") text(QChar(0x2014));
        else if (w == "endash") text(QChar(0x2013));
        else if (w == "bullet") text(QChar(0x2022));
        else if (w == "lquote") text(QChar(0x2018));
        else if (w == "rquote") text(QChar(0x2019));
        else if (w == "ldblquote") text(QChar(0x201C));
        else if (w == "rdblquote") text(QChar(0x201D));
        else if (w == "emspace" || w == "enspace" || w == "qmspace") text(QChar(' '));
    }

    // Plain, escaped and named characters all arrive here, so fallback skipping and the choice of
    // destination happen in one place.
    void text(QChar ch) {
        if (stack_.empty()) return;
        if (skip_ > 0) { --skip_; return; }  // the fallback of a \u character
        switch (g().dest) {
        case Dest::Skip: return;
        case Dest::ColorTable:
            // A semicolon ends an entry, and one without components stores an invalid colour. In
            // {\colortbl;\red255\green0\blue0;} entry 0 is therefore automatic and entry 1 red,
            // which is what \cf1 selects. The list stops growing at 1024 entries.
            if (ch == ';') {
                colors_.push_back(entryOpen_ ? QColor(entry_.red, entry_.green, entry_.blue) : QColor());
                entry_ = {};
                entryOpen_ = false;
                if (colors_.size() > 1024) colors_.pop_back();
            }
            return;
        case Dest::FontTable:
            if (ch == ';') {
                // Font numbers may leave gaps: if \f5 comes first the list grows to six, and
                // charFormat() passes over the empty names. Numbers from 1024 up are not stored.
                if (fontNumber_ >= 0 && fonts_.size() < 1024) {
                    if (fonts_.size() <= static_cast<size_t>(fontNumber_) && fontNumber_ < 1024)
                        fonts_.resize(fontNumber_ + 1);
                    if (static_cast<size_t>(fontNumber_) < fonts_.size())
                        fonts_[fontNumber_] = fontName_.trimmed();
                }
                fontName_.clear();
            } else if (fontName_.size() < 128) {
                fontName_ += ch;
            }
            return;
        case Dest::Text:
            run_ += ch;
            runFormat_ = charFormat();
            return;
        }
    }

    // Accepts a font entry without its final semicolon, as in {\f0 Arial}, by supplying one. After
    // a properly ended entry the name is empty and nothing happens.
    void endTableEntryIfOpen() {
        if (!stack_.empty() && g().dest == Dest::FontTable && !fontName_.isEmpty())
            text(QChar(';'));
    }

    QTextCharFormat charFormat() const {
        const CharState& c = stack_.back().chr;
        QTextCharFormat f;
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontPointSize(c.halfPoints / 2.0);
        // The tables are consulted as text arrives, so they must come before the text that uses
        // them. An index outside the table, or an entry without a colour, leaves the foreground
        // unset.
        if (c.color > 0 && static_cast<size_t>(c.color) < colors_.size() && colors_[c.color].isValid())
            f.setForeground(colors_[c.color]);
        if (c.font >= 0 && static_cast<size_t>(c.font) < fonts_.size() && !fonts_[c.font].isEmpty())
            f.setFontFamilies({fonts_[c.font]});
        return f;
    }

    QTextBlockFormat blockFormat() const {
        const ParState& p = stack_.empty() ? lastPar_ : stack_.back().par;
        QTextBlockFormat f;
        f.setAlignment(p.align);
        // Twips to pixels at 96 per inch: 1440 / 96 = 15, so 720 twips, half an inch, give 48.
        f.setLeftMargin(p.left / 15.0);
        f.setRightMargin(p.right / 15.0);
        f.setTextIndent(p.first / 15.0);
        f.setTopMargin(p.before / 15.0);
        f.setBottomMargin(p.after / 15.0);
        if (!p.tabs.empty()) {
            QList<QTextOption::Tab> tabs;
            for (const int t : p.tabs) tabs.append(QTextOption::Tab(t / 15.0, QTextOption::LeftTab));
            f.setTabPositions(tabs);
        }
        return f;
    }

    // The pass without a document empties the run as well, so it does not pile up the whole text.
    void flush() {
        if (run_.isEmpty()) return;
        if (out_) out_->insertText(run_, runFormat_);
        run_.clear();
    }

    // The format in force at its end governs the whole paragraph, so the current block is
    // formatted before the next is opened.
    void paragraph() {
        flush();
        if (!out_) return;
        out_->setBlockFormat(blockFormat());
        out_->insertBlock();
    }

    // Formats the last block without opening another, which would add an empty paragraph.
    void finishParagraph() {
        if (out_) out_->setBlockFormat(blockFormat());
    }

    // A view into the caller's text, which must outlive the Reader.
    std::string_view in_;
    QTextCursor* out_;
    size_t pos_ = 0;
    std::vector<Group> stack_;
    bool groupStart_ = false;
    int skip_ = 0;
    QString run_;
    QTextCharFormat runFormat_;
    std::vector<QColor> colors_;
    struct { int red = 0, green = 0, blue = 0; } entry_;
    bool entryOpen_ = false;
    std::vector<QString> fonts_;
    int fontNumber_ = -1;
    QString fontName_;
    ParState lastPar_;
};

}  // namespace

bool readRtf(std::string_view rtf, QTextDocument& doc, RtfError* error) {
    if (!Reader(rtf, nullptr).run(error)) return false;
    doc.clear();
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    // Its result can be ignored: the same text has just passed the same checks. The edit block
    // makes the insertions one change to the document.
    Reader(rtf, &cursor).run(nullptr);
    cursor.endEditBlock();
    return true;
}

bool loadRtfFile(const std::string& path, QTextDocument& doc, RtfError* error) {
    auto failWithErrno = [&](int e) {
        if (error) *error = {e, std::strerror(e)};
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failWithErrno(errno);
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close() may change errno.
            const int e = errno;
            ::close(fd);
            return failWithErrno(e);
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
        if (data.size() > RtfMaxBytes) break;  // refused below, without reading the rest
    }
    ::close(fd);
    return readRtf(data, doc, error);
}

}  // namespace platform
