// Small pictures: the tile strip, the bubble sprites and the two text
// sprites (LEVEL UP!, GAME OVER!) with their masks.
//
// A sprite is drawn onto the board in two steps: the mask with AND, then the
// sprite with OR.  So the mask is pure white where the board must stay and
// pure black where the sprite goes, and the sprite is pure black wherever the
// mask is white.
#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// ---------------------------------------------------------------- tiles

enum class Finish { Plain, Dots, Stone, Gold };

struct TileSpec {
    QColor light, dark;
    Finish finish;
};

double hashUnit(int x, int y, int salt)
{
    std::uint32_t h = static_cast<std::uint32_t>(x * 73856093) ^ static_cast<std::uint32_t>(y * 19349663)
                    ^ static_cast<std::uint32_t>(salt * 83492791);
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return (h & 0xffff) / 65535.0;
}

// Colour of pixel (x, y) of a 20 x 20 glossy bevelled block.
QColor tilePixel(const TileSpec& t, int x, int y)
{
    const int ring = std::min({x, y, 19 - x, 19 - y});
    const double u = (x + 0.5) / 20.0, v = (y + 0.5) / 20.0;
    QColor face = mix(t.light, t.dark, 0.12 + 0.78 * (0.72 * v + 0.28 * u));

    if (t.finish == Finish::Stone) {
        const double n = 0.6 * valueNoise(x / 3.0, y / 3.0, 7) + 0.4 * hashUnit(x, y, 3);
        face = scaled(face, 0.82 + 0.34 * n);
        if (hashUnit(x, y, 11) > 0.93)
            face = scaled(face, 1.25);
    }

    // Which edge a bevel pixel belongs to: split the corners diagonally.
    enum Side { Top, Left, Bottom, Right };
    Side side;
    if (y <= x && y <= 19 - x)
        side = Top;
    else if (x < y && x <= 19 - y)
        side = Left;
    else if (19 - y <= x && 19 - y <= 19 - x)
        side = Bottom;
    else
        side = Right;

    const QColor white(255, 255, 255);
    if (ring == 0) {
        // Dark outline so neighbouring blocks stay apart.
        return scaled(t.dark, side == Top || side == Left ? 0.55 : 0.40);
    }
    if (ring <= 2) {
        const double k = ring == 1 ? 1.0 : 0.5;
        switch (side) {
        case Top: return mix(face, white, 0.62 * k);
        case Left: return mix(face, white, 0.40 * k);
        case Bottom: return scaled(face, 1.0 - 0.42 * k);
        case Right: return scaled(face, 1.0 - 0.30 * k);
        }
    }

    // The face: a glossy upper half with a soft edge, a brighter spot in the
    // upper left and a little reflected light low down.
    const double upper = 1.0 - smoothstep(8.0, 10.5, y + 0.5);
    double gloss = upper * (0.18 + 0.14 * (1.0 - v));
    const double gx = (x - 7.0) / 5.0, gy = (y - 5.0) / 3.0;
    gloss += std::exp(-(gx * gx + gy * gy)) * 0.38;
    if (t.finish == Finish::Gold) {
        const double streak = std::abs((x + y) - 13.0);
        gloss += 0.45 * std::max(0.0, 1.0 - streak / 1.6) * smoothstep(16.0, 9.0, y);
    }
    QColor c = mix(face, white, std::min(0.85, gloss));
    const double low = smoothstep(11.0, 17.0, y) * smoothstep(4.0, 12.0, x);
    c = mix(c, t.light, 0.18 * low);

    if (t.finish == Finish::Dots) {
        // Five pressed-in dots like the face of a die: dark, with a light
        // lower-right lip.
        const double cx[] = {6.5, 13.5, 10.0, 6.5, 13.5};
        const double cy[] = {6.5, 6.5, 10.0, 13.5, 13.5};
        for (int i = 0; i < 5; ++i) {
            const double px = x + 0.5 - cx[i], py = y + 0.5 - cy[i];
            const double lip = clamp01(2.3 - std::hypot(px - 0.7, py - 0.7));
            if (lip > 0)
                c = mix(c, mix(t.light, white, 0.5), lip * 0.55);
            const double cover = clamp01(2.0 - std::hypot(px, py));
            if (cover > 0)
                c = mix(c, scaled(t.dark, 0.58), cover);
        }
    }
    return c;
}

// ---------------------------------------------------------------- sprites

// Splits a painted layer into sprite and mask: pixels at least half covered
// belong to the sprite (their colour as painted over black), the rest is
// background.
Sprite splitLayer(const QImage& painted)
{
    const QImage src = painted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Sprite s{QImage(src.size(), QImage::Format_RGB32), QImage(src.size(), QImage::Format_RGB32)};
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* img = reinterpret_cast<QRgb*>(s.image.scanLine(y));
        auto* mask = reinterpret_cast<QRgb*>(s.mask.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const bool on = qAlpha(in[x]) >= 128;
            // Premultiplied colour is the colour over black.
            img[x] = on ? qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x])) : qRgb(0, 0, 0);
            mask[x] = on ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
    }
    return s;
}

// Lettering with a dark keyline around it, so it reads over any tile.
Sprite textSprite(QSize size, const QString& text, const QColor& top, const QColor& bottom,
                  const QColor& keyline, double keyWidth)
{
    QImage l = layer(size);
    const double inkH = size.height() - 2 * keyWidth - 1.0;
    const double inkW = size.width() - 2 * keyWidth - 1.0;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const QPainterPath path = fittedText(text, false, inkW, inkH, centre, 0.86);

    QPainter p(&l);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * keyWidth);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    p.setBrush(keyline);
    p.drawPath(stroker.createStroke(path).united(path));

    const QRectF box = path.boundingRect();
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.setBrush(g);
    p.drawPath(path);
    // A thin light line along the upper half for a bit of shine.
    p.setClipRect(QRectF(0, 0, size.width(), box.top() + box.height() * 0.42));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawPath(path);
    p.end();
    return splitLayer(l);
}

}  // namespace

QImage paintTiles()
{
    const TileSpec specs[12] = {
        {QColor(255, 104, 92), QColor(186, 18, 26), Finish::Plain},     // red
        {QColor(132, 238, 98), QColor(26, 146, 40), Finish::Plain},     // green
        {QColor(255, 244, 112), QColor(222, 164, 0), Finish::Plain},    // yellow
        {QColor(104, 162, 255), QColor(22, 58, 206), Finish::Plain},    // blue
        {QColor(255, 150, 214), QColor(214, 46, 146), Finish::Plain},   // pink
        {QColor(128, 240, 255), QColor(0, 152, 214), Finish::Plain},    // azure
        {QColor(255, 255, 255), QColor(178, 190, 210), Finish::Plain},  // white
        {QColor(196, 202, 212), QColor(98, 104, 120), Finish::Plain},   // gray
        {QColor(255, 190, 86), QColor(234, 96, 0), Finish::Plain},      // orange
        {QColor(222, 184, 255), QColor(148, 96, 214), Finish::Dots},    // lilac with dots
        {QColor(122, 128, 140), QColor(48, 52, 64), Finish::Stone},     // dark stone
        {QColor(255, 236, 132), QColor(196, 132, 14), Finish::Gold},    // gold
    };
    QImage img(240, 20, QImage::Format_RGB32);
    for (int t = 0; t < 12; ++t)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                img.setPixel(20 * t + x, y, tilePixel(specs[t], x, y).rgb());
    return img;
}

Sprite paintLevelUp()
{
    return textSprite(QSize(102, 17), QStringLiteral("LEVEL UP!"), QColor(255, 255, 255),
                      QColor(222, 240, 255), QColor(4, 22, 62), 1.4);
}

Sprite paintGameOver()
{
    return textSprite(QSize(171, 21), QStringLiteral("GAME OVER!"), QColor(128, 208, 255),
                      QColor(24, 96, 236), QColor(2, 10, 40), 1.6);
}

Sprite paintBubble(int size)
{
    // A thin ring, lighter towards the upper left, with a glint inside and a
    // faint crescent of refracted light low on the right.  The inside stays
    // see-through.
    struct Shape { int w, h; double cx, cy, r; int gx, gy; int cxl, cyl; };
    const Shape shapes[4] = {
        {11, 11, 5, 5, 5, 3, 3, 7, 7},
        {7, 7, 3, 3, 3, 2, 2, 4, 4},
        {5, 5, 2, 2, 2, 1, 1, -1, -1},
        {3, 4, 1, 1.5, 1.5, -1, -1, -1, -1},
    };
    const Shape& sh = shapes[std::clamp(size, 1, 4) - 1];
    const QColor rimDark(92, 160, 222), rimLight(214, 242, 255), glint(255, 255, 255);

    Sprite s{QImage(sh.w, sh.h, QImage::Format_RGB32), QImage(sh.w, sh.h, QImage::Format_RGB32)};
    s.image.fill(Qt::black);
    s.mask.fill(Qt::white);
    auto put = [&](int x, int y, const QColor& c) {
        s.image.setPixel(x, y, c.rgb());
        s.mask.setPixel(x, y, qRgb(0, 0, 0));
    };
    for (int y = 0; y < sh.h; ++y) {
        for (int x = 0; x < sh.w; ++x) {
            bool ring;
            if (sh.w == 3) {
                // The smallest bubble is a tiny oval outline.
                ring = !(x == 1 && (y == 1 || y == 2)) && !((x == 0 || x == 2) && (y == 0 || y == 3));
            } else {
                const double d = std::hypot(x - sh.cx, y - sh.cy);
                ring = std::abs(d - sh.r) <= 0.5;
            }
            if (!ring)
                continue;
            const double nx = (x - sh.cx) / sh.r, ny = (y - sh.cy) / sh.r;
            const double lit = clamp01(0.5 - 0.5 * (nx + ny) * 0.7071);
            put(x, y, mix(rimDark, rimLight, lit));
        }
    }
    if (sh.gx >= 0)
        put(sh.gx, sh.gy, glint);
    if (size == 1) {
        put(sh.gx + 1, sh.gy, mix(glint, rimLight, 0.5));
        put(sh.gx, sh.gy + 1, mix(glint, rimLight, 0.5));
    }
    if (sh.cxl >= 0)
        put(sh.cxl, sh.cyl, mix(rimDark, rimLight, 0.35));
    return s;
}

}  // namespace artgen
