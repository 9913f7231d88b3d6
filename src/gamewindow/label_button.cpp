#include "gamewindow/label_button.h"

#include <QCursor>

namespace game {

using platform::forms::Label;

LabelButtons::Entry* LabelButtons::find(const Label* label) {
    for (Entry& e : entries_)
        if (e.label == label) return &e;
    return nullptr;
}

bool LabelButtons::hovered(const Label* label) const {
    for (const Entry& e : entries_)
        if (e.label == label) return e.hovered;
    return false;
}

void LabelButtons::setLook(Label* label, LabelButtonLook look) {
    Entry* e = find(label);
    if (!e) return;
    e->hovered = look == lbHover;
    label->setBackColor(look == lbHover ? platform::rgb(0, 0, 0) : e->normalBack);
}

void LabelButtons::add(Label* label, platform::Pixel normalBack, std::function<void()> entered,
                       std::function<void()> command) {
    entries_.push_back(Entry{label, normalBack});
    // The pointer keeps its ordinary shape over a label button.
    label->setCursor(Qt::ArrowCursor);
    label->onMouseMove = [this, label, entered](int button, int, double, double) {
        // A held button belongs to the label it went down on: others do not light up
        // under it, and a hovered label lights up (and sounds) once per entry.
        if (button != 0 || !label->isVisible() || hovered(label)) return;
        setLook(label, lbHover);
        if (entered) entered();
    };
    label->onLeave = [this, label] {
        if (pressed_ == label) return;  // the press holds the label until it is released
        setLook(label, lbNormal);
    };
    label->onMouseDown = [this, label](int button, int, double, double) {
        if (button == 1) pressed_ = label;
    };
    label->onMouseUp = [this, label](int button, int, double, double) {
        if (button != 1) return;
        released_on_pressed_ = pressed_ == label;
        Label* was = pressed_;
        pressed_ = nullptr;
        // Released elsewhere: the pointer is no longer over the pressed label.
        if (was && !was->underMouse()) setLook(was, lbNormal);
    };
    // onClick follows onMouseUp, and only for a release inside the label.
    label->onClick = [this, label, command] {
        if (!released_on_pressed_) return;
        released_on_pressed_ = false;
        setLook(label, lbNormal);
        if (command) command();
    };
}

}  // namespace game
