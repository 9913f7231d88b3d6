#include "platform/printer.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "platform/forms/modal.h"

#include <memory>

namespace platform {
namespace {

ShowModalDialog& shower() {
    static ShowModalDialog s;
    return s;
}

PrintOutcome printTo(QPrinter& printer, const QTextDocument& doc, const QTextCursor& selection) {
    // A selection prints as a document of its own, so the page starts with it.
    std::unique_ptr<QTextDocument> part;
    const QTextDocument* what = &doc;
    if (selection.hasSelection()) {
        part = std::make_unique<QTextDocument>();
        part->setDefaultFont(doc.defaultFont());
        QTextCursor(part.get()).insertFragment(selection.selection());
        what = part.get();
    }
    printer.setPrintRange(QPrinter::AllPages);
    what->print(&printer);  // begins and ends the job
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return {PrintResult::Failed, "The printer did not accept the document."};
    return {PrintResult::Printed, {}};
}

}  // namespace

void setPrintDialogShower(ShowModalDialog show) { shower() = std::move(show); }

PrintOutcome printDocument(const QTextDocument& doc, const QTextCursor& selection, QWidget* owner) {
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
    if (shower())
        shower()(dialog, owner);
    else
        forms::showModal(&dialog, owner);
    if (dialog.result() != QDialog::Accepted) return {PrintResult::Cancelled, {}};
    const bool onlySelection = dialog.printRange() == QAbstractPrintDialog::Selection;
    return printTo(printer, doc, onlySelection ? selection : QTextCursor());
}

}  // namespace platform
