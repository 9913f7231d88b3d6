// Printing the help: the whole document or only the selection, to a PDF file chosen in
// the print dialog (this machine has no printer), and a cancelled dialog printing
// nothing. The PDF's text is read back with pdftotext.
#include "platform/printer.h"

#include "platform/forms/modal.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string pdfText(const fs::path& pdf) {
    const std::string cmd = "pdftotext -q '" + pdf.string() + "' -";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is installed";
        pdf_ = fs::temp_directory_path() / ("kelvara_print_" + std::to_string(::getpid()) + ".pdf");
        fs::remove(pdf_);
        doc_.setPlainText("First paragraph about keys\nSecond paragraph about scoring\nThird paragraph about the menu");
    }
    void TearDown() override { fs::remove(pdf_); platform::setPrintDialogShower({}); }

    // The print dialog answered as a player would: print to our PDF file, or cancel.
    void answerDialog(bool print) {
        platform::setPrintDialogShower([this, print](QWidget& w, QWidget*) {
            auto* dialog = dynamic_cast<QPrintDialog*>(&w);
            ASSERT_NE(dialog, nullptr);
            ++shown_;
            selectionOffered_ = dialog->testOption(QAbstractPrintDialog::PrintSelection);
            dialog->printer()->setOutputFileName(QString::fromStdString(pdf_.string()));
            dialog->done(print ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    QTextDocument doc_;
    fs::path pdf_;
    int shown_ = 0;
    bool selectionOffered_ = false;
};

TEST_F(Printing, TheWholeDocumentGoesToTheFileChosenInTheDialog) {
    answerDialog(true);
    const auto out = platform::printDocument(doc_, QTextCursor(&doc_), nullptr);
    EXPECT_EQ(out.result, platform::PrintResult::Printed) << out.error;
    EXPECT_EQ(shown_, 1);
    EXPECT_FALSE(selectionOffered_);
    const std::string text = pdfText(pdf_);
    for (const char* s : {"First paragraph", "Second paragraph", "Third paragraph"})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in: " << text;
}

TEST_F(Printing, ASelectionPrintsOnlyItself) {
    answerDialog(true);
    QTextCursor c(doc_.findBlockByNumber(1));
    c.select(QTextCursor::BlockUnderCursor);
    const auto out = platform::printDocument(doc_, c, nullptr);
    EXPECT_EQ(out.result, platform::PrintResult::Printed) << out.error;
    EXPECT_TRUE(selectionOffered_);
    const std::string text = pdfText(pdf_);
    EXPECT_NE(text.find("Second paragraph about scoring"), std::string::npos) << text;
    EXPECT_EQ(text.find("First"), std::string::npos) << text;
    EXPECT_EQ(text.find("Third"), std::string::npos) << text;
}

TEST_F(Printing, CancelPrintsNothing) {
    answerDialog(false);
    const auto out = platform::printDocument(doc_, QTextCursor(&doc_), nullptr);
    EXPECT_EQ(out.result, platform::PrintResult::Cancelled);
    EXPECT_FALSE(fs::exists(pdf_));
}

TEST_F(Printing, TheDialogIsAModalWindowOfTheFormsRuntime) {
    // No shower of the test's own: the dialog goes through the runtime's modal call,
    // which a modal responder answers as a player would.
    int answered = 0;
    platform::forms::setModalResponder([&](QWidget& w) {
        auto* dialog = dynamic_cast<QPrintDialog*>(&w);
        ASSERT_NE(dialog, nullptr);
        ++answered;
        dialog->printer()->setOutputFileName(QString::fromStdString(pdf_.string()));
        dialog->done(QDialog::Accepted);
    });
    const auto out = platform::printDocument(doc_, QTextCursor(&doc_), nullptr);
    platform::forms::setModalResponder({});
    EXPECT_EQ(out.result, platform::PrintResult::Printed);
    EXPECT_EQ(answered, 1);
    EXPECT_NE(pdfText(pdf_).find("Third paragraph"), std::string::npos);
}

}  // namespace
