// A slider: a position within a range, moved by the player or set by code. A position
// given outside the range is taken to its nearer end, never refused.
#pragma once

#include "platform/forms/control.h"

#include <QSlider>

namespace platform::forms {

class Slider : public ControlWidget<QSlider> {
public:
    Slider(int min, int max, QWidget* parent = nullptr);
    int position() const { return value(); }
    void setPosition(int p) { setValue(p < minimum() ? minimum() : p > maximum() ? maximum() : p); }
};

}  // namespace platform::forms
