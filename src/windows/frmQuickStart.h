// frmQuickStart: the quick-start help. Shows QuickStart.rtf from the program's folder on
// a dark blue and prints it. A fresh window for every showing, so each one reloads the
// document.
#pragma once

#include "platform/forms/form.h"

class QWidget;

namespace platform::forms {
class ControlSite;
class RichTextBox;
}  // namespace platform::forms

namespace windows {

class frmQuickStart : public platform::forms::Form {
public:
    frmQuickStart();

    platform::forms::RichTextBox* RichTextBox1 = nullptr;
    platform::forms::ControlSite* cmdPrint = nullptr;
    platform::forms::ControlSite* cmdOK = nullptr;

    void cmdOK_Click();
    void cmdPrint_Click();

protected:
    void Form_Load() override;
};

// Shows the help modally over `owner` (none: the active window) and returns when the
// player has closed it.
void ShowQuickStart(QWidget* owner);

// The help window while it is open (the game window unloads it when it closes or is
// minimised), else null.
frmQuickStart* OpenQuickStart();

}  // namespace windows
