// Starting a game with F2: the first block and the NEXT panel, a second game after a
// game over or an abandoned one, and no game for a window that is being unloaded.
#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/events.h"
#include "platform/forms/keys.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testing_support::GameWindow;
using testing_support::postKey;
namespace vk = platform::forms;

namespace {

bool heard(const std::string& what) {
    const auto& log = app::SoundLog();
    return std::find(log.begin(), log.end(), what) != log.end();
}

}  // namespace

TEST(GameStart, AWindowBeingUnloadedTakesNoNewGame) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "F2 after F8" : "F2 after the close box");
        GameWindow g;
        // The start screen after a game: the next F2 would prepare a new game.
        g->GameReady = false;
        app::SoundLog().clear();
        const platform::Surface board = g->picBoard->image();
        if (byKey) postKey(&g.w(), vk::vbKeyF8, true);
        else g->close();
        postKey(&g.w(), vk::vbKeyF2, true);
        platform::DoEvents();
        ASSERT_TRUE(g->QuitRequested);
        EXPECT_FALSE(heard("shot:NewGame.wav"));
        EXPECT_TRUE(g->WaitingForStart) << "the game loop did not start either";
        EXPECT_EQ(g->picBoard->image(), board);
    }
}
