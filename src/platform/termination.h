// The desktop's request to end the program: SIGTERM, sent at a log-out, a shut-down or
// by a plain `kill`.
//
// A signal handler may do next to nothing, so the signal only wakes the window thread,
// which then runs the program's own handler between two events, as for any input.
#pragma once

#include <functional>

namespace platform {

// Runs `handler` on the window thread when SIGTERM comes (the application object must
// exist). The handler is taken once: a second SIGTERM, while the program is still
// ending, ends it at once the way the signal does by default.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace platform
