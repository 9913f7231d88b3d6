// Shared declarations of the art generator.
//
// Every picture the game window shows is painted here from scratch: the
// underwater backgrounds, the board field, its frame, the four panels, the
// tile strip, the digit cells and the sprites with their masks.  Nothing is
// loaded from disk except the system font used for the lettering.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <random>

namespace artgen {

// ---------------------------------------------------------------- utilities

// Fixed-seed random numbers.  The conversion to doubles is our own so the
// sequence does not depend on the standard library's distributions.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : eng_(seed) {}
    double uniform();                       // [0, 1)
    double range(double lo, double hi);     // [lo, hi)
    int below(int n);                       // 0 .. n-1
    bool chance(double p) { return uniform() < p; }

private:
    std::mt19937 eng_;
};

double clamp01(double v);
double smoothstep(double e0, double e1, double x);
double lerp(double a, double b, double t);
QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(const QColor& c, double alpha);
QColor scaled(const QColor& c, double factor);   // darken (<1) or brighten (>1)

// Smooth value noise in [0, 1], periodic in nothing, deterministic by seed.
double valueNoise(double x, double y, std::uint32_t seed);
double fbm(double x, double y, std::uint32_t seed, int octaves);

// Three-pass box blur (close to a Gaussian) of an ARGB32_Premultiplied image.
void blur(QImage& img, int radius);

// A transparent ARGB32_Premultiplied layer of the given size.
QImage layer(QSize size);

// Final form of every picture: opaque 32-bit RGB.
QImage opaque(const QImage& img);

// The lettering face: a bold sans serif, condensed when asked to.
QFont letterFont(bool condensed);

// Outline of a text, scaled so that its ink box is maxH tall (or less) and at
// most maxW wide, centred on the given point.  A text too wide for the box is
// first narrowed horizontally down to maxSqueeze of its width, and only then
// made smaller.
QPainterPath fittedText(const QString& text, bool condensed, double maxW, double maxH,
                        QPointF centre, double maxSqueeze = 1.0);

bool savePng(const QImage& img, const QString& path);

// ---------------------------------------------------------------- art sets

// One art set: the colours of a layout (large, medium, small).  The three sets
// share one style; each has its own tint so it is recognisable.
struct Palette {
    const char* name;
    std::uint32_t seed;
    double hueShift;        // degrees added to the water and chrome hues

    QColor waterSurface, waterTop, waterMid, waterDeep;
    QColor ray;
    QColor haze;            // far ridges and distant kelp
    QColor sandLit, sandShade;
    QColor rockLit, rockShade;
    QColor kelpLit, kelpShade;

    QColor fieldTop, fieldBottom;             // the board's dark field
    QColor rimLight, rimMid, rimDark;         // light-blue frame and panel border
    QColor barTop, barBottom;                 // panel title bar
    QColor bodyTop, bodyBottom;               // panel body
};

Palette largeSet();
Palette mediumSet();
Palette smallSet();

// Where each piece of chrome lands on its layout's background, so the corners
// outside a rounded border can show the scene that lies behind them.
struct Placement {
    QPoint frame, next, score, level, lines;
};
Placement largePlacement();   // on a largeScreen()-sized stretch of the scene
QSize largeScreen();
Placement mediumPlacement();
Placement smallPlacement();

// ---------------------------------------------------------------- pictures

// The underwater scene at any size; the composition scales with the size.
QImage paintScene(QSize size, const Palette& pal);

// 200 x 480 board field, with or without the faint 20-pixel grid.
QImage paintBoard(const Palette& pal, bool grid);

// 230 x 509 frame around the board; 'behind' is the scene under the frame.
QImage paintFrame(const Palette& pal, const QImage& behind);

enum class PanelKind { Next, Score, Level, Lines };
// 128 x 158 (NEXT) or 128 x 94 panel with its title bar.
QImage paintPanel(const Palette& pal, PanelKind kind, const QImage& behind);

// 14 x 22 digit cell; digit < 0 gives the empty cell.
QImage paintDigit(int digit);
// Colour of the digit cell's gradient at row y (0..21; clamped outside).
QColor digitCellColour(double y);

// 240 x 20 strip of the twelve block tiles.
QImage paintTiles();

struct Sprite {
    QImage image;   // colours on pure black
    QImage mask;    // black where the sprite is, white elsewhere
};
Sprite paintLevelUp();
Sprite paintGameOver();
Sprite paintBubble(int size);   // size 1..4

// The front-end windows: the welcome window's 167 x 217 title panel and the options
// dialog's 116 x 75 preview background.
QImage paintWelcomePanel();
QImage paintPreviewBackground();
// The score window's list background (533 x 365) and statistics texture (534 x 368).
QImage paintScoreListBackground();
QImage paintStatsTexture();

// The hover buttons' pictures; the top-left pixel is each one's transparent colour.
QImage paintButtonBall();       // 11 x 11, blue ball on black
QImage paintButtonQuestion();   // 14 x 15, question mark
QImage paintButtonForm();       // 16 x 16, form with pen
QImage paintButtonList();       // 16 x 16, list window
QImage paintButtonDoor();       // 23 x 25, open door with arrow
QImage paintButtonTick();       // 16 x 15, green tick
QImage paintButtonPrinter();    // 34 x 34, printer, 8-bit palette

// The program's icon, size x size with a transparent surround; the sizes a desktop
// asks for are in IconSizes.
QImage paintIcon(int size);
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// A composed game screen for eyeballing the set (not part of the data).
QImage paintMockup(const QImage& scene, const Placement& at, const Palette& pal,
                   const QImage& tiles, bool grid, QPoint infoAt);

}  // namespace artgen
