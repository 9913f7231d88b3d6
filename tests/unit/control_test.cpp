// The common side of every control: its events (with its index in a control array),
// its place in its container's units, the tab order and the pointer shape.
#include "platform/events.h"
#include "platform/forms/check_box.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/image.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_view.h"
#include "platform/forms/option_button.h"
#include "platform/forms/rich_text_box.h"
#include "platform/forms/slider.h"
#include "platform/forms/tab_strip.h"
#include "platform/forms/text_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform::forms;
using platform::rgb;

namespace {

// Input as the window system delivers it: to the widget under the point, from where
// what it ignores travels up to its containers.
void mouse(QWidget* control, QEvent::Type type, QPoint p, Qt::MouseButton button,
           Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Some controls are built from inner widgets, and the window system would deliver to the
    // innermost one under the point. childAt gives null when no child lies there, and then the
    // control itself is the target.
    QWidget* target = control->childAt(p);
    if (!target) target = control;
    // The point is given in the control's pixels, but an event carries positions in the
    // coordinates of the widget that receives it.
    const QPoint at = target->mapFrom(control, p);
    QMouseEvent e(type, at, target->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(target, &e);
}

// Goes to whichever widget has the focus, so the caller must have activated a form and set the
// focus first. Qt key codes for letters are those of the capitals; the typed character travels
// separately in `text`.
void key(QEvent::Type type, int qtKey, const QString& text = QString()) {
    QKeyEvent e(type, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(QApplication::focusWidget(), &e);
}

// Activation arrives as an event, so the events are run before asking. False means the platform
// gives no window the focus, and the focus tests then skip themselves.
bool activate(QWidget& w) {
    w.show();
    w.activateWindow();
    platform::DoEvents();
    return QApplication::activeWindow() == &w;
}

// Records every event of a control as "Name index arguments".
struct Log {
    std::vector<std::string> seen;
    // Replaces the control's handlers with ones that append to `seen`. They hold a pointer to this
    // Log, so it must stay where it is while the control can still raise events.
    void listen(Control& c) {
        auto mouseLog = [this](const char* name) {
            return [this, name](int index, int button, int shift, double x, double y) {
                // Positions are cut to whole numbers, as in the expected text built by `at`, so
                // the two compare as strings.
                seen.push_back(std::string(name) + " " + std::to_string(index) + " b" + std::to_string(button) + " s" +
                               std::to_string(shift) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
            };
        };
        auto plain = [this](const char* name) {
            return [this, name](int index) { seen.push_back(std::string(name) + " " + std::to_string(index)); };
        };
        auto keyLog = [this](const char* name) {
            // The key code comes by reference because a handler may change it; this one only reads
            // it, so the key goes on to the control.
            return [this, name](int index, int& code, int shift) {
                seen.push_back(std::string(name) + " " + std::to_string(index) + " k" + std::to_string(code) + " s" +
                               std::to_string(shift));
            };
        };
        c.onMouseDown = mouseLog("MouseDown");
        c.onMouseUp = mouseLog("MouseUp");
        c.onMouseMove = mouseLog("MouseMove");
        c.onClick = plain("Click");
        c.onDblClick = plain("DblClick");
        c.onGotFocus = plain("GotFocus");
        c.onLostFocus = plain("LostFocus");
        c.onKeyDown = keyLog("KeyDown");
        c.onKeyUp = keyLog("KeyUp");
        c.onKeyPress = [this](int index, int& ascii) {
            seen.push_back("KeyPress " + std::to_string(index) + " a" + std::to_string(ascii));
        };
    }
    // Hands over what was recorded and leaves the list empty, so each comparison covers only the
    // events since the last one.
    std::vector<std::string> take() { return std::exchange(seen, {}); }
};

// One row for each sort of control, telling the shared tests how to build it and which of its
// answers differ from the rest.
struct Kind {
    const char* name;
    // The new control belongs to the parent passed in, which deletes it.
    std::function<Control*(QWidget*)> make;
    QPoint point;      // where the test clicks, in pixels of the control
    // 15 for controls that report twips, 1 for pixels: a click at pixel 50 is reported as 750 or
    // as 50.
    double scale;      // the control's units per pixel for its mouse positions
    bool clicks;       // a left click raises Click
    bool takesFocus;   // focus and key events
};

// The list is built once, at the first call, and shared by the tests that go through it.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"Label", [](QWidget* p) { return new Label(p); }, {50, 50}, 15, true, false},
        // A picture box measures in its own scale: pixels.
        {"PictureBox", [](QWidget* p) { auto* b = new PictureBox(p); b->AutoSize = false; return b; }, {50, 50}, 1, true, false},
        {"CheckBox", [](QWidget* p) { return new CheckBox("x", p); }, {6, 50}, 15, true, true},
        {"TextBox", [](QWidget* p) { return new TextBox(p); }, {50, 50}, 15, true, true},
        {"Frame", [](QWidget* p) { return new Frame("x", p); }, {50, 50}, 15, true, false},
        {"ListView", [](QWidget* p) { auto* l = new ListView(p); l->addColumn("a", 1200); return l; }, {50, 60}, 15, true, true},
        {"OptionButton", [](QWidget* p) { return new OptionButton("x", p); }, {6, 50}, 15, true, true},
        // A slider scrolls: it has no click.
        {"Slider", [](QWidget* p) { return new Slider(1, 5, p); }, {50, 50}, 15, false, true},
        {"RichTextBox", [](QWidget* p) { return new RichTextBox(p); }, {50, 50}, 15, true, true},
        {"Image", [](QWidget* p) { return new Image(p); }, {50, 50}, 15, true, false},
        // Below the tabs: the page area. Its click is the change of tab, tested with it.
        {"TabStrip", [](QWidget* p) { auto* t = new TabStrip(p); t->addTab("a"); return t; }, {50, 90}, 15, false, false},
    };
    return k;
}

// Builds the line Log would record for a mouse event. A left press with Shift at (50, 50) on a
// control of index 4 and scale 15 gives "MouseDown 4 b1 s1 750,750".
std::string at(const char* name, int index, int button, int shift, QPoint p, double scale) {
    return std::string(name) + " " + std::to_string(index) + " b" + std::to_string(button) + " s" +
           std::to_string(shift) + " " + std::to_string(int(p.x() * scale)) + "," + std::to_string(int(p.y() * scale));
}

}  // namespace

TEST(Controls, EachRaisesItsMouseEventsWithItsIndexInItsUnits) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        Form f;
        f.resizeTwips(6000, 6000);
        Control* c = k.make(&f);
        // In twips: 10 pixels in from the corner and 100 pixels square, so the points in the
        // table, down to (50, 90), lie inside the control.
        c->setBounds(150, 150, 1500, 1500);
        // An index other than the default, so that an event raised without it would show in the
        // text.
        c->setIndex(4);
        f.show();
        Log log;
        log.listen(*c);
        QWidget* w = c->asWidget();

        mouse(w, QEvent::MouseButtonPress, k.point, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        mouse(w, QEvent::MouseMove, k.point + QPoint(1, 2), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        mouse(w, QEvent::MouseButtonRelease, k.point + QPoint(1, 2), Qt::LeftButton, Qt::NoButton);
        // The move is expected to name the left button although the Qt event itself has none: a
        // move reports the buttons held. The release was sent without Shift, so its shift state is
        // 0.
        std::vector<std::string> want = {at("MouseDown", 4, vbLeftButton, vbShiftMask, k.point, k.scale),
                                         at("MouseMove", 4, vbLeftButton, vbShiftMask, k.point + QPoint(1, 2), k.scale),
                                         at("MouseUp", 4, vbLeftButton, 0, k.point + QPoint(1, 2), k.scale)};
        if (k.clicks) want.push_back("Click 4");
        EXPECT_EQ(log.take(), want);

        // A right button never clicks; the second press of a quick pair is a double click.
        mouse(w, QEvent::MouseButtonPress, k.point, Qt::RightButton, Qt::RightButton);
        mouse(w, QEvent::MouseButtonRelease, k.point, Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(log.take(), (std::vector<std::string>{at("MouseDown", 4, vbRightButton, 0, k.point, k.scale),
                                                        at("MouseUp", 4, vbRightButton, 0, k.point, k.scale)}));
        // Qt sends this event in place of the second press of a pair. Only the presence of
        // DblClick is checked, because the events around it may differ between controls.
        mouse(w, QEvent::MouseButtonDblClick, k.point, Qt::LeftButton, Qt::LeftButton);
        const std::vector<std::string> seen = log.take();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "DblClick 4"), seen.end());
    }
}

TEST(Controls, EachThatTakesTheFocusRaisesFocusAndKeyEventsWithItsIndex) {
    for (const Kind& k : kinds()) {
        if (!k.takesFocus) continue;
        SCOPED_TRACE(k.name);
        Form f;
        f.resizeTwips(6000, 6000);
        Control* c = k.make(&f);
        c->setBounds(150, 150, 1500, 1500);
        c->setIndex(2);
        // A second control to hold the focus before and after, so the one under test both gains
        // and loses it.
        auto* other = new TextBox(&f);
        other->setBounds(3000, 150, 1500, 400);
        if (!activate(f)) GTEST_SKIP() << "this platform does not move the focus";
        other->setFocus();
        // Listening starts only after the focus has settled on the other box, so the record begins
        // with GotFocus.
        Log log;
        log.listen(*c);

        c->asWidget()->setFocus();
        key(QEvent::KeyPress, Qt::Key_A, "a");
        key(QEvent::KeyRelease, Qt::Key_A, "a");
        other->setFocus();
        // KeyDown and KeyUp carry the code of the key, 65 for A, while KeyPress carries the
        // character typed, 97 for a small a.
        EXPECT_EQ(log.take(), (std::vector<std::string>{"GotFocus 2", "KeyDown 2 k65 s0", "KeyPress 2 a97",
                                                        "KeyUp 2 k65 s0", "LostFocus 2"}));
    }
}

TEST(Controls, AKeyHandlerThatClearsTheKeyKeepsItFromTheControl) {
    Form f;
    auto* box = new TextBox(&f);
    box->setBounds(150, 150, 3000, 400);
    if (!activate(f)) GTEST_SKIP() << "this platform does not move the focus";
    box->setFocus();
    // This handler takes no index, a shorter form that controls outside an array may use. Setting
    // the character to 0 cancels it before the box sees it.
    box->onKeyPress = [](int& ascii) {
        if (ascii == 'x') ascii = 0;
    };
    // The capital's code equals the Qt key code for the letter, so "a" is sent as key 65 with the
    // text "a".
    for (const char* c : {"a", "x", "b"}) key(QEvent::KeyPress, QChar(c[0]).toUpper().unicode(), c);
    EXPECT_EQ(box->text(), "ab");
    box->onKeyPress = nullptr;
    // Clearing the code in KeyDown must stop the character too. The "a" is dropped and the "c"
    // added, so "ab" becomes "abc"; without the block it would be "abac".
    box->onKeyDown = [](int& code, int) {
        if (code == vbKeyA) code = 0;
    };
    for (const char* c : {"a", "c"}) key(QEvent::KeyPress, QChar(c[0]).toUpper().unicode(), c);
    EXPECT_EQ(box->text(), "abc");
}

TEST(Controls, AControlArrayGivesEachMemberItsIndexForOneHandler) {
    Form f;
    f.resizeTwips(6000, 3000);
    ControlArray<Label, 3> lbl;
    std::vector<int> clicked;
    for (size_t i = 0; i < lbl.size(); ++i) {
        // Putting a control into the array is what gives it its index; nothing here sets one by
        // hand.
        lbl[i] = new Label(&f);
        lbl[i]->setBounds(150 + 1500 * static_cast<int>(i), 150, 1200, 600);
        lbl[i]->onClick = [&clicked](int Index) { clicked.push_back(Index); };
    }
    f.show();
    // Clicked out of order, so the recorded numbers have to come from the controls and not from
    // the order of the clicks.
    for (size_t i : {2u, 0u, 1u}) {
        mouse(lbl[i], QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        mouse(lbl[i], QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    }
    EXPECT_EQ(clicked, (std::vector<int>{2, 0, 1}));
    // A control outside any array has no index; a handler may leave the index out.
    Label single(&f);
    int clicks = 0;
    single.onClick = [&clicks] { ++clicks; };
    // -1 marks a control that is in no array, which keeps it apart from member 0.
    EXPECT_EQ(single.Index(), -1);
    mouse(&single, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    mouse(&single, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, ChildrenOfFramesTabStripsAndTwipsPictureBoxesArePlacedInTwips) {
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        // Whether the container measures its children in twips. A picture box does so only when
        // its scale mode says so; otherwise its children are placed in pixels.
        bool twips;
    };
    const Case cases[] = {
        {"Frame", [](QWidget* p) { return new Frame("f", p); }, true},
        {"TabStrip", [](QWidget* p) { return new TabStrip(p); }, true},
        {"PictureBox in twips",
         [](QWidget* p) {
             auto* b = new PictureBox(p);
             b->ScaleMode = vbTwips;
             return b;
         },
         true},
        {"PictureBox", [](QWidget* p) { return new PictureBox(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form f;
        QWidget* container = c.make(&f);
        container->setGeometry(0, 0, 400, 400);
        auto* child = new Label(container);
        child->setBounds(150, 300, 600, 450);
        // At 15 twips to the pixel, (150, 300, 600, 450) becomes (10, 20, 40, 30); in a pixel
        // container the same numbers are used as they are.
        const QRect want = c.twips ? QRect(10, 20, 40, 30) : QRect(150, 300, 600, 450);
        EXPECT_EQ(child->geometry(), want);
        // Reading gives the container's units back; a move by property keeps the rest.
        EXPECT_EQ(child->Left, 150);
        EXPECT_EQ(child->Height, 450);
        child->Left = 750;
        // Only the left edge moves: 750 / 15 = 50, with top, width and height as before.
        EXPECT_EQ(child->geometry(), c.twips ? QRect(50, 20, 40, 30) : QRect(750, 300, 600, 450));
        // Mouse positions on the child are in the container's units too.
        double x = -1, y = -1;
        child->onMouseDown = [&](int, int, double mx, double my) { x = mx, y = my; };
        mouse(child, QEvent::MouseButtonPress, QPoint(2, 3), Qt::LeftButton, Qt::LeftButton);
        // Pixel (2, 3) is reported as (30, 45) in a twips container, although the child is the
        // same label in each case.
        EXPECT_EQ(x, c.twips ? 30 : 2);
        EXPECT_EQ(y, c.twips ? 45 : 3);
    }
}

TEST(Controls, TabGoesThroughTheControlsInTheOrderOfTheirTabIndex) {
    Form f;
    f.resizeTwips(6000, 3000);
    ControlArray<TextBox, 4> box;
    for (size_t i = 0; i < box.size(); ++i) {
        box[i] = new TextBox(&f);
        box[i]->setBounds(150, 150 + 600 * static_cast<int>(i), 2000, 400);
    }
    // New controls come in the order they were made; putting one first moves the rest up.
    EXPECT_EQ(box[2]->TabIndex, 2);
    // Each change shifts the others to keep the indexes without gaps or repeats. Moving box 3 to
    // the front makes boxes 0, 1 and 2 read 1, 2 and 3; moving box 0 on to 2 then takes box 1 back
    // to 1.
    box[3]->TabIndex = 0;
    box[0]->TabIndex = 2;
    EXPECT_EQ((std::vector<int>{box[0]->TabIndex, box[1]->TabIndex, box[2]->TabIndex, box[3]->TabIndex}),
              (std::vector<int>{2, 1, 3, 0}));
    box[2]->TabStop = false;
    if (!activate(f)) GTEST_SKIP() << "this platform does not move the focus";
    box[3]->setFocus();
    // The stops among the boxes; the form itself, which takes the focus when it holds
    // nothing that does, is one more stop in the round.
    std::vector<int> visited;
    // Stops after four boxes. The limit of 8 presses leaves room for stops on the form and ends
    // the loop if the focus gets stuck.
    for (int n = 0; n < 8 && visited.size() < 4; ++n) {
        key(QEvent::KeyPress, Qt::Key_Tab);
        // When the form has the focus the cast gives null, and that stop is left out of the list.
        if (auto* now = dynamic_cast<TextBox*>(QApplication::focusWidget())) visited.push_back(now->Index());
    }
    // 3 -> 1 -> 0, past 2 (no tab stop), round to 3 again.
    EXPECT_EQ(visited, (std::vector<int>{1, 0, 3, 1}));
}

TEST(Controls, MousePointerSetsTheShapeOfThePointerOverTheControl) {
    Form f;
    // A shape unlike the platform's usual arrow, so inheriting it from the form can be told from a
    // reset to the arrow.
    f.setCursor(Qt::CrossCursor);
    auto* box = new PictureBox(&f);
    const std::pair<int, Qt::CursorShape> cases[] = {
        {vbHourglass, Qt::WaitCursor}, {vbIbeam, Qt::IBeamCursor}, {vbSizeWE, Qt::SizeHorCursor},
        {vbNoDrop, Qt::ForbiddenCursor}, {vbArrow, Qt::ArrowCursor},
        // The default is the container's pointer.
        {vbDefault, Qt::CrossCursor},
    };
    for (const auto& [pointer, shape] : cases) {
        // The default comes last in the table, so it has to undo a shape set earlier, not merely
        // leave an untouched control alone.
        box->MousePointer = pointer;
        EXPECT_EQ(box->cursor().shape(), shape) << pointer;
        EXPECT_EQ(box->MousePointer, pointer);
    }
    // Giving a picture for the pointer switches the property to custom by itself, with no separate
    // assignment.
    box->setMouseIcon(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(box->MousePointer, vbCustom);
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
}

TEST(Controls, VisibleAndEnabledAreTheControlsOwnSettings) {
    Form f;
    auto* frame = new Frame("f", &f);
    auto* box = new CheckBox("c", frame);
    // On a form not shown yet, and in a disabled frame, the box keeps its own settings.
    frame->Enabled = false;
    EXPECT_TRUE(box->Visible);
    EXPECT_TRUE(box->Enabled);
    // Qt's own answer takes the disabled frame into account, while the property above tells only
    // what was set on the box.
    EXPECT_FALSE(box->isEnabled());
    // Hidden before the form is first shown: showing the form must not bring the box back.
    box->Visible = false;
    f.show();
    EXPECT_FALSE(box->isVisible());
    box->Visible = true;
    EXPECT_TRUE(box->isVisible());
}

TEST(Controls, BackAndForeColorsShowOnControlsWithoutColoursOfTheirOwn) {
    Form f;
    auto* box = new CheckBox("", &f);
    box->setBounds(0, 0, 1500, 300);
    box->BackColor = rgb(200, 0, 0);
    box->ForeColor = rgb(0, 0, 200);
    f.show();
    // The box is 100 by 20 pixels with an empty caption, so (90, 10) lies clear of the check mark
    // and shows plain background. The mask drops alpha, and 200 is 0xC8 in the red byte.
    EXPECT_EQ(box->grab().toImage().pixel(90, 10) & 0xFFFFFFu, 0xC80000u);
    // The properties must return the colours as they were set, even though showing them needs Qt's
    // own colour form.
    EXPECT_EQ(box->BackColor, rgb(200, 0, 0));
    EXPECT_EQ(box->ForeColor, rgb(0, 0, 200));
    auto* frame = new Frame("", &f);
    frame->Tag = "kept";
    EXPECT_EQ(frame->Tag, "kept");
}
