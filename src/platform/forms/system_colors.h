// The desktop's colour scheme, for stored colours that name a system colour (the top
// bit set, the index in the low byte) instead of an RGB value 0x00BBGGRR.
#pragma once

#include "platform/surface.h"

#include <cstdint>

namespace platform::forms {

inline constexpr int kSystemColorCount = 31;

// System colour `index` (0 to 30); black outside the table.
Pixel SystemColor(int index);
// A stored colour as a pixel; black when it cannot be translated.
Pixel TranslateColor(uint32_t oleColor);

}  // namespace platform::forms
