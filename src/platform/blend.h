// The parameters of a constant-alpha blend, as the game keeps them between frames of
// a fade: source over destination, no flags, no per-pixel alpha, and the opacity of
// the source, 0 (none) to 255 (a plain copy). Surface::alphaBlend does the blend.
#pragma once

#include <cstdint>

namespace platform {

struct BLENDFUNCTION {
    uint8_t BlendOp = 0;  // 0: source over destination
    uint8_t BlendFlags = 0;
    uint8_t SourceConstantAlpha = 0;
    uint8_t AlphaFormat = 0;
};

}  // namespace platform
