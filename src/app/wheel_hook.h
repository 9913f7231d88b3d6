// The mouse wheel of the game window: one notch toward the player is one row of soft
// drop while the player steers with the mouse. The game window's procedure is
// subclassed so that the notch arrives as the window's wheel message, wherever the
// pointer is over the window; every message still goes on to the window.
#pragma once

#include "platform/forms/window_proc.h"

#include <cstdint>

namespace app {

// The window subclassed by the last HookWindow, and the procedure it replaced.
inline platform::forms::WindowHandle HookedWnd = 0;
inline platform::forms::WndProc OldWndProc = nullptr;

void HookWindow(platform::forms::WindowHandle hwnd);
void UnhookWindow();
// Bits 16 to 31 of x as an unsigned number 0 to 65535.
uint32_t HiWord(int32_t x);
int32_t WindowProc(platform::forms::WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam);

}  // namespace app
