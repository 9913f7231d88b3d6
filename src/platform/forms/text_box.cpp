#include "platform/forms/text_box.h"

#include <QValidator>

namespace platform::forms {

namespace {

// Refuses typing that would take the text past the box's limit; text set by code is
// not checked, and deleting from a longer text is always allowed. A validator sees
// every edit before the box takes it, whatever the order of the box's signals.
class TypingLimit : public QValidator {
public:
    TypingLimit(TextBox* box, const qsizetype* shown) : QValidator(box), box_(box), shown_(shown) {}
    State validate(QString& input, int&) const override {
        const int limit = box_->maxLength();
        return limit > 0 && input.size() > limit && input.size() > *shown_ ? Invalid : Acceptable;
    }

private:
    TextBox* box_;
    const qsizetype* shown_;
};

}  // namespace

TextBox::TextBox(QWidget* parent) : ControlWidget(parent) {
    setValidator(new TypingLimit(this, &shown_));
    QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        shown_ = now.size();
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
