/*
 * Checks how a Surface copies, combines, fills, resizes, saves and stores its pixels. The tests
 * draw on small surfaces and read single pixels back; several start from numbered(), whose colours
 * tell which source pixel landed where. The clipping tests pass rectangles that reach past an edge
 * or have no area, and expect the outside part to be dropped without shifting the rest. The last
 * two tests cover storage: copies share pixels until one is drawn on, and a one-colour surface
 * holds none until they are needed.
 */
#include "platform/surface.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using platform::Rop;
using platform::Surface;
using platform::rgb;

namespace {
// A 4 x 4 source whose pixel (x, y) encodes its own position.
Surface numbered() {
    Surface s(4, 4);
    // The constant blue of 1 keeps pixel (0,0) distinct from the black that a new Surface starts
    // with, so a copied pixel can be told from an untouched one.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) s.setPixel(x, y, rgb(x * 10, y * 10, 1));
    return s;
}
}  // namespace

TEST(Surface, CopyIsClippedToSourceAndDestination) {
    struct Case {
        const char* what;
        int dx, dy, w, h, sx, sy;
        int firstX, firstY;  // where source pixel (0,0)'s row/column lands, -1 if nowhere
        int count;           // pixels written
    };
    // The counts are the overlap of both clips. Over the right edge, columns 6 and 7 of the 8-wide
    // target remain, times 4 rows, giving 8. With source origin -1, columns 0 to 2 exist, times 4
    // rows, giving 12.
    const Case cases[] = {
        {"inside", 2, 2, 2, 2, 0, 0, 2, 2, 4},
        {"negative row draws nothing", 0, -20, 4, 4, 0, 0, -1, -1, 0},
        {"partly above the top", 0, -2, 4, 4, 0, 0, -1, -1, 8},
        {"over the right edge", 6, 0, 4, 4, 0, 0, 6, 0, 8},
        {"source rectangle beyond the source", 0, 0, 8, 8, 2, 2, -1, -1, 4},
        {"negative source origin", 0, 0, 4, 4, -1, 0, -1, -1, 12},
        {"empty", 0, 0, 0, 3, 0, 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        // White works as the "not written" marker because the brightest pixel of numbered() is
        // rgb(30, 30, 1).
        Surface dst(8, 8, rgb(255, 255, 255));
        dst.blit(c.dx, c.dy, c.w, c.h, numbered(), c.sx, c.sy);
        int written = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) written += dst.pixel(x, y) != rgb(255, 255, 255);
        EXPECT_EQ(written, c.count) << c.what;
        if (c.firstX >= 0) {
            EXPECT_EQ(dst.pixel(c.firstX, c.firstY), rgb(0, 0, 1)) << c.what;
        }
    }
    // The clipped copies keep the source aligned: source (1,0) lands where it belongs.
    Surface dst(8, 8);
    // Source column -1 does not exist, so target column 0 is skipped and source column 0 goes to
    // target column 1. Clipping the source without moving the target would put it at column 0.
    dst.blit(0, 0, 4, 4, numbered(), -1, 0);
    EXPECT_EQ(dst.pixel(1, 0), rgb(0, 0, 1));
    EXPECT_EQ(dst.pixel(2, 0), rgb(10, 0, 1));
}

TEST(Surface, RasterOperationsCombinePixels) {
    struct Case { Rop op; platform::Pixel dst, src, expect; };
    // MergePaint keeps the target and ORs in the inverted source. In the green channel, 0x00 |
    // ~0xF0 gives 0x0F; in the blue one, 0x00 | ~0x0F gives 0xF0.
    const Case cases[] = {
        {Rop::Copy, rgb(1, 2, 3), rgb(9, 8, 7), rgb(9, 8, 7)},
        {Rop::And, rgb(0xF0, 0x0F, 0xFF), rgb(0x3C, 0x3C, 0x00), rgb(0x30, 0x0C, 0x00)},
        {Rop::Or, rgb(0xF0, 0x0F, 0x00), rgb(0x0F, 0x30, 0x01), rgb(0xFF, 0x3F, 0x01)},
        {Rop::MergePaint, rgb(0x01, 0x00, 0x00), rgb(0xFF, 0xF0, 0x0F), rgb(0x01, 0x0F, 0xF0)},
    };
    for (const Case& c : cases) {
        Surface d(1, 1, c.dst), s(1, 1, c.src);
        d.blit(0, 0, s, c.op);
        EXPECT_EQ(d.pixel(0, 0), c.expect) << static_cast<int>(c.op);
    }
}

TEST(Surface, MaskThenSpriteDrawsOnlyTheSpriteShape) {
    Surface board(3, 1, rgb(0, 0, 200));
    Surface mask(3, 1, rgb(255, 255, 255)), sprite(3, 1, rgb(0, 0, 0));
    mask.setPixel(1, 0, rgb(0, 0, 0));
    sprite.setPixel(1, 0, rgb(250, 250, 0));
    // The order matters: AND with white keeps the board and AND with black clears it, so the OR
    // that follows meets zeros under the sprite. Without the cleared hole the middle pixel would
    // become rgb(250, 250, 200).
    board.blit(0, 0, mask, Rop::And);
    board.blit(0, 0, sprite, Rop::Or);
    EXPECT_EQ(board.pixel(0, 0), rgb(0, 0, 200));
    EXPECT_EQ(board.pixel(1, 0), rgb(250, 250, 0));
    EXPECT_EQ(board.pixel(2, 0), rgb(0, 0, 200));
}

TEST(Surface, OverlappingCopyOntoItselfReadsBeforeWriting) {
    Surface s = numbered();
    // The target lies one column right of the source, so a plain left-to-right copy in place would
    // read column 1 after overwriting it and smear rgb(0, 0, 1) along the row.
    s.blit(1, 0, 3, 4, s, 0, 0);
    EXPECT_EQ(s.pixel(1, 0), rgb(0, 0, 1));
    EXPECT_EQ(s.pixel(2, 0), rgb(10, 0, 1));
    EXPECT_EQ(s.pixel(3, 0), rgb(20, 0, 1));
}

TEST(Surface, ConstantAlphaBlend) {
    Surface d(2, 1, rgb(0, 0, 0)), s(2, 1, rgb(200, 100, 255));
    d.alphaBlend(0, 0, 1, 1, s, 0, 0, 128);
    // The result is source times alpha over 255: 200 * 128 / 255 is about 100.4, 100 gives about
    // 50.2, and 255 gives exactly 128. Dividing by 256 and truncating would give 127 for the last.
    EXPECT_EQ(d.pixel(0, 0), rgb(100, 50, 128));
    EXPECT_EQ(d.pixel(1, 0), rgb(0, 0, 0));
    d.alphaBlend(0, 0, 2, 1, s, 0, 0, 0);
    EXPECT_EQ(d.pixel(1, 0), rgb(0, 0, 0));
    d.alphaBlend(-1, 0, 3, 1, s, -1, 0, 255);  // clipped, full opacity is a copy
    EXPECT_EQ(d.pixel(1, 0), rgb(200, 100, 255));
}

TEST(Surface, FillClipsAndResizeKeepsPixels) {
    Surface s(4, 4);
    // Columns -2 to 1 clip to 0 and 1, and rows 2 to 10 clip to 2 and 3, so (2,3) stays black.
    s.fillRect(-2, 2, 4, 9, rgb(1, 1, 1));
    EXPECT_EQ(s.pixel(0, 3), rgb(1, 1, 1));
    EXPECT_EQ(s.pixel(2, 3), rgb(0, 0, 0));
    // The resize grows the width and cuts the height at once. The given colour goes into the new
    // column 4 alone; old pixels such as (0,1) keep their value.
    s.resize(5, 2, rgb(7, 7, 7));
    EXPECT_EQ(s.width(), 5);
    EXPECT_EQ(s.pixel(4, 0), rgb(7, 7, 7));
    EXPECT_EQ(s.pixel(0, 1), rgb(0, 0, 0));
    // Reading outside the surface is allowed and gives 0.
    EXPECT_EQ(s.pixel(9, 9), 0u);
}

TEST(Surface, FillOutsideOrWithNegativeSizeChangesNothing) {
    // Each of these once wrote outside the pixel buffer.
    struct Case { int x, y, w, h; };
    const Case cases[] = {
        {-10, 0, 3, 4},  // wholly left
        {6, 0, 3, 4},    // wholly right
        {0, -9, 4, 3},   // wholly above
        {0, 5, 4, 3},    // wholly below
        {3, 1, -2, 2},   // negative width
        {1, 3, 2, -2},   // negative height
        {-5, -5, -1, -1},
    };
    for (const Case& c : cases) {
        Surface s(4, 4, rgb(9, 9, 9));
        s.fillRect(c.x, c.y, c.w, c.h, rgb(200, 0, 0));
        // The whole surface is compared because a stray write may land far from the rectangle: in
        // a row-by-row buffer 4 wide, x = 6 in row 0 would hit pixel (2,1).
        EXPECT_EQ(s, Surface(4, 4, rgb(9, 9, 9))) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(Surface, PngRoundTripAndMissingFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("n.png").toStdString();
    const Surface s = numbered();
    // Stops here on failure, as the load below needs the file. PNG is lossless, so the loaded
    // surface must match exactly.
    ASSERT_TRUE(s.save(path));
    EXPECT_EQ(Surface::load(path), s);
    EXPECT_TRUE(Surface::load(dir.filePath("missing.png").toStdString()).isNull());
}

TEST(Surface, ACopySharesItsPixelsUntilEitherIsDrawnOn) {
    const Surface original = numbered();
    Surface a = original;
    // as_const selects the reading form of bits(). The writable form would give the surface its
    // own pixels, as the "bits" case below shows, and the addresses would differ.
    EXPECT_EQ(std::as_const(a).bits(), original.bits()) << "a copy holds no pixels of its own";
    Surface whole(4, 4);
    whole.blit(0, 0, original);
    EXPECT_EQ(std::as_const(whole).bits(), original.bits()) << "nor does a whole copy onto a surface";
    EXPECT_TRUE(whole == original);

    // Every way of drawing gives the drawn-on surface its own pixels first.
    struct Case { const char* what; std::function<void(Surface&)> draw; };
    const Case cases[] = {
        {"setPixel", [](Surface& s) { s.setPixel(1, 1, rgb(200, 0, 0)); }},
        {"fill", [](Surface& s) { s.fill(rgb(200, 0, 0)); }},
        {"fillRect", [](Surface& s) { s.fillRect(1, 1, 2, 2, rgb(200, 0, 0)); }},
        {"blit", [](Surface& s) { s.blit(1, 1, Surface(2, 2, rgb(200, 0, 0))); }},
        {"blit onto itself", [](Surface& s) { s.blit(1, 0, 3, 4, s, 0, 0); }},
        {"alphaBlend", [](Surface& s) { s.alphaBlend(0, 0, 4, 4, Surface(4, 4, rgb(200, 0, 0)), 0, 0, 128); }},
        {"bits", [](Surface& s) { s.bits()[5] = rgb(200, 0, 0); }},
    };
    // Sharing is tried from both sides: first the copy is drawn on and the original must stay,
    // then the surface that was copied from is drawn on and its copy must stay. The check that the
    // copy changed keeps a draw that does nothing from passing.
    for (const Case& c : cases) {
        Surface copy = original;
        c.draw(copy);
        EXPECT_TRUE(original == numbered()) << c.what << " reached the original";
        EXPECT_FALSE(copy == original) << c.what << " drew nothing";
        Surface drawn = original;
        Surface kept = drawn;
        c.draw(drawn);
        EXPECT_TRUE(kept == numbered()) << c.what << " reached the copy";
    }
}

TEST(Surface, ANewSurfaceTakesNoPixelMemoryUntilDrawnOn) {
    const platform::Pixel c = rgb(1, 2, 3);
    Surface s(300, 200, c);
    EXPECT_FALSE(s.holdsPixelMemory());
    EXPECT_EQ(s.pixel(299, 199), c);
    EXPECT_EQ(s.pixel(300, 0), 0u) << "outside";
    Surface copy = s;
    Surface whole(300, 200);
    whole.blit(0, 0, s);
    EXPECT_TRUE(s == Surface(300, 200, c));
    EXPECT_FALSE(s == Surface(300, 200, rgb(1, 2, 4)));
    // Comes after the pixel reads, the copies and the comparisons, so it also shows that none of
    // them made pixels.
    for (const Surface* t : {&s, &copy, &whole}) EXPECT_FALSE(t->holdsPixelMemory());

    // Drawing on a copy makes its pixels, from the colour, and leaves the others plain.
    copy.setPixel(4, 5, rgb(200, 0, 0));
    EXPECT_TRUE(copy.holdsPixelMemory());
    EXPECT_EQ(copy.pixel(4, 5), rgb(200, 0, 0));
    EXPECT_EQ(copy.pixel(5, 5), c);
    EXPECT_FALSE(s.holdsPixelMemory());
    EXPECT_EQ(s.pixel(4, 5), c);
    EXPECT_FALSE(copy == s);
    // The copy still has its own pixels here, so equality has to go by colour and not by how the
    // two surfaces are stored.
    copy.setPixel(4, 5, c);
    EXPECT_TRUE(copy == s) << "a drawn surface of one colour equals a plain one";

    // Reading the pixels makes them once for every copy that shares them.
    const Surface shared = s;
    // Even a const read has to make the pixels, since a pointer to them is handed out. They go
    // into the storage shared with the copy, hence the equal addresses.
    ASSERT_NE(std::as_const(s).bits(), nullptr);
    EXPECT_EQ(shared.bits(), std::as_const(s).bits());
    EXPECT_TRUE(shared.holdsPixelMemory());
    EXPECT_EQ(shared.bits()[300 * 200 - 1], c);

    // Drawing a plain surface onto another draws its colour.
    Surface target(4, 4, rgb(9, 9, 9));
    // The plain source has no pixels to copy from, yet the rectangle still limits the drawing:
    // (1,1) takes the colour and (0,0) does not.
    target.blit(1, 1, 2, 2, Surface(8, 8, rgb(0, 0, 70)), 3, 3);
    EXPECT_EQ(target.pixel(1, 1), rgb(0, 0, 70));
    EXPECT_EQ(target.pixel(0, 0), rgb(9, 9, 9));
    target.alphaBlend(0, 0, 1, 1, Surface(1, 1, rgb(0, 0, 0)), 0, 0, 255);
    EXPECT_EQ(target.pixel(0, 0), rgb(0, 0, 0));

    // Filling lets the pixels go: the surface is one colour again.
    copy.fill(rgb(0, 90, 0));
    EXPECT_FALSE(copy.holdsPixelMemory());
    EXPECT_EQ(copy.pixel(4, 5), rgb(0, 90, 0));
    EXPECT_EQ(copy.asImage().pixel(4, 5), rgb(0, 90, 0));
    EXPECT_EQ(s.pixel(4, 5), c) << "the fill reached a copy";
}
