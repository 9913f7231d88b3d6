/*
 * Passes a print job to the print module, found by name at run time, together with the function
 * that shows its dialog.
 */
#include "platform/printer.h"

#include "platform/forms/modal.h"
#include "platform/modules.h"

namespace platform {
namespace {

// Built at first use, so it can be set even during static initialisation.
ShowModalDialog& shower() {
    static ShowModalDialog s;
    return s;
}

}  // namespace

void setPrintDialogShower(ShowModalDialog show) { shower() = std::move(show); }

PrintOutcome printDocument(const QTextDocument& doc, const QTextCursor& selection, QWidget* owner) {
    using Print = void (*)(const QTextDocument&, const QTextCursor&, QWidget*,
                           const ShowModalDialog&, PrintOutcome&);
    std::string why;
    const auto print =
        reinterpret_cast<Print>(moduleFunction("print", "kelvara_print_document", &why));
    if (!print) return {PrintResult::Failed, "Printing is not available: " + why};
    // An empty shower selects the forms runtime's call. The copy keeps this job's function alive
    // if another is set while the dialog is open.
    const ShowModalDialog show = shower() ? shower() : [](QWidget& dialog, QWidget* owner) {
        forms::showModal(&dialog, owner);
    };
    PrintOutcome out;
    print(doc, selection, owner, show, out);
    return out;
}

}  // namespace platform
