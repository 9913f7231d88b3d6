// Letting pending window events run from inside long-running work.
//
// The game loop runs inside a key event and pumps the window's events itself on every
// pass. Handlers may call these again (nested); timers fire and keys arrive there.
#pragma once

#include <cstdint>

namespace platform {

// Runs every pending event once and returns at once.
void DoEvents();

// Runs pending events; when none was waiting, sleeps until input arrives or the
// millisecond counter reaches `due`, whichever comes first, and never past `due`.
// With a virtual clock, an idle wait moves time straight to `due`.
void DoEventsUntil(uint32_t due);

// How many passes the pump made (for tests and benchmarks).
uint64_t eventPasses();

// Called by the window runtime for every key, mouse button or wheel event it delivers:
// a pump that has just delivered input returns to its caller at once, so the caller
// sees it before any more time passes.
void noteInputDelivered();
uint64_t inputDelivered();

}  // namespace platform
