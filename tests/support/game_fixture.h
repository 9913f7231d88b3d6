// A game window on a virtual clock, for scripted games.
//
//   GameWindow g;                      // loaded, on the start screen, clock at 100000
//   g.at(100500, [&] { ... });         // runs from the event pump at that tick
//   g.endAt(200000);                   // the game is left (QuitRequested) by then
//   g.play();                          // presses F2: the whole game runs inside
#pragma once

#include "gamewindow/frmMain.h"
#include "support/scripted.h"

#include <functional>
#include <memory>

namespace testing_support {

// Puts every program-wide setting and game global back to its default.
void ResetGlobals();

class GameWindow {
public:
    static constexpr uint32_t kStart = 100000;
    // `beforeLoad` runs on the new window before it is loaded (to give it a screen).
    explicit GameWindow(uint64_t seed = 1,
                        std::function<void(game::frmMain&)> beforeLoad = {});
    ~GameWindow();

    game::frmMain& w() { return *window_; }
    game::frmMain* operator->() { return window_.get(); }
    platform::VirtualClock& clock() { return time_.clock(); }
    // The message boxes asked so far; `answer` is what the next ones get.
    MsgBoxRecorder& msgBoxes() { return msg_; }
    uint32_t now() { return time_.clock().now(); }

    void at(uint32_t tick, std::function<void()> fn) { time_.clock().at(tick, std::move(fn)); }
    // Ends the game by closing the loop at `tick` (unless it ended before).
    void endAt(uint32_t tick);
    // Presses F2 and returns when the game loop has returned.
    void play();

    // How often a finished game showed the Hall of Fame (closed at once).
    int hallOfFameShown = 0;
    // How often F1 showed the help (closed at once).
    int helpShown = 0;

    // Places a settled cell with a colour.
    void settle(int x, int y, int colorX = 0);

private:
    VirtualTime time_;
    MsgBoxRecorder msg_;
    std::unique_ptr<game::frmMain> window_;
};

// Makes the falling block the orientation `id` with cell 0 at (x, y).
void placeBlock(game::frmMain& w, int id, int x, int y);

// The 20 x 20 square of a board surface at cell (x, y).
platform::Surface cellOf(const platform::Surface& board, int x, int y);
// Tile `colorX` of the tile strip.
platform::Surface tileOf(const game::frmMain& w, int colorX);

}  // namespace testing_support
