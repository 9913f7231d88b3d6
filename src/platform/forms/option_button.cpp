#include "platform/forms/option_button.h"

#include "platform/forms/controls.h"

namespace platform::forms {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : ControlWidget(caption, parent) {
    clickOnMouse_ = false;
    // A player's click that changes the choice arrives here as a toggle on.
    connect(this, &QRadioButton::clicked, this, [this] {
        onClick();
    });
}

void OptionButton::setValue(bool selected) {
    if (selected == isChecked()) return;
    if (!selected) {
        // An exclusive group refuses to lose its last choice; code may clear it.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    setChecked(true);
    onClick();
}

}  // namespace platform::forms
