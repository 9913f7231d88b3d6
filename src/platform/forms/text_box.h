// A one-line text box. Its length limit limits typing only: text set by code is kept
// whole, as the game's boxes are filled from stored values. `onChange` follows every
// change of the text, by typing or by code.
#pragma once

#include "platform/forms/control.h"
#include "platform/surface.h"

#include <QLineEdit>
#include <functional>

namespace platform::forms {

class TextBox : public ControlWidget<QLineEdit> {
public:
    explicit TextBox(QWidget* parent = nullptr);
    // 0: no limit.
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }
    void setBackColor(Pixel p) override;

    std::function<void()> onChange;

private:
    int maxLength_ = 0;
    QString before_;
    qsizetype shown_ = 0;  // the length last shown, whoever set it
};

}  // namespace platform::forms
