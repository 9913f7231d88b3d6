// The hover button on pixels: backgrounds and borders by style and look, the focus
// rectangle, the pressed shift, caption and picture placement from the font's own
// measurements, key-colour transparency, embossing, clipping.
#include "hoverbutton/translate_color.h"
#include "support/fake_site.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace glimmerkey;

namespace {

// Colours carry a full alpha byte because px() forces one on what it reads; a constant without
// 0xFF on top would compare unequal to a matching pixel.
constexpr QRgb F = 0xFFF0F0F0;  // button face
constexpr QRgb T = 0xFFFFFFE1;  // tooltip background
constexpr QRgb Wh = 0xFFFFFFFF, S = 0xFFA0A0A0, D = 0xFF696969, L = 0xFFE3E3E3;
// The XOR flips the three colour bytes and leaves alpha alone, so inv(F) is 0xFF0F0F0F and stays
// comparable with px().
constexpr QRgb inv(QRgb c) { return c ^ 0x00FFFFFFu; }

// Forcing alpha makes each comparison depend on colour alone. The coordinates must lie inside the
// image.
QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

// The button's font as the painting makes it, for measurements.
QFont arial9() {
    // Nine points at 15 twips a pixel (96 dpi) make 9 * 96 / 72 = 12 pixels. Size and weight must
    // stay in step with stdArial9(), or the measured positions no longer match what the button
    // draws.
    QFont f("Arial");
    f.setPixelSize(12);
    f.setWeight(QFont::Bold);
    // Without smoothing a glyph has no blended edge pixels, so ink bounds and exact colour matches
    // are sharp.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The stored form of the font in arial9(): size in points, and 700 for bold. Tests that measure
// with arial9() give the button this one.
StdFont stdArial9() {
    StdFont f;
    f.Name = "Arial";
    f.Size = 9;
    f.Weight = 700;
    f.Charset = 177;
    return f;
}

// Bounding box of pixels that differ from `bg`.
QRect ink(const QImage& img, QRgb bg, QRect within) {
    // The extremes start inverted, so the first differing pixel sets all four. If r is still -1
    // after the loops, nothing differed and the result is a null rectangle.
    int l = INT_MAX, t = INT_MAX, r = -1, b = -1;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (px(img, x, y) != bg) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    // Both corners are inclusive: ink in columns 12 to 14 gives a width of 3.
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

QImage block(int w, int h, QRgb c) {
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

}  // namespace

// Checks the two outer pixels of opposite corners plus the centre, enough to tell no border, a
// one-pixel border and a two-pixel border apart.
TEST(HoverPaint, BackgroundsAndBordersByStyleAndLook) {
    struct Case {
        int32_t style;
        int16_t state;
        // c00, c11 and c22 step diagonally inwards from the top left corner, cbr and cbr1 from the
        // bottom right; bg is the centre pixel.
        QRgb c00, c11, c22, cbr, cbr1, bg;
    };
    // Style 2 has a single ring, so c11 is already face colour. Style 64 has two rings, dark at
    // the top left when pressed, and is the one here whose face takes the highlight colour on
    // hover. Style 1 + 2 + 8 gains its ring on hover or press, and 16 has none.
    const Case cases[] = {
        {2, hcbNormal, Wh, F, F, S, F, F},
        {2, hcbHover, Wh, F, F, S, F, F},
        {2, hcbPressed, D, F, F, L, F, F},
        {64, hcbNormal, L, Wh, F, D, S, F},
        {64, hcbHover, L, Wh, T, D, S, T},
        {64, hcbPressed, S, D, F, Wh, L, F},
        {1 + 2 + 8, hcbNormal, F, F, F, F, F, F},
        {1 + 2 + 8, hcbHover, Wh, F, F, S, F, F},
        {1 + 2 + 8, hcbPressed, D, F, F, L, F, F},
        {16, hcbNormal, F, F, F, F, F, F},
        {16, hcbHover, F, F, F, F, F, F},
        {16, hcbPressed, F, F, F, F, F, F},
    };
    for (const Case& c : cases) {
        for (bool focus : {false, true}) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << " state " << c.state << " focus " << focus);
            FakeButton b;
            // With no caption or picture the centre pixel is bare background, which the bg column
            // relies on.
            b->m_Caption = "";
            b->m_Style = c.style;
            b->m_HighlightColor = 0x80000018u;
            b->m_State = c.state;
            b->m_HasFocus = focus;
            const QImage img = b->Compose();
            // The fake site's default extent of 1390 by 465 twips is 92.67 by 31 pixels, which
            // rounds to 93 by 31.
            ASSERT_EQ(img.size(), QSize(93, 31));
            const int W = img.width(), H = img.height();
            // A popup border shows while the button has the focus.
            const bool popupFocus = focus && c.style == 1 + 2 + 8 && c.state == hcbNormal;
            EXPECT_EQ(px(img, 0, 0), popupFocus ? Wh : c.c00);
            EXPECT_EQ(px(img, 1, 1), c.c11);
            EXPECT_EQ(px(img, 2, 2), c.c22);
            EXPECT_EQ(px(img, W - 1, H - 1), popupFocus ? S : c.cbr);
            EXPECT_EQ(px(img, W - 2, H - 2), c.cbr1);
            EXPECT_EQ(px(img, W / 2, H / 2), c.bg);
            // The dotted focus rectangle, 3 pixels in: every other pixel inverted.
            EXPECT_EQ(px(img, 3, 3), focus ? inv(c.bg) : c.bg);
            // One step along the row the coordinate sum is odd, and that pixel keeps its
            // background.
            EXPECT_EQ(px(img, 4, 3), c.bg);
            // Dots fall where x + y has the parity of the start, 3 + 3. The far corner (W - 4, H -
            // 4) matches when W + H is even, as here: 89 + 27 = 116.
            EXPECT_EQ(px(img, W - 4, H - 4), focus && (W + H) % 2 == 0 ? inv(c.bg) : c.bg);
        }
    }
}

TEST(HoverPaint, FocusRectangleOnTheBoundsOrNone) {
    FakeButton b;
    b->m_Caption = "";
    // Adding 32 moves the focus rectangle from 3 pixels in to the button's edge, so its first dot
    // lands on the border's corner.
    b->m_Style = 2 + 32;
    b->m_HasFocus = true;
    QImage img = b->Compose();
    EXPECT_EQ(px(img, 0, 0), inv(Wh));  // over the border
    EXPECT_EQ(px(img, 3, 3), F);
    b->m_HovPicture = makePicture(block(4, 4, qRgb(9, 9, 9)));
    img = b->Compose();
    EXPECT_EQ(px(img, 0, 0), Wh);  // with a hover picture: no focus rectangle at all
}

// Compares the two looks pixel by pixel, so a caption, picture or background that shifted by a
// different amount from the others would show up.
TEST(HoverPaint, PressedIsNormalShiftedByPressOffset) {
    for (int32_t style : {2, 64}) {
        SCOPED_TRACE(style);
        FakeButton b;
        b.site.fontValue = stdArial9();
        b->m_Style = style;
        b->m_Caption = " &Play";
        QImage pic = block(11, 11, qRgb(0, 0, 0));
        // The black at the picture's corner is the key colour, so this diagonal is the part of the
        // picture that gets drawn.
        for (int i = 2; i < 9; ++i) pic.setPixel(i, i, qRgb(30, 60, 220));
        b->m_Picture = makePicture(pic);
        const QImage normal = b->Compose();
        b->m_State = hcbPressed;
        const QImage pressed = b->Compose();
        // The thin border of style 2 shifts content by 1 pixel, the thick one of style 64 by 2.
        const int o = style == 2 ? 1 : 2;
        int differing = 0;
        // The margin of 3 skips both border rings, which do not shift, and the extra o keeps the
        // shifted pixel inside the far border. At o = 2 and height 31, y ends at 25 and the
        // pressed row at 27.
        for (int y = 3; y < normal.height() - 3 - o; ++y)
            for (int x = 3; x < normal.width() - 3 - o; ++x) {
                EXPECT_EQ(px(pressed, x + o, y + o), px(normal, x, y)) << x << "," << y;
                differing += px(normal, x, y) != F;
            }
        EXPECT_GT(differing, 20);  // there was content to compare
    }
}

TEST(HoverPaint, CaptionPlacedFromFontMetrics) {
    const QFontMetrics fm(arial9());
    struct Case { int align; const char* caption; };
    // Alignments 0, 1 and 2 are left, centred and right; 7 is none of them and is expected at x =
    // 0.
    for (const Case& c : {Case{0, "Hello"}, Case{1, "Hello"}, Case{2, "Hello"}, Case{1, "&&"}, Case{7, "Hi"}}) {
        SCOPED_TRACE(testing::Message() << c.align << " " << c.caption);
        FakeButton b;
        b.site.fontValue = stdArial9();
        // Style 16 draws no border, so ink() over the whole image finds the caption alone.
        b->m_Style = 16;
        b->m_HAlign = c.align;
        b->m_BorderOffset = 6;
        b->m_Caption = c.caption;
        const QImage img = b->Compose();
        // The unrounded 92.67 pixels, not the image's 93: centring and right alignment round once,
        // at the end, and starting from 93 could land a pixel off.
        const double Wx = 1390 / 15.0;
        const int textW = fm.horizontalAdvance(c.caption);  // as stored, every "&" counted
        int x0 = 0;
        if (c.align == 0) x0 = 6;
        if (c.align == 1) x0 = static_cast<int>(std::nearbyint((Wx - textW) / 2));
        if (c.align == 2) x0 = static_cast<int>(std::nearbyint(Wx - textW - 6));
        // Worked in twips and rounded last: a font 15 pixels high gives (465 - 225) / 2 / 15 = 8.
        const int y0 = static_cast<int>(std::nearbyint((465 - fm.height() * 15.0) / 2 / 15));
        const QRect r = ink(img, F, img.rect());
        ASSERT_FALSE(r.isNull());
        EXPECT_GE(r.left(), x0);
        // A glyph's ink may begin slightly right of its pen position, hence the slack of two
        // pixels.
        EXPECT_LE(r.left(), x0 + 2);
        EXPECT_GE(r.top(), y0);
        EXPECT_LE(r.bottom(), y0 + fm.height());
        if (QString(c.caption) == "&&") {
            // One ampersand shown, centred by the width of both.
            EXPECT_LE(r.width(), fm.boundingRect("&").width() + 1);
            EXPECT_LE(r.bottom(), y0 + fm.ascent());  // and no underline
        }
    }
}

TEST(HoverPaint, MnemonicIsUnderlined) {
    const QFontMetrics fm(arial9());
    FakeButton b;
    b.site.fontValue = stdArial9();
    b->m_Style = 16;
    b->m_Caption = "P&lay";
    const QImage img = b->Compose();
    const int y0 = static_cast<int>(std::nearbyint((465 - fm.height() * 15.0) / 2 / 15));
    const int base = y0 + fm.ascent();
    // The caption starts at 10, the border offset in effect when the test sets none, and the
    // underlined letter follows the "P".
    const int lx = 10 + fm.horizontalAdvance("P");
    const int lw = fm.horizontalAdvance("l");
    // Below the baseline, left of the "y" and its descender.
    const QRect under = ink(img, F, QRect(0, base + 1, lx + lw + 3, fm.descent()));
    ASSERT_FALSE(under.isNull());
    EXPECT_EQ(under.left(), lx);
    // The line covers the letter's full advance; right() is inclusive, hence the - 1.
    EXPECT_EQ(under.right(), lx + lw - 1);
}

TEST(HoverPaint, PictureAndCaptionPlacement) {
    const QFontMetrics fm(arial9());
    FakeButton b;
    b.site.fontValue = stdArial9();
    b->m_Style = 16;
    b->m_Caption = "Go";
    b->m_ImageOffset = 9;
    b->m_BorderOffset = 7;
    b->m_Picture = makePicture(block(11, 11, qRgb(200, 0, 0)).copy());
    QImage pic = block(11, 11, qRgb(200, 0, 0));
    // The picture's top left pixel supplies the key colour. Were it red like the rest, the whole
    // picture would be transparent.
    pic.setPixel(0, 0, qRgb(1, 1, 1));  // the key colour: only this pixel
    b->m_Picture = makePicture(pic);
    const QImage img = b->Compose();
    const int y = static_cast<int>(std::nearbyint((31 - 11) / 2.0));
    // The picture starts at the border offset of 7 and is 11 wide, so it covers columns 7 to 17
    // and column 18 is background again.
    EXPECT_EQ(px(img, 7, y), F);  // the key pixel lets the background through
    EXPECT_EQ(px(img, 8, y), qRgb(200, 0, 0));
    EXPECT_EQ(px(img, 17, y + 10), qRgb(200, 0, 0));
    EXPECT_EQ(px(img, 18, y), F);
    // The caption follows the picture and its gap.
    const QRect text = ink(img, F, QRect(19, 0, img.width() - 19, img.height()));
    // Border offset, image offset and picture width add up to 27, the caption's pen position.
    EXPECT_GE(text.left(), 7 + 9 + 11);
    EXPECT_LE(text.left(), 7 + 9 + 11 + 2);

    // Centred: picture, gap and caption as one block.
    b->m_HAlign = 1;
    // This local hides the helper function block() for the rest of the test. With a caption 18
    // pixels wide it is 38, and x is (92.67 - 38) / 2 = 27.33, rounded to 27.
    const int block = 9 + 11 + fm.horizontalAdvance("Go");
    const int x = static_cast<int>(std::nearbyint((1390 / 15.0 - block) / 2));
    const QImage c = b->Compose();
    // The pixel at (x, y) is the transparent key pixel, so the first red one is a column further
    // on.
    EXPECT_EQ(px(c, x + 1, y), qRgb(200, 0, 0));
    EXPECT_EQ(px(c, x - 1, y + 1), F);

    // An unknown alignment draws at x = 0 (plus the press offset).
    b->m_HAlign = 7;
    EXPECT_EQ(px(b->Compose(), 1, y), qRgb(200, 0, 0));
    b->m_State = hcbPressed;
    b->m_Style = 16 + 2;
    // The thin border's press offset of 1 moves the picture to (1, y + 1). Row y is now above it,
    // and its first red pixel is at (2, y + 1).
    EXPECT_EQ(px(b->Compose(), 1, y), F);
    EXPECT_EQ(px(b->Compose(), 2, y + 1), qRgb(200, 0, 0));
}

TEST(HoverPaint, EveryPixelOfTheKeyColourIsTransparent) {
    FakeButton b;
    b->m_Caption = "";
    b->m_Style = 16;
    QImage pic = block(6, 6, qRgb(0, 0, 255));
    pic.setPixel(2, 2, qRgb(255, 0, 0));
    pic.setPixel(4, 4, qRgb(255, 0, 0));
    b->m_Picture = makePicture(pic);
    const QImage img = b->Compose();
    // 12.5 rounds to the even 12.
    const int y = static_cast<int>(std::nearbyint((31 - 6) / 2.0));
    EXPECT_EQ(px(img, 10 + 2, y + 2), qRgb(255, 0, 0));
    EXPECT_EQ(px(img, 10 + 3, y + 3), F);  // blue inside the picture too
    EXPECT_EQ(px(img, 10 + 4, y + 4), qRgb(255, 0, 0));
    // The two red pixels span the box from (12, y + 2) to (14, y + 4); any blue left visible would
    // widen it.
    EXPECT_EQ(ink(img, F, img.rect()), QRect(12, y + 2, 3, 3));
}

TEST(HoverPaint, DisabledIsEmbossedAndKeepsBackgroundBorderAndFocus) {
    FakeButton b;
    b.site.fontValue = stdArial9();
    b->m_Style = 2;
    b->m_Caption = "Exit";
    QImage pic = block(5, 5, qRgb(0, 0, 0));
    for (int i = 1; i < 5; ++i)
        for (int j = 1; j < 5; ++j) pic.setPixel(i, j, qRgb(255, 0, 0));
    b->m_Picture = makePicture(pic);
    b->m_Enabled = false;
    b->m_HasFocus = true;
    const QImage img = b->Compose();
    const int y = static_cast<int>(std::nearbyint((31 - 5) / 2.0));
    int shadow = 0, light = 0;
    // The outer ring is left out because the border uses the same shadow and highlight colours and
    // would inflate both counts.
    for (int yy = 1; yy < img.height() - 1; ++yy)
        for (int xx = 1; xx < img.width() - 1; ++xx) {
            const QRgb c = px(img, xx, yy);
            EXPECT_NE(c, qRgb(255, 0, 0));
            // The focus dots inside this area do not trip the check: the inverted face is
            // 0x0F0F0F, not pure black.
            EXPECT_NE(c, qRgb(0, 0, 0));
            shadow += c == S;
            light += c == Wh;
        }
    EXPECT_EQ(px(img, 11, y + 1), S);   // the shape in the shadow colour
    // The red square covers columns 11 to 14, its highlight 12 to 15. Only the highlight reaches
    // column 15, so the shadow cannot cover it there.
    EXPECT_EQ(px(img, 15, y + 5), Wh);  // its highlight, one pixel down and right
    EXPECT_GT(shadow, 30);               // picture and caption
    EXPECT_GT(light, 20);
    EXPECT_EQ(px(img, 0, 0), Wh);  // border
    EXPECT_EQ(px(img, 3, 3), inv(F));  // focus rectangle
    EXPECT_EQ(px(img, 50, 2), F);  // background
}

TEST(HoverPaint, ANarrowButtonClipsItsContent) {
    FakeButton b;
    b.site.fontValue = stdArial9();
    // Twenty pixels wide: content starting at 10 runs well past the right edge.
    b.site.width = 20 * 15;
    b->m_Caption = "A long caption";
    b->m_Picture = makePicture(block(16, 16, qRgb(0, 0, 0)));
    b->m_Style = 64;
    b->m_State = hcbHover;
    b->m_HighlightColor = 0x80000018u;
    const QImage img = b->Compose();
    ASSERT_EQ(img.size(), QSize(20, 31));
    for (int y = 0; y < 31; ++y) EXPECT_EQ(px(img, 19, y), D);  // the border stays whole
}

TEST(HoverPaint, HugeOffsetsPaintInsteadOfFailing) {
    FakeButton b;
    b->m_Caption = "X";
    b->m_Picture = makePicture(block(4, 4, qRgb(255, 0, 0)));
    // The largest signed 16-bit value. The two offsets added, or one turned into twips (32767 * 15
    // = 491505), no longer fit in 16 bits.
    b->m_ImageOffset = 32767;
    b->m_BorderOffset = 32767;
    for (int align : {0, 1, 2}) {
        b->m_HAlign = align;
        // The same button serves all three alignments, so the count restarts for each.
        b.site.paints = 0;
        b->Paint();
        EXPECT_EQ(b.site.paints, 1);
        EXPECT_EQ(px(b.site.last, 0, 0), Wh);
    }
}

TEST(HoverPaint, SizesRoundHalfToEven) {
    FakeButton b;
    b.site.width = 92.5 * 15;
    b.site.height = 30.5 * 15;
    // 92.5 goes down to 92 here and 93.5 goes up to 94 below. Rounding half up would give 93
    // first, and truncation would give 93 second.
    EXPECT_EQ(b->Compose().size(), QSize(92, 30));
    b.site.width = 93.5 * 15;
    b.site.height = 31.5 * 15;
    EXPECT_EQ(b->Compose().size(), QSize(94, 32));
}

TEST(HoverPaint, BackgroundPictureTilesFromTheCornerAndShiftsWhenPressed) {
    FakeButton b;
    b->m_Caption = "";
    b->m_Style = 16;
    QImage tile(2, 1, QImage::Format_RGB32);
    tile.setPixel(0, 0, qRgb(10, 10, 10));
    tile.setPixel(1, 0, qRgb(90, 90, 90));
    b->m_BGPicture = makePicture(tile);
    QImage img = b->Compose();
    EXPECT_EQ(px(img, 4, 5), qRgb(10, 10, 10));
    EXPECT_EQ(px(img, 5, 5), qRgb(90, 90, 90));
    b->m_State = hcbPressed;  // thick: shifted by 2 -- the same phase
    b->m_Style = 16 + 2;      // thin: shifted by 1
    img = b->Compose();
    // Column 4 now shows what was in column 3, the odd and lighter half of the tile.
    EXPECT_EQ(px(img, 4, 5), qRgb(90, 90, 90));
}

TEST(HoverPaint, GrabbedBackgroundComesFromTheParentAtTheButtonsPlace) {
    FakeButton b;
    b->m_Caption = "";
    b->m_Style = 16;
    b->m_GrabBG = true;
    b.site.parent = block(300, 200, qRgb(1, 2, 3));
    b.site.parent.setPixel(40 + 5, 20 + 6, qRgb(250, 0, 0));
    // The position is in twips, so the button sits at parent pixel (40, 20) and the parent's
    // marked pixel (45, 26) belongs at (5, 6).
    b.site.extender["Left"] = 40 * 15;
    b.site.extender["Top"] = 20 * 15;
    QImage img = b->Compose();
    EXPECT_EQ(px(img, 5, 6), qRgb(250, 0, 0));
    EXPECT_EQ(px(img, 6, 6), qRgb(1, 2, 3));
    b->m_State = hcbPressed;
    img = b->Compose();
    // Style 16 alone shifts by 2 when pressed, taking (5, 6) to (7, 8).
    EXPECT_EQ(px(img, 7, 8), qRgb(250, 0, 0));
    EXPECT_EQ(px(img, 0, 0), qRgb(0, 0, 0));  // the strip the shift uncovers stays unfilled
}

TEST(HoverPaint, HoverCaptionColourAndTranslation) {
    // The high bit marks a system colour and the low byte is its index; without it the value is a
    // plain colour with red in the lowest byte.
    EXPECT_EQ(TranslateColor(0x80000018u), qRgb(255, 255, 225));
    EXPECT_EQ(TranslateColor(0x8000000Fu), qRgb(240, 240, 240));
    EXPECT_EQ(TranslateColor(0x000000FFu), qRgb(255, 0, 0));  // 0x00BBGGRR
    EXPECT_EQ(TranslateColor(0x00FF0000u), qRgb(0, 0, 255));
    EXPECT_EQ(TranslateColor(0x80000040u), qRgb(0, 0, 0));   // no such system colour
    EXPECT_EQ(TranslateColor(0x01000003u), qRgb(0, 0, 0));   // a palette entry, no palette
    FakeButton b;
    b.site.fontValue = stdArial9();
    b->m_Style = 1 + 2 + 8;
    b->m_Caption = "Menu";
    // For this style the highlight colours the caption and leaves the face alone, unlike style 64,
    // where it fills the face.
    b->m_HighlightColor = 0x000000FFu;
    b->m_State = hcbHover;
    EXPECT_EQ(ink(b->Compose(), F, QRect(2, 2, 89, 27)).isNull(), false);
    bool red = false;
    const QImage img = b->Compose();
    for (int y = 2; y < 29; ++y)
        for (int x = 2; x < 91; ++x) red |= px(img, x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST(HoverPaint, FontNumbersOutOfRangeDrawAsTheNearestValidOne) {
    // Each stored font draws exactly as the valid font it is held to, and unlike the
    // font it must not fall back to (a thin weight, a one-pixel size).
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double size;
        int weight;
        // The as pair is the valid font the stored one must draw like; the unlike pair is a font
        // it must differ from.
        double asSize;
        int asWeight;
        double unlikeSize;
        int unlikeWeight;
    };
    // Weights are held to 100 to 900 and sizes to 0.75 to 2160 points, which is 1 to 2880 pixels.
    // 1.7e9 points would be about 2.27e9 pixels, beyond an int. NaN has no nearest bound, since it
    // compares false with everything, and draws as 8.25 points.
    const Case cases[] = {
        {"heaviest weight", 20, INT_MAX, 20, 900, 20, 400},
        {"weight just above black", 20, 2147483643, 20, 900, 20, 400},
        {"lightest weight", 20, INT_MIN, 20, 100, 20, 900},
        {"huge size", 1e300, 400, 2160, 400, 0.75, 400},
        {"infinite size", inf, 400, 2160, 400, 0.75, 400},
        {"size just past an int of pixels", 1.7e9, 400, 2160, 400, 0.75, 400},
        {"negative size", -1e300, 400, 0.75, 400, 20, 400},
        {"minus infinity", -inf, 400, 0.75, 400, 20, 400},
        {"no number", std::nan(""), 400, 8.25, 400, 0.75, 400},
    };
    // Wide enough that part of a glyph at the largest size lands on the button.
    auto paint = [](double size, int weight) {
        FakeButton b;
        b.site.width = 1200 * 15;
        b.site.height = 60 * 15;
        b.site.fontValue.Name = "Arial";
        b.site.fontValue.Size = size;
        b.site.fontValue.Weight = weight;
        b->m_Style = 16;
        b->m_Caption = "MW";
        return b->Compose();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage img = paint(c.size, c.weight);
        EXPECT_TRUE(img == paint(c.asSize, c.asWeight));
        // Guards the check above: if every font drew a blank image the two would be equal there
        // too, and this line would fail.
        EXPECT_FALSE(img == paint(c.unlikeSize, c.unlikeWeight));
    }
}

TEST(HoverPaint, AButtonTooLargeForAnyImageStopsAtOnce) {
    // 2e9 twips across: no image can be made, and a paint that went on would walk the
    // nominal bounds (130 million pixels) on every hover change.
    FakeButton b;
    // About 133 million pixels across, roughly twice the widest 32-bit image, while the height is
    // an ordinary 60 pixels.
    b.site.width = 2e9;
    b.site.height = 900;
    b->m_Style = 64;
    b->m_HasFocus = true;
    b->m_Caption = "Huge";
    EXPECT_TRUE(b->Compose().isNull());
    b->Refresh();
    EXPECT_EQ(b.site.paints, 0);  // nothing drawn is nothing copied
    // Each round enters, presses, releases and leaves; the last move, at x = -15, is left of the
    // button, so the next round enters afresh. Fifty rounds at four events each give the 200
    // expected below.
    for (int i = 0; i < 50; ++i) {
        b->MouseMove(0, 0, 30, 30);
        b->MouseDown(1, 0, 30, 30);
        b->MouseUp(1, 0, 30, 30);
        b->MouseMove(0, 0, -15, 30);
    }
    EXPECT_EQ(b.site.paints, 0);
    EXPECT_EQ(b.site.events.size(), 200u);  // and the button kept working
    // The same button paints again once its width is valid, so the failed attempts leave no
    // lasting state behind.
    b.site.width = 1390;
    b->Refresh();
    EXPECT_EQ(b.site.paints, 1);
    EXPECT_EQ(b.site.last.size(), QSize(93, 60));
}
