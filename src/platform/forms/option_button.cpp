#include "platform/forms/option_button.h"

#include "platform/forms/controls.h"

namespace platform::forms {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {
    // A player's click that changes the choice arrives here as a toggle on.
    connect(this, &QRadioButton::clicked, this, [this] {
        if (onClick) onClick();
    });
}

void OptionButton::setBounds(int left, int top, int width, int height) {
    placeControl(this, left, top, width, height);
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
    if (onClick) onClick();
}

}  // namespace platform::forms
