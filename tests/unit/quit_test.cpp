// Quitting the game window: the question, what Cancel leaves as it was, the totals.
#include "app/globals.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/events.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/registry.h"
#include "platform/fsound.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

using testing_support::GameWindow;
namespace forms = platform::forms;

TEST(Quit, PlayingTimeTotals) {
    struct Case { const char* total; const char* clock; const char* sum; };
    const Case cases[] = {
        {"00:00:00", "00:05:23", "0:05:23"},
        {"23:59:50", "00:00:15", "24:00:05"},
        {"100:00:00", "01:00:00", "101:00:00"},
        {"0:59:59", "00:00:01", "1:00:00"},
        {"123456789:00:00", "99:59:59", "123456888:59:59"},
        // Text that is not a duration counts as none.
        {"", "00:00:07", "0:00:07"},
        {"12:xx:00", "00:01:00", "0:01:00"},
        {"99:99:99", "00:00:07", "0:00:07"},
        {"1:60:00", "00:01:00", "0:01:00"},
        {"-1:00:00", "00:01:00", "0:01:00"},
        {"5:00:00", "", "5:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::AddPlayingTime(c.total, c.clock), c.sum) << c.total << " + " << c.clock;
}

TEST(Quit, GamesPlayedIsStoredWithItsSignPlace) {
    EXPECT_EQ(game::GamesPlayedText(12), " 12");
    EXPECT_EQ(game::GamesPlayedText(0), " 0");
    EXPECT_EQ(game::GamesPlayedText(-3), "-3");
}

namespace {

// Ends the running game as the menu's "Start New Game" does.
void endGame(GameWindow& g) {
    g->MenuKey();
    g->MenuCommand(1);
}

// What the question may change, before and after it.
struct QuitState {
    bool clock, paused, autoFall, menuShown, quitRequested, unloaded, musicPaused;
    bool operator==(const QuitState&) const = default;
};

QuitState stateOf(GameWindow& g) {
    // The music is paused when the last word on it was a pause.
    bool musicPaused = false;
    for (const std::string& s : app::SoundLog())
        if (s.rfind("music:", 0) == 0) musicPaused = s == "music:pause";
    return {g->tmrTimeElapsed->enabled(), app::Paused, app::AutoFall, g->MenuShown,
            g->QuitRequested, g->isUnloaded(), musicPaused};
}

}  // namespace

TEST(Quit, CancelLeavesEverythingAsItWas) {
    // Playing, paused with P, and with the menu open: Cancel puts back exactly that.
    // Also on the start screen after a game, whose end paused the music.
    enum class Before { Playing, PausedByKey, MenuOpen, StartScreen, AfterAGame };
    for (Before b : {Before::Playing, Before::PausedByKey, Before::MenuOpen, Before::StartScreen,
                     Before::AfterAGame}) {
        SCOPED_TRACE(static_cast<int>(b));
        GameWindow g;
        QuitState before{}, after{};
        const uint32_t t = GameWindow::kStart + 2000;
        if (b == Before::AfterAGame) {
            // A stack up to row 1: the game ends by itself.
            for (int y = 1; y < 24; ++y)
                for (int x = 0; x < 9; ++x) g.settle(x, y);
            g.endAt(t + 600000);
            g.play();
            ASSERT_TRUE(g->WaitingForStart && !g->QuitRequested);
            ASSERT_FALSE(app::Paused);
        }
        if (b == Before::StartScreen || b == Before::AfterAGame) {
            if (b == Before::StartScreen) app::SoundLog().push_back("music:game");
            before = stateOf(g);
            g.msgBoxes().answer = forms::vbCancel;
            EXPECT_FALSE(g->unload());
            after = stateOf(g);
        } else {
            g.at(t, [&] {
                if (b == Before::PausedByKey) g->PauseGame();
                if (b == Before::MenuOpen) g->MenuKey();
            });
            g.at(t + 100, [&] {
                before = stateOf(g);
                g.msgBoxes().answer = forms::vbCancel;
                EXPECT_FALSE(g->unload());
                after = stateOf(g);
            });
            g.endAt(t + 200);
            g.play();
        }
        ASSERT_EQ(g.msgBoxes().calls.size(), 1u);
        EXPECT_EQ(g.msgBoxes().calls[0].prompt, QStringLiteral("Quit Kelvara, Are You Sure?"));
        EXPECT_EQ(g.msgBoxes().calls[0].title, QStringLiteral("Confirm"));
        EXPECT_EQ(g.msgBoxes().calls[0].style, forms::vbOKCancel | forms::vbQuestion);
        EXPECT_EQ(after, before);
        EXPECT_EQ(app::StoredSetting("TotalPlayingTime", "unset"), "unset");
    }
}

TEST(Quit, OkStoresTheTotalsAndEndsTheGame) {
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        GameWindow g;
        ASSERT_TRUE(platform::sound::isOpen());  // the load opened it
        app::ConfirmQuitGame = confirm;
        app::TotalPlayingTime = "23:59:50";
        app::NumberOfGamesPlayed = 12;
        const uint32_t t = GameWindow::kStart + 15500;
        g.at(t, [&] {
            testing_support::postKey(&g.w(), forms::vbKeyF8, true);
            testing_support::postKey(&g.w(), forms::vbKeyF8, false);
        });
        g.endAt(t + 5000);
        g.play();
        EXPECT_TRUE(g->isUnloaded());
        EXPECT_TRUE(g->QuitRequested);
        EXPECT_EQ(g.msgBoxes().calls.size(), confirm ? 1u : 0u);
        // The clock read 00:00:15 when F8 came.
        EXPECT_EQ(app::TotalPlayingTime, "24:00:05");
        EXPECT_EQ(app::StoredSetting("TotalPlayingTime"), "24:00:05");
        EXPECT_EQ(app::StoredSetting("NumberOfGamesPlayed"), " 12");
        EXPECT_FALSE(g->tmrTimeElapsed->enabled());
        EXPECT_FALSE(app::AutoFall);
        // The unload shut the sound library down.
        EXPECT_FALSE(platform::sound::isOpen());
        EXPECT_FALSE(app::SoundInitialized);
    }
}

TEST(Quit, EveryGamesTimeCountsInTheTotal) {
    GameWindow g;
    app::ConfirmQuitGame = false;
    app::TotalPlayingTime = "1:00:00";
    std::string expected = app::TotalPlayingTime;
    // Two games of some 15 s, each ended from the menu, then F8 in a third one.
    for (int n = 0; n < 3; ++n) {
        g.at(g.now() + 15500, [&, n] {
            const std::string clock = g->lblInfo[0]->caption().toStdString();
            EXPECT_NE(clock, "00:00:00");
            expected = game::AddPlayingTime(expected, clock);
            if (n < 2) {
                endGame(g);
            } else {
                testing_support::postKey(&g.w(), forms::vbKeyF8, true);
                testing_support::postKey(&g.w(), forms::vbKeyF8, false);
            }
        });
        g.play();
        ASSERT_EQ(g->isUnloaded(), n == 2);
    }
    EXPECT_EQ(app::NumberOfGamesPlayed, 2);
    EXPECT_EQ(app::StoredSetting("TotalPlayingTime"), expected);
    EXPECT_EQ(app::StoredSetting("NumberOfGamesPlayed"), " 2");
}

TEST(Quit, TheEndOfTheSessionQuitsWithoutAskingAndStoresTheTotals) {
    // The desktop's log-out or kill: during a game, with the quit question open, or on
    // the start screen after a game. Nothing is asked (an open question closes as if
    // cancelled), and the totals of the session are stored as after F8 and OK.
    enum class When { Playing, QuestionOpen, StartScreen };
    for (When when : {When::Playing, When::QuestionOpen, When::StartScreen}) {
        SCOPED_TRACE(static_cast<int>(when));
        GameWindow g;
        app::TotalPlayingTime = "2:00:00";
        app::NumberOfGamesPlayed = 12;
        std::string expected = app::TotalPlayingTime;
        // A first game, ended from the menu after some 5 s.
        g.at(g.now() + 5500, [&] {
            expected = game::AddPlayingTime(expected, g->lblInfo[0]->caption().toStdString());
            endGame(g);
        });
        g.play();
        int questions = 0;
        if (when == When::StartScreen) {
            forms::EndSession();
        } else {
            g.at(g.now() + 7500, [&] {
                expected = game::AddPlayingTime(expected, g->lblInfo[0]->caption().toStdString());
                if (when == When::Playing) {
                    forms::EndSession();
                    return;
                }
                // The question as a real message box, which the session's end closes.
                forms::setMsgBoxResponder({});
                forms::setModalResponder([&](QWidget&) {
                    ++questions;
                    g.at(g.now() + 200, [] { forms::EndSession(); });
                });
                testing_support::postKey(&g.w(), forms::vbKeyF8, true);
            });
            g.endAt(g.now() + 20000);
            g.play();
        }
        platform::DoEvents();
        EXPECT_EQ(questions, when == When::QuestionOpen ? 1 : 0);
        EXPECT_TRUE(g.msgBoxes().calls.empty()) << "the session's end asks nothing";
        EXPECT_TRUE(g->isUnloaded());
        EXPECT_TRUE(g->QuitRequested);
        EXPECT_FALSE(forms::SessionEnding());
        EXPECT_EQ(app::StoredSetting("TotalPlayingTime"), expected);
        EXPECT_EQ(app::StoredSetting("NumberOfGamesPlayed"), " 13");
        EXPECT_FALSE(platform::sound::isOpen());
    }
}
