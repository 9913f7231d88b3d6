#include "platform/forms/label.h"

#include <cstdio>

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
    char buf[96];
    std::snprintf(buf, sizeof buf, "QLabel { color: #%06x; background: %s; }",
                  fore_ & 0xFFFFFFu, transparent_ ? "transparent" : "");
    QString style = QString::fromLatin1(buf);
    if (!transparent_) {
        std::snprintf(buf, sizeof buf, "QLabel { color: #%06x; background: #%06x; }",
                      fore_ & 0xFFFFFFu, back_ & 0xFFFFFFu);
        style = QString::fromLatin1(buf);
    }
    setStyleSheet(style);
}

void Label::leaveEvent(QEvent*) {
    if (onLeave) onLeave();
}

}  // namespace platform::forms
