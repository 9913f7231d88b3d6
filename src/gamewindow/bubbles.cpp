// Bubbles over the board: up to 100 rise from a cleared row for a while, and up to
// 50 trail behind the falling block (along the whole path of a hard drop).
//
// A bubble frame is composed off-screen: picBubbleBoard starts as what the board
// shows, picBB as the board without any bubble (settled cells and the falling block),
// the source of every erase. Each live bubble is erased, moved up a pixel and drawn
// with its mask and sprite; at the end of its life it shrinks, keeping its centre.
// What a bubble drew goes into picBB at once, so a bubble erased later in the same
// frame restores the earlier ones it overlaps instead of wiping them. The frame
// reaches the board at once, so nothing flickers: only the rectangles the bubbles (and
// the caption) touched, which is all that differs from what the board showed, so a
// frame costs the copy and the repaint of a few small rectangles, not of the board.
// Bubbles live in fixed pools of slots and are recycled; nothing is allocated per
// bubble.
#include "app/globals.h"
#include "app/random.h"
#include "gamewindow/frmMain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

struct Sprite { int w, h; };
// Sizes 1 to 4.
constexpr std::array<Sprite, 5> kSprites = {{{0, 0}, {11, 11}, {7, 7}, {5, 5}, {3, 4}}};

// For each orientation id, the two cells whose columns are the block's leftmost and
// rightmost, in the orientation's own cell order.
struct Span { int left, right; };
constexpr std::array<Span, 20> kSpans = {{
    {0, 0},
    {0, 3}, {0, 0}, {0, 3}, {1, 3}, {0, 2}, {0, 2}, {1, 2}, {0, 3}, {2, 1}, {1, 2},
    {0, 3}, {0, 3}, {3, 0}, {0, 3}, {0, 2}, {0, 1}, {0, 3}, {3, 0}, {0, 3},
}};

}  // namespace

void frmMain::BubbleFrame() {
    SpawnTrailBubbles(Piece[0].Y * 20);
    BubbleDirty.clear();
    // Every rectangle the frame changes on picBubbleBoard is first erased to picBB (or
    // covered by the caption) before it goes to the board, so picBubbleBoard needs no
    // copy of the board; picBB's tiles are brought up to date as the frame reads them.
    const size_t tiles = static_cast<size_t>((picBB.width() + 19) / 20) * ((picBB.height() + 19) / 20);
    if (BubbleTileFrame.size() != tiles || ++BubbleFrameNumber == 0) {
        BubbleTileFrame.assign(tiles, 0);
        BubbleFrameNumber = 1;
    }
    // A block not yet moved since its promotion is not on the board yet.
    if (BlockMoved)
        for (const CellPos& c : Piece) {
            freshBubbleBackground(20 * c.X, 20 * c.Y, 20, 20);
            DrawCell(picBB, c.X, c.Y, PieceColorX);
        }
    if (BubblesActive) {
        if (!BubbleSpawnDone) SpawnLineBubbles(BubbleY);
        if (BubblesActive) DrawLineBubbles();
    }
    if (TrailBubblesActive) DrawTrailBubbles();
    // The caption stays on top of the bubbles: a bubble rising through it would
    // otherwise punch holes into the letters until the next caption step.
    if (CaptionActive) {
        picBubbleBoard.blit(49, CaptionY - 17, 102, 18, picCaptionBuffer, 0, 0);
        BubbleDirty.emplace_back(49, CaptionY - 17, 102, 18);
    }
    picBoard->blitRects(BubbleDirty, picBubbleBoard);
}

void frmMain::freshBubbleBackground(int x, int y, int w, int h) {
    const int x1 = std::max(x, 0), y1 = std::max(y, 0);
    const int x2 = std::min(x + w, picBB.width()), y2 = std::min(y + h, picBB.height());
    if (x1 >= x2 || y1 >= y2) return;
    const int columns = (picBB.width() + 19) / 20;
    for (int ty = y1 / 20; ty <= (y2 - 1) / 20; ++ty)
        for (int tx = x1 / 20; tx <= (x2 - 1) / 20; ++tx) {
            uint32_t& brought = BubbleTileFrame[static_cast<size_t>(ty * columns + tx)];
            if (brought == BubbleFrameNumber) continue;
            brought = BubbleFrameNumber;
            picBB.blit(20 * tx, 20 * ty, 20, 20, picBuffer, 20 * tx, 20 * ty);
        }
}

void frmMain::SpawnLineBubbles(int32_t Y) {
    if (!app::Bubbles) return;
    // A new clear restarts the count from where the last one stood, so "reached"
    // also covers a count already beyond a smaller clear's number of frames.
    if (++BubbleSpawnTick >= BubbleSpawnFrames) {
        BubbleSpawnDone = true;
        BubbleSpawnTick = 0;
    }
    for (int32_t i = 0; i < BubbleCount && i < 100; ++i) {
        BubbleRec& b = LineBubbles[static_cast<size_t>(i)];
        if (b.Life >= 0) continue;
        b.Size = static_cast<int32_t>(std::floor(4 * app::Rnd() + 1));
        b.Delay = app::RndInt(40);
        b.X = app::RndInt(190);
        b.Y = static_cast<int32_t>(std::floor(Y - 20 * app::Rnd()));
        b.Life = static_cast<int32_t>(std::floor(60 * app::Rnd() + 20));
    }
}

void frmMain::SpawnTrailBubbles(int32_t Y) {
    if (!app::Bubbles) return;
    for (int32_t i = 0; i < TrailCount && i < 50; ++i) {
        BubbleRec& b = TrailBubbles[static_cast<size_t>(i)];
        if (b.Life >= 0) continue;
        // Without a command the trail is of small bubbles only.
        b.Size = static_cast<int32_t>(std::floor(app::LastKey == 0 ? 3 * app::Rnd() + 2
                                                                   : 4 * app::Rnd() + 1));
        SetTrailBubbleX(i);
        b.Delay = app::RndInt(15);
        if (app::LastKey == app::mcHardDrop)
            b.Y = static_cast<int32_t>(std::floor(app::Rnd() * (DropToY - DropFromY + 1) + DropFromY));
        else
            b.Y = static_cast<int32_t>(std::nearbyint(Y - 3 - 10 * app::Rnd()));
        b.Life = static_cast<int32_t>(std::floor(60 * app::Rnd() + 20));
    }
    // Every trail carries one large bubble, until it starts to shrink.
    if (TrailBubbles[3].Life > 5) TrailBubbles[3].Size = 1;
}

void frmMain::SetTrailBubbleX(int32_t i) {
    const Span span = BlockShape >= 1 && BlockShape <= 19 ? kSpans[static_cast<size_t>(BlockShape)] : Span{0, 0};
    const int32_t cmin = Piece[static_cast<size_t>(span.left)].X;
    const int32_t cmax = Piece[static_cast<size_t>(span.right)].X;
    TrailBubbles[static_cast<size_t>(i)].X =
        static_cast<int32_t>(std::floor((cmin + app::Rnd() * (cmax - cmin + 1)) * 20));
}

void frmMain::DrawLineBubbles() {
    BubblesActive = drawBubblePool(LineBubbles.data(), std::min(BubbleCount, 100));
}

void frmMain::DrawTrailBubbles() { TrailBubblesActive = drawBubblePool(TrailBubbles.data(), 50); }

bool frmMain::drawBubblePool(BubbleRec* pool, int32_t count) {
    bool live = false;
    // Copies a rectangle of the clean background over the frame.
    auto erase = [this](int x, int y, int w, int h) {
        freshBubbleBackground(x, y, w, h);
        picBubbleBoard.blit(x, y, w, h, picBB, x, y);
        BubbleDirty.emplace_back(x, y, w, h);
    };
    for (int32_t i = 0; i < count; ++i) {
        BubbleRec& b = pool[i];
        if (b.Life < 0) continue;
        live = true;
        if (b.Delay > 0) {
            --b.Delay;
            continue;
        }
        // The last frames shrink the bubble, each size centred on the one before.
        if (b.Life == 5 && b.Size == 1) {
            erase(b.X, b.Y - 11, 11, 11);
            b.Size = 2;
            b.X += 2;
            b.Y -= 2;
        } else if (b.Life == 3 && b.Size == 2) {
            erase(b.X, b.Y - 7, 7, 7);
            b.Size = 3;
            b.X += 1;
            b.Y -= 1;
        } else if (b.Life == 1 && b.Size == 3) {
            erase(b.X, b.Y - 5, 5, 5);
            b.Size = 4;
            b.X += 1;
        }
        const auto s = static_cast<size_t>(b.Size);
        const int w = kSprites[s].w, h = kSprites[s].h;
        erase(b.X, b.Y - h - 1, w, h + 1);
        --b.Y;
        picBubbleBoard.blit(b.X, b.Y - h, w, h, picBubbleMask[s - 1], 0, 0, platform::Rop::And);
        picBubbleBoard.blit(b.X, b.Y - h, w, h, picBubble[s - 1], 0, 0, platform::Rop::Or);
        if (--b.Life < 0) erase(b.X, b.Y - h, w, h);
        picBB.blit(b.X, b.Y - h, w, h, picBubbleBoard, b.X, b.Y - h);
    }
    return live;
}

}  // namespace game
