// The hover button's input states: one table over start state, notification and its
// arguments, enabled and user mode, with the state, events and repaints that follow.
#include "support/fake_site.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace {

// Each value picks one handler call in the switch of TransitionTable, so a new one needs a case
// there.
enum Note { Down, Move, Up, HostClick, KeyDn, KeyUpN, Focus, Blur };

// Rows fill these fields by position, so adding or moving a field means changing each row of the
// table.
struct Case {
    const char* what;
    int16_t start;
    Note note;
    int button;      // mouse button bits, or the key code for keys
    float x, y;      // twips; the button is 1390 x 465
    bool enabled;
    bool userMode;
    int16_t state;   // after
    // The raised events in order, joined by single spaces; an empty text means that none may be
    // raised.
    const char* events;
    int paints;
    bool captured;   // after (capture held before the move when it starts hovered or pressed)
};

constexpr int16_t N = hcbNormal, H = hcbHover, P = hcbPressed;

// The edges count as outside: x = 0 and x = 1390 leave, while 15 and 1389 hover. A move inside
// with exactly the left button (1) keeps the state it finds, but left and right together (3)
// hover. Releasing any of the tested buttons on an enabled button hovers. A host click ignores
// user mode, and while disabled it still returns to normal and repaints, but raises no event.
const Case kCases[] = {
    {"left press", N, Down, 1, 30, 30, true, true, P, "MouseDown(1,0,30,30)", 1, false},
    {"right press: no pressed look", H, Down, 2, 30, 30, true, true, H, "MouseDown(2,0,30,30)", 0, false},
    {"middle press", N, Down, 4, 30, 30, true, true, N, "MouseDown(4,0,30,30)", 0, false},
    {"press while disabled", N, Down, 1, 30, 30, false, true, N, "", 0, false},
    {"enter one pixel in", N, Move, 0, 15, 15, true, true, H, "MouseMove(0,0,15,15)", 1, true},
    {"enter on the left column", N, Move, 0, 0, 30, true, true, N, "MouseLeave", 1, false},
    {"enter on the top row", N, Move, 0, 30, 0, true, true, N, "MouseLeave", 1, false},
    {"at the right edge (x = width)", H, Move, 0, 1390, 30, true, true, N, "MouseLeave", 1, false},
    {"just inside the right edge", N, Move, 0, 1389, 30, true, true, H, "MouseMove(0,0,1389,30)", 1, true},
    {"at the bottom edge", H, Move, 0, 30, 465, true, true, N, "MouseLeave", 1, false},
    {"move inside while hovered: no repaint", H, Move, 0, 60, 60, true, true, H, "MouseMove(0,0,60,60)", 0, true},
    {"leave while normal still repaints", N, Move, 0, -15, 30, true, true, N, "MouseLeave", 1, false},
    {"drag inside while pressed keeps pressed", P, Move, 1, 60, 60, true, true, P, "MouseMove(1,0,60,60)", 0, true},
    {"drag out while pressed", P, Move, 1, 2000, 60, true, true, N, "MouseLeave", 1, false},
    {"re-enter with left held stays normal", N, Move, 1, 60, 60, true, true, N, "MouseMove(1,0,60,60)", 0, true},
    {"left and right held hover", P, Move, 3, 60, 60, true, true, H, "MouseMove(3,0,60,60)", 1, true},
    {"move while disabled", N, Move, 0, 60, 60, false, true, N, "", 0, false},
    {"move in a designer", N, Move, 0, 60, 60, true, false, N, "", 0, false},
    {"release", P, Up, 1, 60, 60, true, true, H, "MouseUp(1,0,60,60)", 1, false},
    {"right release", N, Up, 2, 60, 60, true, true, H, "MouseUp(2,0,60,60)", 1, false},
    {"release while disabled", P, Up, 1, 60, 60, false, true, P, "", 0, false},
    {"host click", H, HostClick, 0, 0, 0, true, true, N, "Click", 1, false},
    {"host click while disabled", P, HostClick, 0, 0, 0, false, true, N, "", 1, false},
    {"host click in a designer", H, HostClick, 0, 0, 0, true, false, N, "Click", 1, false},
    {"Space down", N, KeyDn, 32, 0, 0, true, true, P, "", 1, false},
    {"Enter down", H, KeyDn, 13, 0, 0, true, true, P, "", 1, false},
    {"Space repeat while held", P, KeyDn, 32, 0, 0, true, true, P, "", 0, false},
    {"other key down", N, KeyDn, 65, 0, 0, true, true, N, "", 0, false},
    {"Space down while disabled", N, KeyDn, 32, 0, 0, false, true, N, "", 0, false},
    {"Space up clicks", P, KeyUpN, 32, 0, 0, true, true, N, "Click", 1, false},
    {"Enter up after Space down clicks", P, KeyUpN, 13, 0, 0, true, true, N, "Click", 1, false},
    {"Space up without its press", H, KeyUpN, 32, 0, 0, true, true, H, "", 0, false},
    {"Space up while disabled", P, KeyUpN, 32, 0, 0, false, true, P, "", 0, false},
    {"focus", N, Focus, 0, 0, 0, true, true, N, "", 1, false},
    {"focus while disabled", N, Focus, 0, 0, 0, false, true, N, "", 0, false},
    {"blur", H, Blur, 0, 0, 0, true, true, H, "", 1, false},
};

}  // namespace

// Each row gets a fresh button and site, so events and repaints are counted from zero. The start
// state is written straight into the members, without sending the notifications that would
// normally lead to it.
TEST(HoverStates, TransitionTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        FakeButton b;
        b->m_State = c.start;
        b->m_Enabled = c.enabled;
        b.site.userMode = c.userMode;
        // A hovered or pressed button would already hold the capture from the move that brought
        // the pointer in, so the site has to start out the same way for the leaving rows to show
        // it being given up.
        b.site.captured = c.start != N;
        // The row's one number is read as a key code here and as mouse button bits on the next
        // line; the note decides which of the two is used.
        int16_t key = static_cast<int16_t>(c.button);
        const auto btn = static_cast<int16_t>(c.button);
        switch (c.note) {
        case Down: b->MouseDown(btn, 0, c.x, c.y); break;
        case Move: b->MouseMove(btn, 0, c.x, c.y); break;
        case Up: b->MouseUp(btn, 0, c.x, c.y); break;
        case HostClick: b->Click(); break;
        case KeyDn: b->KeyDown(key, 0); break;
        case KeyUpN: b->KeyUp(key, 0); break;
        case Focus: b->GotFocus(); break;
        case Blur: b->LostFocus(); break;
        }
        EXPECT_EQ(b->m_State, c.state);
        std::string events;
        for (const auto& e : b.site.events) events += (events.empty() ? "" : " ") + e;
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(b.site.paints, c.paints);
        // Capture is compared only for moves the button acts on. In the other rows the captured
        // column has no effect: "host click" starts hovered with capture held, yet lists false.
        if (c.note == Move && c.enabled && c.userMode) {
            EXPECT_EQ(b.site.captured, c.captured);
        }
        // Taking the focus sets the flag only on an enabled button; a disabled one must ignore the
        // notification and keep it false.
        if (c.note == Focus) {
            EXPECT_EQ(b->m_HasFocus, c.enabled);
        }
    }
}

// The modifier bits 2 and 4 arrive as their sum, 6. The fractions 17.5 and 20.25 are exact in a
// float, so the event texts can be compared without rounding, and they show that positions are not
// cut to whole twips.
TEST(HoverStates, ModifierKeysAndPositionsAreHandedOnUnchanged) {
    FakeButton b;
    b->MouseMove(0, 2 + 4, 17.5f, 20.25f);
    b->MouseDown(1, 1, 17.5f, 20.25f);
    ASSERT_EQ(b.site.events.size(), 2u);
    EXPECT_EQ(b.site.events[0], "MouseMove(0,6,17.5,20.25)");
    EXPECT_EQ(b.site.events[1], "MouseDown(1,1,17.5,20.25)");
}

// The move to 15 enters, which repaints and takes the capture. The next three stay inside and only
// raise their events. At 1500 the pointer is past the width of 1390, so the button raises
// MouseLeave in place of MouseMove, repaints and gives the capture back.
TEST(HoverStates, AcrossTheButtonAndOut) {
    FakeButton b;
    for (float x : {15.f, 60.f, 300.f, 1000.f}) b->MouseMove(0, 0, x, 100);
    b->MouseMove(0, 0, 1500, 100);
    const std::vector<std::string> want = {"MouseMove(0,0,15,100)", "MouseMove(0,0,60,100)",
                                           "MouseMove(0,0,300,100)", "MouseMove(0,0,1000,100)", "MouseLeave"};
    EXPECT_EQ(b.site.events, want);
    EXPECT_EQ(b.site.paints, 2);  // one on entry, one on exit
    EXPECT_FALSE(b.site.captured);
}

TEST(HoverStates, HoldingSpaceClicksOnceOnRelease) {
    FakeButton b;
    int16_t space = 32;
    for (int i = 0; i < 5; ++i) b->KeyDown(space, 0);  // the key's auto-repeat
    // Checked before the release, which repaints as well. Only the first of the five presses
    // changes normal to pressed; the other four find it pressed already and do nothing.
    EXPECT_EQ(b.site.paints, 1);
    b->KeyUp(space, 0);
    // The first release has returned the button to normal, so this one finds no press to complete
    // and must not add a second Click.
    b->KeyUp(space, 0);
    EXPECT_EQ(b.site.events, std::vector<std::string>{"Click"});
}

// Follows one button through being disabled and enabled again, where the table only starts from a
// given state. The order matters: focus and hover are gained while enabled, so there is something
// to keep.
TEST(HoverStates, DisabledKeepsItsLookAndFocus) {
    FakeButton b;
    b->GotFocus();
    b->MouseMove(0, 0, 60, 60);
    b->setEnabled(false);
    b->LostFocus();
    EXPECT_TRUE(b->m_HasFocus);  // a loss of focus while disabled is not seen
    EXPECT_EQ(b->m_State, hcbHover);
    // Enabling does not reset the look, and the focus flag still stands from before. It takes a
    // further LostFocus, now that the button is enabled, to clear it.
    b->setEnabled(true);
    EXPECT_EQ(b->m_State, hcbHover);
    b->LostFocus();
    EXPECT_FALSE(b->m_HasFocus);
}
