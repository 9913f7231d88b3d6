// The primary screen.
#pragma once

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The primary screen's size in device pixels; 0 by 0 when there is none.
ScreenSize PrimaryScreenSize();

}  // namespace platform
