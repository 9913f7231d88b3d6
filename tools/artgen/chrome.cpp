// The game's chrome: the board field, the frame around it, the four panels
// and the digit cells of the counters.
//
// All of it is a dark-blue field behind a light-blue rounded rim, so the
// bright tiles and yellow digits read well on top.
#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// The field's colour at row y of the 480-pixel board (clamped outside), so
// the frame's margin around the board continues the board's own gradient.
QColor fieldAt(const Palette& pal, double y)
{
    const double t = clamp01(y / 480.0);
    return mix(pal.fieldTop, pal.fieldBottom, std::pow(t, 0.8));
}

QPainterPath rounded(const QRectF& r, double radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

// A light-blue rounded rim of the given thickness just inside 'outer',
// shaded like a polished tube lit from the upper left.
void paintRim(QPainter& p, const Palette& pal, const QRectF& outer, double radius, double thick)
{
    const QRectF mid = outer.adjusted(thick / 2, thick / 2, -thick / 2, -thick / 2);
    const double midR = std::max(1.0, radius - thick / 2);
    const QPainterPath ring = rounded(outer, radius).subtracted(
        rounded(outer.adjusted(thick, thick, -thick, -thick), std::max(1.0, radius - thick)));

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Body of the tube: dark edges, mid-blue flank, light crown.
    p.setPen(QPen(pal.rimDark, thick, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawRoundedRect(mid, midR, midR);
    p.setPen(QPen(pal.rimMid, thick * 0.66, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawRoundedRect(mid, midR, midR);
    p.setPen(QPen(mix(pal.rimMid, pal.rimLight, 0.55), thick * 0.32, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawRoundedRect(mid.translated(-0.25, -0.25), midR, midR);

    // Light from the upper left, shade towards the lower right.
    p.setClipPath(ring);
    QLinearGradient light(outer.topLeft(), outer.bottomRight());
    light.setColorAt(0.0, QColor(255, 255, 255, 110));
    light.setColorAt(0.35, QColor(255, 255, 255, 20));
    light.setColorAt(0.65, QColor(0, 10, 40, 20));
    light.setColorAt(1.0, QColor(0, 10, 40, 110));
    p.fillRect(outer, light);
    p.setClipping(false);

    // Crisp edges: a dark line outside (against the scene) and inside
    // (against the field), so the rim reads at any size.
    p.setPen(QPen(scaled(pal.rimDark, 0.55), 1.0));
    p.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    p.setPen(QPen(QColor(0, 8, 28, 200), 1.0));
    const QRectF in = outer.adjusted(thick - 0.5, thick - 0.5, -thick + 0.5, -thick + 0.5);
    const double inR = std::max(1.0, radius - thick + 0.5);
    p.drawRoundedRect(in, inR, inR);
    p.restore();
}

// A soft shadow just inside a recessed area, heavier at the top.
void paintInnerShadow(QPainter& p, const QRectF& r, double radius, int depth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(rounded(r, radius));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < depth; ++i) {
        const double a = 0.38 * (1.0 - static_cast<double>(i) / depth);
        p.setPen(QPen(QColor(0, 4, 20, static_cast<int>(a * 255)), 1.0));
        p.drawRoundedRect(r.adjusted(i + 0.5, i + 1.0, -i - 0.5, 6.0), radius, radius);
    }
    p.restore();
}

}  // namespace

// ---------------------------------------------------------------- board

QImage paintBoard(const Palette& pal, bool grid)
{
    const int w = 200, h = 480;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            QColor c = fieldAt(pal, y);
            // A faint glow from above and slightly darker sides keep the field
            // alive without putting anything busy behind the cells.
            const double dx = (x - 100) / 100.0;
            const double top = std::exp(-y / 170.0) * (1.0 - 0.5 * dx * dx);
            c = mix(c, pal.rimMid, 0.10 * top);
            const double edge = std::min({x, w - 1 - x}) / 14.0;
            c = scaled(c, 0.86 + 0.14 * smoothstep(0.0, 1.0, edge));
            line[x] = c.rgba();
        }
    }
    // Two very faint shafts of light crossing the field.
    {
        QImage shafts = layer(img.size());
        QPainter p(&shafts);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double shaft[][3] = {{40, 36, 0.045}, {138, 24, 0.035}};
        for (const auto& s : shaft) {
            QLinearGradient g(0, 0, 0, h);
            g.setColorAt(0.0, withAlpha(pal.ray, s[2]));
            g.setColorAt(1.0, withAlpha(pal.ray, 0.0));
            p.setBrush(g);
            QPolygonF poly;
            poly << QPointF(s[0], 0) << QPointF(s[0] + s[1], 0) << QPointF(s[0] + s[1] + 90, h) << QPointF(s[0] + 40, h);
            p.drawPolygon(poly);
        }
        p.end();
        blur(shafts, 10);
        QPainter q(&img);
        q.setCompositionMode(QPainter::CompositionMode_Screen);
        q.drawImage(0, 0, shafts);
    }
    if (grid) {
        // Cell borders: one faint line at the left and top of every cell
        // after the first, a touch brighter where they cross.
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const bool vx = x % 20 == 0 && x > 0;
                const bool hy = y % 20 == 0 && y > 0;
                if (!vx && !hy)
                    continue;
                const double k = (vx && hy) ? 0.20 : 0.085;
                line[x] = mix(QColor::fromRgb(line[x]), pal.rimLight, k).rgba();
            }
        }
    }
    return opaque(img);
}

// ---------------------------------------------------------------- frame

QImage paintFrame(const Palette& pal, const QImage& behind)
{
    const QRectF outer(0, 0, 230, 509);
    const double radius = 16, thick = 9;
    QImage img = behind.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Dark field inside the rim, continuing the board's gradient (the board
    // sits 15 pixels in from the left and top).
    const QRectF field = outer.adjusted(thick, thick, -thick, -thick);
    QLinearGradient g(0, field.top(), 0, field.bottom());
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        g.setColorAt(t, scaled(fieldAt(pal, lerp(field.top(), field.bottom(), t) - 15), 0.82));
    }
    p.setBrush(g);
    p.drawPath(rounded(outer.adjusted(thick / 2, thick / 2, -thick / 2, -thick / 2), radius - thick / 2));
    paintInnerShadow(p, field, radius - thick, 4);
    paintRim(p, pal, outer, radius, thick);
    p.end();
    return opaque(img);
}

// ---------------------------------------------------------------- digits

QColor digitCellColour(double y)
{
    // A display glass: lighter at the top, deep blue at the bottom.
    const double t = clamp01(y / 21.0);
    const QColor top(44, 104, 184), mid(20, 62, 138), bottom(10, 34, 88);
    return t < 0.5 ? mix(top, mid, t / 0.5) : mix(mid, bottom, (t - 0.5) / 0.5);
}

QImage paintDigit(int digit)
{
    QImage img(14, 22, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 14; ++x)
            img.setPixel(x, y, digitCellColour(y).rgba());
    if (digit < 0)
        return opaque(img);

    // One scale for every numeral, taken from the tallest ink box, so the
    // digits line up when they sit side by side.
    const QFont font = letterFont(true);
    QPainterPath all;
    all.addText(0, 0, font, QStringLiteral("0123456789"));
    QRectF inkH = all.boundingRect();
    double widest = 0;
    for (int d = 0; d <= 9; ++d) {
        QPainterPath one;
        one.addText(0, 0, font, QString::number(d));
        widest = std::max(widest, one.boundingRect().width());
    }
    const double sy = 15.0 / inkH.height();
    const double sx = std::min(sy, 10.6 / widest);

    QPainterPath glyph;
    glyph.addText(0, 0, font, QString::number(digit));
    const QRectF box = glyph.boundingRect();
    QTransform t;
    t.translate(7.0, 11.0);
    t.scale(sx, sy);
    t.translate(-box.center().x(), -inkH.center().y());
    const QPainterPath path = t.map(glyph);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Shadow under the numeral, then the numeral in warm yellow.
    p.setBrush(QColor(0, 10, 40, 170));
    p.drawPath(path.translated(0.7, 1.0));
    QLinearGradient g(0, 3, 0, 19);
    g.setColorAt(0.0, QColor(255, 250, 170));
    g.setColorAt(0.5, QColor(255, 224, 70));
    g.setColorAt(1.0, QColor(246, 176, 20));
    p.setBrush(g);
    p.drawPath(path);
    p.end();
    return opaque(img);
}

// ---------------------------------------------------------------- panels

QImage paintPanel(const Palette& pal, PanelKind kind, const QImage& behind)
{
    const bool next = kind == PanelKind::Next;
    const QRectF outer(0, 0, 128, next ? 158 : 94);
    const double radius = 12, thick = 4;
    QImage img = behind.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Body.
    QLinearGradient body(0, 0, 0, outer.height());
    body.setColorAt(0.0, pal.bodyTop);
    body.setColorAt(1.0, pal.bodyBottom);
    p.setBrush(body);
    p.drawPath(rounded(outer.adjusted(thick / 2, thick / 2, -thick / 2, -thick / 2), radius - thick / 2));

    // Title bar across the top, glossy.
    const QRectF bar(thick, thick, outer.width() - 2 * thick, 28);
    QPainterPath barPath = rounded(bar.adjusted(0, 0, 0, 12), radius - thick)
                               .intersected(rounded(bar, 0.01));
    QLinearGradient bg(0, bar.top(), 0, bar.bottom());
    bg.setColorAt(0.0, pal.barTop);
    bg.setColorAt(1.0, pal.barBottom);
    p.setBrush(bg);
    p.drawPath(barPath);
    QLinearGradient gloss(0, bar.top(), 0, bar.top() + bar.height() * 0.55);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 95));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 18));
    p.setBrush(gloss);
    p.drawPath(barPath.intersected(rounded(bar.adjusted(0, 0, 0, -bar.height() * 0.45), 0.01)));
    p.fillRect(QRectF(bar.left(), bar.bottom() - 1, bar.width(), 1), withAlpha(pal.rimLight, 0.45));
    p.fillRect(QRectF(bar.left(), bar.bottom(), bar.width(), 1), QColor(0, 6, 24, 170));

    const char* titles[] = {"NEXT", "SCORE", "LEVEL", "LINES"};
    const QString title = QString::fromLatin1(titles[static_cast<int>(kind)]);
    const QPainterPath text = fittedText(title, false, 96, 13, bar.center() + QPointF(0, 0.5), 0.9);
    p.setBrush(QColor(0, 14, 48, 190));
    p.drawPath(text.translated(0.8, 1.2));
    QLinearGradient tg(0, bar.center().y() - 7, 0, bar.center().y() + 7);
    tg.setColorAt(0.0, QColor(255, 255, 255));
    tg.setColorAt(1.0, QColor(206, 236, 255));
    p.setBrush(tg);
    p.drawPath(text);

    // A recessed well where the game draws: the digit cells' own gradient for
    // the counters, a darker pit for the next block.
    QRectF well;
    switch (kind) {
    case PanelKind::Next: well = QRectF(17, 47, 92, 92); break;
    case PanelKind::Score: well = QRectF(14, 46, 104, 30); break;
    case PanelKind::Level:
    case PanelKind::Lines: well = QRectF(42, 46, 44, 30); break;
    }
    const double wr = next ? 8 : 5;
    if (next) {
        QRadialGradient pit(well.center(), well.width() * 0.75);
        pit.setColorAt(0.0, scaled(pal.bodyTop, 0.92));
        pit.setColorAt(1.0, scaled(pal.bodyBottom, 0.62));
        p.setBrush(pit);
    } else {
        // Pixel rows 50..71 carry exactly the digit cell's colours, so a digit
        // drawn there looks printed on the glass.
        QLinearGradient dg(0, well.top(), 0, well.bottom());
        for (int row = static_cast<int>(well.top()); row < static_cast<int>(well.bottom()); ++row)
            dg.setColorAt((row + 0.5 - well.top()) / well.height(), digitCellColour(row - 50));
        p.setBrush(dg);
    }
    p.drawPath(rounded(well, wr));
    paintInnerShadow(p, well, wr, next ? 4 : 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(pal.rimMid, 0.45), 1.0));
    p.drawRoundedRect(well.adjusted(-0.5, -0.5, 0.5, 0.5), wr + 0.5, wr + 0.5);

    paintRim(p, pal, outer, radius, thick);
    p.end();
    return opaque(img);
}

}  // namespace artgen
