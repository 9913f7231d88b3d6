// An option button: one of a group of choices in the same container, at most one
// selected. Selecting it, by the player or by code, raises its click, so a window
// that fills its choices at load runs the same follow-up as a click would.
#pragma once

#include "platform/forms/control.h"

#include <QRadioButton>

namespace platform::forms {

class OptionButton : public ControlWidget<QRadioButton> {
public:
    explicit OptionButton(const QString& caption, QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    // Selecting deselects the others of the group and raises onClick when it was not
    // selected; deselecting leaves the group with no choice at all.
    void setValue(bool selected);
};

}  // namespace platform::forms
