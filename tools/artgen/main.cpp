// kelvara_artgen: paints every picture of the game window and writes them as
// PNG files.
//
//   kelvara_artgen <outdir> [--mockup <dir>] [--buttons <dir>]
//
// <outdir>/general/NN.png   the general image list (sprites, digits, large set)
// <outdir>/kelvara/NN.png   the medium and small sets
// <outdir>/tiles.png        the twelve block tiles
// <outdir>/bubbleN.png, bubbleN_mask.png
// <outdir>/icons/kelvara-N.png   the program's icon, N x N
//
// --mockup also writes composed screens of each set into <dir> for review.
// --buttons also writes the hover buttons' pictures into <dir> (data/buttons).
#include "artgen.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <cstring>

using namespace artgen;

namespace {

// Saves pictures under one root directory and keeps a tally. A failed save is counted and the run
// carries on, so one bad path does not lose the other pictures; main turns the count into the exit
// status.
struct Writer {
    QDir root;
    int failures = 0;
    int written = 0;
    // Takes a path relative to root and creates the parent directory first, so subdirectories such
    // as general or windows come into being with their first picture.
    void put(const QString& rel, const QImage& img)
    {
        const QString path = root.filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (savePng(img, path))
            ++written;
        else
            ++failures;
    }
};

// Pads the index to two digits with a leading zero: ("general", 5) gives general/05.png and
// ("general", 15) gives general/15.png.
QString numbered(const char* dir, int index)
{
    return QStringLiteral("%1/%2.png").arg(QLatin1String(dir)).arg(index, 2, 10, QLatin1Char('0'));
}

// One layout's chrome, cut to sit on its own background.
struct SetArt {
    QImage frame, board, boardGrid, next, score, level, lines;
};

// Every panel is painted over the piece of scene it will cover, so scene must have the pixel size
// that the positions in at were measured on. A scene of another size would leave visible seams
// around the panels.
SetArt paintSet(const Palette& pal, const QImage& scene, const Placement& at)
{
    auto behind = [&](QPoint pos, QSize size) { return scene.copy(QRect(pos, size)); };
    SetArt a;
    a.frame = paintFrame(pal, behind(at.frame, {230, 509}));
    a.board = paintBoard(pal, false);
    a.boardGrid = paintBoard(pal, true);
    a.next = paintPanel(pal, PanelKind::Next, behind(at.next, {128, 158}));
    a.score = paintPanel(pal, PanelKind::Score, behind(at.score, {128, 94}));
    a.level = paintPanel(pal, PanelKind::Level, behind(at.level, {128, 94}));
    a.lines = paintPanel(pal, PanelKind::Lines, behind(at.lines, {128, 94}));
    return a;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to happen before the application object is built, because Qt picks its platform plugin
    // there. The offscreen plugin lets the tool run without a display; a value already set in the
    // environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const char* outDir = nullptr;
    const char* mockDir = nullptr;
    const char* buttonDir = nullptr;
    // An option takes the next argument as its directory. An option without one, an unknown option
    // or a second plain argument falls through to the last branch, which clears outDir and so
    // leads to the usage text even if a directory was given earlier.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mockup") == 0 && i + 1 < argc)
            mockDir = argv[++i];
        else if (std::strcmp(argv[i], "--buttons") == 0 && i + 1 < argc)
            buttonDir = argv[++i];
        else if (!outDir && argv[i][0] != '-')
            outDir = argv[i];
        else {
            outDir = nullptr;
            break;
        }
    }
    // Status 2 means a wrong command line; status 1, at the end, means that pictures could not be
    // written.
    if (!outDir) {
        std::fprintf(stderr, "usage: kelvara_artgen <outdir> [--mockup <dir>] [--buttons <dir>]\n");
        return 2;
    }

    Writer out{QDir(QString::fromLocal8Bit(outDir))};
    QDir().mkpath(out.root.absolutePath());

    const Palette large = largeSet(), medium = mediumSet(), small = smallSet();
    const QImage largeScene = paintScene({1024, 768}, large);
    const QImage mediumScene = paintScene({1024, 768}, medium);
    const QImage smallScene = paintScene({800, 612}, small);
    // The large background is shown stretched over the whole screen.
    const QImage largeStretched = largeScene.scaled(largeScreen(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The large set is cut from the stretched scene because largePlacement() gives positions on
    // the 1280 x 1024 screen. Entry 16 of the general list still gets the unstretched 1024 x 768
    // scene.
    const SetArt L = paintSet(large, largeStretched, largePlacement());
    const SetArt M = paintSet(medium, mediumScene, mediumPlacement());
    const SetArt S = paintSet(small, smallScene, smallPlacement());

    // The general list: sprites, digits and the large set.
    const Sprite levelUp = paintLevelUp(), gameOver = paintGameOver();
    // The numbers in this list are fixed positions: moving or inserting a picture changes what
    // every later file name stands for.
    out.put(numbered("general", 1), levelUp.image);
    out.put(numbered("general", 2), levelUp.mask);
    out.put(numbered("general", 3), gameOver.image);
    out.put(numbered("general", 4), gameOver.mask);
    for (int d = 0; d <= 9; ++d)
        out.put(numbered("general", d + 5), paintDigit(d));
    // The digits 0 to 9 fill entries 5 to 14, so the picture for -1 follows at 15.
    out.put(numbered("general", 15), paintDigit(-1));
    out.put(numbered("general", 16), largeScene);
    out.put(numbered("general", 17), L.board);
    out.put(numbered("general", 18), L.next);
    out.put(numbered("general", 19), L.score);
    out.put(numbered("general", 20), L.level);
    out.put(numbered("general", 21), L.lines);
    out.put(numbered("general", 22), L.frame);
    out.put(numbered("general", 23), L.boardGrid);

    // The layout list: odd entries medium, even entries small.
    out.put(numbered("kelvara", 1), mediumScene);
    out.put(numbered("kelvara", 2), smallScene);
    // The order of the rows decides the file numbers. Counting starts at 3, after the two scenes:
    // the frames become 03 (medium) and 04 (small), the boards 05 and 06, and the seventh row ends
    // at 15 and 16.
    const QImage* pairs[][2] = {
        {&M.frame, &S.frame}, {&M.board, &S.board}, {&M.boardGrid, &S.boardGrid},
        {&M.next, &S.next}, {&M.score, &S.score}, {&M.level, &S.level}, {&M.lines, &S.lines},
    };
    int index = 3;
    for (const auto& pair : pairs) {
        out.put(numbered("kelvara", index++), *pair[0]);
        out.put(numbered("kelvara", index++), *pair[1]);
    }

    out.put(QStringLiteral("tiles.png"), paintTiles());
    for (int size = 1; size <= 4; ++size) {
        const Sprite b = paintBubble(size);
        out.put(QStringLiteral("bubble%1.png").arg(size), b.image);
        out.put(QStringLiteral("bubble%1_mask.png").arg(size), b.mask);
    }

    out.put(QStringLiteral("windows/welcome.png"), paintWelcomePanel());
    out.put(QStringLiteral("windows/preview.png"), paintPreviewBackground());
    out.put(QStringLiteral("windows/scorelist.png"), paintScoreListBackground());
    out.put(QStringLiteral("windows/stats.png"), paintStatsTexture());

    // The icon keeps its transparent corners.
    for (const int size : IconSizes) {
        const QString rel = QStringLiteral("icons/kelvara-%1.png").arg(size);
        // The icons do not go through put, so the directory and both counters are handled here.
        QDir().mkpath(QFileInfo(out.root.filePath(rel)).absolutePath());
        QImageWriter writer(out.root.filePath(rel), "png");
        // PNG is lossless, so this setting trades time for file size and leaves the pixels alone.
        writer.setCompression(100);
        if (writer.write(paintIcon(size).convertToFormat(QImage::Format_ARGB32))) ++out.written;
        else ++out.failures;
    }

    if (buttonDir) {
        const QDir dir(QString::fromLocal8Bit(buttonDir));
        QDir().mkpath(dir.absolutePath());
        // The initialiser paints all the button pictures before the first one is written.
        const std::pair<const char*, QImage> pictures[] = {
            {"ball.png", paintButtonBall()},   {"question.png", paintButtonQuestion()},
            {"form.png", paintButtonForm()},   {"list.png", paintButtonList()},
            {"door.png", paintButtonDoor()},   {"tick.png", paintButtonTick()},
            {"printer.png", paintButtonPrinter()},
        };
        for (const auto& [name, img] : pictures) {
            // Written as drawn: the printer keeps its 8-bit palette.
            QImageWriter writer(dir.filePath(QString::fromLatin1(name)), "png");
            writer.setCompression(100);
            if (writer.write(img)) ++out.written;
            else ++out.failures;
        }
    }

    if (mockDir) {
        Writer mock{QDir(QString::fromLocal8Bit(mockDir))};
        QDir().mkpath(mock.root.absolutePath());
        // Painted once and shared by the three mockups.
        const QImage tiles = paintTiles();
        mock.put(QStringLiteral("mockup-large.png"), paintMockup(largeStretched, largePlacement(), large, tiles, true, {1087, 13}));
        mock.put(QStringLiteral("mockup-medium.png"), paintMockup(mediumScene, mediumPlacement(), medium, tiles, false, {837, 13}));
        mock.put(QStringLiteral("mockup-small.png"), paintMockup(smallScene, smallPlacement(), small, tiles, true, {613, 446}));
        // Only the failures are carried over: a mockup that cannot be saved makes the exit status
        // 1, while the mockups that succeed stay out of the printed number.
        out.failures += mock.failures;
    }

    std::printf("kelvara_artgen: wrote %d pictures to %s\n", out.written, outDir);
    return out.failures == 0 ? 0 : 1;
}
