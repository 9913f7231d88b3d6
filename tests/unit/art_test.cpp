// The game window's art and surfaces: every image where its list and index say, with
// the size the game draws it at; the sprites fit their masks.
#include "gamewindow/frmMain.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

using platform::Surface;
using platform::rgb;
using testing_support::GameWindow;

namespace {
struct Size { int w, h; };
}  // namespace

// List images count from 1 and the tables from 0, so image i is checked against entry i - 1: image
// 16 of ilGeneral is entry 15, {1024, 768}.
TEST(Art, ImageListsHoldEveryImageAtItsSize) {
    GameWindow g;
    const Size general[23] = {
        {102, 17}, {102, 17}, {171, 21}, {171, 21},                      // sprites, masks
        {14, 22}, {14, 22}, {14, 22}, {14, 22}, {14, 22},                 // digits 0-4
        {14, 22}, {14, 22}, {14, 22}, {14, 22}, {14, 22}, {14, 22},       // 5-9, empty cell
        {1024, 768}, {200, 480}, {128, 158}, {128, 94}, {128, 94}, {128, 94},
        {230, 509}, {200, 480}};
    const Size kelvara[16] = {
        {1024, 768}, {800, 612}, {230, 509}, {230, 509}, {200, 480}, {200, 480},
        {200, 480}, {200, 480}, {128, 158}, {128, 158}, {128, 94}, {128, 94},
        {128, 94}, {128, 94}, {128, 94}, {128, 94}};
    // These are assertions and not expectations because the loops below index both lists up to
    // these counts.
    ASSERT_EQ(g->ilGeneral.count(), 23);
    ASSERT_EQ(g->ilKelvara.count(), 16);
    for (int i = 1; i <= 23; ++i) {
        EXPECT_EQ(g->ilGeneral.ListImages(i).width(), general[i - 1].w) << "ilGeneral " << i;
        EXPECT_EQ(g->ilGeneral.ListImages(i).height(), general[i - 1].h) << "ilGeneral " << i;
    }
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(g->ilKelvara.ListImages(i).width(), kelvara[i - 1].w) << "ilKelvara " << i;
        EXPECT_EQ(g->ilKelvara.ListImages(i).height(), kelvara[i - 1].h) << "ilKelvara " << i;
    }
    // Digit d is image d + 5; the ten digits and the empty cell all differ.
    for (int a = 5; a <= 15; ++a)
        for (int b = a + 1; b <= 15; ++b)
            EXPECT_FALSE(g->ilGeneral.ListImages(a) == g->ilGeneral.ListImages(b)) << a << " " << b;
    // The window's digit surfaces count from 0: picDigit[9] must equal image 14, which leaves
    // image 15 for the empty cell.
    for (int d = 0; d < 10; ++d) EXPECT_EQ(g->picDigit[static_cast<size_t>(d)], g->ilGeneral.ListImages(d + 5));
    // The grid boards are their plain boards with lines added.
    EXPECT_FALSE(g->ilGeneral.ListImages(17) == g->ilGeneral.ListImages(23));
    // Both boards of each pair are 200 x 480 by the tables above, so a difference here lies in the
    // pixels and not in the size.
    EXPECT_FALSE(g->ilKelvara.ListImages(5) == g->ilKelvara.ListImages(7));
}

TEST(Art, SurfacesOfTheWindowHaveTheirSizes) {
    GameWindow g;
    // The cases refer to the window's own surfaces without copying them, so the window must
    // outlive the table.
    struct Case { const char* name; const Surface& s; Size size; };
    // At 15 twips to a pixel, the extra 50 twips of picBuffer2 are 3.3 pixels, which count as 3:
    // 203 x 483. The bubble buffers listed are one row taller than their bubbles, 11 x 12 for an
    // 11 x 11 bubble.
    const Case cases[] = {
        {"picBlock", g->picBlock, {240, 20}},
        {"picBuffer", g->picBuffer, {200, 480}},
        {"picBG", g->picBG, {200, 480}},
        {"picAnimBuffer", g->picAnimBuffer, {200, 480}},
        {"picBubbleBoard", g->picBubbleBoard, {200, 480}},
        {"picBB", g->picBB, {200, 480}},
        {"picBuffer2", g->picBuffer2, {203, 483}},  // 50 twips larger each way
        {"picNextBlock2", g->picNextBlock2, {128, 158}},
        {"picScoreC", g->picScoreC, {128, 94}},
        {"picCaption", g->picCaption, {102, 17}},
        {"picCaptionMask", g->picCaptionMask, {102, 17}},
        {"picCaptionBuffer", g->picCaptionBuffer, {127, 22}},
        {"picGameOver", g->picGameOver, {171, 21}},
        {"picGameOverMask", g->picGameOverMask, {171, 21}},
        {"picGameOverBG", g->picGameOverBG, {171, 21}},
        {"picBubble(0)", g->picBubble[0], {11, 11}},
        {"picBubble(1)", g->picBubble[1], {7, 7}},
        {"picBubble(2)", g->picBubble[2], {5, 5}},
        {"picBubble(3)", g->picBubble[3], {3, 4}},
        {"picBubbleMask(3)", g->picBubbleMask[3], {3, 4}},
        {"picBubbleBuffer(0)", g->picBubbleBuffer[0], {11, 12}},
        {"picBubbleBuffer(3)", g->picBubbleBuffer[3], {3, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.s.width(), c.size.w) << c.name;
        EXPECT_EQ(c.s.height(), c.size.h) << c.name;
    }
    // These are widgets and not bare surfaces, so the table holds pointers and the size checked is
    // that of the control on the window.
    struct Shown { const char* name; const platform::forms::PictureBox* box; Size size; };
    for (const Shown& c : {Shown{"picBoard", g->picBoard, {200, 480}},
                           Shown{"picFrame", g->picFrame, {230, 509}},
                           Shown{"picNextBlock", g->picNextBlock, {128, 158}},
                           Shown{"picScore", g->picScore, {128, 94}},
                           Shown{"picLevel", g->picLevel, {128, 94}},
                           Shown{"picLines", g->picLines, {128, 94}},
                           Shown{"picLevelDigit1", g->picLevelDigit1, {14, 22}}}) {
        EXPECT_EQ(c.box->width(), c.size.w) << c.name;
        EXPECT_EQ(c.box->height(), c.size.h) << c.name;
    }
    // Buffers made at loading for later drawing take no memory until then: the board
    // snapshot is drawn on only when a window opens over the board.
    EXPECT_FALSE(g->picBuffer2.holdsPixelMemory());
    // The small layout's board art, grid lines on, is on every board surface.
    const Surface& board = g->ilKelvara.ListImages(8);
    // ResetGlobals turns ShowGridLines on before the window loads, so the art with lines is
    // expected here; another default there would change which image these three must equal.
    EXPECT_EQ(g->picBoard->picture(), board);
    EXPECT_EQ(g->picBG, board);
    EXPECT_EQ(g->picBuffer, board);
}

// A sprite is drawn by ANDing its mask and then ORing its pixels. White in the mask keeps the
// background and black in the sprite adds nothing to it: 10 & 255 = 10, then 10 | 0 = 10. A sprite
// value of 1 there would already give 11.
TEST(Art, SpritesArePureBlackOutsideTheirMasks) {
    GameWindow g;
    struct Pair { const char* name; const Surface& sprite; const Surface& mask; };
    const Pair pairs[] = {
        {"LEVEL UP!", g->picCaption, g->picCaptionMask},
        {"GAME OVER!", g->picGameOver, g->picGameOverMask},
        {"bubble 1", g->picBubble[0], g->picBubbleMask[0]},
        {"bubble 2", g->picBubble[1], g->picBubbleMask[1]},
        {"bubble 3", g->picBubble[2], g->picBubbleMask[2]},
        {"bubble 4", g->picBubble[3], g->picBubbleMask[3]},
    };
    for (const Pair& p : pairs) {
        // Counts the black mask pixels, since an entirely white mask would pass every other check
        // while drawing nothing.
        int shape = 0;
        for (int y = 0; y < p.mask.height(); ++y)
            for (int x = 0; x < p.mask.width(); ++x) {
                const auto m = p.mask.pixel(x, y);
                // A grey mask pixel would keep only some bits of the background, as in 200 & 128 =
                // 128, so just the two extremes are allowed.
                ASSERT_TRUE(m == rgb(0, 0, 0) || m == rgb(255, 255, 255)) << p.name;
                if (m == rgb(255, 255, 255)) {
                    ASSERT_EQ(p.sprite.pixel(x, y), rgb(0, 0, 0)) << p.name;
                } else {
                    ++shape;
                }
            }
        EXPECT_GT(shape, 0) << p.name;
        // Mask then sprite over any background leaves it untouched outside the shape.
        Surface bg(p.mask.width(), p.mask.height(), rgb(10, 200, 90));
        // The mask has to come first: it blacks out the shape so that the OR leaves the sprite's
        // own colours there. In the reverse order it would erase the sprite just drawn.
        bg.blit(0, 0, p.mask, platform::Rop::And);
        bg.blit(0, 0, p.sprite, platform::Rop::Or);
        for (int y = 0; y < p.mask.height(); ++y)
            for (int x = 0; x < p.mask.width(); ++x)
                if (p.mask.pixel(x, y) == rgb(255, 255, 255)) {
                    // The three channels of the background differ and none is zero, so a channel
                    // that was cleared or swapped would show.
                    ASSERT_EQ(bg.pixel(x, y), rgb(10, 200, 90));
                }
    }
}

TEST(Art, TileStripHoldsTwelveDistinctTiles) {
    GameWindow g;
    // Starting b at a + 1 compares each pair once, 66 in all. tileOf takes pixels, hence the
    // factor 20: the last tile starts at 220 and ends at the strip's width of 240.
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            EXPECT_FALSE(testing_support::tileOf(g.w(), 20 * a) == testing_support::tileOf(g.w(), 20 * b))
                << a << " " << b;
}
