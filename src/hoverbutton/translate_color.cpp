// The desktop's colour scheme: the light grey scheme of a classic desktop, which the
// button art and the windows' layouts were drawn against.
#include "hoverbutton/translate_color.h"

namespace glimmerkey {

namespace {

constexpr QRgb kScheme[kSystemColorCount] = {
    qRgb(200, 200, 200),  //  0 scroll bar
    qRgb(58, 110, 165),   //  1 desktop
    qRgb(153, 180, 209),  //  2 active caption
    qRgb(191, 205, 219),  //  3 inactive caption
    qRgb(240, 240, 240),  //  4 menu
    qRgb(255, 255, 255),  //  5 window background
    qRgb(100, 100, 100),  //  6 window frame
    qRgb(0, 0, 0),        //  7 window (menu) text
    qRgb(0, 0, 0),        //  8 window text
    qRgb(0, 0, 0),        //  9 caption text
    qRgb(180, 180, 180),  // 10 active border
    qRgb(244, 247, 252),  // 11 inactive border
    qRgb(171, 171, 171),  // 12 application workspace
    qRgb(51, 153, 255),   // 13 selection highlight
    qRgb(255, 255, 255),  // 14 highlighted text
    qRgb(240, 240, 240),  // 15 button face
    qRgb(160, 160, 160),  // 16 button shadow
    qRgb(109, 109, 109),  // 17 grey text
    qRgb(0, 0, 0),        // 18 button text
    qRgb(67, 78, 84),     // 19 inactive caption text
    qRgb(255, 255, 255),  // 20 button highlight
    qRgb(105, 105, 105),  // 21 3-D dark shadow
    qRgb(227, 227, 227),  // 22 3-D light
    qRgb(0, 0, 0),        // 23 tooltip text
    qRgb(255, 255, 225),  // 24 tooltip background
    qRgb(0, 0, 0),        // 25 (unused)
    qRgb(0, 102, 204),    // 26 hot-tracked item
    qRgb(185, 209, 234),  // 27 active caption gradient
    qRgb(215, 228, 242),  // 28 inactive caption gradient
    qRgb(51, 153, 255),   // 29 menu highlight
    qRgb(240, 240, 240),  // 30 menu bar
};

}  // namespace

QRgb SystemColor(int index) {
    return index >= 0 && index < kSystemColorCount ? kScheme[index] : qRgb(0, 0, 0);
}

QRgb TranslateColor(uint32_t oleColor) {
    const uint32_t kind = oleColor >> 24;
    const uint32_t low = oleColor & 0xFFFFFF;
    auto fromBgr = [](uint32_t bgr) { return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
    switch (kind) {
    case 0x00:  // RGB
    case 0x02:  // palette-relative RGB: with no palette, the RGB itself
        return fromBgr(low);
    case 0x80:
        if (low < static_cast<uint32_t>(kSystemColorCount)) return kScheme[low];
        return qRgb(0, 0, 0);
    default:  // a palette index with no palette, or not a colour at all
        return qRgb(0, 0, 0);
    }
}

}  // namespace glimmerkey
