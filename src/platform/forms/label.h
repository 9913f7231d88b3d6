// A label: text with a transparent or opaque background and mouse events. The
// caption is plain text, whatever it holds.
#pragma once

#include "platform/forms/placement.h"
#include "platform/surface.h"

#include <QLabel>

namespace platform::forms {

// A label: text with a transparent or opaque background and mouse events.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent = nullptr);
    void setBounds(int left, int top, int width, int height) { placeControl(this, left, top, width, height); }
    void setCaption(const QString& s) { setText(s); }
    QString caption() const { return text(); }
    void setForeColor(Pixel p);
    void setBackColor(Pixel p);
    void setTransparent(bool transparent);
    Pixel foreColor() const { return fore_; }

    MouseHandler onMouseDown, onMouseUp, onMouseMove;
    std::function<void()> onClick;
    std::function<void()> onLeave;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void restyle();
    Pixel fore_ = rgb(0, 0, 0);
    Pixel back_ = rgb(0xF0, 0xF0, 0xF0);
    bool transparent_ = true;
};

}  // namespace platform::forms
