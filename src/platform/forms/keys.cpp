#include "platform/forms/keys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace platform::forms {

namespace {
constexpr std::array<std::pair<int, int>, 24> kNamed = {{
    {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab}, {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn}, {Qt::Key_Shift, vbKeyShift}, {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu}, {Qt::Key_Pause, vbKeyPause}, {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace}, {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown}, {Qt::Key_End, vbKeyEnd}, {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft}, {Qt::Key_Up, vbKeyUp}, {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown}, {Qt::Key_Insert, vbKeyInsert}, {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Backtab, vbKeyTab}, {Qt::Key_Meta, 0x5B}, {Qt::Key_Menu, 0x5D},
    {Qt::Key_CapsLock, 0x14},
}};

// X11 key codes (evdev scan code + 8) of the letter keys on a US keyboard, A to Z.
constexpr std::array<int, 26> kLetterKeycodes = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};
}  // namespace

int virtualKeyFromQt(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKey0 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKeyF1 + (k - Qt::Key_F1);
    for (const auto& [q, vk] : kNamed)
        if (q == k) return vk;
    return 0;
}

int virtualKey(const QKeyEvent& e) {
    int vk = virtualKeyFromQt(e.key());
    if (vk != 0) return vk;
    const int code = static_cast<int>(e.nativeScanCode());
    for (size_t i = 0; i < kLetterKeycodes.size(); ++i)
        if (kLetterKeycodes[i] == code) return vbKeyA + static_cast<int>(i);
    return 0;
}

int shiftState(const QKeyEvent& e) {
    int s = 0;
    const auto m = e.modifiers();
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int qtKeyFromVirtual(int vk) {
    if (vk >= vbKeyA && vk <= vbKeyZ) return Qt::Key_A + (vk - vbKeyA);
    if (vk >= vbKey0 && vk <= vbKey0 + 9) return Qt::Key_0 + (vk - vbKey0);
    if (vk >= vbKeyF1 && vk <= vbKeyF12) return Qt::Key_F1 + (vk - vbKeyF1);
    for (const auto& [q, v] : kNamed)
        if (v == vk) return q;
    return 0;
}

}  // namespace platform::forms
