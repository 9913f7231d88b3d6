/*
 * Turns a style number into a message box and its answer into a result code. An installed
 * responder answers first, and then no box is built. Otherwise the box runs through showModal,
 * over the window activeOwner picks, and the clicked button gives the result.
 */
#include "platform/forms/msgbox.h"

#include "platform/forms/modal.h"

#include <QMessageBox>
#include <QPushButton>

namespace platform::forms {

namespace {
QString g_title = QStringLiteral("Kelvara");
MsgBoxResponder g_responder;

int resultOf(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbOK;
    }
}
}  // namespace

void setAppTitle(const QString& title) { g_title = title; }
QString appTitle() { return g_title; }
void setMsgBoxResponder(MsgBoxResponder r) { g_responder = std::move(r); }

int MsgBox(const QString& prompt, int style, const QString& title) {
    const MsgBoxCall call{prompt, style, title.isEmpty() ? g_title : title};
    if (g_responder) return g_responder(call);

    QMessageBox box;
    box.setWindowTitle(call.title);
    // The prompt may carry a player's name or a file's error text: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    // The style packs two choices: bits 4 to 6 pick the icon and the low four bits the buttons.
    // For 0x24 the masks give 0x20 and 0x04.
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (style & 0x0F) {
    case vbOKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        escape = QMessageBox::Cancel;
        break;
    case vbYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        escape = QMessageBox::No;
        break;
    // Any other button set gets a lone OK, so both a click and a close return vbOK.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    box.setEscapeButton(escape);
    // When the session is ending this returns at once without showing the box, so a yes/no
    // question then yields vbNo.
    showModal(&box, activeOwner());
    // Closed without a button (the window's close box, or given up in a test): the
    // escape button's answer, as Escape would give.
    QAbstractButton* clicked = box.clickedButton();
    return resultOf(clicked ? box.standardButton(clicked) : escape);
}

}  // namespace platform::forms
