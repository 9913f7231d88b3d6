// A rich-text box: shows a rich-text (RTF) document on a background colour, read-only,
// with the text selectable, and prints the selection or the whole document.
#pragma once

#include "platform/forms/control.h"
#include "platform/printer.h"
#include "platform/rtf.h"
#include "platform/surface.h"

#include <QTextEdit>
#include <string>

namespace platform::forms {

class RichTextBox : public ScrollControlWidget<QTextEdit> {
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    void setBackColor(Pixel p) override;
    Pixel backColor() const override { return back_; }

    // Loads an RTF file; on failure the box keeps what it showed and the error says why.
    bool LoadFile(const std::string& path, RtfError* error);
    // Prints the selected text, or the whole document when nothing is selected.
    PrintOutcome SelPrint(QWidget* owner);

private:
    Pixel back_ = rgb(255, 255, 255);
};

}  // namespace platform::forms
