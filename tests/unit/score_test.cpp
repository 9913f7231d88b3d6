// Points, levels and speed: what clears score, when the level rises, how the fall
// speeds up, and the record announcements, in scripted games on the virtual clock.
#include "clear_script.h"

#include <gtest/gtest.h>

#include <map>

using namespace clear_script;

namespace {
// The digit pictures follow one another in ilGeneral from index 5, so digit 0 is image 5 and digit
// 9 is image 14. Pass a single digit: a larger number would pick an image past the digits.
const platform::Surface& digitImage(const game::frmMain& w, int d) { return w.ilGeneral.ListImages(d + 5); }
}  // namespace

// The expected points fit a pattern. The base of 100, 300, 500 or 1000 for one to four rows
// doubles with each band, and each level above the first adds 20, 40 or 80 by band. Three rows at
// level 14 give 2 * 500 + 13 * 40 = 1520, and four rows at level 21 give 4 * 1000 + 20 * 80 =
// 5600. The bubble count is 60 plus 10 for each row.
TEST(Points, LinePointsGoByRowsAndABandOfSevenLevels) {
    struct Case { int level, lines, points, bubbles; };
    const Case cases[] = {
        {1, 1, 100, 70},   {1, 2, 300, 80},    {1, 3, 500, 90},    {1, 4, 1000, 100},
        {7, 1, 220, 70},   {7, 4, 1120, 100},  {8, 1, 480, 70},    {8, 2, 880, 80},
        {14, 3, 1520, 90}, {15, 1, 1520, 70},  {21, 4, 5600, 100}, {21, 1, 2000, 70},
        // Outside the table nothing is added; the bubble count follows the rows only.
        {0, 1, 0, 70},     {22, 4, 0, 100},    {5, 0, 0, -1},      {5, 5, 0, -1},
    };
    GameWindow g;
    for (const Case& c : cases) {
        // The level goes into LockLevel and not into app::Level, because the rows score by the
        // level held at the lock.
        g->LockLevel = c.level;
        // Starting from 7 instead of 0 shows that the row points are added to what the move has
        // already earned and do not replace it.
        g->MovePoints = 7;
        // No valid clear gives -1, so finding it afterwards proves that AddLinesScore left the
        // count alone, as it must for 0 or 5 rows.
        g->BubbleCount = -1;
        g->AddLinesScore(c.lines);
        EXPECT_EQ(g->MovePoints, 7 + c.points) << "level " << c.level << ", " << c.lines << " rows";
        EXPECT_EQ(g->BubbleCount, c.bubbles) << "level " << c.level << ", " << c.lines << " rows";
    }
}

TEST(Points, OneRowScoresByTheBandOfTheLevelAtTheLock) {
    struct Case { int level; int32_t linePoints; };
    // The levels on both sides of each band edge: one row jumps from 220 to 480 between levels 7
    // and 8, and from 720 to 1520 between 14 and 15.
    for (const Case& c : {Case{7, 220}, Case{8, 480}, Case{14, 720}, Case{15, 1520}}) {
        GameWindow g;
        Script s(g);
        auto clear = clearOf(1);
        s.stage([&](game::frmMain& w) {
            // The level has to be in place before the block that clears the row locks, as the
            // score is taken from it at that moment.
            app::Level = c.level;
            clear(w);
        });
        s.play();
        ASSERT_EQ(s.locks.size(), 1u);
        // The lock itself earns 2 points on top of the row points, so at level 7 the score is 2 +
        // 220 = 222.
        EXPECT_EQ(s.locks[0].score, 2 + c.linePoints) << "level " << c.level;
    }
}

// Eight lines make a level. With six already counted, four more give 10: eight are used up by the
// rise to level 8 and two carry over.
TEST(Points, FourRowsAtLevelSevenScoreThereAndTheLevelRisesWhenTheyHaveVanished) {
    GameWindow g;
    app::Difficulty = 800;
    app::DifficultyIndex = 2;
    Script s(g);
    auto clear = clearOf(4);
    s.stage([&](game::frmMain& w) {
        app::Level = 7;
        w.LevelLines = 6;
        // Each level takes a twentieth of the difficulty off the interval, here 40. Level 7 is six
        // rises above level 1, which leaves 800 - 240 = 560.
        app::DropInterval = 800 - 6 * 40;
        clear(w);
    });
    s.play();

    ASSERT_EQ(s.locks.size(), 1u);
    // Four rows at level 7 give 1000 + 6 * 20 = 1120. Scored at level 8 they would give 2000 + 7 *
    // 40 = 2280, so this also tells which level was used.
    EXPECT_EQ(s.locks[0].score, 2 + 1120);
    EXPECT_EQ(s.locks[0].level, 7);
    EXPECT_EQ(s.locks[0].levelLines, 6);
    // The size is asserted first because the loop and back() below rely on it.
    ASSERT_EQ(s.steps.size(), 20u);
    // The last step is left out here and tested on its own below: level, lines and interval must
    // hold still until the final step of the vanishing.
    for (size_t i = 0; i + 1 < s.steps.size(); ++i) {
        EXPECT_EQ(s.steps[i].level, 7) << "step " << i;
        EXPECT_EQ(s.steps[i].dropInterval, 560) << "step " << i;
    }
    const StepRecord& last = s.steps.back();
    EXPECT_EQ(last.level, 8);
    EXPECT_EQ(last.levelLines, 2);
    EXPECT_EQ(last.dropInterval, 520);
    EXPECT_TRUE(last.captionActive);
    EXPECT_EQ(last.captionY, 480) << "just below row 23, the last row removed";
    EXPECT_EQ(g->Score, 1122);
    EXPECT_EQ(app::FourLineClears, 1);
    EXPECT_EQ(countSound("shot:LevelUp.wav"), 1);
    // The panels have to follow the new values as well: level 8, and the two lines carried over.
    EXPECT_EQ(g->picLevelDigit1->picture(), digitImage(g.w(), 8));
    EXPECT_EQ(g->picLinesDigit1->picture(), digitImage(g.w(), 2));
}

// Two rows at level 7 with six lines to go, then a block that completes two rows
// of its own while the first two still vanish: the lock finishes the running clear,
// which raises the level, but the new rows score at the level of their lock.
TEST(Points, RowsLockedWhileTheLastClearStillVanishesScoreAtTheLevelOfTheirLock) {
    GameWindow g;
    app::Difficulty = 800;
    app::DifficultyIndex = 2;
    Script s(g);
    // The falling column fills column 0 in rows 20 to 23. That completes the two lower rows, while
    // the two upper ones still miss their cell in column 1, ready for the second block.
    auto first = layout({"..########", "..########", ".#########", ".#########"}, column(0, 20));
    s.stage([&](game::frmMain& w) {
        app::Level = 7;
        w.LevelLines = 6;
        app::DropInterval = 800 - 6 * 40;
        first(w);
    });
    s.stage(
        [](game::frmMain& w) {
            // Finds the highest filled cell of column 1 while the clear is under way, and rests a
            // four-cell column right on top of it. With that cell in row 22 the block covers rows
            // 18 to 21 and completes rows 20 and 21. The search has no lower bound and relies on
            // column 1 holding a filled cell.
            int top = 0;
            while (!w.Board(1, top)) ++top;
            restBlock(w, column(1, top - 4));
        },
        [](game::frmMain& w) { return w.LinesClearing && w.VanishIndex == 0 && w.VanishStep == 2; });
    s.play();

    ASSERT_EQ(s.locks.size(), 2u);
    // Two rows at level 7 give 300 + 6 * 20 = 420, plus 2 for the lock.
    EXPECT_EQ(s.locks[0].score, 2 + 420);
    EXPECT_EQ(s.locks[1].level, 8) << "the first clear ended at the second lock";
    // Two rows at level 8 would give 880, so the difference tells the two levels apart even though
    // app::Level already reads 8 at this lock.
    EXPECT_EQ(s.locks[1].score - s.locks[0].score, 2 + 420) << "two rows at level 7, not 8";
    EXPECT_EQ(g->Score, 844);
    EXPECT_EQ(app::Level, 8);
    // The first clear brings the count from 6 to 8, which is used up by the rise to level 8. The
    // second clear then counts 2 from zero.
    EXPECT_EQ(g->LevelLines, 2);
    EXPECT_EQ(app::DoubleClears, 2);
}

// The interval at level n is the difficulty less (n - 1) twentieths of it. For 900 that is 900 - 9
// * 45 = 495 at level 10 and 900 - 20 * 45 = 0 at level 21.
TEST(Speed, TwentyLevelUpsBringEveryDifficultyToZero) {
    struct Case { int index, difficulty, at2, at10, at20, at21; };
    const Case cases[] = {
        {1, 900, 855, 495, 45, 0}, {2, 800, 760, 440, 40, 0}, {3, 700, 665, 385, 35, 0},
        {4, 600, 570, 330, 30, 0},
        // A difficulty that names no table keeps its interval all game.
        {0, 750, 750, 750, 750, 750},
    };
    for (const Case& c : cases) {
        GameWindow g;
        app::DifficultyIndex = c.index;
        app::DropInterval = c.difficulty;
        app::Level = 1;
        g->LevelLines = 0;
        // Four rows a call make every second call a level-up, with nothing carried over.
        g->FullLineCount = 4;
        std::map<int, int32_t> at;
        // The map is written after each call, so it keeps the interval last seen at a level, and
        // the call that reaches 21 is still recorded before the loop ends.
        while (app::Level < 21) {
            g->LinesCleared(23);
            at[app::Level] = app::DropInterval;
        }
        EXPECT_EQ(at[2], c.at2) << c.difficulty;
        EXPECT_EQ(at[10], c.at10) << c.difficulty;
        EXPECT_EQ(at[20], c.at20) << c.difficulty;
        EXPECT_EQ(at[21], c.at21) << c.difficulty;
        // One sound for each rise from 1 to 21. The count is expected afresh in each case, so it
        // relies on a new GameWindow starting with no sounds recorded.
        EXPECT_EQ(countSound("shot:LevelUp.wav"), 20);
    }
}

TEST(Speed, AtLevelTwentyOneTheLinesCountOnAndEveryClearFromEightSpeedsUp) {
    GameWindow g;
    app::DifficultyIndex = 1;
    app::Level = 21;
    app::DropInterval = 0;
    g->LevelLines = 5;
    // Cleared beforehand so that a caption found active later can only come from LinesCleared.
    g->CaptionActive = false;
    struct Clear { int rows; int32_t lines, interval; };
    // The clears build on each other, so their order matters. 5 + 2 = 7 is still below eight and
    // leaves the interval at 0. From 8 on each clear takes off one step of 45, however many rows
    // it has: four rows cost the same as one.
    for (const Clear& c : {Clear{2, 7, 0}, Clear{1, 8, -45}, Clear{4, 12, -90}, Clear{1, 13, -135}}) {
        g->FullLineCount = c.rows;
        g->LinesCleared(23);
        EXPECT_EQ(app::Level, 21);
        EXPECT_EQ(g->LevelLines, c.lines);
        EXPECT_EQ(app::DropInterval, c.interval) << c.lines;
        EXPECT_FALSE(g->CaptionActive) << "no level-up caption at level 21";
    }
    EXPECT_EQ(countSound("shot:LevelUp.wav"), 0);
    // The 13 lines reached show as a 1 and a 3, since at this level the count no longer goes back
    // at eight.
    EXPECT_EQ(g->picLinesDigit2->picture(), digitImage(g.w(), 1));
    EXPECT_EQ(g->picLinesDigit1->picture(), digitImage(g.w(), 3));
}

TEST(Speed, LevelTwentyOneFallsEveryMillisecondThenOnEveryPass) {
    GameWindow g;
    app::DifficultyIndex = 2;
    Script s(g);
    auto single = clearOf(1);
    // Fall steps of the falling blocks.
    struct Fall { int block; uint32_t tick; int32_t interval; };
    std::vector<Fall> falls;
    // A lastRow of -100 means that no falling block is being followed. The block number keeps the
    // falls of different blocks apart.
    int lastRow = -100, block = 0;
    // One line short of level 21 and one step of 40 above zero, so this single row brings both the
    // last level and an interval of 0.
    s.stage([&](game::frmMain& w) {
        app::Level = 20;
        w.LevelLines = 7;
        app::DropInterval = 40;
        single(w);
        lastRow = w.Piece[0].Y;  // placed, not fallen
    });
    // Watches the block's row from outside. Between blocks the first idle pass raises the block
    // number, and the sentinel keeps further idle passes from raising it again. The first sight of
    // a new block just notes its row, as appearing is not a fall.
    s.everyPass = [&](game::frmMain& w) {
        if (!w.BlockInPlay || !w.PieceActive) {
            if (lastRow != -100) ++block;
            lastRow = -100;
            return;
        }
        if (w.Piece[0].Y != lastRow) {
            if (lastRow != -100) falls.push_back({block, g.now(), app::DropInterval});
            lastRow = w.Piece[0].Y;
        }
    };
    auto fallsAt = [&](auto pred) {
        return std::count_if(falls.begin(), falls.end(), [&](const Fall& f) { return pred(f.interval); });
    };
    // Waits for four falls at interval 0 with no clear running, then sets up another single row.
    // With the count put back to 7 it reaches eight and takes the interval from 0 to -40.
    s.stage(
        [&](game::frmMain& w) {
            w.LevelLines = 7;
            single(w);
            lastRow = w.Piece[0].Y;
        },
        [&](game::frmMain& w) { return !w.LinesClearing && fallsAt([](int32_t i) { return i == 0; }) >= 4; });
    // Keeps the game going after the last stage until enough falls below 0 are recorded. Four
    // falls of one block give the three gaps asked for below.
    s.whenDone = [&](game::frmMain&) { return fallsAt([](int32_t i) { return i < 0; }) >= 4; };
    s.play();

    ASSERT_GE(s.locks.size(), 2u);
    // The row scores at level 20, 400 + 19 * 80 = 1920, although its clear ends at level 21.
    EXPECT_EQ(s.locks[0].score, 2 + 400 + 19 * 80);
    // The first step with no clear running marks the end of the first clear. Later steps belong to
    // the second one and already show other values.
    const auto firstEnd = std::find_if(s.steps.begin(), s.steps.end(),
                                       [](const StepRecord& r) { return !r.linesClearing; });
    ASSERT_NE(firstEnd, s.steps.end());
    EXPECT_EQ(firstEnd->level, 21);
    EXPECT_EQ(firstEnd->levelLines, 0);
    EXPECT_EQ(firstEnd->dropInterval, 0);
    EXPECT_EQ(g->picLevelDigit2->picture(), digitImage(g.w(), 2));
    EXPECT_EQ(g->picLevelDigit1->picture(), digitImage(g.w(), 1));

    // At 0 the block falls once a millisecond has passed; below 0 on every pass,
    // without waiting for the clock at all.
    std::vector<uint32_t> gapsAtZero, gapsBelow;
    for (size_t i = 1; i < falls.size(); ++i) {
        const Fall &a = falls[i - 1], &b = falls[i];
        // The time between two blocks is no fall time, so a pair that spans them is dropped.
        if (a.block != b.block) continue;
        // Both falls must share the same kind of interval, so a pair that straddles the change
        // from 0 to below counts for neither list.
        if (a.interval == 0 && b.interval == 0) gapsAtZero.push_back(b.tick - a.tick);
        if (a.interval < 0 && b.interval < 0) gapsBelow.push_back(b.tick - a.tick);
    }
    // Without enough gaps the loop below would have nothing to test and would pass.
    ASSERT_GE(gapsAtZero.size(), 3u);
    for (uint32_t d : gapsAtZero) EXPECT_EQ(d, 1u);
    ASSERT_GE(gapsBelow.size(), 3u);
    for (uint32_t d : gapsBelow) EXPECT_EQ(d, 0u);

    EXPECT_EQ(app::Level, 21);
    EXPECT_EQ(app::DropInterval, -40);
    EXPECT_EQ(g->LevelLines, 8);
    EXPECT_EQ(g->picLinesDigit1->picture(), digitImage(g.w(), 8));
    // Eight lines need one digit, so the tens stay hidden.
    EXPECT_FALSE(g->picLinesDigit2->isVisibleTo(&g.w()));
}

namespace {
// What a lock is expected to announce: HighScore for passing the lowest entry of the table, Record
// for passing the best one.
enum class Banner { None, HighScore, Record };

// A copy of everything the banner tests look at, taken right after a lock, because later locks
// change the live values.
struct BannerState {
    int32_t score = 0;
    int highScoreSounds = 0, recordSounds = 0;
    std::string text;
    bool rowFourShown = false, typing = false, recordShown = false, highScoreShown = false;
    bool bannerAtRowFour = false;
};

BannerState bannerState(game::frmMain& w) {
    BannerState b;
    b.score = w.Score;
    // The sound counts are running totals, so they are compared with the sum of all announcements
    // so far and not with a single lock.
    b.highScoreSounds = countSound("fx:6");
    b.recordSounds = countSound("fx:7");
    b.text = w.RecordText;
    // Either label of row four still showing counts as the row being shown, so a half-hidden row
    // fails the test.
    b.rowFourShown = w.lblPrefix[4]->isVisibleTo(&w) || w.lblInfo[4]->isVisibleTo(&w);
    b.typing = w.tmrRecord->enabled();
    b.recordShown = app::RecordShown;
    b.highScoreShown = app::HighScoreShown;
    // The banner has to stand exactly where row four's prefix was, as it takes that row's place.
    b.bannerAtRowFour = w.lblRecord->isVisibleTo(&w) && w.lblRecord->pos() == w.lblPrefix[4]->pos();
    return b;
}
}  // namespace

TEST(Records, EachAnnouncementComesOnceAgainstAFullTable) {
    struct Case {
        const char* what;
        int32_t minHighScore, topScore;
        bool relayoutPending;
        std::vector<int> rows;          // rows cleared by each lock
        std::vector<int32_t> scores;    // the score after each lock
        std::vector<Banner> announced;  // what each lock announces
    };
    using B = Banner;
    // A limit has to be passed, not just reached: 102 against a 20th entry of 102 stays silent,
    // and 204 announces. A lock that passes both limits, such as 1002 against 500 and 1000,
    // announces the record alone. With the 20th entry empty nothing is announced at any score.
    const std::vector<Case> cases = {
        {"high score, then record", 500, 1000, false, {1, 3, 1, 2, 1},
         {102, 604, 706, 1008, 1110}, {B::None, B::HighScore, B::None, B::Record, B::None}},
        {"both limits in one lock", 500, 1000, false, {4, 1}, {1002, 1104}, {B::Record, B::None}},
        {"equal to the 20th entry", 102, 5000, false, {1, 1}, {102, 204}, {B::None, B::HighScore}},
        {"equal to the best entry", 500, 1008, false, {1, 3, 1, 2, 1},
         {102, 604, 706, 1008, 1110}, {B::None, B::HighScore, B::None, B::None, B::Record}},
        {"20th entry empty", 0, 0, false, {4, 4}, {1002, 2004}, {B::None, B::None}},
        {"while a re-layout is pending", 500, 1000, true, {3, 4}, {502, 1504},
         {B::HighScore, B::Record}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow g;
        app::MinHighScore = c.minHighScore;
        app::TopScore = c.topScore;
        g->RelayoutPending = c.relayoutPending;
        Script s(g);
        for (int n : c.rows) s.stage(clearOf(n));
        std::vector<BannerState> after;
        // Takes one copy in the first pass that sees a new lock, so entry i of the list belongs to
        // lock i.
        s.everyPass = [&](game::frmMain& w) {
            if (s.locks.size() > after.size()) after.push_back(bannerState(w));
        };
        s.play();

        ASSERT_EQ(after.size(), c.rows.size());
        int highScores = 0, records = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE("lock " + std::to_string(i + 1));
            const BannerState& b = after[i];
            EXPECT_EQ(b.score, c.scores[i]);
            highScores += c.announced[i] == B::HighScore;
            records += c.announced[i] == B::Record;
            EXPECT_EQ(b.highScoreSounds, highScores);
            EXPECT_EQ(b.recordSounds, records);
            EXPECT_EQ(b.recordShown, records > 0);
            // A record counts as a high score too: HighScoreShown is set even when both limits
            // fall in one lock and the high score gets no banner of its own.
            EXPECT_EQ(b.highScoreShown, highScores + records > 0);
            if (c.announced[i] == B::HighScore) {
                EXPECT_EQ(b.text, "New High Score!");
            }
            if (c.announced[i] == B::Record) {
                EXPECT_EQ(b.text, "New Record!");
            }
            // Once something was announced the banner keeps the place of row four, also after
            // later locks that announce nothing.
            if (highScores + records > 0) {
                EXPECT_FALSE(b.rowFourShown);
                EXPECT_TRUE(b.bannerAtRowFour);
            } else {
                EXPECT_TRUE(b.rowFourShown);
                EXPECT_FALSE(b.typing);
                EXPECT_EQ(b.text, "");
            }
        }
        // The typing is tested right after the first lock, and only where that lock already
        // announced something.
        if (c.announced.front() != B::None) {
            EXPECT_TRUE(after.front().typing);
        }
    }
}

TEST(Records, ANewHighScoreReplacesALastGamesBannerAndARecordStartsEmpty) {
    GameWindow g;
    app::MinHighScore = 10;
    app::TopScore = 100;
    // Stands for a banner left from the game before. The gain of 20 then passes the lowest entry,
    // 10, but not the best, 100.
    g->lblRecord->setCaption(QStringLiteral("New Record!"));
    g->MovePoints = 20;
    g->UpdateScore();
    EXPECT_EQ(g->RecordText, "New High Score!");
    // An erase of the old banner would eat the new one: it is replaced at once.
    EXPECT_EQ(g->lblRecord->caption(), QString());
    EXPECT_FALSE(g->tmrRollBack->enabled());
    EXPECT_TRUE(g->tmrRecord->enabled());

    // Puts back a fully written banner with no erase running, so the second half starts like the
    // first. Adding 100 makes the score 120, above the best entry.
    g->tmrRollBack->setEnabled(false);
    g->lblRecord->setCaption(QStringLiteral("New High Score!"));
    g->MovePoints = 100;
    g->UpdateScore();
    EXPECT_EQ(g->RecordText, "New Record!");
    EXPECT_EQ(g->lblRecord->caption(), QString());
    EXPECT_FALSE(g->tmrRollBack->enabled());
}

TEST(Score, BigGainsRollFastest) {
    struct Case { int32_t points, delay; };
    const Case cases[] = {{2, 20},  {9, 20},   {10, 10},  {49, 10},  {50, 5},     {99, 5},
                          {100, 2}, {199, 2},  {200, 1},  {299, 1},  {300, 0},    {9999, 0},
                          {10000, 777}};
    GameWindow g;
    for (const Case& c : cases) {
        // No gain sets a delay of 777, so finding it after 10000 points shows that UpdateScore
        // leaves the delay alone from there on. Below that the steps lie at 10, 50, 100, 200 and
        // 300 points.
        g->ScoreRollDelay = 777;
        g->MovePoints = c.points;
        // The score grows from case to case, so each case measures from where the last one ended,
        // and PrevScore has to hold that start for the roll.
        const int32_t before = g->Score;
        g->UpdateScore();
        EXPECT_EQ(g->ScoreRollDelay, c.delay) << c.points;
        EXPECT_TRUE(g->ScoreRolling);
        EXPECT_EQ(g->PrevScore, before);
        EXPECT_EQ(g->Score, before + c.points);
    }
}

TEST(LinesPanel, ShowsUpToTwoDigitsAndStaysAtNinetyNine) {
    // Above 99 the panel stays at two nines instead of showing the last two digits, so 123 does
    // not read as 23.
    struct Case { int32_t lines; int units; int tens; };  // tens -1: hidden
    const Case cases[] = {{0, 0, -1}, {7, 7, -1}, {10, 0, 1}, {42, 2, 4},
                          {99, 9, 9}, {100, 9, 9}, {123, 9, 9}, {1000, 9, 9}};
    GameWindow g;
    for (const Case& c : cases) {
        g->LevelLines = c.lines;
        g->SetLines();
        EXPECT_EQ(g->picLinesDigit1->picture(), digitImage(g.w(), c.units)) << c.lines;
        EXPECT_TRUE(g->picLinesDigit1->isVisibleTo(&g.w()));
        // The tens are hidden below ten, while the units show even for 0.
        EXPECT_EQ(g->picLinesDigit2->isVisibleTo(&g.w()), c.tens >= 0) << c.lines;
        if (c.tens >= 0) {
            EXPECT_EQ(g->picLinesDigit2->picture(), digitImage(g.w(), c.tens)) << c.lines;
        }
    }
}
