// The program's start-up.
#pragma once

#include <cstdint>
#include <functional>

namespace app {

// The screen-size class of a w by h pixel screen: 1 small, 2 medium (1024 by 768),
// 3 large, 4 wide. The layouts and the art sets are chosen by it.
int32_t ScreenClassOf(int w, int h);

// The start-up sequence: the program's folder, the single-instance guard, the screen
// class, the scores folder, the settings and the score limits, then the first window
// (`showFirstWindow`). False when another instance already runs: the player has been
// told, and the program must end at once without loading a window or saving anything.
bool Main(const std::function<void()>& showFirstWindow);

}  // namespace app
