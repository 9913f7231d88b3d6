// A label: text with a transparent or opaque background and mouse events. The
// caption is plain text, whatever it holds.
#pragma once

#include "platform/forms/control.h"
#include "platform/surface.h"

#include <QLabel>

namespace platform::forms {

// A label: text with a transparent or opaque background and mouse events. It takes
// every mouse event over it, handled or not, as a label of the system does: a click on
// a label never reaches what lies beneath.
class Label : public ControlWidget<QLabel> {
public:
    explicit Label(QWidget* parent = nullptr);
    void setCaption(const QString& s) { setText(s); }
    QString caption() const { return text(); }
    void setForeColor(Pixel p) override;
    void setBackColor(Pixel p) override;
    Pixel foreColor() const override { return fore_; }
    Pixel backColor() const override { return back_; }
    void setTransparent(bool transparent);

    // The pointer has left the label.
    std::function<void()> onLeave;

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent*) override {}
    void leaveEvent(QEvent*) override;

private:
    void restyle();
    Pixel fore_ = rgb(0, 0, 0);
    Pixel back_ = rgb(0xF0, 0xF0, 0xF0);
    bool transparent_ = true;
};

}  // namespace platform::forms
