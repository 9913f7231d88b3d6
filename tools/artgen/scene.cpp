// The underwater scene behind the game: light falling in from the surface,
// distant ridges fading into the blue, a kelp forest at both sides, a sandy
// floor with rocks, fish and rising bubbles.
//
// The composition is laid out on a 1024 x 768 reference canvas and scaled to
// the requested size, so the small layout gets the same scene, smaller.
#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Reference-canvas geometry scaled to the output size.
struct Canvas {
    // Positions scale with sx and sy, which may differ; sizes such as radii, widths and blurs use
    // s, the smaller of the two, so that round things stay round. For 800 x 612, sx is 0.78125, sy
    // 0.796875 and s 0.78125.
    double sx, sy, s;
    int w, h;
    explicit Canvas(QSize size)
        : sx(size.width() / 1024.0), sy(size.height() / 768.0),
          s(std::min(sx, sy)), w(size.width()), h(size.height()) {}
    QPointF at(double x, double y) const { return {x * sx, y * sy}; }
};

// The water's colour at reference height y (0 = surface, 768 = bottom).
QColor waterAt(const Palette& pal, double y)
{
    // Three stretches meet at t = 0.06 and t = 0.45, about y = 46 and y = 346, and each ends on
    // the colour the next begins with. At y = 560, t is 0.729, which is 0.51 of the way from
    // waterMid to waterDeep. The distant ridges, kelp and fish take their tints from here too,
    // which is what makes them sink into the water.
    const double t = y / 768.0;
    if (t < 0.06)
        return mix(pal.waterSurface, pal.waterTop, t / 0.06);
    if (t < 0.45)
        return mix(pal.waterTop, pal.waterMid, (t - 0.06) / 0.39);
    return mix(pal.waterMid, pal.waterDeep, (t - 0.45) / 0.55);
}

// Bright vein pattern of light focused by surface waves.
double caustic(double x, double y, std::uint32_t seed)
{
    // The coordinates are first pushed about by two further noises, so that the veins wander
    // instead of following the noise grid.
    const double wx = x + 0.9 * fbm(x * 0.7, y * 0.7, seed + 11, 2);
    const double wy = y + 0.9 * fbm(x * 0.7 + 5.2, y * 0.7 + 1.3, seed + 23, 2);
    const double n = valueNoise(wx, wy, seed + 5);
    // The ridge peaks at 1 where the noise crosses 0.5, which happens along lines. The power thins
    // those lines into veins: 0.9 becomes about 0.48, but 0.5 only 0.008.
    const double ridge = 1.0 - std::abs(2.0 * n - 1.0);
    return std::pow(ridge, 7.0);
}

// Must be the first layer: paintScene creates the image without clearing it, and this fill covers
// every pixel.
void paintWater(QImage& img, const Canvas& cv, const Palette& pal)
{
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, cv.h);
    // Samples waterAt at sixteenths of the height, so the gradient follows its bends closely
    // without repeating its numbers.
    for (int i = 0; i <= 16; ++i) {
        const double t = i / 16.0;
        g.setColorAt(t, waterAt(pal, t * 768.0));
    }
    p.fillRect(img.rect(), g);

    // Glow of the sun through the water, upper middle.
    QRadialGradient glow(cv.at(400, -160), 760 * cv.s);
    glow.setColorAt(0.0, withAlpha(pal.ray, 0.55));
    glow.setColorAt(0.45, withAlpha(pal.ray, 0.16));
    glow.setColorAt(1.0, withAlpha(pal.ray, 0.0));
    // Screen blending can only lighten, so the glow adds light without greying the water.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.fillRect(img.rect(), glow);
}

// The underside of the surface: a thin band of rippling light at the top.
void paintSurface(QImage& img, const Canvas& cv, const Palette& pal)
{
    // The band is 46 reference units high, rounded up: 37 rows at a height of 612. The fade
    // reaches zero at the same 46 units, so no edge shows where the loop stops.
    const int band = static_cast<int>(std::ceil(46 * cv.sy));
    for (int y = 0; y < band && y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double ry = y / cv.sy;
        const double fade = 1.0 - smoothstep(0.0, 46.0, ry);
        for (int x = 0; x < img.width(); ++x) {
            const double rx = x / cv.sx;
            const double c = caustic(rx / 38.0, ry / 7.0, pal.seed);
            // Brightest above the sun, calmer towards the right where the
            // game puts its info text.
            const double k = clamp01(fade * (0.25 + 0.9 * c) * (1.0 - 0.45 * smoothstep(560, 1024, rx)));
            // Reading the premultiplied pixel as a plain colour works because the water is opaque,
            // and at full alpha both forms are equal.
            const QColor base = QColor::fromRgb(line[x]);
            line[x] = mix(base, pal.waterSurface, k * 0.8).rgba();
        }
    }
}

// Shafts of light fanning down from the sun.
void paintRays(QImage& img, const Canvas& cv, const Palette& pal, Rng& rng)
{
    QImage rays = layer(img.size());
    {
        QPainter p(&rays);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The sun lies above the picture, so the shafts spread as they go down, and the distance
        // from it to any point on the top edge cannot be zero in the division below.
        const QPointF sun = cv.at(470, -420);
        for (int i = 0; i < 9; ++i) {
            // Each shaft gets its own ninth of the span from 40 to 820 and a random place within
            // it. The first starts between about 49 and 118, so the shafts are uneven but do not
            // bunch up.
            const double topX = lerp(40, 820, (i + rng.range(0.1, 0.9)) / 9.0);
            const QPointF top = cv.at(topX, 0);
            QPointF dir = top - sun;
            dir /= std::hypot(dir.x(), dir.y());
            const QPointF side(-dir.y(), dir.x());
            const double len = rng.range(420, 760) * cv.s;
            const double w0 = rng.range(14, 52) * cv.s;
            const double w1 = w0 * rng.range(2.2, 3.6);
            const QPointF end = top + dir * len;
            QPolygonF poly;
            // The corners run round the shape in order; swapping the last two would give a bow tie
            // instead of a widening shaft.
            poly << top - side * w0 << top + side * w0 << end + side * w1 << end - side * w1;
            QLinearGradient g(top, end);
            const double a = rng.range(0.10, 0.24);
            g.setColorAt(0.0, withAlpha(pal.ray, a));
            g.setColorAt(0.45, withAlpha(pal.ray, a * 0.45));
            g.setColorAt(1.0, withAlpha(pal.ray, 0.0));
            p.setBrush(g);
            p.drawPolygon(poly);
        }
    }
    // The inner block has ended its painter by now, so blur can work on the finished layer. The
    // radius follows the scale: 16 at full size, 13 at 800 x 612.
    blur(rays, static_cast<int>(std::lround(16 * cv.s)));
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    p.drawImage(0, 0, rays);
}

// A ridge line across the whole width, as a closed shape down to the bottom.
QPainterPath ridge(const Canvas& cv, double base, double amp, double scale, std::uint32_t seed)
{
    // Starts and ends in the bottom corners, so the fill covers everything below the line. base is
    // the line's height where the noise is 0; since y grows downwards, a larger n lifts the line
    // by up to about amp. A larger scale gives broader hills.
    QPainterPath path;
    path.moveTo(0, cv.h);
    for (int x = 0; x <= 1024; x += 4) {
        const double n = fbm(x / scale, 0.5, seed, 4);
        path.lineTo(cv.at(x, base - amp * n));
    }
    path.lineTo(cv.w, cv.h);
    path.closeSubpath();
    return path;
}

// A ribbon that sways as it rises: the stem of a kelp strand or a grass blade.
struct Strand {
    // Both vectors have the same length and hold output pixels, with the foot first and the tip
    // last.
    std::vector<QPointF> spine;
    std::vector<double> width;
};

Strand makeStrand(const Canvas& cv, double baseX, double baseY, double height, double width,
                  double sway, double phase, double lean)
{
    Strand st;
    // One step for every 6 units of height, but at least 8, so that short grass blades still bend
    // smoothly: a height of 22 gives 8 steps and 430 gives 71. The strand then has n + 1 points.
    const int n = std::max(8, static_cast<int>(height / 6));
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        // Lean and sway both grow with t, so the foot stays exactly at baseX while the tip moves
        // furthest. The sine makes 1.2 waves along the strand.
        const double x = baseX + lean * t * height + sway * std::sin(t * 2.4 * kPi + phase) * t;
        st.spine.push_back(cv.at(x, baseY - t * height));
        // Tapers from the full width at the foot to 35 percent at the tip.
        st.width.push_back(width * cv.s * (1.0 - 0.65 * t));
    }
    return st;
}

// Needs at least one point, since the path starts at left.front(); makeStrand gives nine or more.
QPainterPath ribbon(const Strand& st)
{
    QPolygonF left, right;
    for (std::size_t i = 0; i < st.spine.size(); ++i) {
        // The direction at a point comes from its two neighbours, and at either end from the point
        // itself and its one neighbour. This keeps the edges smooth round bends.
        const QPointF a = st.spine[i > 0 ? i - 1 : 0];
        const QPointF b = st.spine[std::min(i + 1, st.spine.size() - 1)];
        QPointF d = b - a;
        // The lower limit avoids a division by zero where neighbouring points coincide.
        const double len = std::max(1e-6, std::hypot(d.x(), d.y()));
        const QPointF side(-d.y() / len, d.x() / len);
        left << st.spine[i] + side * st.width[i] * 0.5;
        right << st.spine[i] - side * st.width[i] * 0.5;
    }
    QPainterPath path;
    path.moveTo(left.front());
    for (const QPointF& q : left)
        path.lineTo(q);
    // The right edge is walked back from tip to foot, so the outline is one loop and does not
    // cross itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}

// One kelp strand: a swaying stem with blades and small floats along it.
void paintKelp(QPainter& p, const Canvas& cv, Rng& rng, double baseX, double baseY,
               double height, const QColor& lit, const QColor& shade, bool detail)
{
    // All variation comes from the rng passed in, and the number of draws depends on the strand's
    // length. Changing a height therefore also changes the strands drawn after it from the same
    // generator.
    const double sway = rng.range(14, 34);
    const double phase = rng.range(0, 2 * kPi);
    const double lean = rng.range(-0.08, 0.08);
    const Strand st = makeStrand(cv, baseX, baseY, height, rng.range(5, 8), sway, phase, lean);

    QLinearGradient g(st.spine.front(), st.spine.back());
    g.setColorAt(0.0, shade);
    g.setColorAt(1.0, lit);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(ribbon(st));

    // Blades, alternating sides, longer in the middle of the strand.
    const std::size_t n = st.spine.size();
    int sideSign = rng.chance(0.5) ? 1 : -1;
    // Starts a little above the foot, moves on by 2 or 3 points at random and stops short of the
    // last point, so the tip carries no blade.
    for (std::size_t i = 3; i + 1 < n; i += 2 + static_cast<std::size_t>(rng.below(2))) {
        const double t = static_cast<double>(i) / static_cast<double>(n - 1);
        const QPointF root = st.spine[i];
        // 56 units at the middle of the strand, falling towards 22 near its ends, before the
        // random factor.
        const double len = (22 + 34 * std::sin(t * kPi)) * cv.s * rng.range(0.8, 1.2);
        const double wid = (5 + 5 * std::sin(t * kPi)) * cv.s;
        // Angles in radians with y pointing down, so negative ones point up: -0.55 is up to the
        // right, -2.6 up to the left. The random part of 0.25 is too small to turn a blade
        // downwards.
        const double ang = (sideSign > 0 ? -0.55 : -2.6) + rng.range(-0.25, 0.25);
        const QPointF dir(std::cos(ang), std::sin(ang));
        const QPointF nrm(-dir.y(), dir.x());
        const QPointF tip = root + dir * len;
        QPainterPath blade;
        blade.moveTo(root);
        // Out along one side and back along the other. The two sides bulge by different amounts,
        // so the blade looks slightly curved.
        blade.cubicTo(root + dir * len * 0.3 + nrm * wid, tip - dir * len * 0.3 + nrm * wid * 0.8, tip);
        blade.cubicTo(tip - dir * len * 0.3 - nrm * wid * 0.6, root + dir * len * 0.3 - nrm * wid * 0.7, root);
        QLinearGradient bg(root, tip);
        bg.setColorAt(0.0, mix(shade, lit, t * 0.8));
        bg.setColorAt(1.0, mix(shade, lit, 0.35 + 0.65 * t));
        p.setBrush(bg);
        p.drawPath(blade);
        // Distant kelp passes detail as false and then makes no draw for the float at all.
        if (detail && rng.chance(0.55)) {
            // The small gas float at the base of a blade.
            const QPointF f = root + dir * 3.5 * cv.s;
            p.setBrush(mix(shade, lit, 0.3 + 0.7 * t));
            p.drawEllipse(f, 3.0 * cv.s, 3.0 * cv.s);
            p.setBrush(withAlpha(lit.lighter(160), 0.5));
            p.drawEllipse(f + QPointF(-1, -1) * cv.s, 1.0 * cv.s, 1.0 * cv.s);
        }
        sideSign = -sideSign;
    }
}

// A boulder half sunk in the sand, shaded per pixel: a lumpy dome with a
// bumpy surface, lit from the surface and dappled by the same rippling light
// as the sand.
void paintRock(QImage& img, const Canvas& cv, const Palette& pal, double cx, double cy,
               double rx, double ry, std::uint32_t seed, double dim)
{
    // The rock is cut off flat a little below its centre, at 35 percent of ry; nothing is drawn
    // from there down.
    const double sandLine = cy + ry * 0.35;
    auto outline = [&](double x, double y) {   // < 1 inside the rock
        const double dy = (y - cy) / ry;
        const double dx = (x - cx) / rx / (1.0 + 0.22 * dy);   // wider at the foot
        const double a = std::atan2(dy, dx);
        // The wobble depends only on the angle and is read along a circle in the noise, so the
        // outline closes without a jump where atan2 goes from pi to -pi.
        const double wob = 0.8 + 0.32 * fbm(std::cos(a) * 2.2 + 7, std::sin(a) * 2.2 + 3, seed, 3);
        return std::hypot(dx, dy) / wob;
    };
    auto height = [&](double x, double y) {
        // Limiting d to 1 keeps the root below real for points outside the outline, which the
        // slope samples near the edge do reach.
        const double d = std::min(1.0, outline(x, y));
        return std::sqrt(1.0 - d * d) * std::min(rx, ry) * 0.8
             + 7.0 * fbm(x / 13.0, y / 13.0, seed + 5, 3);
    };
    // Direction towards the light: up, slightly left and out of the picture. ln is its length,
    // divided out when the diffuse light is worked out.
    const double lx = -0.35, ly = -0.85, lz = 0.55;
    const double ln = std::sqrt(lx * lx + ly * ly + lz * lz);
    const QColor lit = mix(pal.rockShade, pal.rockLit, dim);

    // The box is in output pixels and clamped to the image, because the loops write straight into
    // the rows. The boulder at x = 1010 with rx = 74 does reach past the right edge.
    const int x0 = std::max(0, static_cast<int>((cx - rx * 1.3) * cv.sx));
    const int x1 = std::min(cv.w - 1, static_cast<int>((cx + rx * 1.3) * cv.sx) + 1);
    const int y0 = std::max(0, static_cast<int>((cy - ry * 1.3) * cv.sy));
    const int y1 = std::min(cv.h - 1, static_cast<int>(sandLine * cv.sy) + 1);
    for (int py = y0; py <= y1; ++py) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        for (int px = x0; px <= x1; ++px) {
            const double x = (px + 0.5) / cv.sx, y = (py + 0.5) / cv.sy;
            // Coverage: sampled 2 x 2 only near the edge.
            const double centre = outline(x, y);
            double cover = 0;
            if (centre > 1.12)
                continue;
            // Well inside the outline and above the sand line the pixel is fully covered, which
            // saves four calls to outline for the bulk of the rock.
            if (centre < 0.9 && y + 1.0 / cv.sy < sandLine) {
                cover = 1.0;
            } else {
                for (int s = 0; s < 4; ++s) {
                    // The two bits of s pick the sample: s = 2 gives the offsets 0.25 across and
                    // 0.75 down. Three hits out of four make a cover of 0.75.
                    const double sx = (px + 0.25 + 0.5 * (s & 1)) / cv.sx;
                    const double sy = (py + 0.25 + 0.5 * (s >> 1)) / cv.sy;
                    if (sy < sandLine && outline(sx, sy) < 1.0)
                        cover += 0.25;
                }
            }
            if (cover <= 0)
                continue;
            // Height differences over two units, one on each side; halved, they are the surface's
            // slopes.
            const double hx = height(x + 1, y) - height(x - 1, y);
            const double hy = height(x, y + 1) - height(x, y - 1);
            const double nn = std::sqrt(hx * hx / 4 + hy * hy / 4 + 1);
            // The dot product of the surface normal (-hx/2, -hy/2, 1) and the light, with both
            // lengths divided out. Sides facing away would come out negative and are held at 0.
            const double diffuse = std::max(0.0, (-hx / 2 * lx - hy / 2 * ly + lz) / (nn * ln));
            // The 0.12 keeps unlit sides from dropping to the plain shade colour, and squaring the
            // light deepens the contrast.
            QColor c = mix(pal.rockShade, lit, 0.12 + 0.88 * diffuse * diffuse);
            c = mix(c, pal.ray, 0.22 * caustic(x / 40.0, y / 22.0, pal.seed + 9) * diffuse);
            // Darker where the rock disappears into the sand.
            c = scaled(c, 0.55 + 0.45 * smoothstep(sandLine, sandLine - ry * 0.45, y));
            // Mixing by coverage softens the rim against whatever was painted before, so the
            // background has to be in the image already.
            line[px] = mix(QColor::fromRgb(line[px]), c, cover).rgba();
        }
    }
}

// from, to and the scatter around them are in reference units and go through cv.at; the body is
// then built in output pixels, so fish keep their proportions on a canvas scaled unevenly. Each
// fish has its nose on the right, whichever way the school runs.
void paintFish(QPainter& p, const Canvas& cv, Rng& rng, QPointF from, QPointF to, int count,
               const QColor& colour, double size)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double t = rng.uniform();
        const QPointF c = from + (to - from) * t + QPointF(rng.range(-22, 22), rng.range(-14, 14));
        const double len = size * rng.range(0.75, 1.2) * cv.s;
        const QPointF pos = cv.at(c.x(), c.y());
        QPainterPath fish;
        fish.moveTo(pos + QPointF(len * 0.5, 0));
        fish.cubicTo(pos + QPointF(len * 0.2, -len * 0.28), pos + QPointF(-len * 0.3, -len * 0.22),
                     pos + QPointF(-len * 0.45, 0));
        fish.lineTo(pos + QPointF(-len * 0.75, -len * 0.22));
        fish.lineTo(pos + QPointF(-len * 0.68, 0));
        fish.lineTo(pos + QPointF(-len * 0.75, len * 0.22));
        fish.lineTo(pos + QPointF(-len * 0.45, 0));
        fish.cubicTo(pos + QPointF(-len * 0.3, len * 0.22), pos + QPointF(len * 0.2, len * 0.28),
                     pos + QPointF(len * 0.5, 0));
        p.setBrush(withAlpha(colour, rng.range(0.55, 0.85)));
        p.drawPath(fish);
    }
}

// Takes its centre and radius in output pixels, so callers scale them first. It sets the pen and
// brush for each part itself and needs nothing prepared by the caller.
void paintBubble(QPainter& p, QPointF c, double r, const QColor& tint)
{
    p.setPen(Qt::NoPen);
    QRadialGradient g(c, r);
    g.setColorAt(0.0, withAlpha(tint, 0.04));
    g.setColorAt(0.75, withAlpha(tint, 0.12));
    g.setColorAt(1.0, withAlpha(tint, 0.5));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    // The rim is at least 0.6 pixels wide, which keeps small bubbles visible: at a radius of 1.5
    // the proportional width would be just 0.21.
    p.setPen(QPen(withAlpha(tint, 0.6), std::max(0.6, r * 0.14)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(255, 255, 255), 0.85));
    p.drawEllipse(c + QPointF(-r * 0.38, -r * 0.4), r * 0.28, r * 0.2);
}

}  // namespace

QImage paintScene(QSize size, const Palette& pal)
{
    const Canvas cv(size);
    // Seeded from the palette, so each set has its own arrangement. This generator serves the rays
    // and then the fish; the other layers start their own from seed offsets, so an extra draw in
    // one of them does not rearrange the rest. An extra draw in paintRays does move the fish.
    Rng rng(pal.seed);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    paintWater(img, cv, pal);
    paintSurface(img, cv, pal);

    // Far ridges and a distant kelp line, lost in the blue.
    {
        // Painted from back to front: the far ridge, the faint kelp, then the nearer ridge over
        // both. They share one layer so that a single blur softens them without touching the water
        // behind.
        QImage far = layer(size);
        QPainter p(&far);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(scaled(waterAt(pal, 560), 0.86));
        p.drawPath(ridge(cv, 560, 110, 260, pal.seed + 1));
        Rng krng(pal.seed + 2);
        for (int i = 0; i < 16; ++i) {
            const double x = krng.range(0, 1024);
            paintKelp(p, cv, krng, x, 600, krng.range(90, 200), scaled(waterAt(pal, 470), 0.8),
                      scaled(waterAt(pal, 560), 0.8), false);
        }
        p.setBrush(scaled(waterAt(pal, 620), 0.74));
        p.drawPath(ridge(cv, 640, 90, 180, pal.seed + 3));
        // The painter must be finished before blur changes the image it draws on.
        p.end();
        blur(far, static_cast<int>(std::lround(3 * cv.s)));
        QPainter q(&img);
        q.drawImage(0, 0, far);
    }

    // After the ridges, so that the shafts also light them, and before the fish and the floor,
    // which stay in front of the light.
    paintRays(img, cv, pal, rng);

    // Two loose schools of small fish in the middle distance.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paintFish(p, cv, rng, {40, 360}, {210, 300}, 16, scaled(waterAt(pal, 330), 0.62), 11);
        paintFish(p, cv, rng, {860, 300}, {990, 250}, 9, scaled(waterAt(pal, 280), 0.66), 9);
    }

    // The sandy floor, lit by rippling light from above.
    const double floorY = 664;
    QPainterPath sand;
    {
        sand.moveTo(0, cv.h);
        for (int x = 0; x <= 1024; x += 4) {
            // The sine moves the edge by up to 10 units and the noise by about 7, so the sand
            // begins between roughly 647 and 681.
            const double y = floorY + 10 * std::sin(x / 150.0 + 0.6) + 14 * (fbm(x / 120.0, 2.5, pal.seed + 4, 3) - 0.5);
            sand.lineTo(cv.at(x, y));
        }
        sand.lineTo(cv.w, cv.h);
        sand.closeSubpath();

        QImage floor = layer(size);
        QPainter p(&floor);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(cv.at(0, floorY - 20), cv.at(0, 768));
        g.setColorAt(0.0, pal.sandLit);
        g.setColorAt(0.35, mix(pal.sandLit, pal.sandShade, 0.45));
        g.setColorAt(1.0, pal.sandShade);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(sand);
        // Ends the painter before the loop below writes to the same image's rows directly.
        p.end();
        // Light veins and gentle ripples on the sand.
        for (int y = static_cast<int>((floorY - 30) * cv.sy); y < cv.h; ++y) {
            // The rows start at 634, a little above the highest point the sand can reach, so none
            // of it is missed.
            auto* line = reinterpret_cast<QRgb*>(floor.scanLine(y));
            const double ry = y / cv.sy;
            for (int x = 0; x < cv.w; ++x) {
                // Besides saving work above the sand, this keeps the division by alpha below away
                // from zero.
                if (qAlpha(line[x]) == 0)
                    continue;
                const double rx = x / cv.sx;
                const double c = caustic(rx / 46.0, ry / 18.0, pal.seed + 9);
                const double ripple = 0.5 + 0.5 * std::sin(rx / 9.0 + 3.0 * fbm(rx / 60.0, ry / 12.0, pal.seed + 8, 2) * 6.0);
                // Full strength at the top of the floor, falling to 0.3 at the bottom edge, so the
                // veins fade towards the viewer.
                const double depth = 1.0 - smoothstep(floorY, 768, ry) * 0.7;
                QColor px = QColor::fromRgba(line[x]);
                const double a = px.alphaF();
                // The layer holds premultiplied values, so the plain colour is found by dividing
                // by alpha: on the sand's soft edge, a stored red of 0.2 at alpha 0.5 is really
                // 0.4. Without this the edge pixels would be shaded from a colour that is too
                // dark.
                QColor solid = QColor::fromRgbF(static_cast<float>(px.redF() / a), static_cast<float>(px.greenF() / a),
                                                static_cast<float>(px.blueF() / a));
                solid = mix(solid, scaled(solid, 0.86), ripple * 0.35);
                solid = mix(solid, pal.ray, c * 0.30 * depth);
                solid.setAlphaF(static_cast<float>(a));
                // Back to the layer's premultiplied form, with the alpha unchanged, so the edge
                // still blends when the floor is drawn.
                line[x] = qPremultiply(solid.rgba());
            }
        }
        QPainter q(&img);
        q.drawImage(0, 0, floor);
    }

    // Mid-ground seagrass tufts along the floor.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Rng grng(pal.seed + 12);
        for (int tuft = 0; tuft < 14; ++tuft) {
            const double x0 = grng.range(250, 780);
            const double y0 = floorY + grng.range(4, 30);
            for (int b = 0; b < 7; ++b) {
                // Grass blades are short, narrow strands from the same helper as the kelp. They
                // are drawn before every rock, so a rock covers the tufts behind it.
                const Strand st = makeStrand(cv, x0 + grng.range(-10, 10), y0, grng.range(22, 60),
                                             grng.range(2.5, 4.0), grng.range(4, 10), grng.range(0, 6.3),
                                             grng.range(-0.25, 0.25));
                QLinearGradient g(st.spine.front(), st.spine.back());
                g.setColorAt(0.0, pal.kelpShade);
                g.setColorAt(1.0, mix(pal.kelpShade, pal.kelpLit, 0.7));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawPath(ribbon(st));
            }
        }
    }

    // Rocks: small ones out on the floor first, then the kelp, then the big
    // boulders in front that hide the kelp's holdfasts.
    struct RockSpec { double x, y, rx, ry; };
    // seed is a copy that goes up by one per rock: the first call uses offsets 40 to 43 and the
    // second 50 to 55. Reordering a list therefore gives the rocks other shapes as well as another
    // overlap.
    auto rocks = [&](std::initializer_list<RockSpec> list, std::uint32_t seed) {
        for (const RockSpec& r : list) {
            // Soft shadow on the sand around the foot of the rock.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            QRadialGradient sh(QPointF(0, 0), 1.0);
            sh.setColorAt(0.0, QColor(0, 6, 18, 120));
            sh.setColorAt(1.0, QColor(0, 6, 18, 0));
            // The gradient and the circle have radius 1; moving and then stretching the painter
            // turns both into a flat ellipse at the rock's foot.
            p.translate(cv.at(r.x, r.y + r.ry * 0.32));
            p.scale(r.rx * 1.3 * cv.sx, r.ry * 0.5 * cv.sy);
            p.setBrush(sh);
            p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
            // paintRock writes into the rows of img itself, so this painter has to be closed
            // first.
            p.end();
            paintRock(img, cv, pal, r.x, r.y, r.rx, r.ry, seed++, r.ry > 60 ? 0.85 : 0.7);
        }
    };
    rocks({{470, 742, 52, 26}, {590, 728, 30, 18}, {330, 712, 34, 20}, {700, 716, 40, 22}}, pal.seed + 40);

    // The kelp forest at both sides.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Rng krng(pal.seed + 60);
        // Foot positions and heights are matched by index. The tallest strands stand at the outer
        // edges and the innermost are the shortest, which leaves the middle open. The same
        // generator goes on to the right side, so changes on the left alter that side too.
        const double left[] = {18, 64, 118, 176, 36, 220};
        const double leftH[] = {430, 350, 300, 250, 220, 170};
        for (int i = 0; i < 6; ++i)
            paintKelp(p, cv, krng, left[i], 700 + krng.range(-10, 16), leftH[i] * krng.range(0.9, 1.1),
                      pal.kelpLit, pal.kelpShade, true);
        const double right[] = {1004, 958, 900, 848, 980, 812};
        const double rightH[] = {460, 380, 310, 240, 200, 150};
        for (int i = 0; i < 6; ++i)
            paintKelp(p, cv, krng, right[i], 690 + krng.range(-10, 16), rightH[i] * krng.range(0.9, 1.1),
                      pal.kelpLit, pal.kelpShade, true);
    }

    rocks({{1010, 600, 74, 150}, {940, 700, 170, 110}, {80, 716, 150, 96}, {250, 746, 96, 56},
           {150, 776, 120, 50}, {790, 752, 104, 52}}, pal.seed + 50);

    // Bubbles rising from the rocks, and a few strays.
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Rng brng(pal.seed + 80);
        const QPointF vents[] = {{150, 640}, {905, 590}, {560, 720}, {300, 700}};
        for (const QPointF& v : vents) {
            double y = v.y();
            const double phase = brng.range(0, 6.3);
            const int count = 5 + brng.below(6);
            // Climbs 14 to 70 units per bubble and ends after 5 to 10 bubbles, or earlier once it
            // is within 60 units of the surface.
            for (int i = 0; i < count && y > 60; ++i) {
                const double x = v.x() + 7 * std::sin(y / 38.0 + phase) + brng.range(-3, 3);
                // Bubbles can grow as they rise: at the vent the second term is 0, while near y =
                // 60 above a vent at 640 it adds up to about 2.4.
                const double r = brng.range(1.4, 2.6) + 2.6 * (1.0 - y / v.y()) * brng.uniform();
                paintBubble(p, cv.at(x, y), r * cv.s, pal.ray);
                y -= brng.range(14, 70);
            }
        }
        for (int i = 0; i < 14; ++i)
            paintBubble(p, cv.at(brng.range(20, 1000), brng.range(80, 600)), brng.range(1.5, 4.5) * cv.s, pal.ray);
    }

    // Marine snow: tiny drifting specks, softened.
    {
        // On its own layer, so that the blur softens the specks and leaves the finished scene
        // sharp.
        QImage snow = layer(size);
        QPainter p(&snow);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        Rng srng(pal.seed + 90);
        for (int i = 0; i < 260; ++i) {
            p.setBrush(withAlpha(QColor(220, 245, 255), srng.range(0.10, 0.45)));
            const double r = srng.range(0.6, 1.7) * cv.s;
            p.drawEllipse(cv.at(srng.range(0, 1024), srng.range(40, 740)), r, r);
        }
        p.end();
        blur(snow, 1);
        QPainter q(&img);
        q.setCompositionMode(QPainter::CompositionMode_Screen);
        q.drawImage(0, 0, snow);
    }

    // Vignette towards the corners and the deep.
    {
        QPainter p(&img);
        // The centre lies above the middle of the picture, so the bottom darkens more. At 1024 x
        // 768 the upper corners are 0.78 of the radius away and get an alpha of about 80, the
        // lower ones 0.91 and about 116.
        QRadialGradient v(cv.at(512, 300), 760 * cv.s);
        v.setColorAt(0.0, QColor(0, 0, 0, 0));
        v.setColorAt(0.6, QColor(0, 4, 16, 30));
        v.setColorAt(1.0, QColor(0, 4, 16, 140));
        p.fillRect(img.rect(), v);
    }
    return opaque(img);
}

}  // namespace artgen
