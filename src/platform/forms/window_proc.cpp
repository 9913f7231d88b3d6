/*
 * Keeps one table from window handles to forms and their current procedures, and routes messages
 * through it. SendMessage looks the procedure up; a replacement hands messages on through
 * CallWindowProc with the pointer SetWindowProc returned, and DefWindowProc ends the chain with 0.
 * The table does not own its forms, so each must be unregistered before it is destroyed.
 */
#include "platform/forms/window_proc.h"

#include <unordered_map>

namespace platform::forms {

namespace {

struct WindowEntry {
    Form* form;
    WndProc proc;  // null: the form's own procedure
};

std::unordered_map<WindowHandle, WindowEntry>& windows() {
    static std::unordered_map<WindowHandle, WindowEntry> table;
    return table;
}

WindowHandle g_nextHandle = 1;

}  // namespace

int32_t wheelWParam(int delta, int keyFlags) {
    // The rotation is a signed 16-bit number; a turn beyond that range is clamped.
    const int d = delta < -32768 ? -32768 : (delta > 32767 ? 32767 : delta);
    // A delta of -120 becomes 0xFF88, so with keyFlags 0x0008 the result is 0xFF880008.
    const uint32_t high = static_cast<uint16_t>(static_cast<int16_t>(d));
    return static_cast<int32_t>((high << 16) | (static_cast<uint32_t>(keyFlags) & 0xFFFFu));
}

int32_t pointLParam(int x, int y) {
    // The unsigned 16-bit step keeps a negative x from spilling into y's half: (-5, 10) packs to
    // 0x000AFFFB.
    const uint32_t lo = static_cast<uint16_t>(static_cast<int16_t>(x));
    const uint32_t hi = static_cast<uint16_t>(static_cast<int16_t>(y));
    return static_cast<int32_t>((hi << 16) | lo);
}

WindowHandle registerWindow(Form* form) {
    const WindowHandle h = g_nextHandle++;
    windows()[h] = {form, nullptr};
    return h;
}

void unregisterWindow(WindowHandle hwnd) { windows().erase(hwnd); }

Form* FormFromHandle(WindowHandle hwnd) {
    const auto it = windows().find(hwnd);
    return it == windows().end() ? nullptr : it->second.form;
}

WndProc SetWindowProc(WindowHandle hwnd, WndProc proc) {
    const auto it = windows().find(hwnd);
    if (it == windows().end()) return nullptr;
    // Not null for a live window, so the caller can chain to the result directly.
    WndProc old = it->second.proc ? it->second.proc : &DefWindowProc;
    it->second.proc = proc == &DefWindowProc ? nullptr : proc;
    return old;
}

WndProc GetWindowProc(WindowHandle hwnd) {
    const auto it = windows().find(hwnd);
    if (it == windows().end()) return nullptr;
    return it->second.proc ? it->second.proc : &DefWindowProc;
}

int32_t CallWindowProc(WndProc proc, WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam) {
    return (proc ? proc : &DefWindowProc)(hwnd, msg, wParam, lParam);
}

int32_t SendMessage(WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam) {
    // Fetched before the call, so the procedure may replace itself or unregister the window while
    // it runs.
    const WndProc proc = GetWindowProc(hwnd);
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

int32_t DefWindowProc(WindowHandle hwnd, uint32_t msg, int32_t wParam, int32_t lParam) {
    (void)hwnd;
    (void)msg;
    (void)wParam;
    (void)lParam;
    return 0;
}

}  // namespace platform::forms
