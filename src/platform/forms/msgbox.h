// Message boxes.
#pragma once

#include <QString>
#include <functional>

namespace platform::forms {

enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbYesNo = 4,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// The program's title, shown on message boxes without a title of their own.
void setAppTitle(const QString& title);
QString appTitle();

// Shows a modal message box and returns the button pressed.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Tests answer message boxes through a responder instead of a window.
struct MsgBoxCall {
    QString prompt;
    int style;
    QString title;  // as shown, the program's title when none was given
};
using MsgBoxResponder = std::function<int(const MsgBoxCall&)>;
void setMsgBoxResponder(MsgBoxResponder r);

}  // namespace platform::forms
