// The hover button's input side: how mouse, key and focus notifications move it between
// its three looks, and which events it raises.
//
// Hover is found with the mouse capture rather than a timer: the first move inside takes
// the capture, so the first move that lands outside is delivered here too, and ends the
// hover with exactly one MouseLeave. Each change of look repaints before the event is
// raised, so a Click handler that opens a modal window finds the button already drawn in
// its normal look.
#include "hoverbutton/hover_command.h"

namespace glimmerkey {

namespace {
constexpr int16_t kLeftButton = 1;
constexpr int16_t kKeySpace = 32;
constexpr int16_t kKeyEnter = 13;
}  // namespace

void HoverCommand::raise(int32_t eventId) {
    QVariantList none;
    site_->raiseEvent(eventId, none);
}

void HoverCommand::raiseMouse(int32_t eventId, int16_t Button, int16_t Shift, float x, float Y) {
    QVariantList args{QVariant::fromValue<short>(Button), QVariant::fromValue<short>(Shift), x, Y};
    site_->raiseEvent(eventId, args);
}

void HoverCommand::MouseDown(int16_t Button, int16_t Shift, float x, float Y) {
    if (!m_Enabled) return;
    const KeepAlive hold(this);
    if (Button == kLeftButton) {
        m_State = hcbPressed;
        Paint();
    }
    raiseMouse(EVENTID_MouseDown, Button, Shift, x, Y);
}

void HoverCommand::MouseMove(int16_t Button, int16_t Shift, float x, float Y) {
    if (!m_Enabled) return;
    const KeepAlive hold(this);
    if (!site_->ambientUserMode()) return;
    // The left column and top row count as outside: entering there does not hover.
    const bool inside = x > 0 && x < site_->widthTwips() && Y > 0 && Y < site_->heightTwips();
    if (inside) {
        site_->setCapture();
        // With only the left button held the look stays: pressed stays pressed, and a
        // button left while pressed stays normal until the button comes up.
        if (Button != kLeftButton && m_State != hcbHover) {
            m_State = hcbHover;
            Paint();
        }
        raiseMouse(EVENTID_MouseMove, Button, Shift, x, Y);
    } else {
        site_->releaseCapture();
        m_State = hcbNormal;
        Paint();
        raise(EVENTID_MouseLeave);
    }
}

void HoverCommand::MouseUp(int16_t Button, int16_t Shift, float x, float Y) {
    if (!m_Enabled) return;
    const KeepAlive hold(this);
    m_State = hcbHover;
    Paint();
    raiseMouse(EVENTID_MouseUp, Button, Shift, x, Y);
}

void HoverCommand::Click() {
    // Even a disabled button drops its look on the host's click; only the event waits.
    const KeepAlive hold(this);
    m_State = hcbNormal;
    Paint();
    if (m_Enabled) raise(EVENTID_Click);
}

void HoverCommand::KeyDown(int16_t& KeyCode, int16_t Shift) {
    (void)Shift;
    if (!m_Enabled || (KeyCode != kKeySpace && KeyCode != kKeyEnter)) return;
    if (m_State == hcbPressed) return;  // a held key repeats; it clicks once, on release
    m_State = hcbPressed;
    Paint();
}

void HoverCommand::KeyUp(int16_t& KeyCode, int16_t Shift) {
    (void)Shift;
    if (!m_Enabled || (KeyCode != kKeySpace && KeyCode != kKeyEnter)) return;
    if (m_State != hcbPressed) return;
    const KeepAlive hold(this);
    m_State = hcbNormal;
    Paint();
    raise(EVENTID_Click);
}

// While disabled the focus flag stays as it was, so the focus rectangle stays too.
void HoverCommand::GotFocus() {
    if (!m_Enabled) return;
    m_HasFocus = true;
    Paint();
}

void HoverCommand::LostFocus() {
    if (!m_Enabled) return;
    m_HasFocus = false;
    Paint();
}

}  // namespace glimmerkey
