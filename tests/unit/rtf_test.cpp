// The help document's reader: what a small document turns into, what it refuses, and
// that hostile input stays harmless.
#include "platform/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using platform::readRtf;
using platform::RtfError;

namespace {

// Feeds small RTF strings to readRtf and inspects the QTextDocument it fills: first the text, then
// character, paragraph and tab formats, then refusals, limits and files on disk. plain() serves
// the text table and formatAt() the character formats. Refusal tests put text into the document
// beforehand, so they can show that a failed read leaves it in place.
std::string plain(const std::string& rtf) {
    QTextDocument doc;
    RtfError e;
    EXPECT_TRUE(readRtf(rtf, doc, &e)) << rtf << ": " << e.description;
    return doc.toPlainText().toStdString();
}

// The format of the first character of `needle` in the document.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& needle) {
    // Finds the first match only, so a word looked up here must not occur earlier in the test's
    // text.
    const QTextCursor c = doc.find(needle);
    EXPECT_FALSE(c.isNull()) << needle.toStdString();
    QTextCursor at(c);
    // charFormat() describes the character before the cursor, so the cursor has to stand one place
    // behind the start of the match.
    at.setPosition(c.selectionStart() + 1);
    return at.charFormat();
}

struct TextCase {
    const char* rtf;
    const char* text;
};

TEST(Rtf, TextOfSmallDocuments) {
    const TextCase cases[] = {
        {R"({\rtf1 Hello})", "Hello"},
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}Hello\par World})", "Hello\nWorld"},
        {R"({\rtf1 a\tab b})", "a\tb"},
        {R"({\rtf1 a\line b})", "a\nb"},
        {R"({\rtf1 \{x\} \\})", "{x} \\"},
        {R"({\rtf1 caf\'e9 \'80 \'93q\'94})", "caf\u00e9 \u20ac \u201cq\u201d"},
        {R"({\rtf1 \u8364?x})", "\u20acx"},
        {R"({\rtf1\uc2 \u8364\'80\'80x})", "\u20acx"},
        {R"({\rtf1\uc0 \u-3913 x})", "\uf0b7x"},
        {R"({\rtf1 a\emdash b\endash c\bullet\lquote\rquote\ldblquote\rdblquote})",
         "a\u2014b\u2013c\u2022\u2018\u2019\u201c\u201d"},
        {R"({\rtf1 a{\*\unknown hidden}b})", "ab"},
        {R"({\rtf1 a{\info{\title T}}b{\stylesheet{\s0 Normal;}}c})", "abc"},
        {R"({\rtf1 a{\pict\wmetafile8 0123abcd}b})", "ab"},
        {R"({\rtf1 a\bin3 {}}b})", "ab"},
        {"{\\rtf1 one\r\ntwo}", "onetwo"},
        {"  {\\rtf1 x}", "x"},
        {R"({\rtf1 x} trailing)", "x"},
        {R"({\rtf1 unclosed {\b group)", "unclosed group"},
        {R"({\rtf1 a\~b\-c\_d})", "a bc\u2011d"},  // plain text shows the hard blank as a blank
        {R"({\rtf1 \fooBar123 word})", "word"},
        {R"({\rtf1 \b99999999999999999999 x})", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain(c.rtf), c.text) << c.rtf;
}

TEST(Rtf, CharacterFormats) {
    QTextDocument doc;
    // The colour table opens with an empty entry 0, so \cf1 is the first colour written out and
    // \cf2 the second. Formats set inside a group end with it, which is why "plain" and "under"
    // can sit next to differently formatted words.
    ASSERT_TRUE(readRtf(R"({\rtf1{\colortbl;\red255\green204\blue0;\red10\green20\blue30;})"
                        R"({\fonttbl{\f1\froman Liberation Serif;}})"
                        R"(\b Bold\b0  plain {\i italic} {\ul under\ulnone line} )"
                        R"(\fs40 big\fs24  {\cf1 gold} {\cf2 dark} {\f1 serif} {\cf9 nocolor})"
                        R"(\plain reset})",
                        doc));
    EXPECT_EQ(formatAt(doc, "Bold").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, "plain").fontWeight(), QFont::Normal);
    EXPECT_TRUE(formatAt(doc, "italic").fontItalic());
    EXPECT_FALSE(formatAt(doc, "plain").fontItalic());
    EXPECT_TRUE(formatAt(doc, "under").fontUnderline());
    EXPECT_FALSE(formatAt(doc, "line").fontUnderline());
    // \fs counts half points: 40 gives 20 pt and 24 gives 12 pt.
    EXPECT_DOUBLE_EQ(formatAt(doc, "big").fontPointSize(), 20.0);
    EXPECT_DOUBLE_EQ(formatAt(doc, "gold").fontPointSize(), 12.0);
    EXPECT_EQ(formatAt(doc, "gold").foreground().color(), QColor(255, 204, 0));
    EXPECT_EQ(formatAt(doc, "dark").foreground().color(), QColor(10, 20, 30));
    // Index 9 lies outside the colour table; no brush means the text carries no colour of its own.
    EXPECT_EQ(formatAt(doc, "nocolor").foreground().style(), Qt::NoBrush);
    EXPECT_EQ(formatAt(doc, "serif").fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    EXPECT_EQ(formatAt(doc, "reset").fontWeight(), QFont::Normal);
}

TEST(Rtf, ParagraphFormatsApplyToTheirParagraph) {
    QTextDocument doc;
    // The last paragraph has no \par, so its alignment must also be applied when the text simply
    // ends.
    ASSERT_TRUE(readRtf(R"({\rtf1\qc\sa150 Title\par\pard\li300\fi-150 Item\par\pard\qr Right})", doc));
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock title = doc.begin();
    const QTextBlock item = title.next();
    const QTextBlock right = item.next();
    EXPECT_EQ(title.text(), "Title");
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Lengths are in twips, 15 to a pixel at 96 dpi: 150 becomes 10, 300 becomes 20 and -150
    // becomes -10.
    EXPECT_DOUBLE_EQ(title.blockFormat().bottomMargin(), 10.0);
    EXPECT_DOUBLE_EQ(item.blockFormat().leftMargin(), 20.0);
    EXPECT_DOUBLE_EQ(item.blockFormat().textIndent(), -10.0);
    // \pard has to drop the centring of the title, since Item sets no alignment itself.
    EXPECT_EQ(item.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(right.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(Rtf, TabStopsBelongToTheirParagraph) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(R"({\rtf1\pard\tx1500\tx3000 a\tab b\tab c\par\pard d\tab e\par\pard\tx600 f})", doc));
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock first = doc.begin();
    EXPECT_EQ(first.text(), "a\tb\tc");
    const QList<QTextOption::Tab> tabs = first.blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    // Again 15 twips to a pixel: 1500 gives 100, 3000 gives 200 and, in the last paragraph, 600
    // gives 40.
    EXPECT_DOUBLE_EQ(tabs[0].position, 100.0);
    EXPECT_DOUBLE_EQ(tabs[1].position, 200.0);
    EXPECT_TRUE(first.next().blockFormat().tabPositions().isEmpty());  // \pard forgets them
    ASSERT_EQ(first.next().next().blockFormat().tabPositions().size(), 1);
    EXPECT_DOUBLE_EQ(first.next().next().blockFormat().tabPositions()[0].position, 40.0);
}

TEST(Rtf, RefusesWhatIsNotRtfAndKeepsTheDocument) {
    // Near misses are included: the header without its brace, without its backslash, and a byte
    // order mark followed by ordinary text.
    const char* bad[] = {
        "", "Hello", "rtf1 x", "{rtf1 x}", "\xEF\xBB\xBFnot rtf",
    };
    for (const char* in : bad) {
        QTextDocument doc;
        doc.setPlainText("RichTextBox1");
        RtfError e;
        EXPECT_FALSE(readRtf(in, doc, &e)) << in;
        EXPECT_EQ(e.number, platform::RtfErrInvalidFormat);
        EXPECT_EQ(e.description, "Invalid file format");
        EXPECT_EQ(doc.toPlainText(), "RichTextBox1");
    }
}

TEST(Rtf, LimitsOnNestingAndSize) {
    QTextDocument doc;
    doc.setPlainText("kept");
    std::string deep = "{\\rtf1 ";
    // These groups are never closed, but the reader accepts unclosed groups, so only the depth can
    // cause the refusal.
    for (int i = 0; i < platform::RtfMaxDepth + 10; ++i) deep += "{";
    deep += "x";
    RtfError e;
    EXPECT_FALSE(readRtf(deep, doc, &e));
    EXPECT_EQ(doc.toPlainText(), "kept");

    std::string ok = "{\\rtf1 ";
    // With the outer group this makes RtfMaxDepth - 1 levels, just inside the limit.
    for (int i = 0; i < platform::RtfMaxDepth - 2; ++i) ok += "{";
    ok += "deep";
    EXPECT_TRUE(readRtf(ok, doc, &e));
    EXPECT_EQ(doc.toPlainText(), "deep");

    std::string big = "{\\rtf1 ";
    // Pads a valid start with letters to one byte over the limit, so size is the only reason to
    // refuse it.
    big.resize(platform::RtfMaxBytes + 1, 'a');
    EXPECT_FALSE(readRtf(big, doc, &e));
}

TEST(Rtf, FilesThatCannotBeReadGiveTheSystemError) {
    QTextDocument doc;
    RtfError e;
    EXPECT_FALSE(platform::loadRtfFile("/nonexistent/QuickStart.rtf", doc, &e));
    EXPECT_EQ(e.number, ENOENT);
    EXPECT_EQ(e.description, std::strerror(ENOENT));

    const auto dir = std::filesystem::temp_directory_path();
    // A directory exists but has no contents to read as a file, so the error must differ from that
    // of a missing path.
    EXPECT_FALSE(platform::loadRtfFile(dir.string(), doc, &e));
    EXPECT_EQ(e.number, EISDIR);

    const auto path = dir / "kelvara_rtf_test.rtf";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(path) << "{\\rtf1 From a file\\par}";
    EXPECT_TRUE(platform::loadRtfFile(path.string(), doc, &e));
    // Trimmed because the closing \par may leave an empty paragraph at the end.
    EXPECT_EQ(doc.toPlainText().trimmed(), "From a file");
    std::filesystem::remove(path);
}

TEST(Rtf, TheHelpDocumentReads) {
    QTextDocument doc;
    RtfError e;
    // Stops here on failure, since the searches below would only repeat the error on an empty
    // document.
    ASSERT_TRUE(platform::loadRtfFile(KELVARA_DATA_DIR "/QuickStart.rtf", doc, &e)) << e.description;
    const QString text = doc.toPlainText();
    for (const char* s : {"F2", "Space", "Escape", "mouse", "lines"})
        EXPECT_TRUE(text.contains(s, Qt::CaseInsensitive)) << s;
    // A backslash or "rtf" in the text would mean that control words had leaked through as
    // content.
    EXPECT_FALSE(text.contains('\\'));
    EXPECT_FALSE(text.contains("rtf"));
}

}  // namespace
