// Small helpers shared by all painters: random numbers, colour arithmetic,
// noise, blur, lettering and PNG output.
#include "artgen.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace artgen {

// The 27-bit draw supplies the high bits and the 26-bit draw the low ones. Dividing by 2^53 keeps
// the result in [0, 1): the largest value is (2^53 - 1) / 2^53. The draws are separate statements,
// so their order is fixed and a given engine state yields the same number.
double Rng::uniform()
{
    // 53 random bits from two draws of the 32-bit engine.
    const std::uint64_t a = eng_() >> 5;   // 27 bits
    const std::uint64_t b = eng_() >> 6;   // 26 bits
    return static_cast<double>((a << 26) | b) / 9007199254740992.0;
}

double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

// Needs n of at least 1; n = 0 would return -1.
int Rng::below(int n) { return std::min(n - 1, static_cast<int>(uniform() * n)); }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Swapped edges give a falling ramp: with e0 = 16 and e1 = 9, x = 16 returns 0 and x = 9 returns
// 1. Equal edges would divide by zero.
double smoothstep(double e0, double e1, double x)
{
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

QColor mix(const QColor& a, const QColor& b, double t)
{
    // Clamping keeps each channel between those of a and b, within the 0 to 1 that fromRgbF
    // accepts.
    t = clamp01(t);
    return QColor::fromRgbF(static_cast<float>(lerp(a.redF(), b.redF(), t)),
                            static_cast<float>(lerp(a.greenF(), b.greenF(), t)),
                            static_cast<float>(lerp(a.blueF(), b.blueF(), t)),
                            static_cast<float>(lerp(a.alphaF(), b.alphaF(), t)));
}

QColor withAlpha(const QColor& c, double alpha)
{
    QColor r = c;
    r.setAlphaF(static_cast<float>(clamp01(alpha)));
    return r;
}

// Up to 1 the colour fades towards black, above 1 towards white: 1.25 goes a quarter of the way to
// white, and 2 or more is plain white. Both end colours carry c's alpha, so opacity is kept.
QColor scaled(const QColor& c, double factor)
{
    if (factor <= 1.0)
        return mix(QColor(0, 0, 0, c.alpha()), c, factor);
    return mix(c, QColor(255, 255, 255, c.alpha()), factor - 1.0);
}

// ---------------------------------------------------------------- noise

static double hash2(int x, int y, std::uint32_t seed)
{
    // Unsigned arithmetic wraps, so negative or large coordinates are fine here.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u
                    + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffffu) / 16777215.0;
}

double valueNoise(double x, double y, std::uint32_t seed)
{
    // floor, unlike a cast, rounds down below zero as well: x = -0.25 lies in cell -1 with tx =
    // 0.75. The eased weights flatten out at the lattice points, which hides the cell borders.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed);
    const double c = hash2(ix, iy + 1, seed), d = hash2(ix + 1, iy + 1, seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

// Sums octaves of halving amplitude and divides by their total, so the result stays in 0 to 1;
// three octaves give 0.5 + 0.25 + 0.125 = 0.875. Needs at least one octave, or it divides zero by
// zero.
double fbm(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + 97u * static_cast<std::uint32_t>(i));
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

// ---------------------------------------------------------------- blur

// One box pass along a line of n premultiplied pixels, 'step' apart in src;
// the result goes to dst contiguously.
static void boxLine(const std::uint32_t* src, int step, std::uint32_t* dst, int n, int r)
{
    const int w = 2 * r + 1;
    int acc[4] = {0, 0, 0, 0};
    // Reads past either end repeat the edge pixel, so borders don't fade.
    auto at = [&](int i) { return src[static_cast<std::ptrdiff_t>(std::clamp(i, 0, n - 1)) * step]; };
    for (int i = -r; i <= r; ++i) {
        const std::uint32_t p = at(i);
        for (int k = 0; k < 4; ++k)
            acc[k] += (p >> (8 * k)) & 0xff;
    }
    for (int i = 0; i < n; ++i) {
        std::uint32_t out = 0;
        // Adding w / 2 rounds to nearest; plain truncation would darken the image a little on each
        // pass.
        for (int k = 0; k < 4; ++k)
            out |= static_cast<std::uint32_t>((acc[k] + w / 2) / w) << (8 * k);
        dst[i] = out;
        // Slide the window to pixel i + 1. This still reads src behind i, so dst must not overlap
        // src.
        const std::uint32_t add = at(i + r + 1), sub = at(i - r);
        for (int k = 0; k < 4; ++k)
            acc[k] += static_cast<int>((add >> (8 * k)) & 0xff) - static_cast<int>((sub >> (8 * k)) & 0xff);
    }
}

void blur(QImage& img, int radius)
{
    if (radius <= 0)
        return;
    // Premultiplied channels can be averaged independently without transparent pixels bleeding
    // their colour. The caller's image keeps this format afterwards.
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    std::vector<std::uint32_t> tmp(static_cast<std::size_t>(std::max(w, h)));
    // Three passes of a third of the radius approximate a Gaussian.
    const int r = std::max(1, (radius + 2) / 3);
    // Taken after the conversion, which may replace the pixel buffer. The stride counts pixels, so
    // it doubles as boxLine's step down a column.
    auto* base = reinterpret_cast<std::uint32_t*>(img.bits());
    const int stride = static_cast<int>(img.bytesPerLine() / 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            std::uint32_t* line = base + static_cast<std::ptrdiff_t>(y) * stride;
            boxLine(line, 1, tmp.data(), w, r);
            std::copy(tmp.begin(), tmp.begin() + w, line);
        }
        for (int x = 0; x < w; ++x) {
            boxLine(base + x, stride, tmp.data(), h, r);
            for (int y = 0; y < h; ++y)
                base[x + static_cast<std::ptrdiff_t>(y) * stride] = tmp[static_cast<std::size_t>(y)];
        }
    }
}

QImage layer(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels.
    img.fill(Qt::transparent);
    return img;
}

QImage opaque(const QImage& img)
{
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    p.end();
    return out;
}

// ---------------------------------------------------------------- lettering

QFont letterFont(bool condensed)
{
    QFont f(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The size only sets the scale of the raw outline; fittedText rescales it.
    f.setPixelSize(64);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    static bool warned = false;
    if (!warned) {
        const QString got = QFontInfo(f).family();
        if (!got.startsWith(QStringLiteral("DejaVu Sans"))) {
            std::fprintf(stderr, "kelvara_artgen: DejaVu Sans not found, lettering uses \"%s\"\n",
                         qPrintable(got));
            warned = true;
        }
    }
    return f;
}

// Example: a 100 x 20 outline, maxW 40, maxH 10, maxSqueeze 0.86. Height gives sy = 0.5, but the
// width would be 50. Squeezing stops at sx = 0.43, still 43 wide, so both scales shrink by 40/43
// to sx = 0.4 and sy = 0.465. The text must have a visible outline, since the scales divide by its
// box.
QPainterPath fittedText(const QString& text, bool condensed, double maxW, double maxH,
                        QPointF centre, double maxSqueeze)
{
    QPainterPath raw;
    raw.addText(0, 0, letterFont(condensed), text);
    const QRectF box = raw.boundingRect();
    double sy = maxH / box.height();
    double sx = sy;
    if (box.width() * sx > maxW) {
        // Squeeze horizontally first (down to maxSqueeze), then shrink evenly.
        sx = std::max(maxW / box.width(), sy * maxSqueeze);
        if (box.width() * sx > maxW) {
            const double k = maxW / (box.width() * sx);
            sx *= k;
            sy *= k;
        }
    }
    // Points go through these steps last to first: box centre to the origin, scale, then move to
    // centre. The ink box is centred, not the baseline.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(sx, sy);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(raw);
}

bool savePng(const QImage& img, const QString& path)
{
    QImageWriter writer(path, "png");
    writer.setCompression(100);
    // Flattening onto black first means the file holds no transparency.
    if (!writer.write(opaque(img))) {
        std::fprintf(stderr, "kelvara_artgen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

}  // namespace artgen
