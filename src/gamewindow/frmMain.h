// frmMain: the game window. One class holds the whole state of the running game; its
// routines live in several files, one concern each:
//   game/board.cpp          the board model, picking and spawning blocks
//   game/game_loop.cpp      the F2 start, the game loop and its slots
//   game/fall.cpp           falling, landing, lock and the final placement
//   game/rotation.cpp       turning the block
//   game/move.cpp           the posted move commands
//   game/keys.cpp           key bindings and pause
//   game/mouse.cpp          steering with the mouse, the pointer held by the window
//   game/lines.cpp          finding and clearing full rows
//   game/score.cpp          points, levels and speed
//   game/new_game.cpp       new game and game over
//   gamewindow/window.cpp   creating the controls, the art and loading
//   gamewindow/layout.cpp   the three layouts and the choice between them
//   gamewindow/info_panel.cpp  the level and lines digits and the info panel
//   gamewindow/window_state.cpp  minimising and restoring
//   gamewindow/quit.cpp     quitting: the question, the totals, the clean-up
//   gamewindow/drawing.cpp  drawing the board, the next block, the panels
//   gamewindow/score_counter.cpp  the rolling score counter
//   gamewindow/bubbles.cpp  the bubble frame and the line and trail bubbles
//   gamewindow/caption.cpp  the rising LEVEL UP! caption
//   gamewindow/banners.cpp  the typed and erased record banner
//   gamewindow/clock_blink.cpp  the game clock and the blinking "Start Game!"
//   gamewindow/menu.cpp     the in-board menu behind Escape and its commands
//   gamewindow/freeze.cpp   the panels kept intact under modal windows, F1's help
#pragma once

#include "gamewindow/label_button.h"
#include "platform/blend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/surface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QRect>
#include <QSize>

namespace platform::forms { class Timer; }

namespace game {

struct CellPos {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const CellPos&) const = default;
};

// {Current, Last}: a slot fires when Current - Last exceeds its interval.
struct TimerSlot {
    int32_t Current = 0;
    int32_t Last = 0;
};

// The occupancy grid: columns -1 to 10, rows -4 to 24.
class BoardGrid {
public:
    static constexpr int MinX = -1, MaxX = 10, MinY = -4, MaxY = 24;
    bool operator()(int x, int y) const { return cells_[index(x, y)]; }
    bool& operator()(int x, int y) { return cells_[index(x, y)]; }
    static bool inRange(int x, int y) { return x >= MinX && x <= MaxX && y >= MinY && y <= MaxY; }

private:
    static size_t index(int x, int y);
    std::array<bool, (MaxX - MinX + 1) * (MaxY - MinY + 1)> cells_{};
};

// Tile offsets of the settled cells: columns 0 to 9, rows 0 to 23.
class ColorGrid {
public:
    int32_t operator()(int x, int y) const { return cells_[index(x, y)]; }
    int32_t& operator()(int x, int y) { return cells_[index(x, y)]; }
    void clear() { cells_.fill(0); }

private:
    static size_t index(int x, int y);
    std::array<int32_t, 10 * 24> cells_{};
};

using Block = std::array<CellPos, 4>;

// One bubble: its sprite size 1 to 4, the left edge, the row just below its bottom
// edge, frames to wait before it shows, and frames left (below 0: a free slot).
struct BubbleRec {
    int32_t Size = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Delay = 0;
    int32_t Life = -1;
};

// Spawn cells and clockwise successor of each orientation id 1 to 19.
struct Orientation {
    Block spawn;
    int32_t successor;  // 0: does not turn
};
const Orientation& OrientationOf(int32_t id);  // id 1 to 19

// The new-game dissolve: 130000 random 2 x 2 squares of `clean` copied to the same
// place of `board`, shown as they go.
void Dissolve(platform::forms::PictureBox& board, const platform::Surface& clean);

// The player's total playing time ("h:mm:ss", any number of hours) with a game clock
// ("hh:mm:ss") added; an unreadable total counts as zero.
std::string AddPlayingTime(const std::string& total, const std::string& clock);
// NumberOfGamesPlayed as it is stored: " 12", "-3".
std::string GamesPlayedText(int32_t n);

class frmMain : public platform::forms::Form {
public:
    frmMain();
    ~frmMain() override;

    // Creates the controls, loads the art and applies the layout (the window's load).
    void Form_Load() override;
    bool loaded() const { return loaded_; }

    // Public operations other windows and the wheel hook call.
    void KDown();
    void MouseDownProc(int Button);
    void MouseUpProc(int Button);
    void SetLevel();
    void SetLines();
    void RefreshBoard();

    // ---------------------------------------------------------------- board model
    BoardGrid Board;
    ColorGrid BoardColorX;
    int32_t TopRow = 23;
    Block Piece{};
    int32_t BlockShape = 0;
    int32_t PieceColorX = 0;
    Block NextPiece{};
    int32_t NextShape = 0;
    int32_t NextColorX = 0;

    void InitBoardBorders();
    void PickNextBlock();
    void SetNextCells();
    // True when every cell of `cells` is free in Board.
    bool CellsFree(const Block& cells) const;

    // ---------------------------------------------------------------- game loop
    std::array<TimerSlot, 9> Timers{};
    bool WaitingForStart = false;
    bool GameReady = false;
    bool GameAborted = false;
    bool GameOver = false;
    bool QuitRequested = false;
    bool BlockInPlay = false;
    bool CommandPending = false;
    bool BlockMoved = false;
    bool PieceLocked = false;
    bool TrailBubblesActive = false;
    bool HardDropOn = false;
    bool HardDropRunning = false;
    bool CaptionActive = false;
    bool BubblesActive = false;
    bool ScoreRolling = false;
    int32_t CaptionStepMs = 0;
    int32_t HardDropStepMs = 0;
    int32_t FrameStepMs = 0;
    int32_t ScoreRollDelay = 0;
    int32_t VanishIndex = 0;  // local to one run of the loop
    int32_t VanishStep = 0;
    bool InGameLoop = false;
    // Called at the end of every pass of the game loop (tests watch the game with it).
    std::function<void()> PassObserver;

    void StartGameKey();  // the F2 branch of the key handler
    void GameLoop();
    void ApplyAnimSpeed();
    void PromoteNextBlock();
    void TakeNextBlock();  // the next block becomes the falling block (not drawn yet)
    // Tests the slot `index` against `interval`: reads the counter into Current and
    // fires (Last := Current, returns true) when Current - Last exceeds the interval.
    bool SlotDue(int index, int32_t interval);
    // The counter reading at which the earliest slot the loop is testing falls due.
    uint32_t NextSlotDue();

    // ---------------------------------------------------------------- fall and lock
    bool Landed = false;
    bool DropContact = false;
    bool PieceActive = false;
    int32_t MovePoints = 0;
    int32_t SoftDropRows = 0;
    int32_t DropFromY = 0;
    int32_t DropToY = 0;
    int32_t TrailCount = 10;

    void MoveBlockDown();
    bool MoveBlockUp();
    void PlaceFinalBlock();
    void LockBlock();

    // ---------------------------------------------------------------- rotation, moves, keys
    bool Rotated = false;
    bool IKicked = false;
    bool MenuShown = false;
    bool SoundMutedByKey = false;
    bool MinimizedByKey = false;
    std::array<bool, 6> SavedState{};
    bool SavedMusicEnabled = false;  // BGMusicEnabled when the in-board menu opened

    void RotateBlock();
    void ProcessMove();
    // Saves the five flags a pause or the menu stops into SavedState and clears the
    // first `count` of them (the menu lets the trail bubbles run on); restoring puts
    // all five back.
    void SaveStoppedFlags(size_t count);
    void RestoreStoppedFlags();
    void PauseGame();           // P while the game runs
    void UnpauseGame();         // P while it is paused
    void ToggleSound();         // S
    void ToggleMouseControl();  // F4

    // ---------------------------------------------------------------- mouse steering
    // Travel in twips: one column; the shorter travel left that suffices with
    // MouseStep3 down; that downward travel, also the travel right with it.
    int32_t MouseStep1 = 0;
    int32_t MouseStep2 = 0;
    int32_t MouseStep3 = 0;
    // Where the pointer was (whole twips of the client area) at the last move.
    int32_t LastMouseX = 0;
    int32_t LastMouseY = 0;

    void ApplyMouseSpeed();
    void LockCursor();
    void UnlockCursor();
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;
    void Form_MouseUp(int Button, int Shift, double X, double Y) override;
    void picBoard_MouseDown(int Button, int Shift, double X, double Y);
    void picBoard_MouseUp(int Button, int Shift, double X, double Y);
    void picFrame_MouseDown(int Button, int Shift, double X, double Y);
    void picFrame_MouseUp(int Button, int Shift, double X, double Y);
    void picLevel_MouseDown(int Button, int Shift, double X, double Y);
    void picLevel_MouseUp(int Button, int Shift, double X, double Y);
    void picLines_MouseDown(int Button, int Shift, double X, double Y);
    void picLines_MouseUp(int Button, int Shift, double X, double Y);
    void picNextBlock_MouseDown(int Button, int Shift, double X, double Y);
    void picNextBlock_MouseUp(int Button, int Shift, double X, double Y);
    void picScore_MouseDown(int Button, int Shift, double X, double Y);
    void picScore_MouseUp(int Button, int Shift, double X, double Y);
    // Gives the picture boxes their button handlers (from createControls).
    void connectMouseHandlers();
    // The gate of every mouse command: steering on, a block that has made its first
    // step and takes commands, the game not paused.
    bool mouseCommandsAccepted() const;

    // What the keys call in the window's other concerns (game/key_targets.cpp holds
    // what the game relies on so far; each grows with its own feature).
    void ShowHelp();        // F1: the quick-start help over frozen panels
    void FreezePanels();
    void UnfreezePanels();
    void MenuKey();         // Escape: opens the in-board menu, or closes it
    void ResumeGame();
    void MinimizeWindow();  // F7

    // ---------------------------------------------------------------- in-board menu
    int32_t SavedDifficulty = 0;  // Difficulty and AnimSpeed when the options were
    int32_t SavedAnimSpeed = 0;   // opened from the menu
    bool SavedMouse = false;      // the control mode and its speed, likewise
    int32_t SavedMouseSpeed = 0;
    void ResetToStart();
    // NEXT and SCORE back to the layout's clean art (a new game, the start screen).
    void CleanScoreAndNextPanels();
    void ApplyOptionChanges();
    // Runs the command of menu item `index` (a MenuItem), as a click on it does.
    void MenuCommand(int index);
    // The modal windows the menu and F1 open over this window. Each shows its window
    // modally and returns when it has closed; tests answer them with their own.
    std::function<void(QWidget* owner)> ShowOptionsWindow, ShowHelpWindow, ShowScoresWindow;
    bool menuItemHovered(int index) const;

    // ---------------------------------------------------------------- line clearing
    std::array<int32_t, 5> FullRows{};  // lowest row first; entries 0 to 3 in use
    int32_t FullLineCount = 0;
    int32_t LinesToVanish = 0;
    bool LinesClearing = false;
    int32_t VanishDelay = 0;
    int32_t LockLevel = 1;  // the level at the last lock, by which its rows score

    void CheckLines();
    void FindFullLines();
    void VanishCellsOutward(int32_t RowBase, int32_t k, int32_t Stp);
    void VanishCellsInward(int32_t RowBase, int32_t k, int32_t Stp);
    void CollapseRow(int32_t k);
    void LineClearStep();
    // The end of a clear: LinesCleared for the last row removed, the slot back at rest.
    void endLineClear();
    // Removes the rows of a running clear at once (a block locked before it ended).
    void finishLineClear();

    // ---------------------------------------------------------------- points and levels
    int32_t Score = 0;
    int32_t PrevScore = 0;
    int32_t LevelLines = 0;
    std::string RecordText;
    // Written here for the animations that read them (caption, bubbles, score counter).
    bool ScoreFinish = false;
    int32_t CaptionY = 0;
    int32_t BubbleCount = 0;
    int32_t BubbleY = 0;
    bool BubbleSpawnDone = false;
    int32_t BubbleSpawnFrames = 0;

    void AddLinesScore(int32_t Lines);
    void UpdateScore();
    void LinesCleared(int32_t Row);
    void SetSpeed();
    void announceRecords();   // "New Record!" / "New High Score!", once each a game
    void showRecordBanner();  // lblRecord in place of the info panel's row 4
    void setUpScoreRoll();    // the rolling counter's start at the end of UpdateScore

    // ---------------------------------------------------------------- new game, game over
    void NewGame();
    void NewGameEffect();
    void ShowGameOver();

    // ---------------------------------------------------------------- rolling score counter
    // Digits units first; 0 to 5 in use.
    std::array<int32_t, 7> ScoreTarget{};
    std::array<int32_t, 7> ScoreShown{};
    int32_t ScoreXOff = 0;                // 7 once the target's leading digit is drawn
    std::array<bool, 5> DigitsReached{};  // 0 to 3: the score had 3, 4, 5, 6 digits
    int32_t IntroUnits = 0;
    int32_t IntroTens = 0;
    std::array<bool, 6> ScoreCarry{};     // carry into digit 1 to 5 within one step

    void RollScore();

    // ---------------------------------------------------------------- bubbles
    std::array<BubbleRec, 101> LineBubbles{};   // slots 0 to BubbleCount - 1 in use
    std::array<BubbleRec, 51> TrailBubbles{};   // slots 0 to 49 drawn
    int32_t BubbleSpawnTick = 0;

    void BubbleFrame();
    void SpawnLineBubbles(int32_t Y);
    void DrawLineBubbles();
    void SpawnTrailBubbles(int32_t Y);
    void DrawTrailBubbles();
    void SetTrailBubbleX(int32_t i);
    // Moves the live bubbles of slots 0 to count - 1 one frame on; false when none lives.
    bool drawBubblePool(BubbleRec* pool, int32_t count);
    // The rectangles of picBubbleBoard a bubble frame drew on: all that the frame
    // changes on the board and on the screen.
    std::vector<QRect> BubbleDirty;
    // picBB is the background a frame erases its bubbles to: picBuffer with the falling
    // block and the bubbles drawn so far in the frame. A frame reads it only where it
    // erases, so it brings each 20 x 20 tile of it up to date from picBuffer once, the
    // first time it reads the tile (the frame number each tile was last brought in).
    std::vector<uint32_t> BubbleTileFrame;
    uint32_t BubbleFrameNumber = 0;
    void freshBubbleBackground(int x, int y, int w, int h);

    // ---------------------------------------------------------------- caption, banner, clock, blink
    int32_t CaptionFrames = 0;
    platform::BLENDFUNCTION Blend{};
    int16_t RecordTyped = 0;
    int16_t RecordErased = 0;
    bool StartBlinkOn = false;

    void AnimateCaption();
    void tmrStartGame_Timer();
    void tmrRecord_Timer();
    void tmrRollBack_Timer();
    void tmrTimeElapsed_Timer();
    // Types RecordText into lblRecord from its first letter; an erase still running stops.
    void startRecordTyping();
    // Erases lblRecord letter by letter; a banner still being typed stops.
    void startRecordErase();
    // Connects the window timers to their handlers.
    void connectTimers();

    // ---------------------------------------------------------------- other effects
    void DrawNextBlock();
    void RedrawBlocks();
    void ShowInfoPanel();
    QString controlText() const;  // the info panel's "Control:" value
    void AddHighScore();            // gamewindow/high_score.cpp
    void ShowScoreWindowAfterGame();  // the score window with the result, after AddHighScore

    // ---------------------------------------------------------------- surfaces and art
    // Shown on the window.
    platform::forms::PictureBox* picBoard = nullptr;
    platform::forms::PictureBox* picFrame = nullptr;
    platform::forms::PictureBox* picNextBlock = nullptr;
    platform::forms::PictureBox* picScore = nullptr;
    platform::forms::PictureBox* picLevel = nullptr;
    platform::forms::PictureBox* picLines = nullptr;
    platform::forms::PictureBox* picLevelDigit1 = nullptr;
    platform::forms::PictureBox* picLevelDigit2 = nullptr;
    platform::forms::PictureBox* picLinesDigit1 = nullptr;
    platform::forms::PictureBox* picLinesDigit2 = nullptr;
    // Off-screen surfaces.
    platform::Surface picBuffer, picBG, picAnimBuffer, picBubbleBoard, picBB, picBuffer2;
    platform::Surface picBlock, picNextBlock2, picNextBlockBuffer, picScoreC;
    std::array<platform::Surface, 10> picDigit;
    platform::Surface picCaption, picCaptionMask, picCaptionBuffer;
    platform::Surface picGameOver, picGameOverMask, picGameOverBG;
    std::array<platform::Surface, 4> picBubble, picBubbleMask, picBubbleBuffer;
    platform::forms::ImageList ilGeneral, ilKelvara;
    platform::forms::PictureRef BackPicture;

    // Labels on the board.
    platform::forms::ControlArray<platform::forms::Label, 7> lblMenu;
    platform::forms::ControlArray<platform::forms::Label, 7> lblMenu2;
    platform::forms::Label* lblGamePaused = nullptr;
    platform::forms::Label* lblGamePaused2 = nullptr;
    platform::forms::Label* lblRecord = nullptr;
    platform::forms::ControlArray<platform::forms::Label, 6> lblPrefix;
    platform::forms::ControlArray<platform::forms::Label, 6> lblInfo;
    // Colours of the info rows: at creation the desktop's active title bar (captions)
    // and window (values) colours, as a classic desktop shows them; on the small layout
    // white and light yellow.
    static constexpr platform::Pixel kInfoCaptionColor = platform::rgb(153, 180, 209);
    static constexpr platform::Pixel kInfoValueColor = platform::rgb(255, 255, 255);
    static constexpr platform::Pixel kSmallCaptionColor = platform::rgb(255, 255, 255);
    static constexpr platform::Pixel kSmallValueColor = platform::rgb(0xFF, 0xFF, 0x80);

    // Window timers.
    std::unique_ptr<platform::forms::Timer> tmrStartGame, tmrRecord, tmrRollBack, tmrTimeElapsed;

    // Layout and window state (0 normal, 1 minimised, 2 maximised).
    bool ResizeGuard = false;
    bool RelayoutPending = false;
    int32_t LastWindowState = 0;
    int32_t LayoutOffset = 0;
    uint32_t BlendLong = 0;  // the four bytes of Blend as one value
    // True from a minimise until the window is back: the game stands still meanwhile.
    bool WindowMinimized = false;
    // The screen's size in logical pixels; tests set it before loading, otherwise the
    // window's screen gives it.
    QSize ScreenPixels;

    void ChooseLayout();
    void LayoutSmall();
    void LayoutMedium();
    void LayoutLarge();
    // The large layout's placement, by the window's current width (on every resize).
    void PlaceLarge();
    void DrawLargeBackground();
    void Form_Resize() override;
    // The window's outer width in twips: the client width with the design frame.
    int32_t designOuterWidthTwips() const;
    QSize screenPixels() const;

    // Drawing a cell: the tile at `colorX` of picBlock to (20 X, 20 Y); erasing: the
    // same square of picBG. Copies are clipped, so rows above the board draw nothing.
    void DrawCell(platform::Surface& target, int x, int y, int colorX) const;
    void DrawCell(platform::forms::PictureBox& target, int x, int y, int colorX) const;
    void EraseCell(platform::Surface& target, int x, int y) const;
    void EraseCell(platform::forms::PictureBox& target, int x, int y) const;
    // Shows the falling block moved from `from` to Piece: the four old cells erased,
    // then the four new ones drawn, on picBoard and, while the caption or the bubbles
    // run over it, on picAnimBuffer.
    void RedrawMovedBlock(const Block& from);

    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

protected:
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;

private:
    void createControls();
    void connectMenu();
    // The board drawn back from the snapshot into its stored picture, then direct again.
    void restoreBoardFromSnapshot();
    // The board on its snapshot and the panels frozen around one modal window.
    void showOverFrozenBoard(const std::function<void(QWidget*)>& show);
    void applyControlChanges();
    LabelButtons menuButtons_;
    void loadArt();
    void sizeWindow(int outerWidth, int outerHeight, bool fixed);
    void centreWindow(int outerWidth, int outerHeight);
    void keepWindowState(Qt::WindowStates state);
    void assignBoardArt(const platform::Surface& board);
    void assignPanelArt(const platform::forms::ImageList& il, int next, int score, int level,
                        int lines);
    void placeDigitBoxes(int levelTop, int linesTop);
    void layoutTail();
    void resumeAfterRestore();
    bool musicMayPlay() const;
    bool loaded_ = false;
    bool timerPeriodRaised_ = false;
};

}  // namespace game
