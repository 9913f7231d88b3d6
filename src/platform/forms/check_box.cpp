/*
 * Translates the widget's tick state to the numbers 0, 1 and 2 and back, and raises Click from the
 * widget's state change.
 */
#include "platform/forms/check_box.h"

namespace platform::forms {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : ControlWidget(caption, parent) {
    setTristate(false);
    // A mouse click already changes the state; left on, this would raise Click twice.
    clickOnMouse_ = false;
    QObject::connect(this, &QCheckBox::stateChanged, this, [this] { onClick(); });
}

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int v) {
    if (v == vbUnchecked) setCheckState(Qt::Unchecked);
    else if (v == vbChecked) setCheckState(Qt::Checked);
    else if (v == vbGrayed) setCheckState(Qt::PartiallyChecked);
}

}  // namespace platform::forms
