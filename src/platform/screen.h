// The primary screen.
#pragma once

namespace platform {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The primary screen's size in logical pixels (device pixels divided by the desktop's
// scale factor); 0 by 0 when there is none.
ScreenSize PrimaryScreenSize();

}  // namespace platform
