// The program's icon: a rounded tile of deep water with a small stack of blocks at the
// bottom, one gap left in it, and a T piece sinking towards the gap. It is painted
// afresh at every size rather than scaled, so that the small sizes stay crisp: below
// 32 pixels the blocks are flat and the bubbles are left out.
#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

struct Cell {
    int col, row;
    QColor lit, shade;
};

// The tile colours of the board (yellow, blue, green), on a 5 x 5 grid.
const QColor kYellowLit(255, 244, 112), kYellowShade(222, 164, 0);
const QColor kBlueLit(104, 162, 255), kBlueShade(22, 58, 206);
const QColor kGreenLit(132, 238, 98), kGreenShade(26, 146, 40);

const Cell kCells[] = {
    // the T, sinking
    {1, 0, kYellowLit, kYellowShade}, {2, 0, kYellowLit, kYellowShade}, {3, 0, kYellowLit, kYellowShade},
    {2, 1, kYellowLit, kYellowShade},
    // the stack, with its gap under the T's stem
    {0, 3, kBlueLit, kBlueShade}, {0, 4, kBlueLit, kBlueShade}, {1, 4, kBlueLit, kBlueShade},
    {4, 3, kGreenLit, kGreenShade}, {3, 4, kGreenLit, kGreenShade}, {4, 4, kGreenLit, kGreenShade},
};

void paintCell(QPainter& p, const QRectF& r, const Cell& c, bool detailed) {
    if (!detailed) {
        p.fillRect(r, c.lit);
        return;
    }
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, c.lit);
    g.setColorAt(1, c.shade);
    const double edge = std::max(1.0, r.width() / 10);
    p.setPen(QPen(scaled(c.shade, 0.7), edge));
    p.setBrush(g);
    const double half = edge / 2;
    p.drawRoundedRect(r.adjusted(half, half, -half, -half), edge, edge);
    // A glint in the upper left, as on the board's tiles.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(255, 255, 255), 0.55));
    const double s = r.width() * 0.22;
    p.drawEllipse(QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.16, s, s * 0.8));
}

void paintBubble(QPainter& p, QPointF centre, double radius) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(QColor(214, 242, 255), 0.85), std::max(1.0, radius / 4)));
    p.drawEllipse(centre, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(QColor(255, 255, 255), 0.9));
    p.drawEllipse(centre + QPointF(-radius * 0.35, -radius * 0.35), radius * 0.25, radius * 0.25);
}

}  // namespace

QImage paintIcon(int size) {
    QImage img = layer(QSize(size, size));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool detailed = size >= 32;

    // The water: a rounded square, light at the surface, deep at the bottom.
    const double margin = std::max(0.5, size * 0.04);
    const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
    const double corner = size * 0.18;
    QLinearGradient water(tile.topLeft(), tile.bottomLeft());
    water.setColorAt(0, QColor(52, 156, 214));
    water.setColorAt(0.55, QColor(16, 82, 156));
    water.setColorAt(1, QColor(4, 28, 76));
    p.setPen(detailed ? QPen(QColor(2, 16, 48), std::max(1.0, size / 48.0)) : Qt::NoPen);
    p.setBrush(water);
    p.drawRoundedRect(tile, corner, corner);
    if (detailed) {
        // Light from the surface, falling in from the upper left.
        QRadialGradient light(QPointF(size * 0.3, size * 0.1), size * 0.7);
        light.setColorAt(0, withAlpha(QColor(200, 240, 255), 0.35));
        light.setColorAt(1, withAlpha(QColor(200, 240, 255), 0.0));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawRoundedRect(tile, corner, corner);
    }

    // The blocks on a grid of five, inside the tile's rounded corners.
    const double pad = size * (detailed ? 0.14 : 0.12);
    const double cell = (size - 2 * pad) / 5;
    for (const Cell& c : kCells) {
        QRectF r(pad + c.col * cell, pad + c.row * cell, cell, cell);
        if (!detailed) {
            // Whole pixels with a pixel of water between pieces' cells keep them apart.
            r = QRectF(std::round(r.left()), std::round(r.top()), std::floor(cell), std::floor(cell));
        }
        paintCell(p, r, c, detailed);
    }

    if (detailed) {
        paintBubble(p, QPointF(size * 0.78, size * 0.36), size * 0.055);
        paintBubble(p, QPointF(size * 0.86, size * 0.22), size * 0.035);
        paintBubble(p, QPointF(size * 0.2, size * 0.5), size * 0.03);
    }
    p.end();
    return img;
}

}  // namespace artgen
