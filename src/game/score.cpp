// Points, levels and speed: what a locked block earns, the announcements of a place in
// the score table, and the level-ups that shorten the fall interval.
#include "app/globals.h"
#include "app/random.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"

#include <array>

namespace game {

namespace {

// Line points by band of seven levels: 1 to 4 rows, and what each level of the band
// adds on top (the same for every number of rows).
struct Band {
    std::array<int32_t, 4> base;
    int32_t step;
};
constexpr std::array<Band, 3> kBands = {{
    {{100, 300, 500, 1000}, 20},    // levels 1 to 7
    {{200, 600, 1000, 2000}, 40},   // levels 8 to 14
    {{400, 1200, 2000, 4000}, 80},  // levels 15 to 21
}};

// The line bubbles of a clear of 1 to 4 rows: how many, and over how many frames
// they are released.
constexpr std::array<int32_t, 5> kBubbleCount = {0, 70, 80, 90, 100};
constexpr std::array<int32_t, 5> kBubbleSpawnFrames = {0, 40, 50, 60, 80};

bool oneToFour(int32_t n) { return n >= 1 && n <= 4; }

}  // namespace

void frmMain::AddLinesScore(int32_t Lines) {
    if (oneToFour(Lines)) BubbleCount = kBubbleCount[static_cast<size_t>(Lines)];
    // The level of the lock: a level-up this clear brings comes only when its rows
    // have vanished, and does not raise its own points; nor does the level-up of an
    // earlier clear finished at this lock.
    const int32_t L = LockLevel;
    if (L < 1 || L > 21 || Lines < 1 || Lines > 4) return;
    const Band& band = kBands[static_cast<size_t>((L - 1) / 7)];
    MovePoints += band.base[static_cast<size_t>(Lines - 1)] + (L - 1) * band.step;
}

void frmMain::UpdateScore() {
    // The digit panels of the layout in use.
    if (app::ScreenClass == 1) LayoutOffset = 1630;
    else if (app::ScreenClass == 2 && isMaximized()) LayoutOffset = 0;
    else if (app::ScreenClass == 3) LayoutOffset = -2470;

    // A roll still running first shows its target at once; the new roll starts there.
    if (ScoreRolling) {
        ScoreFinish = true;
        RollScore();
    }

    app::RandomizeFromSecondsSinceMidnight();
    PrevScore = Score;
    // The points count even while the window waits for a new layout after a change of
    // window state: nothing of the score depends on the layout, and a player who
    // maximised the window must not lose what the block earned.
    Score += MovePoints;
    announceRecords();
    setUpScoreRoll();
}

void frmMain::announceRecords() {
    // Only against a full table: with its 20th entry empty or not above 0 every score
    // would be a "record", so nothing is announced, not even a new best.
    if (app::MinHighScore <= 0) return;
    if (Score > app::TopScore && !app::RecordShown) {
        app::PlaySoundEffect(app::sfxNewRecord);
        RecordText = "New Record!";
        showRecordBanner();
        app::RecordShown = true;
        // A record is also a place in the table: no "New High Score!" after it.
        app::HighScoreShown = true;
    } else if (Score > app::MinHighScore && !app::HighScoreShown) {
        app::PlaySoundEffect(app::sfxNewHighScore);
        RecordText = "New High Score!";
        showRecordBanner();
        app::HighScoreShown = true;
    }
}

void frmMain::showRecordBanner() {
    // The banner takes the place of the "Minimum High Score:" row of the info panel.
    lblRecord->show();
    lblPrefix[4]->hide();
    lblInfo[4]->hide();
    lblRecord->move(lblPrefix[4]->pos());
    // The new banner takes the place of any text still standing there.
    startRecordTyping();
}

void frmMain::LinesCleared(int32_t Row) {
    switch (FullLineCount) {
    case 1: ++app::SingleClears; break;
    case 2: ++app::DoubleClears; break;
    case 3: ++app::TripleClears; break;
    case 4: ++app::FourLineClears; break;
    default: break;
    }
    // The collapsed board is the background of the caption and the bubbles.
    picAnimBuffer.blit(0, 0, picBuffer);

    LevelLines += FullLineCount;
    if (LevelLines >= 8) {
        if (app::Level < 21) {
            ++app::Level;
            SetLevel();
            // The caption rises from just below the last row removed.
            CaptionActive = true;
            CaptionY = (Row + 1) * 20;
            LevelLines -= 8;
            app::PlayOneShotSound("LevelUp.wav");
        }
        // At level 21 the count is no longer reduced, so every further clear speeds
        // the fall up once more.
        SetSpeed();
    }
    SetLines();

    BubbleY = (Row + 1) * 20;
    if (app::Bubbles) BubblesActive = true;
    BubbleSpawnDone = false;
    if (oneToFour(FullLineCount))
        BubbleSpawnFrames = kBubbleSpawnFrames[static_cast<size_t>(FullLineCount)];
}

void frmMain::SetSpeed() {
    // One twentieth of each difficulty's level-1 interval: twenty level-ups bring the
    // interval to exactly 0 at level 21, and it goes below 0 from there.
    int32_t step = 0;
    switch (app::DifficultyIndex) {
    case 1: step = 45; break;
    case 2: step = 40; break;
    case 3: step = 35; break;
    case 4: step = 30; break;
    default: break;
    }
    if (app::Level >= 2 && app::Level <= 21) app::DropInterval -= step;
}

}  // namespace game
