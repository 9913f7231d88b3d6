// Key codes as Windows virtual-key codes, which is what the game compares.
#pragma once

class QKeyEvent;

namespace platform::forms {

enum VirtualKey : int {
    vbKeyBack = 0x08, vbKeyTab = 0x09, vbKeyReturn = 0x0D, vbKeyShift = 0x10,
    vbKeyControl = 0x11, vbKeyMenu = 0x12, vbKeyPause = 0x13, vbKeyEscape = 0x1B,
    vbKeySpace = 0x20, vbKeyPageUp = 0x21, vbKeyPageDown = 0x22, vbKeyEnd = 0x23,
    vbKeyHome = 0x24, vbKeyLeft = 0x25, vbKeyUp = 0x26, vbKeyRight = 0x27,
    vbKeyDown = 0x28, vbKeyInsert = 0x2D, vbKeyDelete = 0x2E,
    vbKey0 = 0x30, vbKeyA = 0x41, vbKeyP = 0x50, vbKeyS = 0x53, vbKeyZ = 0x5A,
    vbKeyF1 = 0x70, vbKeyF2 = 0x71, vbKeyF3 = 0x72, vbKeyF4 = 0x73, vbKeyF5 = 0x74,
    vbKeyF6 = 0x75, vbKeyF7 = 0x76, vbKeyF8 = 0x77, vbKeyF9 = 0x78, vbKeyF10 = 0x79,
    vbKeyF11 = 0x7A, vbKeyF12 = 0x7B,
};

// Shift state bits of key and mouse events.
enum ShiftBits : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Mouse buttons.
enum MouseButtons : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

// Qt key code to virtual-key code; 0 when the key has none.
int virtualKeyFromQt(int qtKey);
// The virtual-key code of a key event. Letters are taken by their position on the
// keyboard when the layout gives no Latin letter, so the game keys work on any layout.
int virtualKey(const QKeyEvent& e);
int shiftState(const QKeyEvent& e);
// The Qt key for a virtual-key code (to synthesise key events in tests); 0 if none.
int qtKeyFromVirtual(int vk);

}  // namespace platform::forms
