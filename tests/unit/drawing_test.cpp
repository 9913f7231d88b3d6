// The drawing model of picture boxes and forms, checked on what the window shows.
#include "app/globals.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "support/game_fixture.h"
#include "support/paint_spy.h"

#include <QApplication>
#include <QEvent>
#include <QRegion>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

using namespace platform::forms;
using platform::Pixel;
using platform::Surface;
using platform::rgb;

namespace {
const Pixel kArt = rgb(0, 0, 90), kRed = rgb(255, 0, 0), kGreen = rgb(0, 200, 0),
            kBack = rgb(7, 8, 9);

Pixel shown(QWidget& w, int x, int y) { return w.grab().toImage().pixel(x, y) | 0xFF000000u; }

// A board-sized box of art on a shown form, its first paint done.
struct ShownBoard {
    Form f;
    PictureBox box{&f};
    ShownBoard() {
        box.setPicture(Surface(200, 400, kArt));
        f.show();
        QApplication::processEvents();
    }
};
}  // namespace

TEST(Drawing, PersistentAndDirectLayersOfAPictureBox) {
    Form f;
    PictureBox box(&f);
    box.setPicture(Surface(20, 10, kArt));
    f.show();

    // Persistent: drawing goes to the picture the box shows.
    box.AutoRedraw = true;
    box.blit(2, 2, Surface(2, 2, kRed));
    EXPECT_EQ(shown(box, 3, 3), kRed);
    // Switching persistence off keeps what was drawn as the picture.
    box.AutoRedraw = false;
    EXPECT_EQ(shown(box, 3, 3), kRed);
    // Direct: drawing goes to the screen only.
    box.blit(10, 2, Surface(2, 2, kGreen));
    EXPECT_EQ(shown(box, 11, 3), kGreen);
    EXPECT_EQ(box.image().pixel(11, 3), kGreen);  // a copy from the box reads the screen
    // Cls while direct: the screen goes back to the persistent picture.
    box.Cls();
    EXPECT_EQ(shown(box, 11, 3), kArt);
    EXPECT_EQ(shown(box, 3, 3), kRed);
    // What was drawn directly never reached the persistent picture.
    box.blit(10, 2, Surface(2, 2, kGreen));
    box.AutoRedraw = true;
    EXPECT_EQ(shown(box, 11, 3), kArt);
    EXPECT_EQ(shown(box, 3, 3), kRed);
    // Cls while persistent: the persistent picture goes back to the assigned picture.
    box.Cls();
    EXPECT_EQ(shown(box, 3, 3), kArt);
    EXPECT_EQ(box.picture(), Surface(20, 10, kArt));
}

TEST(Drawing, APictureThatFillsItsBoxIsHeldOnceUntilDrawnOn) {
    // A full-window scene is the window's picture and both of its layers: held three
    // times over it would cost the memory of three.
    Form f;
    PictureBox box(&f);
    box.setPicture(Surface(20, 10, kArt));
    f.show();
    EXPECT_EQ(box.image().bits(), box.picture().bits());
    box.AutoRedraw = true;
    EXPECT_EQ(box.image().bits(), box.picture().bits());
    box.blit(2, 2, Surface(2, 2, kRed));
    EXPECT_EQ(shown(box, 3, 3), kRed);
    EXPECT_EQ(box.picture().pixel(3, 3), kArt) << "drawing reached the assigned picture";
    box.Cls();
    EXPECT_EQ(shown(box, 3, 3), kArt);
}

TEST(Drawing, AGrownBoxWhoseLayersShowOnePictureKeepsThemOne) {
    // A window grown to a maximised screen would otherwise hold a full-screen picture
    // for each layer.
    Form f;
    PictureBox box(&f);
    box.setPicture(Surface(20, 10, kArt));
    f.show();
    box.resize(60, 40);
    box.AutoRedraw = false;
    const platform::Pixel* screen = box.image().bits();
    box.AutoRedraw = true;
    EXPECT_EQ(box.image().width(), 60);
    EXPECT_EQ(box.image().bits(), screen);
    EXPECT_EQ(box.image().pixel(5, 5), kArt);
    // Drawing on one layer still leaves the other as it was.
    box.blit(30, 20, Surface(2, 2, kRed));
    EXPECT_EQ(box.image().pixel(30, 20), kRed);
    box.AutoRedraw = false;
    EXPECT_EQ(box.image().pixel(30, 20), kRed) << "switching off keeps what was drawn";
    box.blit(40, 30, Surface(2, 2, kGreen));
    box.AutoRedraw = true;
    EXPECT_EQ(box.image().pixel(40, 30), box.backColor());
}

TEST(Drawing, DrawingOnAFewPlacesRepaintsOnlyThose) {
    // Drawing on a few small rectangles of a large board: the window must repaint (and
    // send to the screen) those, not the board.
    ShownBoard b;
    PictureBox& box = b.box;
    testing_support::PaintSpy spy(&box);
    box.blit(10, 10, Surface(5, 5, kRed));
    box.blit(150, 300, Surface(7, 7, kGreen));
    for (int i = 0; i < 20 && spy.painted.isEmpty(); ++i) QApplication::processEvents();
    EXPECT_EQ(spy.painted, QRegion(10, 10, 5, 5) + QRegion(150, 300, 7, 7));
    EXPECT_EQ(shown(box, 12, 12), kRed);
    EXPECT_EQ(shown(box, 153, 303), kGreen);
    EXPECT_EQ(shown(box, 100, 100), kArt);
}

TEST(Drawing, RectanglesCopiedTogetherAreShownAtOnceAndNearOnesAsOne) {
    // An animation frame copies many small rectangles: it is shown as one paint, before
    // the loop runs again, and rectangles near one another go to the screen as one.
    struct Case {
        const char* name;
        std::vector<QRect> rects;
        QRegion shownAs;
    };
    const std::vector<Case> cases = {
        {"far apart", {{10, 10, 5, 5}, {150, 300, 7, 7}}, QRegion(10, 10, 5, 5) + QRegion(150, 300, 7, 7)},
        {"overlapping", {{10, 10, 8, 8}, {14, 14, 8, 8}}, QRegion(10, 10, 12, 12)},
        {"15 pixels between", {{10, 10, 5, 5}, {30, 10, 5, 5}}, QRegion(10, 10, 25, 5)},
        {"16 pixels between", {{10, 10, 5, 5}, {31, 10, 5, 5}}, QRegion(10, 10, 5, 5) + QRegion(31, 10, 5, 5)},
        // The third joins the first two, which were apart until it came.
        {"a chain", {{10, 10, 5, 5}, {40, 10, 5, 5}, {25, 10, 5, 5}}, QRegion(10, 10, 35, 5)},
        {"nothing", {}, QRegion()},
    };
    for (const Case& c : cases) {
        ShownBoard b;
        PictureBox& box = b.box;
        testing_support::PaintSpy spy(&box);
        box.blitRects(c.rects, Surface(200, 400, kRed));
        EXPECT_EQ(spy.paints, c.rects.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(spy.painted, c.shownAs) << c.name;
        QApplication::processEvents();
        for (const QRect& r : c.rects) EXPECT_EQ(shown(box, r.x() + 2, r.y() + 2), kRed) << c.name;
        // Between rectangles shown as one the picture stays as it was.
        EXPECT_EQ(shown(box, 20, 12), kArt) << c.name;
        EXPECT_EQ(shown(box, 100, 100), kArt) << c.name;
    }
}

TEST(Drawing, ABoxLargerThanItsPictureShowsItsBackColourAroundIt) {
    Form f;
    PictureBox box(&f);
    box.AutoSize = false;
    box.setBackColor(kBack);
    box.setDrawSize(30, 20);
    box.setPicture(Surface(10, 10, kArt));
    f.show();
    EXPECT_EQ(shown(box, 5, 5), kArt);
    EXPECT_EQ(shown(box, 25, 5), kBack);
    EXPECT_EQ(shown(box, 5, 15), kBack);
    box.AutoRedraw = true;
    box.Cls();
    EXPECT_EQ(shown(box, 29, 19), kBack);
    // Growing the box later: the new area takes the back colour too.
    box.resize(40, 20);
    EXPECT_EQ(shown(box, 35, 5), kBack);
}

TEST(Drawing, AWindowGrownAfterItsPictureShowsThePictureInTheNewArea) {
    // A window gets its scene while small (before it is maximised, say); growing it
    // uncovers more of the scene, and past the scene's edge the back colour.
    Form f;
    f.resize(10, 10);
    f.setBackColor(kBack);
    f.setPicture(Surface(30, 20, kArt));
    f.resize(40, 30);
    EXPECT_EQ(f.image().pixel(25, 15), kArt);
    EXPECT_EQ(f.image().pixel(35, 5), kBack);
    EXPECT_EQ(f.image().pixel(5, 25), kBack);
    f.show();
    f.resize(50, 30);
    EXPECT_EQ(f.image().pixel(25, 15), kArt);
    EXPECT_EQ(f.image().pixel(45, 5), kBack);
}

TEST(Drawing, FormsDrawTheSameWay) {
    // The large layout's background: drawn stretched while persistent, then kept as
    // the window's picture once persistence is off.
    Form f;
    f.resize(40, 30);
    f.setBackColor(kBack);
    f.show();
    Surface scene(4, 3, kArt);
    scene.setPixel(3, 2, kRed);
    f.AutoRedraw = true;
    f.Cls();
    f.PaintPicture(scene, 0, 0, 40, 30);
    f.AutoRedraw = false;
    EXPECT_EQ(shown(f, 5, 5), kArt);
    EXPECT_EQ(shown(f, 35, 25), kRed);
    f.blit(0, 0, Surface(4, 4, kGreen));
    EXPECT_EQ(shown(f, 1, 1), kGreen);
    f.Cls();
    EXPECT_EQ(shown(f, 1, 1), kArt);
}

TEST(Drawing, F2AfterAGameOverShowsTheFinalBoardUntilTheDissolve) {
    testing_support::GameWindow g;
    // A nearly full board: the game ends soon after it starts.
    for (int y = 3; y <= 23; ++y)
        for (int x = 0; x <= 8; ++x) g.settle(x, y, 20 * (y % 9));
    g.endAt(g.kStart + 600000);
    g.play();
    ASSERT_TRUE(g->GameOver);
    const Surface finalBoard = g->picBoard->image();
    ASSERT_NE(finalBoard, g->picBG);  // the settled cells and the banner are on it

    // The dissolve shows its first frame over the board as the game ended.
    // (The new game is under way from the moment GameOver is cleared, just before the
    // dissolve; the first paint from then on is the dissolve's first frame.)
    struct FirstFrame : QObject {
        game::frmMain* w;
        Surface frame;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && frame.isNull() && !w->GameOver)
                frame = w->picBoard->image();
            return false;
        }
    } first;
    first.w = &g.w();
    g->picBoard->installEventFilter(&first);
    g->QuitRequested = false;
    g.endAt(g.now() + 1000);
    g.play();
    g->picBoard->removeEventFilter(&first);
    ASSERT_FALSE(first.frame.isNull());
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 200; ++x)
            if (first.frame.pixel(x, y) != finalBoard.pixel(x, y)) ++differing;
    // The first frame may already carry the dissolve's first few hundred specks; a board
    // wiped to clean art would differ in most of its pixels.
    EXPECT_LT(differing, 200 * 480 / 20);
}
