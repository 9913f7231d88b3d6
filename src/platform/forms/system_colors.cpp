// The same light grey scheme the hover-button library draws with (a test keeps the two
// tables equal), so labels and buttons of one window agree on "button face".
#include "platform/forms/system_colors.h"

namespace platform::forms {

namespace {

constexpr Pixel kScheme[kSystemColorCount] = {
    rgb(200, 200, 200), rgb(58, 110, 165),  rgb(153, 180, 209), rgb(191, 205, 219),  //  0- 3
    rgb(240, 240, 240), rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),        //  4- 7
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(180, 180, 180), rgb(244, 247, 252),  //  8-11
    rgb(171, 171, 171), rgb(51, 153, 255),  rgb(255, 255, 255), rgb(240, 240, 240),  // 12-15
    rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(67, 78, 84),     // 16-19
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),        // 20-23
    rgb(255, 255, 225), rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234),  // 24-27
    rgb(215, 228, 242), rgb(51, 153, 255),  rgb(240, 240, 240),                      // 28-30
};

}  // namespace

Pixel SystemColor(int index) {
    return index >= 0 && index < kSystemColorCount ? kScheme[index] : rgb(0, 0, 0);
}

Pixel TranslateColor(uint32_t oleColor) {
    const uint32_t low = oleColor & 0xFFFFFF;
    switch (oleColor >> 24) {
    case 0x00:
    case 0x02: return rgb(low & 0xFF, (low >> 8) & 0xFF, (low >> 16) & 0xFF);
    case 0x80: return low < uint32_t(kSystemColorCount) ? kScheme[low] : rgb(0, 0, 0);
    default: return rgb(0, 0, 0);
    }
}

}  // namespace platform::forms
