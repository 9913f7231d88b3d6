// Work that can wait until the program's first window is on the screen and drawn.
#pragma once

#include <functional>

namespace app {

// Runs `work` once, just after the first window of the program has been exposed and
// drawn (a zero timer after its first exposure), so it never holds that window back.
void AfterFirstWindow(std::function<void()> work);

}  // namespace app
