#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "support/scripted.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace platform::forms;
using platform::Surface;
using platform::rgb;

TEST(Keys, QtKeysMapToVirtualKeyCodes) {
    struct Case { int qt, vk; };
    const Case cases[] = {
        {Qt::Key_A, 0x41}, {Qt::Key_P, 0x50}, {Qt::Key_S, 0x53}, {Qt::Key_Z, 0x5A},
        {Qt::Key_F1, 0x70}, {Qt::Key_F2, 0x71}, {Qt::Key_F4, 0x73}, {Qt::Key_F7, 0x76},
        {Qt::Key_F8, 0x77}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39},
        {Qt::Key_Down, 40}, {Qt::Key_Space, 32}, {Qt::Key_Escape, 27}, {Qt::Key_Return, 13},
        {Qt::Key_3, 0x33}, {Qt::Key_Dead_Grave, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyFromQt(c.qt), c.vk) << c.qt;
        if (c.vk) {
            EXPECT_EQ(virtualKeyFromQt(qtKeyFromVirtual(c.vk)), c.vk);
        }
    }
}

TEST(Keys, LettersOnANonLatinLayoutGoByPosition) {
    // Cyrillic "ze" sits on the P key of a US keyboard (X11 key code 33).
    QKeyEvent e(QEvent::KeyPress, 0x0437, Qt::ShiftModifier, 33, 0, 0);
    EXPECT_EQ(virtualKey(e), vbKeyP);
    EXPECT_EQ(shiftState(e), vbShiftMask);
}

namespace {
class KeyForm : public Form {
public:
    std::vector<std::pair<int, int>> seen;
protected:
    void Form_KeyDown(int& k, int shift) override { seen.emplace_back(k, shift); if (k == vbKeyS) k = 0; }
};
}  // namespace

TEST(Forms, KeyPreviewSeesKeysBeforeTheFocusedControl) {
    KeyForm f;
    auto* box = new PictureBox(&f);
    box->setFocusPolicy(Qt::StrongFocus);
    f.show();
    f.activateWindow();
    box->setFocus();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
    QCoreApplication::sendEvent(box, &e);
    ASSERT_EQ(f.seen.size(), 1u);  // once, though the box ignores it and it travels up
    EXPECT_EQ(f.seen[0], std::make_pair(int(vbKeyLeft), int(vbShiftMask)));
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &s);
    EXPECT_TRUE(s.isAccepted());
}

TEST(Forms, GeometryIsInTwips) {
    Form f;
    f.resizeTwips(3000, 1500);
    EXPECT_EQ(f.width(), 200);
    EXPECT_EQ(f.height(), 100);
    auto* box = new PictureBox(&f);
    box->AutoSize = false;
    box->setBounds(150, 300, 1500, 750);
    EXPECT_EQ(box->geometry(), QRect(10, 20, 100, 50));
    auto* lbl = new Label(box);  // inside a picture box: pixels
    lbl->setBounds(5, 6, 70, 12);
    EXPECT_EQ(lbl->geometry(), QRect(5, 6, 70, 12));
}

TEST(Forms, PictureBoxDrawsAndClearsBackToItsPicture) {
    Form f;
    PictureBox box(&f);
    box.setPicture(Surface(20, 10, rgb(0, 0, 90)));
    EXPECT_EQ(box.size(), QSize(20, 10));
    box.blit(5, 5, Surface(4, 4, rgb(255, 0, 0)));
    EXPECT_EQ(box.image().pixel(6, 6), rgb(255, 0, 0));
    EXPECT_EQ(box.picture().pixel(6, 6), rgb(0, 0, 90));
    // What the widget shows is what was drawn.
    f.show();
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixel(6, 6) | 0xFF000000u, rgb(255, 0, 0));
    box.Cls();
    EXPECT_EQ(box.image().pixel(6, 6), rgb(0, 0, 90));
    box.blit(0, 0, Surface(2, 2, rgb(1, 2, 3)));
    box.keepImageAsPicture();
    box.Cls();
    EXPECT_EQ(box.image().pixel(1, 1), rgb(1, 2, 3));
}

TEST(Forms, MessageBoxTitleDefaultsToTheProgramTitle) {
    testing_support::MsgBoxRecorder rec(vbCancel);
    EXPECT_EQ(MsgBox("Quit?", vbOKCancel | vbQuestion), vbCancel);
    MsgBox("x", vbOKOnly | vbCritical, "Own title");
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].title, "Kelvara");
    EXPECT_EQ(rec.calls[0].style, vbOKCancel | vbQuestion);
    EXPECT_EQ(rec.calls[1].title, "Own title");
}

TEST(Forms, ImageListFindsImagesByOneBasedIndex) {
    ImageList il;
    il.add(Surface(3, 3));
    il.add(Surface(5, 2));
    EXPECT_EQ(il.ListImages(2).width(), 5);
    EXPECT_TRUE(il.ListImages(0).isNull());
    EXPECT_TRUE(il.ListImages(3).isNull());
    EXPECT_FALSE(il.loadFolder("/nonexistent-folder", 2));
}

namespace {
class UnloadForm : public Form {
public:
    int cancelWith = 0;
    int queries = 0, unloads = 0, lastMode = -1;
protected:
    void Form_QueryUnload(int& Cancel, int mode) override { ++queries; lastMode = mode; Cancel = cancelWith; }
    void Form_Unload(int&) override { ++unloads; }
};
}  // namespace

TEST(Forms, ClosingAskesQueryUnloadWhichMayCancel) {
    UnloadForm f;
    f.show();
    f.cancelWith = 1;
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.lastMode, vbFormControlMenu);
    f.cancelWith = 0;
    EXPECT_TRUE(f.unload());
    EXPECT_EQ(f.lastMode, vbFormCode);
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(f.isVisible());
}
