#include "platform/forms/keys.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace platform::forms {

namespace {
struct KeyPair { int qt; int vk; };

// Keys whose virtual-key code does not follow from a range. The first entry of a
// code is the one tests synthesise it with.
constexpr KeyPair kNamed[] = {
    {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab}, {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear}, {Qt::Key_Return, vbKeyReturn}, {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift}, {Qt::Key_Control, vbKeyControl}, {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_AltGr, vbKeyMenu}, {Qt::Key_Pause, vbKeyPause}, {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape}, {Qt::Key_Space, vbKeySpace}, {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown}, {Qt::Key_End, vbKeyEnd}, {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft}, {Qt::Key_Up, vbKeyUp}, {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown}, {Qt::Key_Print, vbKeySnapshot}, {Qt::Key_SysReq, vbKeySnapshot},
    {Qt::Key_Insert, vbKeyInsert}, {Qt::Key_Delete, vbKeyDelete}, {Qt::Key_Help, vbKeyHelp},
    {Qt::Key_Meta, vbKeyLWin}, {Qt::Key_Super_L, vbKeyLWin}, {Qt::Key_Super_R, vbKeyRWin},
    {Qt::Key_Menu, vbKeyApps}, {Qt::Key_NumLock, vbKeyNumlock},
    {Qt::Key_ScrollLock, vbKeyScrollLock},
    // Punctuation, unshifted and shifted, by its place on a US keyboard.
    {Qt::Key_Semicolon, vbKeyOemSemicolon}, {Qt::Key_Colon, vbKeyOemSemicolon},
    {Qt::Key_Equal, vbKeyOemPlus}, {Qt::Key_Plus, vbKeyOemPlus},
    {Qt::Key_Comma, vbKeyOemComma}, {Qt::Key_Less, vbKeyOemComma},
    {Qt::Key_Minus, vbKeyOemMinus}, {Qt::Key_Underscore, vbKeyOemMinus},
    {Qt::Key_Period, vbKeyOemPeriod}, {Qt::Key_Greater, vbKeyOemPeriod},
    {Qt::Key_Slash, vbKeyOemSlash}, {Qt::Key_Question, vbKeyOemSlash},
    {Qt::Key_QuoteLeft, vbKeyOemTilde}, {Qt::Key_AsciiTilde, vbKeyOemTilde},
    {Qt::Key_BracketLeft, vbKeyOemOpen}, {Qt::Key_BraceLeft, vbKeyOemOpen},
    {Qt::Key_Backslash, vbKeyOemBackslash}, {Qt::Key_Bar, vbKeyOemBackslash},
    {Qt::Key_BracketRight, vbKeyOemClose}, {Qt::Key_BraceRight, vbKeyOemClose},
    {Qt::Key_Apostrophe, vbKeyOemQuote}, {Qt::Key_QuoteDbl, vbKeyOemQuote},
    // Shift with a digit: the key is still the digit's.
    {Qt::Key_ParenRight, vbKey0}, {Qt::Key_Exclam, vbKey0 + 1}, {Qt::Key_At, vbKey0 + 2},
    {Qt::Key_NumberSign, vbKey0 + 3}, {Qt::Key_Dollar, vbKey0 + 4},
    {Qt::Key_Percent, vbKey0 + 5}, {Qt::Key_AsciiCircum, vbKey0 + 6},
    {Qt::Key_Ampersand, vbKey0 + 7}, {Qt::Key_Asterisk, vbKey0 + 8},
    {Qt::Key_ParenLeft, vbKey0 + 9},
};

// The keypad's own keys (with Num Lock on); with it off the keypad sends the cursor
// keys, which map as above.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, vbKeyMultiply}, {Qt::Key_Plus, vbKeyAdd},
    {Qt::Key_Minus, vbKeySubtract}, {Qt::Key_Period, vbKeyDecimal},
    {Qt::Key_Comma, vbKeyDecimal}, {Qt::Key_Slash, vbKeyDivide},
};

// X11 key codes (evdev scan code + 8) of a US keyboard, for keys the layout gives no
// Latin meaning to: the game's letter keys work on any layout, and a key on the digit
// row or a punctuation key still has its code.
constexpr std::array<int, 26> kLetterKeycodes = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};
constexpr KeyPair kPositional[] = {
    {19, vbKey0}, {10, vbKey0 + 1}, {11, vbKey0 + 2}, {12, vbKey0 + 3}, {13, vbKey0 + 4},
    {14, vbKey0 + 5}, {15, vbKey0 + 6}, {16, vbKey0 + 7}, {17, vbKey0 + 8}, {18, vbKey0 + 9},
    {20, vbKeyOemMinus}, {21, vbKeyOemPlus}, {34, vbKeyOemOpen}, {35, vbKeyOemClose},
    {47, vbKeyOemSemicolon}, {48, vbKeyOemQuote}, {49, vbKeyOemTilde},
    {51, vbKeyOemBackslash}, {59, vbKeyOemComma}, {60, vbKeyOemPeriod}, {61, vbKeyOemSlash},
    {94, vbKeyOem102},
};
}  // namespace

int virtualKeyFromQt(int k, Qt::KeyboardModifiers m) {
    if (m & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKeyNumpad0 + (k - Qt::Key_0);
        for (const auto& [q, vk] : kKeypad)
            if (q == k) return vk;
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vbKeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vbKey0 + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKeyF1 + (k - Qt::Key_F1);
    for (const auto& [q, vk] : kNamed)
        if (q == k) return vk;
    return 0;
}

int virtualKey(const QKeyEvent& e) {
    int vk = virtualKeyFromQt(e.key(), e.modifiers());
    if (vk != 0) return vk;
    const int code = static_cast<int>(e.nativeScanCode());
    for (size_t i = 0; i < kLetterKeycodes.size(); ++i)
        if (kLetterKeycodes[i] == code) return vbKeyA + static_cast<int>(i);
    for (const auto& [native, v] : kPositional)
        if (native == code) return v;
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
    if (vk >= vbKeyNumpad0 && vk <= vbKeyNumpad0 + 9) return Qt::Key_0 + (vk - vbKeyNumpad0);
    if (vk >= vbKeyF1 && vk <= vbKeyF1 + 23) return Qt::Key_F1 + (vk - vbKeyF1);
    for (const auto& [q, v] : kKeypad)
        if (v == vk) return q;
    for (const auto& [q, v] : kNamed)
        if (v == vk) return q;
    return 0;
}

Qt::KeyboardModifiers qtModifiersFromVirtual(int vk) {
    const bool keypad = (vk >= vbKeyNumpad0 && vk <= vbKeyNumpad0 + 9) ||
                        (vk >= vbKeyMultiply && vk <= vbKeyDivide);
    return keypad ? Qt::KeypadModifier : Qt::NoModifier;
}

}  // namespace platform::forms
