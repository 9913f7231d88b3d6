// What a hover button's paint costs and shows when the button is larger than its window:
// the work is held to the part on view (counted as the pixels of the images a paint
// makes), and that part looks exactly as the same part of the whole button.
#include "hoverbutton/hover_paint.h"
#include "hoverbutton/translate_color.h"
#include "platform/forms/control_site.h"
#include "platform/forms/property_set.h"
#include "support/fake_site.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace glimmerkey;
using platform::forms::ControlSite;
using platform::forms::PropertySet;

namespace {

// The largest width the image library takes for a 32-bit image.
constexpr int kWidestImage = (INT_MAX - 31) / 32;

enum class Look { Normal, HoverFocused, Pressed, DisabledFocused };

const char* lookName(Look l) {
    switch (l) {
    case Look::Normal: return "Normal";
    case Look::HoverFocused: return "HoverFocused";
    case Look::Pressed: return "Pressed";
    case Look::DisabledFocused: return "DisabledFocused";
    }
    return "?";
}

QImage block(int w, int h, QRgb c) {
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(c);
    return i;
}

// A game button (style 64, a picture, a caption with a mnemonic) in the given look.
void dress(FakeButton& b, Look look) {
    b.site.fontValue.Name = "Arial";
    b.site.fontValue.Size = 9;
    b.site.fontValue.Weight = 700;
    b->m_Caption = "&Exit";
    b->m_Style = 64;
    b->m_HighlightColor = 0x80000018u;
    b->m_BorderOffset = 5;
    QImage pic = block(16, 16, qRgb(0, 0, 255));
    for (int i = 0; i < 16; ++i) pic.setPixel(i, i, qRgb(200, 0, 0));
    b->m_Picture = makePicture(pic);
    b->m_State = look == Look::HoverFocused ? hcbHover : look == Look::Pressed ? hcbPressed : hcbNormal;
    b->m_HasFocus = look == Look::HoverFocused || look == Look::DisabledFocused;
    b->m_Enabled = look != Look::DisabledFocused;
}

// Pixels of the images one paint makes.
int64_t paintCost(FakeButton& b) {
    const int64_t before = g_paintImagePixels;
    b->Paint();
    return g_paintImagePixels - before;
}

struct SizeCase {
    const char* name;
    int width, height;  // pixels
};

const SizeCase kSizes[] = {
    {"GameButton", 93, 31},
    {"Tall", 93, 100000},
    {"VeryTall", 93, 13333333},  // a game button's width, 200 million twips high
    {"Wide", 100000, 31},
    {"JustBelowTheWidthLimit", kWidestImage, 31},
    {"OnePixelWideVeryTall", 1, 13333333},
    {"VeryTallAndWide", 100000, 13333333},
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name << " " << c.width << "x" << c.height; }
void PrintTo(Look l, std::ostream* os) { *os << lookName(l); }

class HoverPaintCost : public testing::TestWithParam<std::tuple<SizeCase, Look>> {};

}  // namespace

TEST_P(HoverPaintCost, IsHeldToWhatAScreenSizedButtonCosts) {
    const auto [size, look] = GetParam();
    // The same look on a button the size of the part its window shows.
    FakeButton screen;
    dress(screen, look);
    screen.site.width = screen.site.visible.width() * 15;
    screen.site.height = screen.site.visible.height() * 15;
    const int64_t budget = paintCost(screen);
    ASSERT_EQ(screen.site.paints, 1);
    // And on a game button: what it makes besides the image of itself (the picture's
    // shape, the embossed caption's) is the most any size may make besides its own.
    FakeButton game;
    dress(game, look);
    const int64_t gameCost = paintCost(game);
    const int64_t gameBesides = gameCost - int64_t(game.site.last.width()) * game.site.last.height();

    FakeButton b;
    dress(b, look);
    b.site.width = size.width * 15.0;
    b.site.height = size.height * 15.0;
    const int64_t cost = paintCost(b);
    ASSERT_EQ(b.site.paints, 1);
    EXPECT_LE(cost, budget);
    const QSize shown = b.site.last.size();
    EXPECT_LE(cost - int64_t(shown.width()) * shown.height(), gameBesides);
    // What is copied is the part on view, at the button's corner.
    EXPECT_EQ(b.site.last.size(), QSize(std::min(size.width, 1920), std::min(size.height, 1080)));
    EXPECT_EQ(b.site.last.offset(), QPoint(0, 0));
    // Its corner as on a button of the same width 100 pixels high.
    FakeButton low;
    dress(low, look);
    low.site.width = b.site.width;
    low.site.height = 100 * 15;
    low->Paint();
    EXPECT_EQ(b.site.last.pixel(0, 0), low.site.last.pixel(0, 0));
}

INSTANTIATE_TEST_SUITE_P(SizesAndLooks, HoverPaintCost,
                         testing::Combine(testing::ValuesIn(kSizes),
                                          testing::Values(Look::Normal, Look::HoverFocused, Look::Pressed,
                                                          Look::DisabledFocused)),
                         [](const testing::TestParamInfo<HoverPaintCost::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    lookName(std::get<1>(info.param));
                         });

TEST(HoverPaintBounds, AButtonTheImageLibraryRefusesDrawsNothingAtAnyView) {
    // One pixel wider than the widest image: nothing to draw on, however little shows.
    for (const QRect visible : {QRect(0, 0, 1920, 1080), QRect(0, 0, 1, 1)}) {
        FakeButton b;
        dress(b, Look::Normal);
        b.site.visible = visible;
        b.site.width = (kWidestImage + 1) * 15.0;
        b.site.height = 31 * 15;
        EXPECT_EQ(paintCost(b), 0);
        EXPECT_EQ(b.site.paints, 0);
        b.site.width = kWidestImage * 15.0;  // and one pixel narrower paints
        b->Paint();
        EXPECT_EQ(b.site.paints, 1);
    }
}

TEST(HoverPaintBounds, NothingOnViewIsNothingCopied) {
    FakeButton b;
    dress(b, Look::DisabledFocused);
    b.site.visible = QRect(200, 0, 50, 50);  // beside the button
    EXPECT_EQ(paintCost(b), 0);
    EXPECT_EQ(b.site.paints, 0);
}

namespace {

struct LookCase {
    const char* name;
    std::function<void(FakeButton&)> set;
};

// Looks that draw every element a paint has, each at odd and even positions.
std::vector<LookCase> everyElement() {
    QImage tile(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i) tile.setPixel(i % 3, i / 3, qRgb(40 * i, 0, 255 - 40 * i));
    QImage parent = block(400, 300, qRgb(1, 2, 3));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) parent.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return {
        {"game button", [](FakeButton& b) { dress(b, Look::Normal); }},
        {"hover, focused", [](FakeButton& b) { dress(b, Look::HoverFocused); }},
        {"pressed", [](FakeButton& b) { dress(b, Look::Pressed); }},
        {"disabled, focused", [](FakeButton& b) { dress(b, Look::DisabledFocused); }},
        {"disabled icon, right aligned",
         [](FakeButton& b) {
             dress(b, Look::DisabledFocused);
             b->m_Picture = makePicture(block(8, 8, qRgb(9, 9, 9)), StdPicture::Icon);
             b->m_HAlign = hcaRight;
         }},
        {"icon, centred, thin border pressed",
         [](FakeButton& b) {
             dress(b, Look::Pressed);
             b->m_Style = 2;
             b->m_Picture = makePicture(block(8, 8, qRgb(9, 9, 9)), StdPicture::Icon);
             b->m_HAlign = hcaCenter;
         }},
        {"focus rectangle on the bounds",
         [](FakeButton& b) {
             dress(b, Look::HoverFocused);
             b->m_Style = 64 + 32;
         }},
        {"background picture, pressed",
         [tile](FakeButton& b) {
             dress(b, Look::Pressed);
             b->m_BGPicture = makePicture(tile);
         }},
        {"grabbed background, pressed",
         [parent](FakeButton& b) {
             dress(b, Look::Pressed);
             b->m_GrabBG = true;
             b.site.parent = parent;
             b.site.extender["Left"] = 37 * 15;
             b.site.extender["Top"] = 21 * 15;
         }},
        {"large italic underlined caption, disabled",
         [](FakeButton& b) {
             dress(b, Look::DisabledFocused);
             b.site.fontValue.Size = 30;
             b.site.fontValue.Italic = true;
             b.site.fontValue.Underline = true;
             b->m_Caption = "W&ide && jolly";
         }},
    };
}

}  // namespace

TEST(HoverPaintBounds, ThePartOnViewIsThatPartOfTheWholeButton) {
    const QSize sizes[] = {{93, 31}, {157, 64}};
    const QRect views[] = {
        {0, 0, 1, 1},     {1, 1, 40, 20},    {3, 0, 5, 64},    {30, 9, 33, 13},  {47, 14, 9, 9},
        {92, 30, 1, 1},   {60, 20, 200, 90}, {-7, -5, 30, 40}, {0, 12, 157, 3},  {11, 0, 2, 64},
        {-50, 3, 500, 1}, {25, 25, 25, 25},
    };
    for (const LookCase& look : everyElement()) {
        for (const QSize size : sizes) {
            FakeButton whole;
            look.set(whole);
            whole.site.width = size.width() * 15;
            whole.site.height = size.height() * 15;
            whole->Paint();
            ASSERT_EQ(whole.site.last.size(), size);
            for (const QRect view : views) {
                SCOPED_TRACE(testing::Message() << look.name << ", " << size.width() << "x" << size.height()
                                                << ", view " << view.x() << "," << view.y() << " "
                                                << view.width() << "x" << view.height());
                FakeButton part;
                look.set(part);
                part.site.width = whole.site.width;
                part.site.height = whole.site.height;
                part.site.visible = view;
                part->Paint();
                const QRect on = view & QRect(QPoint(0, 0), size);
                ASSERT_EQ(part.site.paints, 1);
                ASSERT_EQ(part.site.last.offset(), on.topLeft());
                ASSERT_EQ(part.site.last.size(), on.size());
                EXPECT_TRUE(part.site.last == whole.site.last.copy(on));
            }
        }
    }
}

TEST(HoverPaintBounds, AVeryTallButtonLooksAsAModeratelyTallOne) {
    // Heights alike modulo 4, so halves round alike and the dotted focus keeps its phase.
    const int tall = 13333332, moderate = 2000;
    for (const LookCase& look : everyElement()) {
        SCOPED_TRACE(look.name);
        auto paint = [&](int height, QRect view) {
            FakeButton b;
            look.set(b);
            b.site.height = height * 15;
            b.site.visible = view;
            b->Paint();
            EXPECT_EQ(b.site.paints, 1);
            return b.site.last;
        };
        const QImage whole = paint(moderate, QRect(0, 0, 93, moderate));
        ASSERT_EQ(whole.size(), QSize(93, moderate));
        // The top, the middle (picture and caption) and the bottom of the button.
        struct Rows {
            int from, at;  // the first row in the moderate button, in the tall one
        };
        for (const Rows r : {Rows{0, 0}, Rows{moderate / 2 - 150, (tall - moderate) / 2 + moderate / 2 - 150},
                             Rows{moderate - 300, tall - 300}}) {
            const int from = r.from, at = r.at;
            const QImage part = paint(tall, QRect(0, at, 93, 300));
            ASSERT_EQ(part.offset(), QPoint(0, at));
            EXPECT_TRUE(part == whole.copy(0, from, 93, 300)) << "rows from " << from;
        }
    }
}

TEST(HoverPaintBounds, TheHostPaintsWhatItsWindowShows) {
    // A button with a game button's width, 200 million twips high, and one pushed above
    // its window's top: the host's window shows the part of the button inside it.
    QWidget window;
    window.setFixedSize(320, 160);
    QStringList errors;
    PropertySet tall = PropertySet::parse(
        "_ExtentX = 2452\n_ExtentY = 352777778\ncaption = \"&Exit\"\nstyle = 64\n", {}, &errors);
    ASSERT_TRUE(errors.isEmpty());
    std::unique_ptr<ControlSite> b(ControlSite::create(&window, CLSID_HoverCommand, &tall));
    ASSERT_NE(b, nullptr);
    b->moveTo(150, 150);
    QImage shown = window.grab().toImage();
    ASSERT_EQ(b->shown().offset(), QPoint(0, 0));
    EXPECT_EQ(b->shown().size(), QSize(93, 150));
    // The raised border's top, left and right, and the face down to the window's edge.
    auto at = [&](int x, int y) { return shown.pixel(x, y) | 0xFF000000u; };
    EXPECT_EQ(at(10, 10), SystemColor(COLOR_3DLIGHT) | 0xFF000000u);
    EXPECT_EQ(at(11, 11), SystemColor(COLOR_BTNHIGHLIGHT) | 0xFF000000u);
    EXPECT_EQ(at(102, 100), SystemColor(COLOR_3DDKSHADOW) | 0xFF000000u);
    EXPECT_EQ(at(101, 100), SystemColor(COLOR_BTNSHADOW) | 0xFF000000u);
    for (int y = 12; y < 160; ++y) EXPECT_EQ(at(50, y), SystemColor(COLOR_BTNFACE) | 0xFF000000u) << y;

    // A game-sized one, first whole, then 12 pixels above the window's top.
    PropertySet game = PropertySet::parse("_ExtentX = 2452\n_ExtentY = 820\ncaption = \"&Exit\"\nstyle = 64\n", {},
                                          &errors);
    std::unique_ptr<ControlSite> g(ControlSite::create(&window, CLSID_HoverCommand, &game));
    ASSERT_NE(g, nullptr);
    g->moveTo(150 * 15, 0);
    const QImage whole = window.grab().toImage().copy(150, 0, 93, 31);
    g->moveTo(150 * 15, -12 * 15);
    const QImage raised = window.grab().toImage();
    ASSERT_EQ(g->shown().offset(), QPoint(0, 12));
    EXPECT_EQ(g->shown().size(), QSize(93, 19));
    EXPECT_TRUE(raised.copy(150, 0, 93, 19) == whole.copy(0, 12, 93, 19));
}
