// The quick-start help window: the document on its blue with Close focused, the error
// box for a missing or foreign file, and printing the selection or the whole help to a
// PDF file through the print dialog.
#include "windows/frmQuickStart.h"

#include "app/app_path.h"
#include "platform/forms/control_site.h"
#include "platform/forms/modal.h"
#include "platform/forms/rich_text_box.h"
#include "support/scripted.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using windows::frmQuickStart;

std::string pdfText(const fs::path& pdf) {
    std::string out;
    if (FILE* p = popen(("pdftotext -q '" + pdf.string() + "' -").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The first page of a PDF in grey levels (0 black to 255 white), as pdftoppm renders
// it at 100 dpi; empty when it cannot.
std::vector<uint8_t> firstPageGrey(const fs::path& pdf) {
    const fs::path base = pdf.parent_path() / "page";
    const std::string cmd = "pdftoppm -q -r 100 -gray -f 1 -l 1 -singlefile '" + pdf.string() + "' '" +
                            base.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    std::ifstream in(base.string() + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P5" || w <= 0 || h <= 0 || max != 255) return {};
    std::vector<uint8_t> grey(static_cast<size_t>(w) * static_cast<size_t>(h));
    in.read(reinterpret_cast<char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    return in ? grey : std::vector<uint8_t>{};
}

class QuickStart : public ::testing::Test {
protected:
    void SetUp() override {
        savedPath_ = app::AppPath();
        folder_ = fs::temp_directory_path() / ("kelvara_help_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        app::setAppPath(folder_.string() + "/");
    }
    void TearDown() override {
        platform::forms::setModalResponder({});
        app::setAppPath(savedPath_);
        fs::remove_all(folder_);
    }
    void useRealDocument() { fs::copy_file(KELVARA_DATA_DIR "/QuickStart.rtf", folder_ / "QuickStart.rtf"); }

    // Runs `inside` on the help window once it shows (and answers a print dialog by
    // printing to `pdf`, or cancelling when `pdf` is empty), then shows the help.
    void showHelp(const std::function<void(frmQuickStart&)>& inside, const fs::path& pdf = {}) {
        platform::forms::setModalResponder([&](QWidget& w) {
            if (auto* help = dynamic_cast<frmQuickStart*>(&w)) {
                ++helpShown_;
                inside(*help);
            } else if (auto* dialog = dynamic_cast<QPrintDialog*>(&w)) {
                ++printDialogs_;
                dialog->printer()->setOutputFileName(QString::fromStdString(pdf.string()));
                dialog->done(pdf.empty() ? QDialog::Rejected : QDialog::Accepted);
            }
        });
        windows::ShowQuickStart(nullptr);
    }

    fs::path folder_;
    std::string savedPath_;
    int helpShown_ = 0;
    int printDialogs_ = 0;
};

TEST_F(QuickStart, ShowsTheDocumentOnItsBlueWithCloseFocused) {
    useRealDocument();
    testing_support::MsgBoxRecorder boxes;
    showHelp([](frmQuickStart& w) {
        EXPECT_EQ(w.caption(), "Quick Start");
        EXPECT_EQ(w.width(), 714);
        EXPECT_EQ(w.height(), 402);
        EXPECT_EQ(w.RichTextBox1->backColor(), platform::rgb(0, 51, 102));
        EXPECT_TRUE(w.RichTextBox1->toPlainText().contains("Quick Start"));
        EXPECT_TRUE(w.RichTextBox1->isReadOnly());
        ASSERT_NE(w.cmdOK, nullptr);
        EXPECT_EQ(w.focusWidget(), w.cmdOK);
        EXPECT_EQ(windows::OpenQuickStart(), &w);
        w.cmdOK_Click();
    });
    EXPECT_EQ(helpShown_, 1);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(windows::OpenQuickStart(), nullptr);
}

TEST_F(QuickStart, AFileThatCannotBeShownGetsTheErrorBoxAndAnEmptyDocument) {
    struct Case {
        const char* content;  // nullptr: no file at all
        QString prompt;
    };
    const Case cases[] = {
        {nullptr, QStringLiteral("2 No such file or directory")},
        {"Just some text, not a document.", QStringLiteral("321 Invalid file format")},
    };
    for (const auto& c : cases) {
        fs::remove(folder_ / "QuickStart.rtf");
        if (c.content) std::ofstream(folder_ / "QuickStart.rtf") << c.content;
        testing_support::MsgBoxRecorder boxes;
        showHelp([](frmQuickStart& w) {
            EXPECT_EQ(w.RichTextBox1->toPlainText(), "");
            EXPECT_TRUE(w.RichTextBox1->document()->isEmpty());
            w.cmdOK_Click();
        });
        ASSERT_EQ(boxes.calls.size(), 1u);
        EXPECT_EQ(boxes.calls[0].prompt, c.prompt);
        EXPECT_EQ(boxes.calls[0].style, platform::forms::vbOKOnly);
    }
}

TEST_F(QuickStart, PrintsTheSelectionOrTheWholeHelpAndCancelPrintsNothing) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is installed";
    useRealDocument();
    const fs::path pdf = folder_ / "help.pdf";

    showHelp([](frmQuickStart& w) {
        // The paragraph about the Space key, selected as a player would drag over it.
        QTextCursor c = w.RichTextBox1->document()->find("drops it at once");
        c.select(QTextCursor::BlockUnderCursor);
        w.RichTextBox1->setTextCursor(c);
        w.cmdPrint_Click();
        w.cmdOK_Click();
    }, pdf);
    std::string text = pdfText(pdf);
    EXPECT_NE(text.find("drops it at once"), std::string::npos) << text;
    EXPECT_EQ(text.find("Scoring"), std::string::npos) << text;

    fs::remove(pdf);
    showHelp([](frmQuickStart& w) {
        w.cmdPrint_Click();
        w.cmdOK_Click();
    }, pdf);
    text = pdfText(pdf);
    for (const char* s : {"Keyboard", "Mouse control", "Scoring", "The windows"})
        EXPECT_NE(text.find(s), std::string::npos) << s;

    fs::remove(pdf);
    showHelp([](frmQuickStart& w) {
        w.cmdPrint_Click();
        w.cmdOK_Click();
    });
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(printDialogs_, 3);
}

// The key lists of the help are two columns: the key, a tab, what it does. The names
// must not run into their meanings ("Left buttonturns"), and each list's meanings
// start in one column.
TEST_F(QuickStart, KeysAndTheirMeaningsStandApartInOneColumn) {
    useRealDocument();
    showHelp([](frmQuickStart& w) {
        QTextDocument* doc = w.RichTextBox1->document();
        doc->setTextWidth(w.RichTextBox1->viewport()->width());
        const qreal space = QFontMetricsF(w.RichTextBox1->font()).horizontalAdvance(QLatin1Char(' '));
        std::vector<qreal> starts;
        int rows = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const int tab = b.text().indexOf(QLatin1Char('\t'));
            if (tab < 0) continue;
            ++rows;
            const QTextLine line = b.layout()->lineForTextPosition(tab);
            ASSERT_TRUE(line.isValid());
            const qreal keyEnd = line.cursorToX(tab), meaning = line.cursorToX(tab + 1);
            EXPECT_GE(meaning - keyEnd, 2 * space) << b.text().toStdString();
            starts.push_back(meaning);
        }
        EXPECT_GE(rows, 15);
        for (const qreal x : starts) EXPECT_NEAR(x, starts.front(), 0.5);
        w.cmdOK_Click();
    });
}

// The help is coloured for its dark-blue window: white body text, pale headings. On
// paper the text has to be dark, or the page looks empty.
TEST_F(QuickStart, ThePrintedHelpIsDarkTextOnWhite) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is installed";
    useRealDocument();
    const fs::path pdf = folder_ / "help.pdf";
    showHelp([](frmQuickStart& w) {
        w.cmdPrint_Click();
        w.cmdOK_Click();
    }, pdf);
    const std::vector<uint8_t> page = firstPageGrey(pdf);
    ASSERT_FALSE(page.empty()) << "no page rendered from " << pdf;
    size_t ink = 0, dark = 0, paper = 0;
    for (const uint8_t g : page) {
        if (g >= 250) ++paper;
        if (g < 200) ++ink;  // where the eye sees text
        if (g < 80) ++dark;  // where it sees it clearly
    }
    EXPECT_GT(paper, page.size() / 2) << "the paper is not white";
    // Letters are thin: a page of text is a few per cent ink, much of it dark at the
    // letters' cores (black text: about 6 % ink, 60 % of it dark; the screen's colours
    // on paper: 0.3 % ink, hardly any dark).
    EXPECT_GT(ink, page.size() / 100) << "ink " << ink << " of " << page.size();
    EXPECT_GT(dark * 5, ink * 2) << "dark " << dark << " of ink " << ink;
}

}  // namespace
