// Labels used as buttons: the in-board menu's items (and the statistics panel's close
// label). A label takes the hover look when the pointer comes over it and gives it up
// when the pointer leaves; a command runs only for a press and a release on the same
// label, so a player who presses on one item and thinks better of it can slide off.
#pragma once

#include "platform/forms/controls.h"

#include <functional>
#include <vector>

namespace game {

enum LabelButtonLook : int { lbNormal = 0, lbHover = 1 };

// The label buttons of one window. Only one of them can hold a press at a time.
class LabelButtons {
public:
    // Makes `label` a button. `normalBack` is its background at rest; `entered` runs
    // once each time the hover starts; `command` runs for a press and a release on it.
    void add(platform::forms::Label* label, platform::Pixel normalBack,
             std::function<void()> entered, std::function<void()> command);
    // Gives `label` one of its two looks (the text colour stays in both).
    void setLook(platform::forms::Label* label, LabelButtonLook look);
    bool hovered(const platform::forms::Label* label) const;

private:
    struct Entry {
        platform::forms::Label* label;
        platform::Pixel normalBack;
        bool hovered = false;
    };
    Entry* find(const platform::forms::Label* label);
    std::vector<Entry> entries_;
    platform::forms::Label* pressed_ = nullptr;  // the label the button went down on
    bool released_on_pressed_ = false;
};

}  // namespace game
