// The F2 start and the game loop: one polling loop inside the key event, checking a
// row of timing slots on every pass.
#include "app/globals.h"
#include "app/random.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/clock.h"
#include "platform/events.h"

namespace game {

namespace {
uint32_t counterNow() { return platform::timeGetTime(); }
}  // namespace

bool frmMain::SlotDue(int index, int32_t interval) {
    TimerSlot& s = Timers[static_cast<size_t>(index)];
    s.Current = static_cast<int32_t>(counterNow());
    // The difference is taken unsigned, so it stays right when the counter wraps or
    // its readings turn negative as signed numbers.
    const uint32_t elapsed = static_cast<uint32_t>(s.Current) - static_cast<uint32_t>(s.Last);
    if (static_cast<int64_t>(elapsed) <= static_cast<int64_t>(interval)) return false;
    s.Last = s.Current;
    return true;
}

uint32_t frmMain::NextSlotDue() {
    const uint32_t now = counterNow();
    if (GameOver || QuitRequested || (!app::Paused && !BlockInPlay)) return now;
    // While paused nothing is due; look at the window again now and then (input ends
    // the wait at once anyway).
    uint32_t due = now + 50;
    auto consider = [&](int index, int32_t interval) {
        const TimerSlot& s = Timers[static_cast<size_t>(index)];
        const uint32_t elapsed = now - static_cast<uint32_t>(s.Last);
        const uint32_t at = static_cast<int64_t>(elapsed) > static_cast<int64_t>(interval)
                                ? now
                                : now + (static_cast<uint32_t>(interval) + 1 - elapsed);
        if (static_cast<int32_t>(at - due) < 0) due = at;
    };
    if (app::Paused) return due;
    if (app::AutoFall && !WindowMinimized) consider(0, app::DropInterval);
    if (CommandPending) consider(1, 40);
    if (CaptionActive) consider(2, CaptionStepMs);
    if (ScoreRolling) consider(3, ScoreRollDelay);
    if (LinesClearing) consider(4, VanishDelay);
    if (BubblesActive || TrailBubblesActive) consider(5, FrameStepMs);
    if (HardDropOn) {
        if (!HardDropRunning) return now;
        if (!GameOver) consider(6, HardDropStepMs);
    }
    return due;
}

void frmMain::StartGameKey() {
    // A window being unloaded takes no new game: an F2 (or "Start Game!") that was
    // already on its way when F8 or the close box went ahead arrives after the unload.
    if (QuitRequested) return;
    if (app::Mouse) LockCursor();
    lblMenu[4]->hide();
    lblMenu2[4]->hide();
    tmrStartGame->setEnabled(false);
    lblMenu[4]->setCaption(QStringLiteral("Start Game!"));
    app::StartBlinkCount = 0;
    picBoard->Cls();
    app::PlayStartSounds();
    if (!GameReady) NewGame();
    if (GameAborted) {
        app::Paused = false;
        GameAborted = false;
    }
    app::GameInProgress = true;
    GameLoop();
}

void frmMain::TakeNextBlock() {
    Piece = NextPiece;
    PieceColorX = NextColorX;
    BlockShape = NextShape;
}

void frmMain::PromoteNextBlock() {
    platform::DoEvents();
    app::AutoFall = true;
    BlockInPlay = true;
    if (app::Bubbles) TrailBubblesActive = true;
    TakeNextBlock();
    PickNextBlock();
    SetNextCells();
    DrawNextBlock();
    BlockMoved = false;
    PieceLocked = false;
}

void frmMain::GameLoop() {
    InGameLoop = true;
    VanishIndex = 0;
    VanishStep = 0;

    platform::Sleep(300);
    tmrTimeElapsed->setEnabled(true);
    picBoard->AutoRedraw = false;
    if (!GameReady) {
        SetLines();
        SetLevel();
    }
    WaitingForStart = false;
    app::AutoFall = true;
    MovePoints = 0;
    app::RandomizeFromSecondsSinceMidnight();
    PickNextBlock();
    SetNextCells();
    TakeNextBlock();
    BlockInPlay = true;
    PickNextBlock();
    SetNextCells();
    DrawNextBlock();

    for (;;) {
        if (GameOver) {
            ShowGameOver();
            break;
        }
        // Let events run, waiting for input or the next due slot (never past it).
        platform::DoEventsUntil(NextSlotDue());
        if (QuitRequested) break;
        if (app::Paused) continue;
        if (!BlockInPlay) {
            PromoteNextBlock();
            continue;
        }
        // A minimised game stands still, whatever turned the fall back on meanwhile
        // (the next block's promotion, a slide after a drop).
        if (app::AutoFall && !WindowMinimized) {
            tmrTimeElapsed->setEnabled(true);
            if (SlotDue(0, app::DropInterval)) {
                MoveBlockDown();
                BlockMoved = true;
            }
        }
        if (CommandPending && SlotDue(1, 40)) ProcessMove();
        if (CaptionActive && SlotDue(2, CaptionStepMs)) AnimateCaption();
        if (ScoreRolling && SlotDue(3, ScoreRollDelay)) RollScore();
        if (LinesClearing && SlotDue(4, VanishDelay)) LineClearStep();
        if ((BubblesActive || TrailBubblesActive) && SlotDue(5, FrameStepMs)) BubbleFrame();
        if (HardDropOn) {
            if (!HardDropRunning) HardDropOn = false;
            else if (!GameOver && SlotDue(6, HardDropStepMs)) MoveBlockDown();
        }
        if (PassObserver) PassObserver();
    }
    InGameLoop = false;
}

void frmMain::ApplyAnimSpeed() {
    struct Speeds { int32_t caption, hardDrop, frame; };
    static constexpr Speeds kSpeeds[7] = {
        {10, 12, 18}, {9, 10, 16}, {8, 9, 14}, {7, 8, 12}, {6, 7, 10}, {5, 6, 9}, {4, 5, 8}};
    if (app::AnimSpeed < 1 || app::AnimSpeed > 7) return;
    const Speeds& s = kSpeeds[app::AnimSpeed - 1];
    HardDropStepMs = s.hardDrop;
    FrameStepMs = s.frame;
    CaptionStepMs = s.caption;
}

}  // namespace game
