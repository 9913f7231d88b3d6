// An image control: a picture shown at its own size or stretched over the control,
// with no background of its own and a click event.
#pragma once

#include "platform/surface.h"

#include <QWidget>
#include <functional>

namespace platform::forms {

class Image : public QWidget {
public:
    explicit Image(QWidget* parent = nullptr);

    // Position and size in the container's units.
    void setBounds(int left, int top, int width, int height);
    void setPicture(const Surface& s);
    const Surface& picture() const { return picture_; }
    // Stretched: the picture fills the control; otherwise it sits at the top-left corner.
    void setStretch(bool on);
    bool stretch() const { return stretch_; }

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    Surface picture_;
    bool stretch_ = false;
};

}  // namespace platform::forms
