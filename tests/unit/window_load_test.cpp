// What loading the game window starts besides its layout: the sound library and the
// opening music; and what a minimise and the window's end close.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/modal.h"
#include "platform/fsound.h"
#include "platform/heap.h"
#include "support/disk_audio.h"
#include "support/game_fixture.h"
#include "windows/frmQuickStart.h"
#include "windows/frmScores.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>

using testing_support::GameWindow;

TEST(WindowLoad, SoundSetUpAndOpeningMusic) {
    struct Case {
        bool fx, music, initialisedBefore;
        // expected
        bool newSession, opening;
    };
    const Case cases[] = {
        {true, true, false, true, true},
        {false, true, false, true, true},
        {true, false, false, true, false},
        // Both off: no sound call at all.
        {false, false, false, false, false},
        // Set up already (the welcome window did it): not again, but the music starts.
        {true, true, true, false, true},
        {true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fx " << c.fx << ", music " << c.music << ", set up "
                                        << c.initialisedBefore);
        platform::FSOUND_Close();
        app::SoundInitialized = false;
        uint32_t sessionBefore = 0;
        GameWindow g(1, [&](game::frmMain&) {
            app::SoundFXEnabled = c.fx;
            app::BGMusicEnabled = c.music;
            if (c.initialisedBefore) app::InitSound();
            sessionBefore = platform::sound::session();
            app::SoundLog().clear();
        });
        EXPECT_EQ(platform::sound::session() != sessionBefore, c.newSession);
        EXPECT_EQ(app::SoundInitialized, c.fx || c.music);
        EXPECT_EQ(platform::sound::isOpen(), c.fx || c.music);
        const auto& log = app::SoundLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "music:openning.ogg"), c.opening ? 1 : 0);
        if (c.opening) {
            // It loops on its channel until the game's own music replaces it.
            EXPECT_TRUE(platform::sound::channelPlaying(app::MusicChannel));
        }
        if (!c.fx && !c.music) {
            EXPECT_TRUE(log.empty());
        }
    }
}

TEST(Minimise, ClosesTheScoreWindowAndTheHelp) {
    // Both windows are modal over the game window; a minimise by the window manager
    // reaches the game window while one of them is open.
    for (bool help : {false, true}) {
        SCOPED_TRACE(help ? "help" : "scores");
        GameWindow g;
        bool shown = false;
        platform::forms::setModalResponder([&](QWidget& w) {
            if (!dynamic_cast<windows::frmScores*>(&w) && !dynamic_cast<windows::frmQuickStart*>(&w)) return;
            shown = true;
            g->MinimizeWindow();
        });
        // Returns only once the window is gone (an unanswered one fails the test).
        if (help)
            windows::ShowQuickStart(&g.w());
        else
            windows::ShowScores(&g.w());
        EXPECT_TRUE(shown);
        EXPECT_TRUE(g->WindowMinimized);
        EXPECT_EQ(windows::frmScores::current(), nullptr);
        EXPECT_EQ(windows::OpenQuickStart(), nullptr);
    }
}

TEST(Unload, ClosesTheHelp) {
    auto g = std::make_unique<GameWindow>();
    const bool confirm = app::ConfirmQuitGame;
    bool shown = false;
    platform::forms::setModalResponder([&](QWidget& w) {
        if (!dynamic_cast<windows::frmQuickStart*>(&w)) return;
        shown = true;
        app::ConfirmQuitGame = false;
        (*g)->unload();
    });
    windows::ShowQuickStart(&g->w());
    EXPECT_TRUE(shown);
    EXPECT_EQ(windows::OpenQuickStart(), nullptr);
    platform::forms::setModalResponder({});
    app::ConfirmQuitGame = confirm;
}

// Building the start screen, and each new size of the window, frees a good megabyte
// between blocks still in use; it goes back to the system once the window has been
// drawn (the drawing frees temporaries of its own), once however often it was asked.
TEST(WindowLoad, GivesTheFreedHeapBackOnceDrawn) {
    struct Case {
        const char* what;
        std::function<void(GameWindow&)> change;  // after the start screen was drawn
        int giveBacks;
    };
    const Case cases[] = {
        {"the start screen alone", [](GameWindow&) {}, 1},
        {"a resize", [](GameWindow& g) { g->Form_Resize(); }, 2},
        {"three resizes before a drawing", [](GameWindow& g) {
             for (int i = 0; i < 3; ++i) g->Form_Resize();
         }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = platform::freedHeapGiveBacks();
        GameWindow g;
        EXPECT_EQ(platform::freedHeapGiveBacks(), before) << "not before the window is drawn";
        ASSERT_TRUE(testing_support::eventually([&] {
            QCoreApplication::processEvents();
            return platform::freedHeapGiveBacks() > before;
        }));
        c.change(g);
        g->update();
        // Long enough for a drawing and a zero timer, many times over.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            g->repaint();
        }
        EXPECT_EQ(platform::freedHeapGiveBacks(), before + c.giveBacks);
    }
}
