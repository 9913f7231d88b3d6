// A check box with three states: 0 unticked, 1 ticked, 2 greyed. The player's click
// moves between unticked and ticked; code may set any of the three. Click follows every
// change of the value, by the player or by code.
#pragma once

#include "platform/forms/control.h"

#include <QCheckBox>

namespace platform::forms {

enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public ControlWidget<QCheckBox> {
public:
    explicit CheckBox(const QString& caption, QWidget* parent = nullptr);
    int value() const;
    // Values outside 0 to 2 are ignored.
    void setValue(int v);
};

}  // namespace platform::forms
