// Key codes as Windows virtual-key codes, which is what the game compares.
#pragma once

#include <Qt>

class QKeyEvent;

namespace platform::forms {

enum VirtualKey : int {
    vbKeyBack = 0x08, vbKeyTab = 0x09, vbKeyClear = 0x0C, vbKeyReturn = 0x0D, vbKeyShift = 0x10,
    vbKeyControl = 0x11, vbKeyMenu = 0x12, vbKeyPause = 0x13, vbKeyCapital = 0x14,
    vbKeyEscape = 0x1B,
    vbKeySpace = 0x20, vbKeyPageUp = 0x21, vbKeyPageDown = 0x22, vbKeyEnd = 0x23,
    vbKeyHome = 0x24, vbKeyLeft = 0x25, vbKeyUp = 0x26, vbKeyRight = 0x27,
    vbKeyDown = 0x28, vbKeySnapshot = 0x2C, vbKeyInsert = 0x2D, vbKeyDelete = 0x2E,
    vbKeyHelp = 0x2F,
    vbKey0 = 0x30, vbKeyA = 0x41, vbKeyP = 0x50, vbKeyS = 0x53, vbKeyZ = 0x5A,
    vbKeyLWin = 0x5B, vbKeyRWin = 0x5C, vbKeyApps = 0x5D,
    vbKeyNumpad0 = 0x60, vbKeyMultiply = 0x6A, vbKeyAdd = 0x6B, vbKeySubtract = 0x6D,
    vbKeyDecimal = 0x6E, vbKeyDivide = 0x6F,
    vbKeyF1 = 0x70, vbKeyF2 = 0x71, vbKeyF3 = 0x72, vbKeyF4 = 0x73, vbKeyF5 = 0x74,
    vbKeyF6 = 0x75, vbKeyF7 = 0x76, vbKeyF8 = 0x77, vbKeyF9 = 0x78, vbKeyF10 = 0x79,
    vbKeyF11 = 0x7A, vbKeyF12 = 0x7B,
    vbKeyNumlock = 0x90, vbKeyScrollLock = 0x91,
    // The punctuation keys, named by their US-keyboard meaning.
    vbKeyOemSemicolon = 0xBA, vbKeyOemPlus = 0xBB, vbKeyOemComma = 0xBC,
    vbKeyOemMinus = 0xBD, vbKeyOemPeriod = 0xBE, vbKeyOemSlash = 0xBF, vbKeyOemTilde = 0xC0,
    vbKeyOemOpen = 0xDB, vbKeyOemBackslash = 0xDC, vbKeyOemClose = 0xDD, vbKeyOemQuote = 0xDE,
    vbKeyOem102 = 0xE2,
};

// Shift state bits of key and mouse events.
enum ShiftBits : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Mouse buttons.
enum MouseButtons : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// Qt key code (with the keypad flag among the modifiers) to virtual-key code; 0 when
// the key has none. Shift does not change the code: Shift+1 is the key 1.
int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The virtual-key code of a key event. Letters are taken by their position on the
// keyboard when the layout gives no Latin letter, so the game keys work on any layout.
int virtualKey(const QKeyEvent& e);
int shiftState(const QKeyEvent& e);
// The Qt key and modifiers for a virtual-key code (to synthesise key events in
// tests); key 0 if none.
int qtKeyFromVirtual(int vk);
Qt::KeyboardModifiers qtModifiersFromVirtual(int vk);

}  // namespace platform::forms
