// Scripted games around line clears: each stage lays out a board and rests a block
// where the next fall step locks it; the script records every lock and every step of
// the line-clear slot as the real game loop runs them on the virtual clock.
#pragma once

#include "app/globals.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace clear_script {

using game::Block;
using game::CellPos;
using testing_support::GameWindow;
using testing_support::cellOf;
using testing_support::tileOf;

// A settled cell's colour: varies along the row and the column, so a row that lands
// in the wrong place shows in its colours.
inline int colourAt(int x, int y) { return 20 * ((x + 2 * y) % 9); }
constexpr int kBlockColour = 200;

// Empties the board (model only).
inline void clearBoard(game::frmMain& w) {
    for (int y = 0; y <= 23; ++y)
        for (int x = 0; x <= 9; ++x) w.Board(x, y) = false;
    w.BoardColorX.clear();
    w.TopRow = 23;
}

// Settles the '#' cells of `rows`, whose last line is board row 23.
inline void settleRows(game::frmMain& w, const std::vector<std::string>& rows) {
    const int top = 24 - static_cast<int>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int y = top + static_cast<int>(i);
        for (int x = 0; x <= 9; ++x) {
            if (rows[i][static_cast<size_t>(x)] != '#') continue;
            w.Board(x, y) = true;
            w.BoardColorX(x, y) = colourAt(x, y);
            w.TopRow = std::min(w.TopRow, y);
        }
    }
}

// Makes every board picture show the settled cells (and the falling block on picBoard).
inline void showBoard(game::frmMain& w) {
    w.picBuffer = w.picBG;
    for (int y = 0; y <= 23; ++y)
        for (int x = 0; x <= 9; ++x)
            if (w.Board(x, y)) w.DrawCell(w.picBuffer, x, y, w.BoardColorX(x, y));
    w.picAnimBuffer = w.picBuffer;
    w.picBoard->blit(0, 0, w.picBuffer);
}

// A vertical I in column x with its top cell at row `top`.
inline Block column(int x, int top) {
    return Block{{{x, top}, {x, top + 1}, {x, top + 2}, {x, top + 3}}};
}
// A horizontal I at row y from column x.
inline Block bar(int x, int y) { return Block{{{x, y}, {x + 1, y}, {x + 2, y}, {x + 3, y}}}; }

// Puts the falling block at rest on `cells`, drawn, as after a free fall step.
inline void restBlock(game::frmMain& w, const Block& cells) {
    w.Piece = cells;
    w.PieceColorX = kBlockColour;
    for (const CellPos& c : cells) w.DrawCell(*w.picBoard, c.X, c.Y, kBlockColour);
    w.BlockInPlay = true;
    w.PieceLocked = false;
    w.PieceActive = true;
    w.Landed = false;
    w.DropContact = false;
    app::LastKey = 0;
    app::AutoFall = true;
}

// The board model at one moment: the colour of every settled cell, -1 where free.
struct Snapshot {
    std::array<int32_t, 240> colour{};
    int32_t at(int x, int y) const { return colour[static_cast<size_t>(10 * y + x)]; }
    // Rows from..23 as text, '#' settled.
    std::vector<std::string> rows(int from = 0) const {
        std::vector<std::string> out;
        for (int y = from; y <= 23; ++y) {
            std::string r;
            for (int x = 0; x <= 9; ++x) r += at(x, y) >= 0 ? '#' : '.';
            out.push_back(r);
        }
        return out;
    }
};

inline Snapshot snapshot(const game::frmMain& w) {
    Snapshot s;
    for (int y = 0; y <= 23; ++y)
        for (int x = 0; x <= 9; ++x)
            s.colour[static_cast<size_t>(10 * y + x)] = w.Board(x, y) ? w.BoardColorX(x, y) : -1;
    return s;
}

// Every cell of `board` shows what the model `m` holds: its tile, or clean background.
// Cells listed in `skip` (a falling block drawn over the board) are not compared.
inline ::testing::AssertionResult showsModel(const game::frmMain& w, const platform::Surface& board,
                                             const Snapshot& m, const Block* skip = nullptr) {
    for (int y = 0; y <= 23; ++y)
        for (int x = 0; x <= 9; ++x) {
            if (skip && std::any_of(skip->begin(), skip->end(),
                                    [&](const CellPos& c) { return c.X == x && c.Y == y; }))
                continue;
            const platform::Surface want = m.at(x, y) >= 0 ? tileOf(w, m.at(x, y)) : cellOf(w.picBG, x, y);
            if (!(cellOf(board, x, y) == want))
                return ::testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") should show "
                       << (m.at(x, y) >= 0 ? "its tile" : "background");
        }
    return ::testing::AssertionSuccess();
}
inline ::testing::AssertionResult showsModel(const game::frmMain& w, const platform::Surface& board,
                                             const Block* skip = nullptr) {
    return showsModel(w, board, snapshot(w), skip);
}

// The columns of row y that show clean background.
inline std::vector<int> clearColumns(const game::frmMain& w, const platform::Surface& board, int y) {
    std::vector<int> cols;
    for (int x = 0; x <= 9; ++x)
        if (cellOf(board, x, y) == cellOf(w.picBG, x, y)) cols.push_back(x);
    return cols;
}

inline int countSound(const std::string& what) {
    const auto& log = app::SoundLog();
    return static_cast<int>(std::count(log.begin(), log.end(), what));
}

struct LockRecord {
    uint32_t tick = 0;
    std::array<int32_t, 5> fullRows{};
    int32_t fullLineCount = 0, linesToVanish = 0, vanishIndex = 0, vanishStep = 0;
    int32_t score = 0, level = 0, levelLines = 0, scoreRollDelay = 0;
    bool linesClearing = false;
    Snapshot model;
    platform::Surface board, buffer;
};

struct StepRecord {
    uint32_t tick = 0;
    size_t stage = 0;
    int32_t vanishIndex = 0, vanishStep = 0, linesToVanish = 0, topRow = 0;
    bool linesClearing = false, captionActive = false;
    int32_t level = 0, levelLines = 0, dropInterval = 0, captionY = 0, bubbleY = 0;
    int clearSounds = 0;
    bool pieceShown = false;  // the next block is drawn over the board at `piece`
    Block piece{};
    Snapshot model;
    platform::Surface board, buffer;
};

// Runs one game through a list of stages. A stage is laid out at the end of the first
// pass that has a block in play, none locked, and `ready` true (by default: no clear
// running); its block then locks at the very next pass.
class Script {
public:
    // The board pictures are compared with the model cell by cell: no bubbles rise
    // over them.
    explicit Script(GameWindow& g) : g_(g) { app::Bubbles = false; }

    void stage(std::function<void(game::frmMain&)> setUp,
               std::function<bool(game::frmMain&)> ready = {}) {
        stages_.push_back({std::move(setUp), std::move(ready)});
    }
    // Called on every pass once the last stage has locked and no clear runs; the game
    // ends when it returns true (by default at once).
    std::function<bool(game::frmMain&)> whenDone;
    // Called at the end of every pass.
    std::function<void(game::frmMain&)> everyPass;

    void play(uint32_t limitMs = 120000) {
        game::frmMain& w = g_.w();
        g_->PassObserver = [this, &w] { observe(w); };
        g_.endAt(g_.now() + limitMs);
        g_.play();
        g_->PassObserver = nullptr;
    }

    std::vector<LockRecord> locks;
    std::vector<StepRecord> steps;

private:
    struct Stage {
        std::function<void(game::frmMain&)> setUp;
        std::function<bool(game::frmMain&)> ready;
    };

    void observe(game::frmMain& w) {
        if (waiting_ && !w.BlockInPlay && w.PieceLocked) {
            waiting_ = false;
            LockRecord r;
            r.tick = g_.now();
            r.fullRows = w.FullRows;
            r.fullLineCount = w.FullLineCount;
            r.linesToVanish = w.LinesToVanish;
            r.vanishIndex = w.VanishIndex;
            r.vanishStep = w.VanishStep;
            r.linesClearing = w.LinesClearing;
            r.score = w.Score;
            r.level = app::Level;
            r.levelLines = w.LevelLines;
            r.scoreRollDelay = w.ScoreRollDelay;
            r.model = snapshot(w);
            r.board = w.picBoard->image();
            r.buffer = w.picBuffer;
            locks.push_back(std::move(r));
        }
        if (w.Timers[4].Last != lastSlot4_) {
            lastSlot4_ = w.Timers[4].Last;
            StepRecord s;
            s.tick = g_.now();
            s.stage = next_ == 0 ? 0 : next_ - 1;
            s.vanishIndex = w.VanishIndex;
            s.vanishStep = w.VanishStep;
            s.linesToVanish = w.LinesToVanish;
            s.topRow = w.TopRow;
            s.linesClearing = w.LinesClearing;
            s.captionActive = w.CaptionActive;
            s.level = app::Level;
            s.levelLines = w.LevelLines;
            s.dropInterval = app::DropInterval;
            s.captionY = w.CaptionY;
            s.bubbleY = w.BubbleY;
            s.clearSounds = countSound("fx:0");
            s.pieceShown = w.BlockInPlay && w.PieceActive;
            s.piece = w.Piece;
            s.model = snapshot(w);
            s.board = w.picBoard->image();
            s.buffer = w.picBuffer;
            steps.push_back(std::move(s));
        }
        if (everyPass) everyPass(w);
        if (!waiting_ && next_ < stages_.size() && w.BlockInPlay && !w.PieceLocked) {
            Stage& st = stages_[next_];
            if (st.ready ? st.ready(w) : !w.LinesClearing) {
                ++next_;
                st.setUp(w);
                // The fall slot fires at the next pass: the block locks there.
                const int32_t wait = std::max<int32_t>(app::DropInterval, 0) + 1;
                w.Timers[0].Last = static_cast<int32_t>(g_.now() - static_cast<uint32_t>(wait));
                waiting_ = true;
                return;
            }
        }
        if (!waiting_ && next_ == stages_.size() && !w.LinesClearing) {
            if (!whenDone || whenDone(w)) w.QuitRequested = true;
        }
    }

    GameWindow& g_;
    std::vector<Stage> stages_;
    size_t next_ = 0;
    bool waiting_ = false;
    int32_t lastSlot4_ = 0;
};

// A stage: a board of `rows` (the last one row 23) and the falling block resting on `block`.
inline std::function<void(game::frmMain&)> layout(std::vector<std::string> rows, Block block) {
    return [rows = std::move(rows), block](game::frmMain& w) {
        clearBoard(w);
        settleRows(w, rows);
        showBoard(w);
        restBlock(w, block);
    };
}

// `n` full rows at the bottom once a vertical I in column 0 (rows 20 to 23) locks.
inline std::function<void(game::frmMain&)> clearOf(int n) {
    std::vector<std::string> rows(4, "..........");
    for (int i = 0; i < n; ++i) rows[static_cast<size_t>(3 - i)] = ".#########";
    return layout(rows, column(0, 20));
}

}  // namespace clear_script
