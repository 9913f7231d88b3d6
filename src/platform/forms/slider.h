// A slider: a position within a range, moved by the player or set by code. A position
// given outside the range is taken to its nearer end, never refused.
#pragma once

#include <QSlider>

namespace platform::forms {

class Slider : public QSlider {
public:
    Slider(int min, int max, QWidget* parent = nullptr);
    void setBounds(int left, int top, int width, int height);
    int position() const { return value(); }
    void setPosition(int p) { setValue(p < minimum() ? minimum() : p > maximum() ? maximum() : p); }
};

}  // namespace platform::forms
