// The LEVEL UP! caption: it rises one pixel a frame from the cleared row, shows fully
// for 69 frames, then fades into the board over 255 more while it goes on rising.
//
// Each frame is composed off-screen in picCaptionBuffer, from the board as it is
// without the caption (picAnimBuffer), and reaches the board with one copy. The
// buffer is one row taller than the sprite: that spare row of plain background wipes
// the sprite's lowest row of the frame before, so the caption leaves no trail.
#include "gamewindow/frmMain.h"

namespace game {

namespace {
constexpr int kLeft = 49;  // centres the 102-pixel sprite on the 200-pixel board
constexpr int kWidth = 102, kHeight = 17;
constexpr int kFirstFadingFrame = 70;
}  // namespace

void frmMain::AnimateCaption() {
    ++CaptionFrames;
    --CaptionY;
    const int top = CaptionY - kHeight;
    picCaptionBuffer.blit(0, 0, kWidth, kHeight + 1, picAnimBuffer, kLeft, top);
    picCaptionBuffer.blit(0, 0, kWidth, kHeight, picCaptionMask, 0, 0, platform::Rop::And);
    picCaptionBuffer.blit(0, 0, kWidth, kHeight, picCaption, 0, 0, platform::Rop::Or);
    if (CaptionFrames >= kFirstFadingFrame) {
        // The background shows through a little more every frame.
        picCaptionBuffer.alphaBlend(0, 0, kWidth, kHeight, picAnimBuffer, kLeft, top,
                                    Blend.SourceConstantAlpha);
        ++Blend.SourceConstantAlpha;
    }
    picBoard->blit(kLeft, top, kWidth, kHeight + 1, picCaptionBuffer, 0, 0);
    if (Blend.SourceConstantAlpha == 255 || GameOver) {
        picBoard->blit(kLeft, top, kWidth, kHeight, picAnimBuffer, kLeft, top);
        Blend.SourceConstantAlpha = 0;
        CaptionActive = false;
        CaptionFrames = 0;
    }
}

}  // namespace game
