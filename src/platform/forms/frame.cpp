/*
 * Constructs the group box and marks it as a twips container.
 */
#include "platform/forms/frame.h"

namespace platform::forms {

Frame::Frame(const QString& caption, QWidget* parent) : ControlWidget(caption, parent) {
    // A Qt property can be read through a plain QWidget pointer.
    setProperty(kTwipsContainer, true);
}

}  // namespace platform::forms
