/*
 * Checks how Qt key events become virtual key codes, and how the forms, controls, image lists and
 * message boxes built on them behave. The key tests call the translation functions directly, first
 * with bare Qt keys and then with whole events. The form tests send or post events to real
 * widgets, where small Form subclasses override the Form_ handlers and record what reaches them.
 * The picture tests compare pixels and sizes, and message boxes are answered by a recorder instead
 * of a user.
 */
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
    // The modifiers are part of the input, since one Qt key can stand for two physical keys:
    // Key_Asterisk is 0x6A with the keypad flag but 0x38 (the 8 key) with Shift.
    struct Case { int qt; Qt::KeyboardModifiers mods; int vk; };
    const auto none = Qt::NoModifier, pad = Qt::KeypadModifier, shift = Qt::ShiftModifier;
    const Case cases[] = {
        {Qt::Key_A, none, 0x41}, {Qt::Key_P, none, 0x50}, {Qt::Key_S, none, 0x53},
        {Qt::Key_Z, none, 0x5A}, {Qt::Key_F1, none, 0x70}, {Qt::Key_F2, none, 0x71},
        {Qt::Key_F4, none, 0x73}, {Qt::Key_F7, none, 0x76}, {Qt::Key_F8, none, 0x77},
        {Qt::Key_Left, none, 37}, {Qt::Key_Up, none, 38}, {Qt::Key_Right, none, 39},
        {Qt::Key_Down, none, 40}, {Qt::Key_Space, none, 32}, {Qt::Key_Escape, none, 27},
        {Qt::Key_Return, none, 13}, {Qt::Key_3, none, 0x33},
        // The keypad with Num Lock on, and off (then its keys are the cursor keys).
        {Qt::Key_0, pad, 0x60}, {Qt::Key_7, pad, 0x67}, {Qt::Key_9, pad, 0x69},
        {Qt::Key_Asterisk, pad, 0x6A}, {Qt::Key_Plus, pad, 0x6B}, {Qt::Key_Minus, pad, 0x6D},
        {Qt::Key_Period, pad, 0x6E}, {Qt::Key_Slash, pad, 0x6F}, {Qt::Key_Enter, pad, 13},
        {Qt::Key_Home, pad, 0x24}, {Qt::Key_Left, pad, 37}, {Qt::Key_Clear, pad, 0x0C},
        // Shift with a digit is still the digit's key.
        {Qt::Key_Exclam, shift, 0x31}, {Qt::Key_At, shift, 0x32}, {Qt::Key_Asterisk, shift, 0x38},
        {Qt::Key_ParenLeft, shift, 0x39}, {Qt::Key_ParenRight, shift, 0x30},
        // Punctuation, plain and shifted.
        {Qt::Key_Semicolon, none, 0xBA}, {Qt::Key_Colon, shift, 0xBA}, {Qt::Key_Equal, none, 0xBB},
        {Qt::Key_Plus, shift, 0xBB}, {Qt::Key_Comma, none, 0xBC}, {Qt::Key_Minus, none, 0xBD},
        {Qt::Key_Underscore, shift, 0xBD}, {Qt::Key_Period, none, 0xBE}, {Qt::Key_Slash, none, 0xBF},
        {Qt::Key_Question, shift, 0xBF}, {Qt::Key_QuoteLeft, none, 0xC0},
        {Qt::Key_BracketLeft, none, 0xDB}, {Qt::Key_Backslash, none, 0xDC},
        {Qt::Key_BracketRight, none, 0xDD}, {Qt::Key_Apostrophe, none, 0xDE},
        {Qt::Key_QuoteDbl, shift, 0xDE},
        // Lock and system keys.
        {Qt::Key_Print, none, 0x2C}, {Qt::Key_ScrollLock, none, 0x91},
        {Qt::Key_NumLock, none, 0x90}, {Qt::Key_CapsLock, none, 0x14},
        {Qt::Key_Dead_Grave, none, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyFromQt(c.qt, c.mods), c.vk) << std::hex << c.qt << " " << c.mods;
        // The way back is compared by virtual code, not by Qt key, because several Qt keys share a
        // code: Key_Return and Key_Enter both give 13. A result of 0 means no virtual key, so
        // there is nothing to turn back.
        if (c.vk) {
            EXPECT_EQ(virtualKeyFromQt(qtKeyFromVirtual(c.vk), qtModifiersFromVirtual(c.vk)), c.vk)
                << std::hex << c.vk;
        }
    }
}

TEST(Keys, DigitAndPunctuationKeysOnANonLatinLayoutGoByPosition) {
    // A dead key on the key left of 1 (X11 key code 49), a Cyrillic letter on the
    // full-stop key (60).
    QKeyEvent dead(QEvent::KeyPress, Qt::Key_Dead_Circumflex, Qt::NoModifier, 49, 0, 0);
    // The Qt key alone is no help here (a dead key maps to 0 in the table above), and the native
    // virtual key is 0 too, so only the scan code, 49, can give the answer.
    EXPECT_EQ(virtualKey(dead), vbKeyOemTilde);
    QKeyEvent yu(QEvent::KeyPress, 0x044E, Qt::NoModifier, 60, 0, 0);
    EXPECT_EQ(virtualKey(yu), vbKeyOemPeriod);
}

TEST(Keys, LettersOnANonLatinLayoutGoByPosition) {
    // Cyrillic "ze" sits on the P key of a US keyboard (X11 key code 33).
    QKeyEvent e(QEvent::KeyPress, 0x0437, Qt::ShiftModifier, 33, 0, 0);
    EXPECT_EQ(virtualKey(e), vbKeyP);
    // Shift is reported apart from the key: it shows up in the shift state and leaves the letter's
    // code as it is.
    EXPECT_EQ(shiftState(e), vbShiftMask);
}

namespace {
// The key code comes by reference, and setting it to 0 swallows the key. S is logged before it is
// cleared, so a swallowed key still appears in `seen`.
class KeyForm : public Form {
public:
    std::vector<std::pair<int, int>> seen;
    std::vector<int> ups;
protected:
    void Form_KeyDown(int& k, int shift) override { seen.emplace_back(k, shift); if (k == vbKeyS) k = 0; }
    void Form_KeyUp(int& k, int) override { ups.push_back(k); }
};
}  // namespace

TEST(Forms, KeysWithoutALetterReachTheForm) {
    // Every key's release reaches the form, so what a key-up resets is reset by any key.
    KeyForm f;
    f.show();
    const int keys[] = {vbKeyNumpad0 + 4, vbKeyMultiply, vbKey0 + 1, vbKeyOemComma, vbKeySnapshot,
                        vbKeyScrollLock, vbKeyNumlock};
    for (int vk : keys) testing_support::postKey(&f, vk, false);
    // Posted events wait in the queue; without this `ups` would still be empty at the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.ups, std::vector<int>(std::begin(keys), std::end(keys)));
}

TEST(Forms, LabelShowsMarkupAsText) {
    // A player called "<b>x</b>" is shown by that name, not as a bold x.
    Label name, plain;
    name.setCaption(QStringLiteral("<b>x</b>"));
    plain.setCaption(QStringLiteral("x"));
    // As text the caption is eight characters against one; read as markup it would be about one x
    // wide. The factor 4 leaves room for narrow characters in a proportional font.
    EXPECT_GT(name.sizeHint().width(), 4 * plain.sizeHint().width());
}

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
    // KeyForm sets S to 0, which must leave the event accepted, or Qt would pass it on to the
    // parent widgets.
    EXPECT_TRUE(s.isAccepted());
}

TEST(Forms, GeometryIsInTwips) {
    Form f;
    // 15 twips make a pixel: 3000 / 15 = 200 and 1500 / 15 = 100.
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
    // Declared after its parent form, the box is destroyed first and leaves the form's children,
    // so the form does not delete a stack object.
    PictureBox box(&f);
    box.setPicture(Surface(20, 10, rgb(0, 0, 90)));
    EXPECT_EQ(box.size(), QSize(20, 10));
    box.blit(5, 5, Surface(4, 4, rgb(255, 0, 0)));
    EXPECT_EQ(box.image().pixel(6, 6), rgb(255, 0, 0));
    // The box keeps two surfaces: drawing changes the image only, and the picture stays whole for
    // Cls to restore.
    EXPECT_EQ(box.picture().pixel(6, 6), rgb(0, 0, 90));
    // What the widget shows is what was drawn.
    f.show();
    const QImage shown = box.grab().toImage();
    // The alpha byte is forced to 0xFF so that only the colour is compared.
    EXPECT_EQ(shown.pixel(6, 6) | 0xFF000000u, rgb(255, 0, 0));
    box.Cls();
    EXPECT_EQ(box.image().pixel(6, 6), rgb(0, 0, 90));
}

TEST(Forms, MessageBoxTitleDefaultsToTheProgramTitle) {
    testing_support::MsgBoxRecorder rec(vbCancel);
    // The recorder's vbCancel comes back as if the user had chosen it.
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
    // Indexes on either side of the valid 1 and 2 give a null surface rather than an error.
    EXPECT_TRUE(il.ListImages(0).isNull());
    EXPECT_TRUE(il.ListImages(3).isNull());
    EXPECT_FALSE(il.loadFolder("/nonexistent-folder", 2));
}

TEST(Forms, APictureDecodedForOneDrawingIsNotKeptByItsList) {
    ImageList il;
    ASSERT_TRUE(il.loadFolder(":/art/general", 23));
    const PictureRef scene(il, 16);
    const Surface once = scene.decode();
    EXPECT_EQ(once.width(), 1024);
    EXPECT_EQ(once.height(), 768);
    // Loading the folder and decoding through the reference both leave the list without a decoded
    // picture; asking the list itself for image 16 is what makes it keep one.
    EXPECT_EQ(il.decodedCount(), 0);
    // Once the list holds the image, a decode is that image, not another copy.
    const Surface& held = il.ListImages(16);
    EXPECT_EQ(held, once);
    const Surface again = scene.decode();
    // Equal addresses, not just equal pixels, show that the two surfaces share one buffer.
    EXPECT_EQ(again.bits(), held.bits());
    EXPECT_EQ(il.decodedCount(), 1);
    EXPECT_TRUE(PictureRef().decode().isNull());
    // A reference without a list, or one past the 23 pictures loaded, decodes to a null surface.
    EXPECT_TRUE(PictureRef(il, 24).decode().isNull());
}

namespace {
// A nonzero `cancelWith` makes the form refuse to close.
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
    // The mode tells who asked: close() counts as the window's own close command, unload() as a
    // call from code.
    EXPECT_EQ(f.lastMode, vbFormControlMenu);
    f.cancelWith = 0;
    EXPECT_TRUE(f.unload());
    EXPECT_EQ(f.lastMode, vbFormCode);
    // One unload after two attempts: the cancelled close stopped at the query and did not reach
    // Form_Unload.
    EXPECT_EQ(f.unloads, 1);
    EXPECT_FALSE(f.isVisible());
}
