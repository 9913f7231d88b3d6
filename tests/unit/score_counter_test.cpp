// The rolling score counter, read off the SCORE panel's pixels after every step: it
// counts up one at a time, centred, with no leading zero, and every roll ends.
#include "clear_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace clear_script;

namespace {

// The clean SCORE panel of the small layout.
const platform::Surface& panelArt(const game::frmMain& w) { return w.ilKelvara.ListImages(12); }

std::optional<int> digitAt(const game::frmMain& w, const platform::Surface& panel, int x) {
    platform::Surface cell(14, 22);
    cell.blit(0, 0, 14, 22, panel, x, 50);
    for (int d = 0; d < 10; ++d)
        if (cell == w.picDigit[static_cast<size_t>(d)]) return d;
    return std::nullopt;
}

// True when the digit row of the panel shows nothing outside x from..to - 1.
bool bareOutside(const game::frmMain& w, const platform::Surface& panel, int from, int to) {
    const platform::Surface& art = panelArt(w);
    for (int y = 50; y < 72; ++y)
        for (int x = 0; x < panel.width(); ++x)
            if ((x < from || x >= to) && panel.pixel(x, y) != art.pixel(x, y)) return false;
    return true;
}

// The number the panel shows, read as a player would: m digits centred on x = 66 and
// nothing else in the digit row. -1 when the panel shows no such number (a leading
// zero counts as none: a player would read it as a misdrawn panel). 0 when bare.
int shownNumber(const game::frmMain& w, const platform::Surface& panel) {
    if (bareOutside(w, panel, 0, 0)) return 0;
    for (int m = 6; m >= 1; --m) {
        int value = 0;
        bool ok = true;
        for (int k = m - 1; k >= 0 && ok; --k) {
            const auto d = digitAt(w, panel, 52 + 7 * m - 14 * k);
            ok = d.has_value() && !(k == m - 1 && *d == 0);
            if (ok) value = 10 * value + *d;
        }
        if (ok && bareOutside(w, panel, 66 - 7 * m, 66 + 7 * m)) return value;
    }
    return -1;
}

int shownNumber(GameWindow& g) { return shownNumber(g.w(), g->picScore->image()); }

// Adds `gain` as a lock would and runs the roll to its end, reading the panel after
// every step. Returns the numbers shown.
std::vector<int> roll(GameWindow& g, int gain, size_t stepLimit = 2000000) {
    g->MovePoints = gain;
    g->UpdateScore();
    std::vector<int> seen;
    while (g->ScoreRolling && seen.size() < stepLimit) {
        g->RollScore();
        seen.push_back(shownNumber(g));
    }
    return seen;
}

// Puts the counter at `value` as a finished roll leaves it.
void startAt(GameWindow& g, int value) {
    if (value == 0) return;
    g->MovePoints = value - g->Score;
    g->UpdateScore();
    g->ScoreFinish = true;
    g->RollScore();
    ASSERT_EQ(shownNumber(g), value);
}

}  // namespace

TEST(ScoreCounter, EveryRollCountsUpByOneToItsTargetAndEnds) {
    struct Case { int start, gain; };
    const Case cases[] = {
        {0, 7},      {7, 118},    {0, 9},     {9, 1},      {99, 1},      {999, 1},
        {5, 1000},   {42, 1000},  {0, 1120},  {9999, 1},   {99999, 1},   {999990, 9},
        {123456, 5600}, {0, 15},  {12, 88},   {500, 5600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.gain));
        GameWindow g;
        startAt(g, c.start);
        const std::vector<int> seen = roll(g, c.gain);
        ASSERT_FALSE(g->ScoreRolling) << "the roll never ended";
        ASSERT_EQ(seen.size(), static_cast<size_t>(c.gain));
        for (size_t i = 0; i < seen.size(); ++i)
            ASSERT_EQ(seen[i], c.start + static_cast<int>(i) + 1) << "step " << i;
        EXPECT_EQ(g->ScoreShown[0], (c.start + c.gain) % 10);
    }
}

TEST(ScoreCounter, TheWorkedExampleShowsItsDigitsWhereThePlayerExpectsThem) {
    GameWindow g;
    auto x = [&](int d, int at) { return digitAt(g.w(), g->picScore->image(), at) == d; };
    roll(g, 7);
    EXPECT_TRUE(x(7, 59));
    g->MovePoints = 118;
    g->UpdateScore();
    EXPECT_EQ(g->ScoreXOff, 0);
    for (int i = 0; i < 3; ++i) g->RollScore();  // 8, 9, then 10 in the two-digit layout
    EXPECT_TRUE(x(1, 52) && x(0, 66));
    while (shownNumber(g) != 99) g->RollScore();
    EXPECT_TRUE(x(9, 52) && x(9, 66));
    g->RollScore();
    EXPECT_TRUE(x(1, 45) && x(0, 59) && x(0, 73));
    EXPECT_EQ(g->ScoreXOff, 7);
    while (g->ScoreRolling) g->RollScore();
    EXPECT_TRUE(x(1, 45) && x(2, 59) && x(5, 73));
    // The hidden copy follows every step.
    platform::Surface strip(110, 22), copy(110, 22);
    strip.blit(0, 0, 110, 22, g->picScore->image(), 24, 50);
    copy.blit(0, 0, 110, 22, g->picScoreC, 24, 50);
    EXPECT_EQ(strip, copy);
}

TEST(ScoreCounter, PointsArrivingMidRollFinishTheOldRollAtOnceAndRollOnFromIt) {
    GameWindow g;
    g->MovePoints = 7;
    g->UpdateScore();
    g->RollScore();
    g->RollScore();
    EXPECT_EQ(shownNumber(g), 2);
    g->MovePoints = 118;
    g->UpdateScore();
    EXPECT_EQ(shownNumber(g), 7) << "the old target is drawn at once";
    std::vector<int> seen;
    while (g->ScoreRolling) {
        g->RollScore();
        seen.push_back(shownNumber(g));
    }
    ASSERT_EQ(seen.size(), 118u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 8 + static_cast<int>(i));
}

TEST(ScoreCounter, ASixDigitFinishDrawsAllSixDigits) {
    GameWindow g;
    startAt(g, 98765);
    g->MovePoints = 900000;
    g->UpdateScore();
    g->ScoreFinish = true;
    g->RollScore();
    EXPECT_EQ(shownNumber(g), 998765);
    EXPECT_EQ(digitAt(g.w(), g->picScore->image(), 24), 9);
}

TEST(ScoreCounter, RollsThatCannotCountStillEnd) {
    // A score of 0, one beyond six digits, or a roll that adds nothing: the panel
    // keeps what it shows and the score slot stops firing.
    {
        GameWindow g;
        g->MovePoints = 0;
        g->UpdateScore();
        g->RollScore();
        EXPECT_FALSE(g->ScoreRolling);
        EXPECT_EQ(shownNumber(g), 0);
    }
    {
        GameWindow g;
        startAt(g, 999990);
        g->MovePoints = 20;
        g->UpdateScore();
        g->RollScore();
        EXPECT_FALSE(g->ScoreRolling);
        EXPECT_EQ(shownNumber(g), 999990) << "seven digits are never drawn";
        // Points arriving then find no running roll.
        g->MovePoints = 5;
        g->UpdateScore();
        g->RollScore();
        EXPECT_FALSE(g->ScoreRolling);
    }
    for (int start : {7, 42, 777, 5000}) {
        GameWindow g;
        startAt(g, start);
        EXPECT_TRUE(roll(g, 0, 100).size() <= 1u) << start;
        EXPECT_FALSE(g->ScoreRolling) << start;
        EXPECT_EQ(shownNumber(g), start);
    }
}

TEST(ScoreCounter, TheGameLoopRollsOnItsSlotAndStops) {
    GameWindow g;
    Script s(g);
    s.stage(clearOf(1));
    std::vector<int> seen;
    uint32_t lastFiring = 0;
    s.everyPass = [&](game::frmMain& w) {
        if (static_cast<uint32_t>(w.Timers[3].Last) == lastFiring) return;
        lastFiring = static_cast<uint32_t>(w.Timers[3].Last);
        seen.push_back(shownNumber(w, w.picScore->image()));
    };
    // Ends once the slot has been quiet for a while; a slot that kept firing would
    // run the game into the script's time limit.
    s.whenDone = [&](game::frmMain& w) { return !w.ScoreRolling && g.now() > lastFiring + 500; };
    s.play();
    ASSERT_EQ(s.locks.size(), 1u);
    EXPECT_LT(g.now() - GameWindow::kStart, 60000u);
    EXPECT_EQ(g->Score, 102);
    ASSERT_EQ(seen.size(), 102u) << "one firing a step, none after the end";
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
}

TEST(ScoreCounter, TheSecondGameRollsItsFirstPointsLikeTheFirst) {
    GameWindow g;
    startAt(g, 4321);
    g->GameReady = false;
    g->NewGame();
    EXPECT_EQ(shownNumber(g), 0) << "a new game shows a bare panel";
    for (int gain : {15, 7}) {
        SCOPED_TRACE(gain);
        const int before = g->Score;
        const std::vector<int> seen = roll(g, gain);
        ASSERT_EQ(seen.size(), static_cast<size_t>(gain));
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], before + static_cast<int>(i) + 1);
    }
    EXPECT_EQ(digitAt(g.w(), g->picScore->image(), 52), 2);
    EXPECT_EQ(digitAt(g.w(), g->picScore->image(), 66), 2);
}

TEST(ScoreCounter, ThePanelLeftAfterAGameOverShowsTheFinalScore) {
    // At the top levels the next block comes the millisecond after a lock; when it
    // cannot enter, the game ends before the last lock's points have rolled on.
    GameWindow g;
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 9; ++x) g.settle(x, y);
    g->RedrawBlocks();
    app::DropInterval = 0;
    int rollingAtTheEnd = -1;
    g->PassObserver = [&] {
        if (g->GameOver && rollingAtTheEnd < 0) rollingAtTheEnd = g->Score;
    };
    g.endAt(GameWindow::kStart + 600000);
    g.play();
    ASSERT_FALSE(g->QuitRequested) << "the game ended by itself";
    ASSERT_GT(g->Score, 0);
    EXPECT_EQ(shownNumber(g), g->Score);
    EXPECT_EQ(shownNumber(g.w(), g->picScoreC), g->Score) << "the copy a restore draws from";
}
