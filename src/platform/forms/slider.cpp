#include "platform/forms/slider.h"

#include "platform/forms/controls.h"

namespace platform::forms {

Slider::Slider(int min, int max, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(min, max);
    setTickPosition(QSlider::TicksBelow);
    // Small ranges get a tick per step; the volume range one per tenth.
    setTickInterval(max - min > 20 ? (max - min) / 10 : 1);
    setPageStep(max - min > 20 ? (max - min) / 10 : 1);
}

void Slider::setBounds(int left, int top, int width, int height) {
    placeControl(this, left, top, width, height);
}

}  // namespace platform::forms
