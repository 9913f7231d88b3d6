// The three art sets.  The large set is the reference look (deep sapphire
// water); the medium set leans towards teal and the small set towards indigo,
// so a glance tells which layout's pictures one is looking at.
#include "artgen.h"

#include <cmath>

namespace artgen {

namespace {

QColor hueShifted(const QColor& c, double degrees, double satScale = 1.0)
{
    float h = 0, s = 0, l = 0, a = 0;
    c.getHslF(&h, &s, &l, &a);
    if (h < 0)  // achromatic
        return c;
    double nh = h + degrees / 360.0;
    nh -= std::floor(nh);
    return QColor::fromHslF(static_cast<float>(nh), static_cast<float>(clamp01(s * satScale)), l, a);
}

Palette reference()
{
    Palette p{};
    p.name = "large";
    p.seed = 0x4b31u;
    p.hueShift = 0;

    p.waterSurface = QColor(150, 224, 240);
    p.waterTop = QColor(38, 128, 178);
    p.waterMid = QColor(14, 66, 122);
    p.waterDeep = QColor(5, 24, 58);
    p.ray = QColor(175, 238, 255);
    p.haze = QColor(20, 74, 122);
    p.sandLit = QColor(112, 138, 140);
    p.sandShade = QColor(34, 58, 84);
    p.rockLit = QColor(58, 92, 116);
    p.rockShade = QColor(9, 22, 42);
    p.kelpLit = QColor(52, 124, 96);
    p.kelpShade = QColor(8, 42, 50);

    p.fieldTop = QColor(14, 44, 86);
    p.fieldBottom = QColor(6, 21, 47);
    p.rimLight = QColor(214, 244, 255);
    p.rimMid = QColor(118, 190, 238);
    p.rimDark = QColor(36, 92, 160);
    p.barTop = QColor(74, 150, 220);
    p.barBottom = QColor(24, 76, 152);
    p.bodyTop = QColor(13, 40, 82);
    p.bodyBottom = QColor(7, 25, 56);
    return p;
}

Palette shifted(const Palette& ref, const char* name, std::uint32_t seed, double degrees)
{
    Palette p = ref;
    p.name = name;
    p.seed = seed;
    p.hueShift = degrees;
    for (QColor* c : {&p.waterSurface, &p.waterTop, &p.waterMid, &p.waterDeep, &p.ray, &p.haze,
                      &p.sandShade, &p.rockLit, &p.rockShade, &p.fieldTop, &p.fieldBottom,
                      &p.rimLight, &p.rimMid, &p.rimDark, &p.barTop, &p.barBottom, &p.bodyTop,
                      &p.bodyBottom})
        *c = hueShifted(*c, degrees);
    return p;
}

}  // namespace

Palette largeSet() { return reference(); }
Palette mediumSet() { return shifted(reference(), "medium", 0x4d32u, -14.0); }
Palette smallSet() { return shifted(reference(), "small", 0x5333u, 13.0); }

// Pixel positions of the frame and the panels on each layout's window.  The
// large layout stretches its background over a big screen; its positions are
// those of a 1280 x 1024 screen (see largeScreen()).
QSize largeScreen() { return {1280, 1024}; }
Placement largePlacement() { return {{525, 218}, {333, 218}, {825, 218}, {825, 338}, {825, 458}}; }
Placement mediumPlacement() { return {{395, 118}, {236, 118}, {661, 118}, {661, 238}, {661, 358}}; }
Placement smallPlacement() { return {{286, 33}, {123, 35}, {550, 35}, {550, 155}, {550, 275}}; }

}  // namespace artgen
