// Window handles, window messages and the chain of window procedures.
//
// Every form has a handle and a window procedure through which the runtime sends it
// the messages a form has no event for (the mouse wheel, its destruction). Code can
// put a procedure of its own in front (subclassing): it gets every message first and
// hands it on to the procedure it replaced. Handles are never reused, so a stale one
// names no window and every call on it does nothing.
#pragma once

#include <cstdint>

namespace platform::forms {

class Form;

using WindowHandle = uint32_t;  // 0 is no window
using WndProc = int32_t (*)(WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam);

// Messages.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// Low word of the wheel message's wParam: buttons and keys held during the turn.
constexpr int32_t MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004,
                  MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010;
// One notch of an ordinary wheel.
constexpr int WHEEL_DELTA = 120;

// The wheel message's wParam: the rotation (negative toward the user) in the high
// word, the MK_ flags in the low word; lParam: the pointer's screen position.
int32_t wheelWParam(int delta, int keyFlags);
int32_t pointLParam(int x, int y);

// Installs `proc` as the window's procedure and returns the one it replaced; a null
// `proc` puts the form's own procedure back. Returns null for a handle that names no
// window, and changes nothing then.
WndProc SetWindowProc(WindowHandle hwnd, WndProc proc);
// The window's procedure now (null for no window).
WndProc GetWindowProc(WindowHandle hwnd);
// Calls `proc` (the form's own procedure when null) with the message.
int32_t CallWindowProc(WndProc proc, WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam);
// Delivers a message to the window's procedure now; 0 for no window.
int32_t SendMessage(WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam);
// What a form does with a message by itself: nothing, for the messages above.
int32_t DefWindowProc(WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam);

// The form a handle names, or null.
Form* FormFromHandle(WindowHandle hwnd);

// Used by Form only: a new form gets its handle; a form that goes has it removed.
WindowHandle registerWindow(Form* form);
void unregisterWindow(WindowHandle hwnd);

}  // namespace platform::forms
