// Bubbles: one bubble traced frame by frame on the board's pixels, the pools and their
// spawn rules, and the bubbles of whole games on the virtual clock.
#include "clear_script.h"

#include "app/random.h"

#include "support/paint_spy.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <set>

using namespace clear_script;
using game::BubbleRec;
using platform::Surface;

namespace {

struct Look { int size, x, top; };
constexpr int kW[5] = {0, 11, 7, 5, 3}, kH[5] = {0, 11, 7, 5, 4};

// `clean` with bubbles drawn the way a sprite is: mask ANDed, sprite ORed.
Surface withBubbles(const game::frmMain& w, const Surface& clean, std::initializer_list<Look> looks) {
    Surface s = clean;
    for (const Look& l : looks) {
        const auto i = static_cast<size_t>(l.size - 1);
        s.blit(l.x, l.top, kW[l.size], kH[l.size], w.picBubbleMask[i], 0, 0, platform::Rop::And);
        s.blit(l.x, l.top, kW[l.size], kH[l.size], w.picBubble[i], 0, 0, platform::Rop::Or);
    }
    return s;
}

// A window whose board shows its bare art, no block in play, no effect running and no
// spawning: only the bubbles a test puts into the pools move.
void quietBoard(GameWindow& g) {
    app::Bubbles = false;
    g->BubblesActive = g->TrailBubblesActive = false;
    g->BubbleSpawnDone = true;
    g->BubbleCount = 70;
    for (BubbleRec& b : g->LineBubbles) b.Life = -1;
    for (BubbleRec& b : g->TrailBubbles) b.Life = -1;
}

int liveSlots(const game::frmMain& w, bool line, int* highest = nullptr) {
    int n = 0;
    const BubbleRec* pool = line ? w.LineBubbles.data() : w.TrailBubbles.data();
    const int size = line ? 101 : 51;
    for (int i = 0; i < size; ++i)
        if (pool[i].Life >= 0) {
            ++n;
            if (highest) *highest = i;
        }
    return n;
}

}  // namespace

TEST(Bubbles, OneBubbleRisesAPixelAFrameAndShrinksInItsLastFrames) {
    GameWindow g;
    quietBoard(g);
    const Surface clean = g->picBoard->image();
    g->LineBubbles[0] = BubbleRec{1, 60, 300, 2, 20};
    g->BubblesActive = true;

    // Two frames of waiting, then 20 drawn frames, then gone.
    std::vector<Look> expected(2, Look{0, 0, 0});
    for (int d = 1; d <= 15; ++d) expected.push_back({1, 60, 300 - d - 11});
    for (const Look& l : {Look{2, 62, 275}, Look{2, 62, 274}, Look{3, 63, 274}, Look{3, 63, 273},
                          Look{4, 64, 273}, Look{0, 0, 0}})
        expected.push_back(l);

    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        g->BubbleFrame();
        const Look& l = expected[f];
        const Surface want = l.size == 0 ? clean : withBubbles(g.w(), clean, {l});
        ASSERT_TRUE(g->picBoard->image() == want);
        EXPECT_TRUE(g->BubblesActive) << "a slot still alive keeps the effect on";
    }
    EXPECT_EQ(g->LineBubbles[0].Life, -1);
    g->BubbleFrame();
    EXPECT_FALSE(g->BubblesActive) << "the first frame without a live slot ends the effect";
    EXPECT_TRUE(g->picBoard->image() == clean);
}

TEST(Bubbles, OverlappingBubblesBothStayVisible) {
    GameWindow g;
    quietBoard(g);
    const Surface clean = g->picBoard->image();
    g->LineBubbles[0] = BubbleRec{1, 60, 300, 0, 30};
    g->LineBubbles[1] = BubbleRec{1, 65, 305, 0, 30};
    g->BubblesActive = true;
    for (int f = 1; f <= 3; ++f) {
        g->BubbleFrame();
        EXPECT_TRUE(g->picBoard->image() ==
                    withBubbles(g.w(), clean, {{1, 60, 300 - f - 11}, {1, 65, 305 - f - 11}}))
            << "frame " << f;
    }
}

TEST(Bubbles, TheCaptionStaysOnTopOfTheBubbles) {
    GameWindow g;
    quietBoard(g);
    g->LineBubbles[0] = BubbleRec{1, 95, 300, 0, 30};
    g->BubblesActive = true;
    g->CaptionActive = true;
    g->CaptionY = 305;
    g->AnimateCaption();  // the caption covers rows 287 to 304
    g->BubbleFrame();     // the bubble rises through it (rows 288 to 298)
    Surface caption(102, 18), shown(102, 18);
    caption.blit(0, 0, 102, 18, g->picCaptionBuffer, 0, 0);
    shown.blit(0, 0, 102, 18, g->picBoard->image(), 49, 304 - 17);
    EXPECT_TRUE(shown == caption);
}

TEST(Bubbles, AFrameRepaintsOnlyWhereItsBubblesAre) {
    // Bubbles run at every frame of a game: repainting the whole board each time, to
    // move a few sprites of a few pixels, would be most of what a game costs.
    GameWindow g;
    quietBoard(g);
    g->show();
    QApplication::processEvents();
    testing_support::PaintSpy spy(g->picBoard);
    g->LineBubbles[0] = BubbleRec{1, 60, 300, 0, 30};
    g->LineBubbles[1] = BubbleRec{3, 150, 100, 0, 30};
    g->BubblesActive = true;
    g->BubbleFrame();
    for (int i = 0; i < 20 && spy.painted.isEmpty(); ++i) QApplication::processEvents();
    // Each bubble's erase and draw: its sprite and the row it left.
    EXPECT_EQ(spy.painted, QRegion(60, 300 - 12, 11, 12) + QRegion(150, 100 - 6, 5, 6));
}

TEST(Bubbles, ABubbleErasesToTheBackgroundAsItIsAtThatFrame) {
    // What a bubble leaves behind is the board's background of that frame: a block
    // locked (or a row cleared) between two frames shows where the bubble was.
    GameWindow g;
    quietBoard(g);
    g->LineBubbles[0] = BubbleRec{1, 60, 300, 0, 30};
    g->BubblesActive = true;
    g->BubbleFrame();
    g->BubbleFrame();  // the bubble's rows 288 to 298 have been read twice now
    const platform::Pixel red = platform::rgb(200, 0, 0);
    g->picBuffer.fillRect(40, 280, 40, 40, red);
    g->BubbleFrame();
    // The bubble, at rows 286 to 296 now, left row 297 behind: the new background.
    for (int x = 60; x < 71; ++x) EXPECT_EQ(g->picBoard->image().pixel(x, 297), red) << x;
    EXPECT_EQ(g->picBoard->image().pixel(60, 286), withBubbles(g.w(), g->picBuffer, {{1, 60, 286}}).pixel(60, 286));
}

TEST(Bubbles, FramesDrawIntoTheBuffersTheyHaveWithoutMakingNewOnes) {
    // A frame starts from fresh whole copies of the board and of its background; made
    // anew at every frame of a game, two board-sized buffers a frame came and went, and
    // with them the heap's top pages (a game cost tens of times more from then on).
    GameWindow g;
    quietBoard(g);
    g->show();
    QApplication::processEvents();
    g->Piece = {{{4, 5}, {5, 5}, {6, 5}, {5, 6}}};
    g->BlockMoved = true;
    g->TrailBubbles[0] = BubbleRec{1, 60, 300, 0, 30};
    g->LineBubbles[0] = BubbleRec{2, 120, 200, 0, 30};
    g->TrailBubblesActive = g->BubblesActive = true;
    for (int i = 0; i < 2; ++i) g->BubbleFrame();  // the first frames make the buffers
    const uint64_t made = Surface::pixelBuffersMade();
    const Surface before = g->picBoard->image();
    for (int i = 0; i < 10; ++i) g->BubbleFrame();
    EXPECT_EQ(Surface::pixelBuffersMade() - made, 1u) << "the board itself, once: a copy was kept of it";
    EXPECT_FALSE(g->picBoard->image() == before) << "the bubbles moved on the board";
}

TEST(Bubbles, AClearSpawnsItsPoolForItsNumberOfFramesAndDiesOut) {
    struct Case { int lines, count, frames; };
    for (const Case& c : {Case{1, 70, 40}, Case{2, 80, 50}, Case{3, 90, 60}, Case{4, 100, 80}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " rows");
        GameWindow g;
        quietBoard(g);
        app::Bubbles = true;
        g->AddLinesScore(c.lines);
        g->FullLineCount = c.lines;
        g->LinesCleared(19);
        ASSERT_TRUE(g->BubblesActive);
        EXPECT_EQ(g->BubbleY, 400);
        int spawning = 0, highest = -1, frames = 0;
        while (!g->BubbleSpawnDone) {
            g->BubbleFrame();
            ++spawning;
            const int live = liveSlots(g.w(), true, &highest);
            if (spawning == 1) {
                EXPECT_EQ(live, c.count) << "every slot of the pool rises";
            }
            EXPECT_LE(highest, c.count - 1) << "no slot beyond the pool";
            ASSERT_LE(spawning, 100);
        }
        EXPECT_EQ(spawning, c.frames);
        while (g->BubblesActive && frames < 200) {
            g->BubbleFrame();
            ++frames;
        }
        EXPECT_FALSE(g->BubblesActive) << "the effect ends once the last bubble has vanished";
        EXPECT_LE(frames, 80 + 40 + 1);
        EXPECT_EQ(liveSlots(g.w(), true), 0);
    }
}

TEST(Bubbles, LineBubblesSpawnNearTheClearedRowWithinTheirRanges) {
    GameWindow g;
    quietBoard(g);
    app::Bubbles = true;
    g->BubbleCount = 100;
    g->BubbleSpawnFrames = 1000;
    std::set<int> sizes;
    for (int round = 0; round < 20; ++round) {
        for (BubbleRec& b : g->LineBubbles) b.Life = -1;
        g->SpawnLineBubbles(240);
        for (int i = 0; i < 100; ++i) {
            const BubbleRec& b = g->LineBubbles[static_cast<size_t>(i)];
            EXPECT_GE(b.Size, 1);
            EXPECT_LE(b.Size, 4);
            EXPECT_GE(b.X, 0);
            EXPECT_LE(b.X, 189);
            EXPECT_GE(b.Y, 220);
            EXPECT_LE(b.Y, 240);
            EXPECT_GE(b.Delay, 0);
            EXPECT_LE(b.Delay, 39);
            EXPECT_GE(b.Life, 20);
            EXPECT_LE(b.Life, 79);
            sizes.insert(b.Size);
        }
        EXPECT_EQ(g->LineBubbles[100].Life, -1) << "slot 100 is never used";
    }
    EXPECT_EQ(sizes.size(), 4u);
}

TEST(Bubbles, WithBubblesOffNothingSpawnsButRisingBubblesFinish) {
    GameWindow g;
    quietBoard(g);
    g->BubbleCount = 100;
    g->BubbleSpawnDone = false;
    g->BubbleSpawnFrames = 40;
    g->LineBubbles[5] = BubbleRec{2, 10, 200, 0, 3};
    g->BubblesActive = true;
    g->TrailBubblesActive = true;
    g->TrailCount = 50;
    for (int f = 0; f < 5; ++f) g->BubbleFrame();
    EXPECT_EQ(liveSlots(g.w(), true), 0);
    EXPECT_EQ(liveSlots(g.w(), false), 0);
    EXPECT_FALSE(g->BubblesActive);
    EXPECT_FALSE(g->TrailBubblesActive);
}

TEST(TrailBubbles, EachOrientationSpreadsItsBubblesOverItsOwnColumns) {
    GameWindow g;
    quietBoard(g);
    app::Bubbles = true;
    for (int id = 1; id <= 19; ++id) {
        g->BlockShape = id;
        g->Piece = game::OrientationOf(id).spawn;
        for (game::CellPos& c : g->Piece) c.Y += 10;
        int lo = 99, hi = -1;
        for (const game::CellPos& c : g->Piece) {
            lo = std::min(lo, c.X);
            hi = std::max(hi, c.X);
        }
        std::set<int> columns;
        for (int n = 0; n < 400; ++n) {
            g->SetTrailBubbleX(7);
            const int x = g->TrailBubbles[7].X;
            ASSERT_GE(x, 20 * lo) << "orientation " << id;
            ASSERT_LT(x, 20 * (hi + 1)) << "orientation " << id;
            columns.insert(x / 20);
        }
        EXPECT_EQ(static_cast<int>(columns.size()), hi - lo + 1) << "orientation " << id;
    }
}

TEST(TrailBubbles, TheyRiseAboveTheBlockOrAlongAHardDropsPath) {
    GameWindow g;
    quietBoard(g);
    app::Bubbles = true;
    g->BlockShape = 2;
    g->Piece = game::OrientationOf(2).spawn;
    struct Case { int32_t lastKey; int sizeMin, yMin, yMax; };
    g->DropFromY = 40;
    g->DropToY = 300;
    for (const Case& c : {Case{0, 2, 200 - 13, 200 - 3}, Case{app::mcLeft, 1, 200 - 13, 200 - 3},
                          Case{app::mcHardDrop, 1, 40, 300}}) {
        app::LastKey = c.lastKey;
        std::set<int> sizes;
        for (int round = 0; round < 30; ++round) {
            for (BubbleRec& b : g->TrailBubbles) b.Life = -1;
            g->TrailCount = 50;
            g->SpawnTrailBubbles(200);
            for (int i = 0; i < 50; ++i) {
                const BubbleRec& b = g->TrailBubbles[static_cast<size_t>(i)];
                ASSERT_GE(b.Y, c.yMin) << c.lastKey;
                ASSERT_LE(b.Y, c.yMax) << c.lastKey;
                ASSERT_GE(b.X, 100);  // the vertical I stands in column 5
                ASSERT_LT(b.X, 120);
                ASSERT_LE(b.Delay, 14);
                if (i != 3) sizes.insert(b.Size);
            }
            EXPECT_EQ(g->TrailBubbles[3].Size, 1) << "every trail carries one large bubble";
            EXPECT_EQ(g->TrailBubbles[50].Life, -1);
        }
        EXPECT_EQ(*sizes.begin(), c.sizeMin) << c.lastKey;
        EXPECT_EQ(*sizes.rbegin(), 4) << c.lastKey;
    }
    // Only the first TrailCount slots are spawned.
    for (BubbleRec& b : g->TrailBubbles) b.Life = -1;
    g->TrailCount = 10;
    g->SpawnTrailBubbles(200);
    EXPECT_EQ(liveSlots(g.w(), false), 10);
}

TEST(TrailBubbles, RiseInAGameOnlyWithTheSettingOn) {
    for (bool on : {true, false}) {
        GameWindow g;
        app::Bubbles = on;
        int mostLive = 0, frames = 0;
        int32_t lastFrame = g->Timers[5].Last;
        bool boardHadBubbles = false;
        g->PassObserver = [&] {
            mostLive = std::max(mostLive, liveSlots(g.w(), false));
            if (g->Timers[5].Last != lastFrame) {
                lastFrame = g->Timers[5].Last;
                ++frames;
            }
            // A bubble shows where neither a settled cell nor the block lies.
            if (!boardHadBubbles && g->BlockMoved) {
                Surface plain = g->picBuffer;
                for (const game::CellPos& c : g->Piece) g->DrawCell(plain, c.X, c.Y, g->PieceColorX);
                boardHadBubbles = !(plain == g->picBoard->image());
            }
        };
        // The first block of a game falls without a trail; every promoted one has one.
        g.endAt(g.now() + 60000);
        g.play();
        SCOPED_TRACE(on ? "Bubbles on" : "Bubbles off");
        if (on) {
            EXPECT_GT(mostLive, 5);
            EXPECT_GT(frames, 2000);
            EXPECT_TRUE(boardHadBubbles);
        } else {
            EXPECT_EQ(mostLive, 0);
            EXPECT_EQ(frames, 0);
            EXPECT_FALSE(boardHadBubbles);
        }
    }
}

TEST(Bubbles, AClearInAGameRaisesBubblesThatDieOutAndLeaveTheBoardClean) {
    GameWindow g;
    Script s(g);
    app::Bubbles = true;
    s.stage(clearOf(2));
    int mostLine = 0;
    bool sawActive = false;
    s.everyPass = [&](game::frmMain& w) {
        mostLine = std::max(mostLine, liveSlots(w, true));
        sawActive = sawActive || w.BubblesActive;
    };
    s.whenDone = [&](game::frmMain& w) { return sawActive && !w.BubblesActive; };
    s.play();
    EXPECT_EQ(mostLine, 80);
    EXPECT_FALSE(g->BubblesActive);
    EXPECT_LT(g.now() - GameWindow::kStart, 60000u);
}
