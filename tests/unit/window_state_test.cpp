// Window state and size changes reach Form_Resize once each.
#include "platform/forms/form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <vector>

using namespace platform::forms;

namespace {

class StateForm : public Form {
public:
    struct Seen { int state; QSize size; };
    std::vector<Seen> resizes;
protected:
    void Form_Resize() override { resizes.push_back({windowStateCode(), size()}); }
};

// Lets the window system's events and the runtime's deferred notice run; returns once
// `count` notices have come (or after a generous time on a loaded machine), then gives
// a late second notice time to show.
void settleFor(const StateForm& f, size_t count) {
    QElapsedTimer t;
    t.start();
    while (f.resizes.size() < count && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (t.elapsed() < 5000) {
        const qint64 until = t.elapsed() + 600;
        while (t.elapsed() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        break;
    }
}

}  // namespace

TEST(WindowState, EachChangeByCodeRaisesResizeOnce) {
    StateForm f;
    f.resizeTwips(3000, 1500);
    f.setFixedBorder(true);
    f.show();
    settleFor(f, 1);
    ASSERT_EQ(f.resizes.size(), 1u);  // the first showing
    const QSize normal = f.size();

    struct Step { int to; };
    const Step steps[] = {{vbMinimized}, {vbNormal}, {vbMaximized}, {vbNormal}, {vbMaximized},
                          {vbMinimized}, {vbMaximized}, {vbNormal}};
    for (const Step& s : steps) {
        const size_t before = f.resizes.size();
        f.WindowState = s.to;
        settleFor(f, before + 1);
        ASSERT_EQ(f.resizes.size(), before + 1) << "to " << s.to;
        EXPECT_EQ(f.resizes.back().state, s.to);
        EXPECT_EQ(int(f.WindowState), s.to);
        if (s.to == vbMaximized) {
            // The fixed border does not hold the size while maximised (the offscreen
            // platform itself leaves the size as it is).
            EXPECT_GT(f.maximumWidth(), normal.width());
        } else if (s.to == vbNormal) {
            EXPECT_EQ(f.resizes.back().size, normal);
        }
    }
    // Setting the state it already has changes nothing.
    f.WindowState = vbNormal;
    settleFor(f, f.resizes.size() + 1);
    EXPECT_EQ(f.resizes.size(), 9u);
}

TEST(WindowState, AChangeByTheWindowSystemRaisesResizeOnce) {
    // The window manager's minimise and restore arrive as state changes of the window.
    StateForm f;
    f.resizeTwips(3000, 1500);
    f.show();
    settleFor(f, 1);
    const size_t before = f.resizes.size();
    f.setWindowState(Qt::WindowMinimized);
    settleFor(f, before + 1);
    ASSERT_EQ(f.resizes.size(), before + 1);
    EXPECT_EQ(f.resizes.back().state, vbMinimized);
    f.setWindowState(Qt::WindowNoState);
    settleFor(f, before + 2);
    ASSERT_EQ(f.resizes.size(), before + 2);
    EXPECT_EQ(f.resizes.back().state, vbNormal);
}

TEST(WindowState, ASizeSetByCodeIsReportedInsideTheCall) {
    // A layout guards its own resizes with a flag around the call: the notice must come
    // while the flag is up.
    StateForm f;
    f.resizeTwips(3000, 1500);
    f.show();
    settleFor(f, 1);
    const size_t before = f.resizes.size();
    f.resizeTwips(4500, 3000);
    ASSERT_EQ(f.resizes.size(), before + 1);
    EXPECT_EQ(f.resizes.back().size, QSize(300, 200));
    settleFor(f, before + 2);
    EXPECT_EQ(f.resizes.size(), before + 1);
}

TEST(WindowState, OuterSizeAddsTheFrameToTheClientArea) {
    StateForm f;
    f.resizeTwips(3000, 1500);
    f.show();
    settleFor(f, 1);
    EXPECT_EQ(f.widthTwips(), 3000);
    const int frameW = f.outerWidthTwips() - f.widthTwips();
    const int frameH = f.outerHeightTwips() - f.heightTwips();
    EXPECT_GE(frameW, 0);
    EXPECT_GE(frameH, 0);
    f.setOuterSizeTwips(6000, 4500);
    EXPECT_EQ(f.outerWidthTwips(), 6000);
    EXPECT_EQ(f.widthTwips(), 6000 - frameW);
    EXPECT_EQ(f.heightTwips(), 4500 - frameH);
}

TEST(WindowState, AMinimisedMaximisedWindowComesBackMaximised) {
    // Minimised by code, as by the window manager's own button: the window stays
    // maximised underneath, and the task bar brings it back maximised.
    StateForm f;
    f.resizeTwips(3000, 1500);
    f.setFixedBorder(true);
    f.show();
    settleFor(f, 1);
    f.WindowState = vbMaximized;
    settleFor(f, 2);
    ASSERT_EQ(f.resizes.size(), 2u);
    f.WindowState = vbMinimized;
    // The notice of the minimise comes at once, inside the call.
    ASSERT_EQ(f.resizes.size(), 3u);
    EXPECT_EQ(f.resizes.back().state, vbMinimized);
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    // The window system restores a window by taking its minimised state away.
    f.setWindowState(f.windowState() & ~Qt::WindowMinimized);
    settleFor(f, 4);
    ASSERT_EQ(f.resizes.size(), 4u);
    EXPECT_EQ(f.resizes.back().state, vbMaximized);
    EXPECT_EQ(int(f.WindowState), vbMaximized);
}
