// Printing a rich-text document: straight to the default printer when there is one,
// otherwise through the print dialog, which offers printing to a PDF file. Every job
// that is started is also ended, so the printer gets it at once.
#pragma once

#include <functional>
#include <string>

class QTextDocument;
class QTextCursor;
class QWidget;

namespace platform {

enum class PrintResult { Printed, Cancelled, Failed };

struct PrintOutcome {
    PrintResult result = PrintResult::Failed;
    std::string error;  // what went wrong, for the player
};

// Prints `doc`, or only the text selected by `selection` when it has a selection.
// `owner` is the window the print dialog belongs to.
PrintOutcome printDocument(const QTextDocument& doc, const QTextCursor& selection, QWidget* owner);

// Shows a dialog modally and returns when it is closed. By default the forms runtime's
// modal call; tests put their own in its place.
using ShowModalDialog = std::function<void(QWidget& dialog, QWidget* owner)>;
void setPrintDialogShower(ShowModalDialog show);

}  // namespace platform
