// The rolling score counter: the SCORE panel counts up to a new score one step at a
// time, like an odometer, redrawing only the digits that change.
//
// The number is always centred on x = 66 of the panel, its digits 14 pixels apart, so
// a number one digit longer sits 7 pixels further left with its lower digits 7 pixels
// further right. While a roll climbs towards a longer number, its lower digits are
// drawn in the shorter layout (ScoreXOff 0); when the new leading digit appears, the
// whole number moves into the longer layout (ScoreXOff 7). The odometer step can only
// start from a number at most one digit shorter than its target, so a jump from one
// digit to three or four first counts on in the short layouts up to 10 (and 100).
#include "gamewindow/frmMain.h"

#include <cassert>

namespace game {

namespace {

// x of the digit of place k (0 = units) in the m-digit layout.
constexpr int digitX(int m, int k) { return 52 + 7 * m - 14 * k; }

// Digits of a score the panel can show (1 to 999999); 0 for any other value.
int digitCount(int32_t v) {
    if (v < 1 || v > 999999) return 0;
    int n = 0;
    for (; v > 0; v /= 10) ++n;
    return n;
}

}  // namespace

void frmMain::setUpScoreRoll() {
    // Big gains roll fastest.
    if (MovePoints < 10) ScoreRollDelay = 20;
    else if (MovePoints < 50) ScoreRollDelay = 10;
    else if (MovePoints < 100) ScoreRollDelay = 5;
    else if (MovePoints < 200) ScoreRollDelay = 2;
    else if (MovePoints < 300) ScoreRollDelay = 1;
    else if (MovePoints < 10000) ScoreRollDelay = 0;

    const int n = digitCount(Score);
    if (n >= 3) {
        // The first roll to a longer number counts its lower digits in the shorter
        // layout until the new leading digit shows; later rolls are in the long one.
        bool& reached = DigitsReached[static_cast<size_t>(n - 3)];
        if (!reached) {
            ScoreXOff = 0;
            reached = true;
        } else {
            ScoreXOff = 7;
        }
        if (n == 4) {
            IntroUnits = PrevScore % 10;
            IntroTens = PrevScore / 10;
        }
    }
    int32_t v = Score;
    for (int k = 0; k < n; ++k, v /= 10) ScoreTarget[static_cast<size_t>(k)] = v % 10;
    ScoreRolling = true;
}

namespace {

struct Panel {
    frmMain& w;
    void digit(int32_t d, int x) const {
        assert(d >= 0 && d <= 9);
        w.picScore->blit(x, 50, w.picDigit[static_cast<size_t>(d)]);
    }
    // The hidden copy follows the digits, for the panel's restore.
    void stripCopy() const { w.picScoreC.blit(24, 50, 110, 22, w.picScore->image(), 24, 50); }
};

}  // namespace

void frmMain::RollScore() {
    const Panel panel{*this};
    const int n = digitCount(Score);
    if (n == 0) {
        // A score of 0 or of seven digits is never drawn: the panel keeps its last
        // digits. The roll ends here; left running it would fire on every pass for
        // the rest of the game.
        panel.stripCopy();
        ScoreRolling = false;
        ScoreFinish = false;
        return;
    }
    auto shownIsTarget = [&] {
        for (size_t k = 0; k < static_cast<size_t>(n); ++k)
            if (ScoreShown[k] != ScoreTarget[k]) return false;
        return true;
    };
    auto finish = [&] {
        for (int k = 0; k < n; ++k) {
            const auto i = static_cast<size_t>(k);
            panel.digit(ScoreTarget[i], digitX(n, k));
            ScoreShown[i] = ScoreTarget[i];
        }
        ScoreFinish = false;
        ScoreRolling = false;
        if (n >= 2) ScoreXOff = 7;
    };

    if (ScoreFinish) {
        finish();
        return;
    }

    // First lead-in: a one-digit number counts on in its own layout up to 10.
    if ((n == 3 || n == 4) && PrevScore < 10) {
        ++PrevScore;
        if (PrevScore <= 9) {
            panel.digit(PrevScore, digitX(1, 0));
        } else {
            panel.digit(0, digitX(2, 0));
            panel.digit(1, digitX(2, 1));
            PrevScore = 10;
            ScoreShown.fill(0);
            ScoreShown[1] = 1;
            if (n == 4) {
                IntroUnits = 0;
                IntroTens = 1;
            }
        }
        panel.stripCopy();
        return;
    }
    // Second lead-in: a two-digit number counts on in its own layout up to 100.
    if (n == 4 && PrevScore < 100) {
        ++IntroUnits;
        bool tensChanged = false;
        if (IntroUnits > 9) {
            IntroUnits = 0;
            ++IntroTens;
            tensChanged = true;
        }
        if (IntroTens <= 9) {
            panel.digit(IntroUnits, digitX(2, 0));
            if (tensChanged) panel.digit(IntroTens, digitX(2, 1));
        } else {
            panel.digit(0, digitX(3, 0));
            panel.digit(0, digitX(3, 1));
            panel.digit(1, digitX(3, 2));
            PrevScore = 100;
            ScoreShown.fill(0);
            ScoreShown[2] = 1;
        }
        panel.stripCopy();
        return;
    }

    // A roll that has nothing to count (no points were added) ends on the number it
    // shows; and one whose leading digit already stands beyond the target's could
    // never reach it by counting up: it shows its target. Either way it ends.
    if (shownIsTarget() || ScoreTarget[static_cast<size_t>(n - 1)] < ScoreShown[static_cast<size_t>(n - 1)]) {
        finish();
        panel.stripCopy();
        return;
    }

    // The odometer step: one more, with the carries rippling up.
    int32_t& units = ScoreShown[0];
    if (++units > 9) {
        units = 0;
        if (n >= 2) {
            ScoreCarry[1] = true;
            if (n == 2) ScoreXOff = 7;
        }
    }
    panel.digit(units, n == 1 ? digitX(1, 0) : ScoreXOff + digitX(n - 1, 0));
    for (int k = 1; k <= n - 2; ++k) {
        const auto i = static_cast<size_t>(k);
        if (!ScoreCarry[i]) continue;
        if (++ScoreShown[i] > 9) {
            ScoreShown[i] = 0;
            ScoreCarry[i + 1] = true;
        }
        panel.digit(ScoreShown[i], ScoreXOff + digitX(n - 1, k));
        ScoreCarry[i] = false;
    }
    if (n >= 2 && ScoreCarry[static_cast<size_t>(n - 1)]) {
        const auto lead = static_cast<size_t>(n - 1);
        if (++ScoreShown[lead] > 9) ScoreShown[lead] = 0;
        panel.digit(ScoreShown[lead], digitX(n, n - 1));
        ScoreCarry[lead] = false;
        ScoreXOff = 7;
        // The leading digit has just appeared: the number moves to the longer layout.
        if (ScoreShown[lead] == 1)
            for (int k = 0; k <= n - 2; ++k) panel.digit(ScoreShown[static_cast<size_t>(k)], digitX(n, k));
    }
    if (shownIsTarget()) ScoreRolling = false;
    panel.stripCopy();
}

}  // namespace game
