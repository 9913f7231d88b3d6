// The two ends of a game: NewGame prepares the next one, ShowGameOver ends one.
#include "app/globals.h"
#include "app/random.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/clock.h"

namespace game {

namespace {
constexpr int kDissolveCopies = 130000;
constexpr int kDissolveFrames = 30;
constexpr int kDissolveMs = 300;

// The board art of the layout's set, with or without grid lines.
const platform::Surface& boardArt(const frmMain& f) {
    switch (app::ScreenClass) {
    case 2: return f.ilKelvara.ListImages(app::ShowGridLines ? 7 : 5);
    case 3: return f.ilGeneral.ListImages(app::ShowGridLines ? 23 : 17);
    default: return f.ilKelvara.ListImages(app::ShowGridLines ? 8 : 6);
    }
}
}  // namespace

void Dissolve(platform::forms::PictureBox& board, const platform::Surface& clean) {
    // The old board dissolves into the clean background in random 2 x 2 specks; some
    // land twice, so a few old pixels may stay until the fresh board covers them.
    // The copies themselves take a few milliseconds here, far too short to be seen,
    // so the player is shown them in frames spread over a fixed time (a slower
    // machine simply takes longer). No events run meanwhile.
    platform::Surface& image = board.imageForDrawing();
    const uint32_t start = platform::timeGetTime();
    int done = 0;
    for (int frame = 1; frame <= kDissolveFrames; ++frame) {
        for (const int upTo = kDissolveCopies * frame / kDissolveFrames; done < upTo; ++done) {
            const int x = app::RndInt(200);
            const int y = app::RndInt(480);
            image.blit(x, y, 2, 2, clean, x, y);
        }
        board.repaint();
        platform::clock().sleepUntil(start + static_cast<uint32_t>(frame * kDissolveMs / kDissolveFrames));
    }
}

void frmMain::ShowGameOver() {
    app::GameInProgress = false;
    GameOver = true;
    app::AutoFall = false;
    CommandPending = false;
    // The count is a 32-bit setting: at its largest it stays there rather than wrap.
    if (app::NumberOfGamesPlayed < INT32_MAX) ++app::NumberOfGamesPlayed;
    tmrTimeElapsed->setEnabled(false);
    // Every game's time goes into the player's total, not only that of the game whose
    // clock still shows when the window closes; the total is stored at quitting.
    app::TotalPlayingTime =
        AddPlayingTime(app::TotalPlayingTime, lblInfo[0]->caption().toStdString());
    app::SetMusicPaused(true);
    if (!GameAborted) {
        app::PlayOneShotSound("GameOver.wav");
        // The banner over the board as the game ended, uncovered left to right.
        picGameOverBG.blit(0, 0, 171, 21, picBoard->image(), 14, 200);
        picGameOverBG.blit(0, 0, picGameOverMask, platform::Rop::And);
        picGameOverBG.blit(0, 0, picGameOver, platform::Rop::Or);
        for (int i = 0; i <= 17; ++i) {
            picBoard->blit(14 + 10 * i, 200, 10, 21, picGameOverBG, 10 * i, 0);
            picBoard->repaint(14 + 10 * i, 200, 10, 21);
            platform::Sleep(120);
        }
        AddHighScore();
    }
    GameReady = false;
    WaitingForStart = true;
    lblMenu2[4]->show();
    lblMenu[4]->show();
    tmrStartGame->setEnabled(true);
    ShowInfoPanel();
}

void frmMain::NewGame() {
    picBuffer = boardArt(*this);
    GameOver = false;
    BlockInPlay = true;
    HardDropRunning = true;
    app::DropInterval = app::Difficulty;
    TopRow = 23;
    MovePoints = 0;
    Score = 0;
    Landed = false;
    DropContact = false;
    app::WheelDown = false;
    LinesClearing = false;
    CaptionActive = false;
    BubblesActive = false;
    MenuShown = false;
    for (int x = 0; x <= 9; ++x)
        for (int y = -4; y <= 23; ++y) Board(x, y) = false;
    BoardColorX.clear();
    ScoreTarget.fill(0);
    ScoreShown.fill(0);
    DigitsReached.fill(false);
    ScoreXOff = 0;
    // A caption or line bubbles cut short by the end of the last game go no further:
    // the next game's first caption starts unfaded, and no old bubble rises again
    // where it stopped when the next game's first clear runs the pool.
    CaptionFrames = 0;
    Blend.SourceConstantAlpha = 0;
    for (BubbleRec& b : LineBubbles) b.Life = -1;
    BubbleSpawnTick = 0;
    NewGameEffect();
    LevelLines = 0;
    app::Level = 1;
    SetLines();
    SetLevel();
    CleanScoreAndNextPanels();
    app::RandomizeFromTimeOfDay();
    if (app::RandColor) app::BlockColor = app::RndInt(9);
    app::ElapsedText = "00:00:00";
    lblInfo[0]->setCaption(QStringLiteral("00:00:00"));
    app::FourLineClears = app::TripleClears = app::DoubleClears = app::SingleClears = 0;
    app::RecordShown = false;
    app::HighScoreShown = false;
}

void frmMain::NewGameEffect() {
    app::PlayOneShotSound("NewGame.wav");
    if (!lblRecord->caption().isEmpty()) startRecordErase();
    Dissolve(*picBoard, picBG);
    picBoard->blit(0, 0, picBuffer);
    picBoard->repaint();
    platform::Sleep(300);
    if (app::DisplayInfo) {
        lblPrefix[4]->show();
        lblInfo[4]->show();
    }
}

void frmMain::CleanScoreAndNextPanels() {
    // The layout's own art, not what the panels last fell back to: a panel frozen under
    // a modal window keeps that picture as its background (the options dialog that
    // abandoned the game left the old next block in NEXT).
    const bool large = app::ScreenClass == 3;
    const int scoreArt = app::ScreenClass == 2 ? 11 : 12, nextArt = app::ScreenClass == 2 ? 9 : 10;
    const auto& score = large ? ilGeneral.ListImages(19) : ilKelvara.ListImages(scoreArt);
    const auto& next = large ? ilGeneral.ListImages(18) : ilKelvara.ListImages(nextArt);
    picScore->setPicture(score);
    picScoreC = score;
    picNextBlock->setPicture(next);
    picNextBlock2 = next;
}

}  // namespace game
