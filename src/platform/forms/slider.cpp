#include "platform/forms/slider.h"

#include "platform/forms/controls.h"

namespace platform::forms {

Slider::Slider(int min, int max, QWidget* parent) : ControlWidget(Qt::Horizontal, parent) {
    clickOnMouse_ = false;  // a slider has no click: it scrolls
    setRange(min, max);
    setTickPosition(QSlider::TicksBelow);
    // Small ranges get a tick per step; the volume range one per tenth.
    setTickInterval(max - min > 20 ? (max - min) / 10 : 1);
    setPageStep(max - min > 20 ? (max - min) / 10 : 1);
}

}  // namespace platform::forms
