// The printing part of platform::printDocument, in a library of its own (see
// platform/modules.h): only it links Qt's printing library.
#include "platform/printer.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTextFragment>

#include <cmath>
#include <memory>
#include <vector>

namespace platform {
namespace {

// Contrast of a colour against white paper (1 to 21).
double contrastOnPaper(const QColor& c) {
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double luminance =
        0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    return 1.05 / (luminance + 0.05);
}

// A document coloured for a dark screen background (the help's white and pale text on
// dark blue) would all but vanish on white paper: a colour too light to read there
// prints black. Dark colours keep their own.
QColor inkForPaper(const QColor& c) {
    constexpr double kReadable = 4.5;  // the usual least contrast for body text
    return contrastOnPaper(c) >= kReadable ? c : QColor(Qt::black);
}

void darkenForPaper(QTextDocument& doc) {
    struct Run {
        int start, length;
        QColor ink;
    };
    std::vector<Run> runs;  // collected first: changing a format splits and merges fragments
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QBrush brush = fragment.charFormat().foreground();
            if (brush.style() == Qt::NoBrush) continue;  // the printer's black
            const QColor ink = inkForPaper(brush.color());
            if (ink != brush.color()) runs.push_back({fragment.position(), fragment.length(), ink});
        }
    }
    QTextCursor cursor(&doc);
    for (const Run& run : runs) {
        QTextCharFormat darker;
        darker.setForeground(run.ink);
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(darker);
    }
}

PrintOutcome printTo(QPrinter& printer, const QTextDocument& doc, const QTextCursor& selection) {
    // What is printed is a copy, in colours for paper; a selection prints as a document
    // of its own, so the page starts with it.
    std::unique_ptr<QTextDocument> what;
    if (selection.hasSelection()) {
        what = std::make_unique<QTextDocument>();
        what->setDefaultFont(doc.defaultFont());
        QTextCursor(what.get()).insertFragment(selection.selection());
    } else {
        what.reset(doc.clone());
    }
    darkenForPaper(*what);
    printer.setPrintRange(QPrinter::AllPages);
    what->print(&printer);  // begins and ends the job
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return {PrintResult::Failed, "The printer did not accept the document."};
    return {PrintResult::Printed, {}};
}

PrintOutcome print(const QTextDocument& doc, const QTextCursor& selection, QWidget* owner,
                   const ShowModalDialog& show) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        QPrinter printer(defaultPrinter, QPrinter::HighResolution);
        return printTo(printer, doc, selection);
    }

    // No default printer (common on a desktop without one set up): the print dialog
    // lets the player pick a printer or print to a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, selection.hasSelection());
    if (selection.hasSelection()) dialog.setPrintRange(QAbstractPrintDialog::Selection);
    dialog.setWindowModality(Qt::NonModal);  // the runtime's modal call holds the rest
    show(dialog, owner);
    if (dialog.result() != QDialog::Accepted) return {PrintResult::Cancelled, {}};
    const bool onlySelection = dialog.printRange() == QAbstractPrintDialog::Selection;
    return printTo(printer, doc, onlySelection ? selection : QTextCursor());
}

}  // namespace

}  // namespace platform

// What the program calls, by this name, once it has loaded the library.
extern "C" void kelvara_print_document(const QTextDocument& doc, const QTextCursor& selection,
                                       QWidget* owner, const platform::ShowModalDialog& show,
                                       platform::PrintOutcome& out) {
    out = platform::print(doc, selection, owner, show);
}
