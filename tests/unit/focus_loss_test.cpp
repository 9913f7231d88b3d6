// Keys held when the window loses the keyboard: their key-ups never come to it, so
// the form delivers them itself; a soft drop held that way must not run on forever.
#include "app/globals.h"
#include "gamewindow/frmMain.h"
#include "platform/events.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using testing_support::GameWindow;
using testing_support::postKey;
namespace vk = platform::forms;

namespace {

class KeyLog : public vk::Form {
public:
    std::vector<int> downs, ups;
    std::vector<bool> repeats;  // of each key-down

protected:
    void Form_KeyDown(int& k, int) override {
        downs.push_back(k);
        repeats.push_back(keyRepeating());
    }
    void Form_KeyUp(int& k, int) override { ups.push_back(k); }
};

// `time`: the moment on the window system's clock (0: none, as a sent event has).
void sendKey(QWidget* w, int code, bool down, bool autoRepeat = false, quint64 time = 0) {
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, vk::qtKeyFromVirtual(code),
                Qt::NoModifier, QString(), autoRepeat);
    e.setTimestamp(time);
    QApplication::sendEvent(w, &e);
}

bool activate(QWidget& w) {
    w.show();
    w.activateWindow();
    platform::DoEvents();
    return QApplication::activeWindow() == &w;
}

}  // namespace

TEST(FocusLoss, TheFormReleasesEveryKeyStillHeldInTheOrderPressed) {
    KeyLog f;
    if (!activate(f)) GTEST_SKIP() << "this platform does not move the focus";
    sendKey(&f, vk::vbKeyDown, true);
    sendKey(&f, vk::vbKeyA, true);
    sendKey(&f, vk::vbKeyDown, true, true);  // auto-repeat: still one key held
    sendKey(&f, vk::vbKeyS, true);
    sendKey(&f, vk::vbKeyS, false);  // released while we had the keyboard
    ASSERT_EQ(f.ups, std::vector<int>{vk::vbKeyS});

    QWidget other;
    ASSERT_TRUE(activate(other));
    EXPECT_EQ(f.ups, (std::vector<int>{vk::vbKeyS, vk::vbKeyDown, vk::vbKeyA}));

    // Back with the keyboard, nothing is held any more: losing it again releases
    // nothing twice.
    ASSERT_TRUE(activate(f));
    ASSERT_TRUE(activate(other));
    EXPECT_EQ(f.ups.size(), 3u);
}

TEST(FocusLoss, ASoftDropHeldWhileTheWindowLosesTheKeyboardEndsThere) {
    // The same script three ways: Down held while the focus goes, Down let go at that
    // moment, and Down held on (what the test would see if the release were lost).
    enum class Down { HeldAsTheFocusGoes, ReleasedThen, HeldOn };
    std::vector<uint32_t> stepsWhenReleased;
    for (Down way : {Down::ReleasedThen, Down::HeldAsTheFocusGoes, Down::HeldOn}) {
        SCOPED_TRACE(static_cast<int>(way));
        GameWindow g;
        if (!activate(g.w())) GTEST_SKIP() << "this platform does not move the focus";
        QWidget other;
        constexpr uint32_t kDown = GameWindow::kStart + 300 + 100;
        constexpr uint32_t kAway = kDown + 300;
        std::vector<uint32_t> steps;  // fall steps of the first blocks after the focus went
        int lastRow = -100;
        int blocks = 0;
        g->PassObserver = [&] {
            if (g->Piece[0].Y < lastRow) ++blocks;
            if (g->Piece[0].Y != lastRow && g.now() > kAway && steps.size() < 6) steps.push_back(g.now());
            lastRow = g->Piece[0].Y;
        };
        g.at(kDown, [&] { postKey(&g.w(), vk::vbKeyDown, true); });
        g.at(kAway, [&] {
            if (way == Down::HeldAsTheFocusGoes) activate(other);
            if (way == Down::ReleasedThen) {
                postKey(&g.w(), vk::vbKeyDown, false);
                platform::DoEvents();
            }
        });
        // Long enough for a stuck soft drop to fill the board several times over.
        g.endAt(GameWindow::kStart + 40000);
        g.play();

        ASSERT_GE(steps.size(), 3u);
        if (way == Down::HeldOn) {
            EXPECT_LE(steps[1] - steps[0], 41u) << "without the release the soft drop runs on";
            EXPECT_TRUE(g->WaitingForStart) << "and the game is over long before the end";
            continue;
        }
        // Only the timed fall from the moment the key is let go or the focus goes: the
        // first step after it is no soft-drop step, nor is any later one.
        EXPECT_GT(steps[0] - kAway, 41u) << "a soft-drop step after the key was let go";
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_GE(steps[i] - steps[i - 1], 801u) << "the timed fall, step " << i;
        EXPECT_TRUE(g->QuitRequested) << "the game went on until the test ended it";
        EXPECT_FALSE(g->WaitingForStart) << "the game is not over";
        EXPECT_LE(blocks, 3);
        // Losing the focus ends the soft drop just as letting Down go does.
        if (way == Down::ReleasedThen) stepsWhenReleased = steps;
        else EXPECT_EQ(steps, stepsWhenReleased);
    }
}

TEST(KeyRepeat, AKeyDownTellsWhetherTheKeyWasAlreadyDown) {
    // The X server repeats a held key as a release and a press of the same moment, and
    // goes on doing so for a key whose release it never saw (sent straight to a window)
    // into whatever window has the keyboard. Qt flags such a pair only when it finds the
    // press already queued behind the release.
    struct Key {
        int code;
        bool down, qtRepeat;
        quint64 time;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool lastDownRepeats;
    };
    const int F7 = vk::vbKeyF7, Down = vk::vbKeyDown;
    const std::vector<Case> cases = {
        {"a press", {{F7, true, false, 100}}, false},
        {"a press, released, pressed again", {{F7, true, false, 100}, {F7, false, false, 180}, {F7, true, false, 400}}, false},
        {"a repeat Qt flags", {{F7, true, false, 100}, {F7, true, true, 600}}, true},
        {"a press of a key still down", {{F7, true, false, 100}, {F7, true, false, 600}}, true},
        {"the server's pair for a key held from before", {{F7, false, false, 500}, {F7, true, false, 500}}, true},
        {"the pair for a key held here", {{F7, true, false, 100}, {F7, false, false, 500}, {F7, true, false, 500}}, true},
        {"a release and a new press", {{F7, false, false, 500}, {F7, true, false, 520}}, false},
        {"sent events, without a moment", {{F7, false, false, 0}, {F7, true, false, 0}}, false},
        {"another key's release at that moment", {{Down, false, false, 500}, {F7, true, false, 500}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyLog f;
        for (const Key& k : c.keys) sendKey(&f, k.code, k.down, k.qtRepeat, k.time);
        // A repeat is still a key-down, as a held arrow key needs.
        const auto presses = std::count_if(c.keys.begin(), c.keys.end(), [](const Key& k) { return k.down; });
        ASSERT_EQ(f.repeats.size(), static_cast<size_t>(presses));
        EXPECT_EQ(f.repeats.back(), c.lastDownRepeats);
        EXPECT_FALSE(f.keyRepeating()) << "outside a key-down";
    }
}
