/*
 * Builds the quick-start help window from a rich text box and two buttons, and tracks the window
 * being shown. ShowQuickStart creates it, records it in a guarded pointer and runs it modally;
 * OpenQuickStart hands that pointer out while the window is still loaded, so other code can reach
 * it during the modal run.
 */
#include "windows/frmQuickStart.h"

#include "app/app_path.h"
#include "app/error_box.h"
#include "platform/forms/control_site.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/rich_text_box.h"

#include <QPointer>

namespace windows {
namespace {

// QPointer becomes null by itself when the window is deleted, so the self-deleting window leaves
// no dangling pointer behind.
QPointer<frmQuickStart>& current() {
    static QPointer<frmQuickStart> w;
    return w;
}

}  // namespace

frmQuickStart::frmQuickStart() {
    setCaption(QStringLiteral("Quick Start"));
    resizeTwips(10710, 6030);
    setFixedBorder(true);
    setMinMaxButtons(false, false);

    RichTextBox1 = new platform::forms::RichTextBox(this);
    RichTextBox1->setBounds(85, 90, 10535, 5295);
    RichTextBox1->setPlainText(QStringLiteral("RichTextBox1"));
    cmdPrint = platform::forms::ControlSite::createButton(this, QStringLiteral("frmQuickStart.cmdPrint"), 85, 5440);
    cmdOK = platform::forms::ControlSite::createButton(this, QStringLiteral("frmQuickStart.cmdOK"), 8920, 5440);
    if (cmdPrint) cmdPrint->onClick = [this] { cmdPrint_Click(); };
    if (cmdOK) cmdOK->onClick = [this] { cmdOK_Click(); };

    // Tab order: Close, Print, the text.
    if (cmdOK && cmdPrint) {
        setTabOrder(cmdOK, cmdPrint);
        setTabOrder(cmdPrint, RichTextBox1);
    }
}

void frmQuickStart::Form_Load() {
    // Each step reports its own failure and the next one still runs.
    RichTextBox1->setBackColor(platform::rgb(0, 51, 102));
    centreOnScreen();
    platform::RtfError error;
    if (!RichTextBox1->LoadFile(app::AppPath() + "QuickStart.rtf", &error)) {
        app::ShowErrorBox(error.number, error.description);
        // The box has said what is wrong; the window's own placeholder name would only
        // look like a help text that says nothing.
        RichTextBox1->clear();
    }
    if (cmdOK) cmdOK->setFocus();
}

void frmQuickStart::cmdOK_Click() { unload(); }

void frmQuickStart::cmdPrint_Click() {
    const platform::PrintOutcome out = RichTextBox1->SelPrint(this);
    // Only Failed brings a message; other outcomes return silently.
    if (out.result == platform::PrintResult::Failed)
        platform::forms::MsgBox(QStringLiteral("The help could not be printed: %1")
                                    .arg(QString::fromStdString(out.error)),
                                platform::forms::vbOKOnly | platform::forms::vbExclamation);
}

void ShowQuickStart(QWidget* owner) {
    auto* w = new frmQuickStart;
    w->setDeleteOnUnload(true);
    current() = w;
    w->showModal(owner);
    // The window may have deleted itself during showModal, so w must not be touched here; the
    // guarded pointer is tested first. If it is still loaded, unloading it sets off its deletion.
    if (current() && !current()->isUnloaded()) current()->unload();
}

frmQuickStart* OpenQuickStart() {
    frmQuickStart* w = current();
    // A window already unloaded but not yet destroyed counts as closed.
    return w && !w->isUnloaded() ? w : nullptr;
}

}  // namespace windows
