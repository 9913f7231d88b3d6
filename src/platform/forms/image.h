// An image control: a picture shown at its own size or stretched over the control,
// with no background of its own and a click event.
#pragma once

#include "platform/forms/control.h"
#include "platform/surface.h"

#include <QWidget>

namespace platform::forms {

class Image : public ControlWidget<QWidget> {
public:
    explicit Image(QWidget* parent = nullptr);

    void setPicture(const Surface& s);
    const Surface& picture() const { return picture_; }
    // Stretched: the picture fills the control; otherwise it sits at the top-left corner.
    void setStretch(bool on);
    bool stretch() const { return stretch_; }

protected:
    void paintEvent(QPaintEvent*) override;
    // A release over the image stays with it.
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    Surface picture_;
    bool stretch_ = false;
};

}  // namespace platform::forms
