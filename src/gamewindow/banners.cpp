// The record banner of the info panel: "New Record!" or "New High Score!" typed one
// letter every 10 ms when the game announces it, and erased one letter every 30 ms
// when the next game starts.
//
// Only one banner is ever wanted on the label. A new one therefore starts from its
// first letter on an empty label and stops an erase still running (that erase was
// removing the old banner, which the new one replaces); otherwise the erase would
// eat the new banner, and a short banner typed on from the count of a longer one
// would never reach its end. An erase likewise stops a banner still being typed.
#include "gamewindow/frmMain.h"

namespace game {

void frmMain::startRecordTyping() {
    tmrRollBack->setEnabled(false);
    RecordErased = 0;
    lblRecord->setCaption(QString());
    RecordTyped = 0;
    tmrRecord->setEnabled(true);
}

void frmMain::startRecordErase() {
    tmrRecord->setEnabled(false);
    RecordTyped = 0;
    tmrRollBack->setEnabled(true);
}

void frmMain::tmrRecord_Timer() {
    const QString text = QString::fromStdString(RecordText);
    ++RecordTyped;
    if (RecordTyped <= text.size()) lblRecord->setCaption(lblRecord->caption() + text[RecordTyped - 1]);
    if (RecordTyped >= text.size()) {
        tmrRecord->setEnabled(false);
        RecordTyped = 0;
    }
}

void frmMain::tmrRollBack_Timer() {
    const QString text = QString::fromStdString(RecordText);
    ++RecordErased;
    lblRecord->setCaption(text.left(text.size() - RecordErased));
    if (RecordErased >= text.size()) {
        tmrRollBack->setEnabled(false);
        RecordErased = 0;
    }
}

}  // namespace game
