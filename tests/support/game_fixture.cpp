/*
 * Drives a real game window from a test: the constructor prepares the globals, the random seed and
 * the clock, then loads and shows the window. play queues F2 and enters the event pump, and the
 * game runs inside that call, so whatever at and endAt schedule must be registered beforehand. The
 * free helpers place blocks and cut single squares out of surfaces for comparison.
 */
#include "support/game_fixture.h"

#include "app/app_path.h"
#include "app/globals.h"
#include "app/random.h"
#include "app/sounds.h"
#include "platform/events.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "windows/frmQuickStart.h"
#include "windows/frmScores.h"

namespace testing_support {

// These globals outlive a window, so one left out here would carry its value from one test into
// the next.
void ResetGlobals() {
    using namespace app;
    PlayerName = "Player";
    Difficulty = 800;
    ConfirmQuitGame = true;
    BGMusicEnabled = true;
    SoundFXEnabled = true;
    ShowGridLines = true;
    Bubbles = true;
    Mouse = false;
    MouseSpeed = 4;
    AnimSpeed = 4;
    DisplayInfo = true;
    BlockColor = bcMixed;
    RandColor = false;
    MaxWindow = false;
    NumberOfGamesPlayed = 0;
    TotalPlayingTime = "00:00:00";
    DifficultyIndex = 2;
    DifficultyName = "Normal";
    MinHighScore = 0;
    TopScore = 0;
    ScreenClass = 1;
    LastKey = 0;
    AutoFall = false;
    Paused = false;
    GameInProgress = false;
    WheelDown = false;
    MouseControl = false;
    Level = 1;
    DropInterval = 800;
    SingleClears = DoubleClears = TripleClears = FourLineClears = 0;
    RecordShown = HighScoreShown = false;
    ElapsedText = "00:00:00";
    MusicPaused = false;
    SoundLog().clear();
}

GameWindow::GameWindow(uint64_t seed, std::function<void(game::frmMain&)> beforeLoad)
    : time_(kStart) {
    // Globals, data folder and seed are set before the window is made, so its construction and
    // loading already find them.
    ResetGlobals();
    app::setAppPath(KELVARA_DATA_DIR);
    app::FixRandomSeed(seed);
    window_ = std::make_unique<game::frmMain>();
    if (beforeLoad) beforeLoad(*window_);
    window_->Form_Load();
    window_->show();
    // A finished game opens the Hall of Fame, F1 the help; scripted games close them at once.
    platform::forms::setModalResponder([this](QWidget& w) {
        if (auto* scores = dynamic_cast<windows::frmScores*>(&w)) {
            ++hallOfFameShown;
            scores->unload();
        } else if (auto* help = dynamic_cast<windows::frmQuickStart*>(&w)) {
            ++helpShown;
            help->unload();
        }
    });
}

GameWindow::~GameWindow() {
    // The responder captures this object, so it is removed before anything is torn down; the seed
    // is released after the window has gone.
    platform::forms::setModalResponder({});
    window_->QuitRequested = true;
    window_.reset();
    app::ReleaseRandomSeed();
}

void GameWindow::endAt(uint32_t tick) {
    at(tick, [this] { window_->QuitRequested = true; });
}

void GameWindow::play() {
    postKey(window_.get(), platform::forms::vbKeyF2, true);
    platform::DoEvents();
}

void GameWindow::settle(int x, int y, int colorX) {
    window_->Board(x, y) = true;
    window_->BoardColorX(x, y) = colorX;
    // TopRow only moves to a smaller y: from 20, settling at 18 makes it 18, while settling at 22
    // leaves it.
    if (y < window_->TopRow) window_->TopRow = y;
}

void placeBlock(game::frmMain& w, int id, int x, int y) {
    game::Block b = game::OrientationOf(id).spawn;
    // A copy, because the loop moves b[0] too; through a reference, the later cells would get a
    // shift of zero. With cell 0 at (4, 0) and a target of (6, 10), each cell moves by (2, 10).
    const game::CellPos c0 = b[0];
    for (game::CellPos& c : b) {
        c.X += x - c0.X;
        c.Y += y - c0.Y;
    }
    w.Piece = b;
    w.BlockShape = id;
}

platform::Surface cellOf(const platform::Surface& board, int x, int y) {
    platform::Surface s(20, 20);
    s.blit(0, 0, 20, 20, board, 20 * x, 20 * y);
    return s;
}

platform::Surface tileOf(const game::frmMain& w, int colorX) {
    platform::Surface s(20, 20);
    // colorX is a pixel offset, not a tile number: the third tile is at 40.
    s.blit(0, 0, 20, 20, w.picBlock, colorX, 0);
    return s;
}

}  // namespace testing_support
