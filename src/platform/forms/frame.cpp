#include "platform/forms/frame.h"

namespace platform::forms {

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setProperty(kTwipsContainer, true);
}

}  // namespace platform::forms
