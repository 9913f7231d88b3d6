// Pictures of the front-end windows: the welcome window's title panel and the
// options dialog's preview background. Both reuse the game's underwater scene, so
// the windows look like the same place as the game.
#include "artgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace artgen {

QImage paintWelcomePanel()
{
    // 167 x 217: a light beige panel for the five buttons on the left, and on the
    // right a vertical banner with the game's name over the underwater scene.
    const QSize size(167, 217);
    const int split = 103;  // the buttons take 1390 twips of 2505: 93 pixels + margin
    QImage img = layer(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient beige(0, 0, 0, size.height());
    beige.setColorAt(0, QColor(246, 238, 220));
    beige.setColorAt(1, QColor(228, 214, 186));
    p.fillRect(QRect(0, 0, split, size.height()), beige);
    Rng rng(0x5eed17);
    for (int i = 0; i < 500; ++i) {  // a faint paper grain
        const QPointF at(rng.range(0, split), rng.range(0, size.height()));
        p.setPen(withAlpha(QColor(150, 120, 80), rng.range(0.03, 0.09)));
        p.drawPoint(at);
    }

    const QImage scene = paintScene({size.width() - split, size.height()}, mediumSet());
    p.drawImage(split, 0, scene);
    QLinearGradient edge(split, 0, split + 8, 0);
    edge.setColorAt(0, withAlpha(QColor(0, 0, 0), 0.45));
    edge.setColorAt(1, withAlpha(QColor(0, 0, 0), 0.0));
    p.fillRect(QRect(split, 0, 8, size.height()), edge);

    // The name runs bottom to top along the banner.
    const double bw = size.width() - split;
    const QPointF centre(split + bw / 2.0, size.height() / 2.0);
    QPainterPath name = fittedText(QStringLiteral("KELVARA"), false, size.height() - 24, bw - 22, {0, 0});
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(-90);
    name = t.map(name);
    QPainterPath shadow = name.translated(1.5, 1.5);
    p.fillPath(shadow, withAlpha(QColor(0, 20, 40), 0.6));
    QLinearGradient gold(0, size.height(), 0, 0);
    gold.setColorAt(0, QColor(255, 196, 60));
    gold.setColorAt(1, QColor(255, 244, 190));
    p.fillPath(name, gold);
    p.setPen(QPen(QColor(120, 70, 10), 0.8));
    p.drawPath(name);

    p.setPen(QPen(QColor(140, 120, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    p.end();
    return opaque(img);
}

QImage paintPreviewBackground()
{
    // 116 x 75: a patch of water with a little sand, for the T piece in the colour
    // the player picks.
    return opaque(paintScene({116, 75}, smallSet()));
}

QImage paintScoreListBackground()
{
    // 533 x 365 behind the score list: deep blue with a few light, slow curves, dark
    // enough everywhere for the list's light text.
    const QSize size(533, 365);
    QImage img = layer(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient deep(0, 0, size.width() * 0.3, size.height());
    deep.setColorAt(0, QColor(12, 34, 78));
    deep.setColorAt(1, QColor(4, 14, 40));
    p.fillRect(img.rect(), deep);
    Rng rng(0xC0FFEE);
    for (int i = 0; i < 9; ++i) {
        QPainterPath curve;
        const double y0 = rng.range(-40, size.height() + 40);
        curve.moveTo(-20, y0);
        curve.cubicTo(size.width() * 0.3, y0 + rng.range(-160, 160), size.width() * 0.7,
                      y0 + rng.range(-160, 160), size.width() + 20, y0 + rng.range(-120, 120));
        p.setPen(QPen(withAlpha(QColor(140, 200, 255), rng.range(0.06, 0.16)), rng.range(1.0, 3.5)));
        p.drawPath(curve);
    }
    p.end();
    QImage soft = img;
    blur(soft, 1);
    return opaque(soft);
}

QImage paintStatsTexture()
{
    // 534 x 368 behind the game statistics: a blue, softly mottled texture, like light
    // on water seen from below.
    const QSize size(534, 368);
    QImage img(size, QImage::Format_RGB32);
    const QColor dark(10, 42, 96), light(34, 92, 168);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double n = fbm(x / 60.0, y / 45.0, 0x51A75, 4);
            const double caustic = std::pow(1.0 - std::abs(2.0 * fbm(x / 28.0, y / 22.0, 0xCA05, 3) - 1.0), 6.0);
            const double t = clamp01(0.15 + 0.6 * n + 0.35 * caustic - 0.25 * (double(y) / size.height()));
            row[x] = mix(dark, light, t).rgb();
        }
    }
    return img;
}

}  // namespace artgen
