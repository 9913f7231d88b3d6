// Stored colours to screen colours. A stored colour is either an RGB value 0x00BBGGRR or,
// with the top bit set, the index of a system colour in its low byte, so a layout that
// asks for "button face" follows the desktop's scheme instead of fixing a grey.
#pragma once

#include <QRgb>

#include <cstdint>

namespace glimmerkey {

// The number of system colours, indices 0 to 30.
inline constexpr int kSystemColorCount = 31;

// System colour `index` as 0xFFRRGGBB; black outside the table. The forms layer keeps
// the same table for its own controls: one desktop scheme for every control.
QRgb SystemColor(int index);

// The screen colour of a stored colour; black when it cannot be translated (an unknown
// system colour, a palette entry without a palette).
QRgb TranslateColor(uint32_t oleColor);

// Indices the drawing itself uses.
enum SystemColorIndex : int {
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};

}  // namespace glimmerkey
