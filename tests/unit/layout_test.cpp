// The game window's layouts: which one a screen gets, where everything stands in it and
// which art it shows; the info panel beside the board on each.
#include "app/globals.h"
#include "app/score_files.h"
#include "gamewindow/frmMain.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>

using testing_support::GameWindow;

namespace {

enum class Kind { Small, MediumMaximised, MediumWindowed, Large };

struct Screen { int w, h; };
constexpr Screen kScreenOfClass[5] = {{0, 0}, {800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}};

GameWindow loadOn(Screen s, bool maxWindow, int32_t screenClass) {
    return GameWindow(1, [=](game::frmMain& w) {
        w.ScreenPixels = QSize(s.w, s.h);
        app::MaxWindow = maxWindow;
        app::ScreenClass = screenClass;
    });
}

// Twips to the pixel the runtime puts them at.
int px(double twips) { return static_cast<int>(std::floor(twips / 15 + 0.5)); }

struct Place { double left, top; };
struct Positions {
    Place frame, board, next, score, level, lines;
    double levelDigitTop, linesDigitTop;
};

// The design places of each layout (the large one's board and frame follow the width).
Positions designPlaces(Kind k, int clientWidth) {
    switch (k) {
    case Kind::Small:
        return {{4282.5, 501}, {4497.5, 728}, {1850, 525}, {8244, 525}, {8244, 2325},
                {8244, 4125}, 3075, 4875};
    case Kind::MediumMaximised:
        return {{5925, 1775}, {6150, 2000}, {3500, 1770}, {9880, 1770}, {9880, 3570},
                {9880, 5370}, 4320, 6120};
    case Kind::MediumWindowed:
        // 40 twips further right than maximised, the frame centred on 1024 x 768.
        return {{5920, 1775.5}, {6150, 2000}, {3540, 1770}, {9920, 1770}, {9920, 3570},
                {9920, 5370}, 4320, 6120};
    case Kind::Large: {
        const double W = clientWidth * 15.0;
        return {{(W - 3450) / 2, 3275}, {(W - 3000) / 2, 3500}, {5000, 3270}, {12380, 3270},
                {12380, 5070}, {12380, 6870}, 5820, 7620};
    }
    }
    return {};
}

void expectAt(const QWidget* w, Place p, const char* name) {
    EXPECT_EQ(w->x(), px(p.left)) << name;
    EXPECT_EQ(w->y(), px(p.top)) << name;
}

struct ChoiceCase {
    bool maxWindow;
    int32_t classAtLoad;
    Kind kind;
    int32_t classAfter;
};

}  // namespace

TEST(Layout, ChoiceOverMaxWindowAndScreenClass) {
    const ChoiceCase cases[] = {
        {true, 1, Kind::Small, 1},           {true, 2, Kind::MediumMaximised, 2},
        {true, 3, Kind::Large, 3},           {true, 4, Kind::MediumWindowed, 2},
        {false, 1, Kind::Small, 1},          {false, 2, Kind::Small, 1},
        {false, 3, Kind::MediumWindowed, 2}, {false, 4, Kind::MediumWindowed, 2},
    };
    struct Expect { int32_t offset, lastState; bool maximised, fixedSize; int clientW, clientH; };
    const Expect byKind[] = {
        {1630, 0, false, true, 800, 612},
        {0, 2, true, false, 0, 0},
        {0, 0, false, true, 1018, 744},  // 1024 x 768 with the frame
        {-2470, 2, true, false, 0, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "MaxWindow " << c.maxWindow << ", class " << c.classAtLoad);
        GameWindow g = loadOn(kScreenOfClass[c.classAtLoad], c.maxWindow, c.classAtLoad);
        const Expect& e = byKind[static_cast<int>(c.kind)];
        EXPECT_EQ(app::ScreenClass, c.classAfter);
        EXPECT_EQ(g->LayoutOffset, e.offset);
        EXPECT_EQ(g->LastWindowState, e.lastState);
        EXPECT_EQ(g->isMaximized(), e.maximised);
        // A fixed size cannot be maximised by a window manager: only windows are fixed.
        EXPECT_EQ(g->minimumSize() == g->maximumSize(), e.fixedSize);
        if (e.clientW) {
            EXPECT_EQ(g->width(), e.clientW);
            EXPECT_EQ(g->height(), e.clientH);
        }
        EXPECT_FALSE(g->RelayoutPending);
        EXPECT_FALSE(g->ResizeGuard);

        const Positions p = designPlaces(c.kind, g->width());
        expectAt(g->picFrame, p.frame, "picFrame");
        expectAt(g->picBoard, p.board, "picBoard");
        expectAt(g->picNextBlock, p.next, "picNextBlock");
        expectAt(g->picScore, p.score, "picScore");
        expectAt(g->picLevel, p.level, "picLevel");
        expectAt(g->picLines, p.lines, "picLines");
        EXPECT_EQ(g->picLevelDigit1->y(), px(p.levelDigitTop));
        EXPECT_EQ(g->picLinesDigit1->y(), px(p.linesDigitTop));
        // The single digits "1" and "0" stand at 10755 twips less the layout's offset.
        EXPECT_TRUE(g->picLevelDigit1->isVisible());
        EXPECT_FALSE(g->picLevelDigit2->isVisible());
        EXPECT_EQ(g->picLevelDigit1->x(), px(10755 - e.offset));
        EXPECT_EQ(g->picLinesDigit1->x(), px(10755 - e.offset));
        EXPECT_EQ(g->picLinesDigit1->picture(), g->ilGeneral.ListImages(5));
    }
}

TEST(Layout, EachLayoutShowsItsArtSet) {
    struct ArtCase { int32_t cls; bool maxWindow; bool grid; bool general; int frame, board, next, score, level, lines, scene; };
    const ArtCase cases[] = {
        {1, true, true, false, 4, 8, 10, 12, 14, 16, 2},
        {1, true, false, false, 4, 6, 10, 12, 14, 16, 2},
        {2, true, true, false, 3, 7, 9, 11, 13, 15, 1},
        {4, false, false, false, 3, 5, 9, 11, 13, 15, 1},
        {3, true, true, true, 22, 23, 18, 19, 20, 21, 16},
        {3, true, false, true, 22, 17, 18, 19, 20, 21, 16},
    };
    for (const ArtCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls << ", grid " << c.grid);
        GameWindow g(1, [&](game::frmMain& w) {
            w.ScreenPixels = QSize(kScreenOfClass[c.cls].w, kScreenOfClass[c.cls].h);
            app::MaxWindow = c.maxWindow;
            app::ScreenClass = c.cls;
            app::ShowGridLines = c.grid;
        });
        const auto& il = c.general ? g->ilGeneral : g->ilKelvara;
        const platform::Surface& board = il.ListImages(c.board);
        EXPECT_EQ(g->picFrame->picture(), il.ListImages(c.frame));
        const platform::Surface* boards[] = {&g->picBoard->picture(), &g->picBuffer, &g->picBG,
                                             &g->picAnimBuffer, &g->picBubbleBoard};
        for (const platform::Surface* s : boards) EXPECT_EQ(*s, board);
        EXPECT_EQ(g->picNextBlock->picture(), il.ListImages(c.next));
        EXPECT_EQ(g->picNextBlock2, il.ListImages(c.next));
        EXPECT_EQ(g->picScore->picture(), il.ListImages(c.score));
        EXPECT_EQ(g->picScoreC, il.ListImages(c.score));
        EXPECT_EQ(g->picLevel->picture(), il.ListImages(c.level));
        EXPECT_EQ(g->picLines->picture(), il.ListImages(c.lines));
        if (c.general) {
            // The large scene is kept aside and drawn stretched over the whole client.
            EXPECT_EQ(g->BackPicture.decode(), g->ilGeneral.ListImages(16));
            EXPECT_EQ(g->picture().width(), g->width());
            EXPECT_EQ(g->picture().height(), g->height());
        } else {
            EXPECT_EQ(g->picture(), il.ListImages(c.scene));
        }
        EXPECT_EQ(g->picBB.width(), 200);
        EXPECT_EQ(g->picBuffer2.width(), 203);
        EXPECT_EQ(g->picBuffer2.height(), 483);
    }
}

TEST(Layout, SmallAndWindowedLayoutsAreCentredOnTheScreen) {
    {
        GameWindow g = loadOn({1024, 768}, false, 2);  // small: 12095 x 9540 twips outer
        EXPECT_EQ(g->pos(), QPoint(px((1024 * 15 - 12095) / 2.0), px((768 * 15 - 9540) / 2.0)));
    }
    {
        GameWindow g = loadOn({1920, 1080}, true, 4);  // 1024 x 768 outer
        EXPECT_EQ(g->pos(), QPoint((1920 - 1024) / 2, (1080 - 768) / 2));
    }
}

TEST(Layout, AMaximisedLayoutUnMaximisedShowsTheWholeScene) {
    // A window manager may un-maximise a maximised layout, and where none runs the
    // window shows at its normal size: either way the window must show the whole
    // scene, with every panel inside it and none on the board's frame.
    struct Case { Screen screen; int32_t cls; int clientW, clientH; bool fixedSize; QPoint at; };
    const Case cases[] = {
        // The medium scene's own window, 1024 x 768 with the frame.
        {{1024, 768}, 2, 1018, 744, true, {0, 0}},
        // The large placement needs the whole screen.
        {{1280, 1024}, 3, 1274, 1000, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls);
        GameWindow g = loadOn(c.screen, true, c.cls);
        ASSERT_TRUE(g->isMaximized());
        g->WindowState = platform::forms::vbNormal;
        EXPECT_EQ(g->size(), QSize(c.clientW, c.clientH));
        EXPECT_EQ(g->minimumSize() == g->maximumSize(), c.fixedSize);
        EXPECT_EQ(g->pos(), c.at);
        const QRect client = g->rect();
        const QRect frame = g->picFrame->geometry();
        EXPECT_TRUE(client.contains(frame));
        EXPECT_TRUE(frame.contains(g->picBoard->geometry()));
        for (const QWidget* panel : {static_cast<QWidget*>(g->picNextBlock), static_cast<QWidget*>(g->picScore),
                                     static_cast<QWidget*>(g->picLevel), static_cast<QWidget*>(g->picLines)}) {
            EXPECT_TRUE(client.contains(panel->geometry()));
            EXPECT_FALSE(panel->geometry().intersects(frame));
        }
    }
}

TEST(Layout, LargePlacementFollowsTheWindowWidth) {
    GameWindow g = loadOn({1280, 1024}, true, 3);
    g->WindowState = platform::forms::vbNormal;
    g->resize(1100, 900);
    EXPECT_EQ(g->picBoard->x(), px((1100 * 15 - 3000) / 2.0));
    EXPECT_EQ(g->picFrame->x(), px((1100 * 15 - 3450) / 2.0));
    EXPECT_EQ(g->picture().width(), 1100);
    EXPECT_EQ(g->picture().height(), 900);
    // The scene is stretched, not tiled: its corners land in the client's corners.
    EXPECT_EQ(g->picture().pixel(0, 0), g->BackPicture.decode().pixel(0, 0));
}

TEST(Layout, RelayoutPendingRedrawsTheBoardInTheTail) {
    GameWindow g = loadOn({800, 600}, false, 1);
    g.settle(3, 23, 40);
    g->RelayoutPending = true;
    g->LayoutSmall();
    EXPECT_FALSE(g->RelayoutPending);
    EXPECT_EQ(testing_support::cellOf(g->picBoard->image(), 3, 23), testing_support::tileOf(g.w(), 40));
    EXPECT_EQ(g->picBuffer, g->picBoard->image());
}

TEST(InfoPanel, RowsOnEachLayout) {
    struct PanelCase { int32_t cls; bool maxWindow; int captionLeft; double top0; platform::Pixel caption, value; };
    using W = game::frmMain;
    const PanelCase cases[] = {
        {1, false, px(12095 - 2900), 6700, W::kSmallCaptionColor, W::kSmallValueColor},
        {4, false, px(12550), 200, W::kInfoCaptionColor, W::kInfoValueColor},
        {2, true, px(12550), 200, W::kInfoCaptionColor, W::kInfoValueColor},
        {3, true, -1, 200, W::kInfoCaptionColor, W::kInfoValueColor},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.cls);
        GameWindow g(1, [&](game::frmMain& w) {
            w.ScreenPixels = QSize(kScreenOfClass[c.cls].w, kScreenOfClass[c.cls].h);
            app::MaxWindow = c.maxWindow;
            app::ScreenClass = c.cls;
            app::PlayerName = "Ann";
            app::Difficulty = 700;
            app::Mouse = true;
        });
        // The row reads the current table, not a limit kept from before.
        app::CreateDefaultScoreFiles();
        app::MinHighScore = 1234;
        g->ShowInfoPanel();
        const std::string minimum = std::to_string(app::DefaultScoreTable()[19].Score + 1);
        const char* captions[] = {"Time Elapsed:", "Player:", "Difficulty:", "Control:", "Minimum High Score:", ""};
        const char* values[] = {"00:00:00", "Ann", "Hard", "Mouse", minimum.c_str(), ""};
        // The large layout's rows stand 2900 twips left of the window's outer edge.
        const int left = c.captionLeft >= 0 ? c.captionLeft : px(g->width() * 15 + 95 - 2900);
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g->lblPrefix[i]->caption().toStdString(), captions[i]);
            EXPECT_EQ(g->lblInfo[i]->caption().toStdString(), values[i]);
            EXPECT_TRUE(g->lblPrefix[i]->isVisible());
            EXPECT_EQ(g->lblPrefix[i]->x(), left);
            EXPECT_EQ(g->lblPrefix[i]->y(), px(c.top0 + 350.0 * static_cast<double>(i)));
            EXPECT_EQ(g->lblInfo[i]->y(), g->lblPrefix[i]->y());
            EXPECT_EQ(g->lblInfo[i]->x(), left + g->lblPrefix[i]->width() + px(80));
            EXPECT_EQ(g->lblPrefix[i]->foreColor(), c.caption);
            EXPECT_EQ(g->lblInfo[i]->foreColor(), c.value);
        }
        EXPECT_EQ(app::DifficultyName, "Hard");
    }
}

TEST(InfoPanel, WithoutAScoreTableTheMinimumIsOne) {
    GameWindow g;
    for (int32_t i = 1; i <= 4; ++i) std::remove(app::ScoreFilePath(i).c_str());
    app::MinHighScore = 500;  // a limit from a table that is gone
    g->ShowInfoPanel();
    EXPECT_EQ(g->lblInfo[4]->caption(), QStringLiteral("1"));
}

TEST(InfoPanel, HiddenWithoutDisplayInfoAndRowFourGivesWayToTheRecord) {
    GameWindow g;
    app::DisplayInfo = false;
    app::ElapsedText = "00:01:02";
    g->ShowInfoPanel();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(g->lblPrefix[i]->isVisible());
        EXPECT_FALSE(g->lblInfo[i]->isVisible());
    }
    EXPECT_EQ(g->lblInfo[0]->caption(), QStringLiteral("00:01:02"));

    app::DisplayInfo = true;
    g->lblRecord->setCaption(QStringLiteral("New Record!"));
    g->ShowInfoPanel();
    EXPECT_FALSE(g->lblPrefix[4]->isVisible());
    EXPECT_FALSE(g->lblInfo[4]->isVisible());
    EXPECT_TRUE(g->lblInfo[3]->isVisible());
}

TEST(Layout, LoadingDecodesOnlyWhatTheLayoutShows) {
    {
        // Small: the sprites, the digits and the small set; no other scene.
        GameWindow g = loadOn({800, 600}, true, 1);
        EXPECT_EQ(g->ilGeneral.decodedCount(), 15);
        EXPECT_EQ(g->ilKelvara.decodedCount(), 7);  // scene, frame, board, four panels
    }
    {
        // Large: the sprites, the digits and the large set; nothing of the other two.
        // The scene is decoded only to be stretched and is not kept: the window holds
        // its stretched copy.
        GameWindow g = loadOn({1280, 1024}, true, 3);
        EXPECT_EQ(g->ilGeneral.decodedCount(), 21);  // all but the other board art and the scene
        EXPECT_EQ(g->ilKelvara.decodedCount(), 0);
    }
}
