/*
 * A read-only text view whose document the RTF loader fills and the printer reads.
 */
#include "platform/forms/rich_text_box.h"

#include <QPalette>

namespace platform::forms {

RichTextBox::RichTextBox(QWidget* parent) : ScrollControlWidget(parent) {
    setReadOnly(true);
    // Must follow setReadOnly, which replaces these flags and would drop selecting by keyboard.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);  // only the loader puts formatted text in
    setFrameShape(QFrame::StyledPanel);
}

void RichTextBox::setBackColor(Pixel p) {
    back_ = p;
    QPalette pal = palette();
    const QColor c(qRed(p), qGreen(p), qBlue(p));
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

bool RichTextBox::LoadFile(const std::string& path, RtfError* error) {
    if (!loadRtfFile(path, *document(), error)) return false;
    // Also clears any selection, so a SelPrint straight after loading prints the whole document.
    moveCursor(QTextCursor::Start);
    return true;
}

PrintOutcome RichTextBox::SelPrint(QWidget* owner) {
    return printDocument(*document(), textCursor(), owner);
}

}  // namespace platform::forms
