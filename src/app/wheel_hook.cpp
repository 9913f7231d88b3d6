#include "app/wheel_hook.h"

#include "app/globals.h"
#include "gamewindow/frmMain.h"

namespace app {

namespace {
// One notch toward the player: -120 as the high word of the wheel message.
constexpr uint32_t kOneNotchTowardPlayer = 0xFF88;
}  // namespace

void HookWindow(platform::forms::WindowHandle hwnd) {
    // Our procedure installed over itself would name itself as the procedure it
    // replaced, and every message would go round forever: a window already hooked is
    // unhooked first, so hooking again only refreshes the hook.
    if (platform::forms::GetWindowProc(HookedWnd) == &WindowProc) UnhookWindow();
    HookedWnd = hwnd;
    OldWndProc = platform::forms::SetWindowProc(hwnd, &WindowProc);
}

void UnhookWindow() {
    // The globals keep their values: restoring twice puts the same procedure back.
    platform::forms::SetWindowProc(HookedWnd, OldWndProc);
}

uint32_t HiWord(int32_t x) { return (static_cast<uint32_t>(x) >> 16) & 0xFFFFu; }

int32_t WindowProc(platform::forms::WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam) {
    using namespace platform::forms;
    // Nothing here may keep the message from the window: a failure is passed over.
    try {
        // Exactly one notch: a wheel that reports two at once, or a finely stepped
        // one, does nothing. Buttons and Shift or Ctrl held do not matter.
        if (msg == WM_MOUSEWHEEL && MouseControl && HiWord(wParam) == kOneNotchTowardPlayer) {
            LastKey = mcSoftDrop;
            WheelDown = true;
            // The Down key's handling posts the soft drop where the game allows the
            // key; its execution then ends the command as a wheel step.
            if (auto* game = dynamic_cast<game::frmMain*>(FormFromHandle(hwnd))) game->KDown();
        }
        if (msg == WM_DESTROY) UnhookWindow();
    } catch (...) {
    }
    return CallWindowProc(OldWndProc, hwnd, msg, wParam, lParam);
}

}  // namespace app
