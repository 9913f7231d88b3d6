// Settings edited by hand reach the globals unchecked (an animation speed of 9, a
// difficulty of 750, a colour of 99): a whole game must still run with them, to its end
// and into its table, without a crash or a read outside a table.
#include "app/globals.h"
#include "app/score_files.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

using testing_support::GameWindow;

namespace {

struct Odd {
    const char* what;
    int32_t difficulty, anim, color, mouseSpeed, volume;
};

TEST(OddSettings, AWholeGameRunsWithValuesOutOfTheirRange) {
    const Odd cases[] = {
        {"edited difficulty", 750, 4, 10, 3, 100},
        {"fast animations, colour beyond the tiles", 800, 9, 99, 9, 999},
        {"nothing at all", 0, 0, -1, 0, -5},
        {"below zero", -100, -3, -20, -1, -1000},
    };
    for (const Odd& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow g;
        app::Difficulty = c.difficulty;
        app::AnimSpeed = c.anim;
        app::BlockColor = c.color;
        app::MouseSpeed = c.mouseSpeed;
        app::BGMusicVolume = app::SoundFXVolume = c.volume;
        app::LoadScoreLimits();
        const uint32_t end = GameWindow::kStart + 20 * 60 * 1000;
        for (uint32_t t = GameWindow::kStart + 500; t < end; t += 700)
            g.at(t, [&g] { testing_support::postKeyPress(&g.w(), platform::forms::vbKeySpace); });
        g.endAt(end);
        app::ShowGameResult = false;
        g.play();
        EXPECT_TRUE(g->GameOver);
        EXPECT_TRUE(app::ShowGameResult);  // it reached its table
        EXPECT_GE(g->Score, 0);
    }
}

}  // namespace
