#include "platform/forms/label.h"

#include <QPalette>

namespace platform::forms {

Label::Label(QWidget* parent) : ControlWidget(parent) {
    // A caption is text as typed: a player's name with markup in it shows its markup.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    restyle();
}

void Label::setForeColor(Pixel p) { fore_ = p; restyle(); }
void Label::setBackColor(Pixel p) { back_ = p; restyle(); }
void Label::setTransparent(bool t) { transparent_ = t; restyle(); }

void Label::restyle() {
    // The colours go in the palette and an opaque label fills its back itself, so Qt
    // knows it covers its rectangle: a new caption repaints the label alone, not what
    // lies beneath it (the start screen's blinking item over its frame and the board).
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(red(fore_), green(fore_), blue(fore_)));
    pal.setColor(QPalette::Window, QColor(red(back_), green(back_), blue(back_)));
    setPalette(pal);
    setAutoFillBackground(!transparent_);
}

void Label::leaveEvent(QEvent*) {
    if (onLeave) onLeave();
}

}  // namespace platform::forms
