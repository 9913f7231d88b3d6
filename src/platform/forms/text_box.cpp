#include "platform/forms/text_box.h"

namespace platform::forms {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // Typing past the limit is refused; what code sets is not cut.
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
        if (maxLength_ > 0 && now.size() > maxLength_ && now.size() > before_.size()) {
            const int cursor = cursorPosition() - static_cast<int>(now.size() - before_.size());
            setText(before_);
            setCursorPosition(cursor);
        }
    });
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (now == before_) return;
        before_ = now;
        if (onChange) onChange();
    });
}

void TextBox::setBackColor(Pixel p) {
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor::fromRgb(p & 0xFFFFFFu));
    setPalette(pal);
}

}  // namespace platform::forms
