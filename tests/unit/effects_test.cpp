// The caption, the record banner, the game clock and the start blink, frame by frame
// and tick by tick on the virtual clock.
#include "clear_script.h"

#include "platform/events.h"
#include "support/paint_spy.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace clear_script;
using platform::Surface;

namespace {

// Lets the window's timers run until the virtual clock reads `tick`.
void runUntil(GameWindow& g, uint32_t tick) {
    while (static_cast<int32_t>(tick - g.now()) > 0) platform::DoEventsUntil(tick);
}

// The caption with its top at `top`, fully shown over `background`, as on the board.
Surface captionOver(const game::frmMain& w, const Surface& background, int top) {
    Surface s = background;
    s.blit(49, top, 102, 17, w.picCaptionMask, 0, 0, platform::Rop::And);
    s.blit(49, top, 102, 17, w.picCaption, 0, 0, platform::Rop::Or);
    return s;
}

Surface rectOf(const Surface& s, int x, int y, int w, int h) {
    Surface r(w, h);
    r.blit(0, 0, w, h, s, x, y);
    return r;
}

QString caption(const platform::forms::Label* l) { return l->caption(); }

// A lock worth `points` against a table whose 20th and best entries are given.
void lock(GameWindow& g, int32_t points, int32_t minHighScore, int32_t topScore) {
    app::MinHighScore = minHighScore;
    app::TopScore = topScore;
    g->MovePoints = points;
    g->UpdateScore();
}

}  // namespace

TEST(Caption, RisesFullyShownFor69FramesThenFadesOutByFrame324) {
    GameWindow g;
    const Surface clean = g->picBoard->image();
    g->CaptionActive = true;
    g->CaptionY = 480;
    for (int f = 1; f <= 70; ++f) {
        g->AnimateCaption();
        // The 70th frame is the first blended one, at alpha 0: still the full sprite.
        ASSERT_TRUE(g->picBoard->image() == captionOver(g.w(), clean, 480 - f - 17)) << "frame " << f;
    }
    g->AnimateCaption();
    EXPECT_FALSE(g->picBoard->image() == captionOver(g.w(), clean, 480 - 71 - 17)) << "frame 71 fades";
    Surface outside = clean;
    int frames = 71;
    while (g->CaptionActive && frames < 400) {
        g->AnimateCaption();
        ++frames;
        Surface board = g->picBoard->image();
        board.blit(49, g->CaptionY - 17, 102, 18, clean, 49, g->CaptionY - 17);
        ASSERT_TRUE(board == clean) << "the caption leaves no trail, frame " << frames;
    }
    EXPECT_EQ(frames, 324);
    EXPECT_EQ(g->CaptionY - 17, 139) << "a caption from the lowest row ends with its top at 139";
    EXPECT_TRUE(g->picBoard->image() == clean);
    EXPECT_EQ(g->CaptionFrames, 0);
    EXPECT_EQ(g->Blend.SourceConstantAlpha, 0);
}

TEST(Caption, AGameOverRemovesItAtItsNextFrame) {
    GameWindow g;
    const Surface clean = g->picBoard->image();
    g->CaptionActive = true;
    g->CaptionY = 300;
    for (int f = 0; f < 100; ++f) g->AnimateCaption();
    g->GameOver = true;
    g->AnimateCaption();
    EXPECT_FALSE(g->CaptionActive);
    EXPECT_TRUE(g->picBoard->image() == clean);
    EXPECT_EQ(g->CaptionFrames, 0);
    EXPECT_EQ(g->Blend.SourceConstantAlpha, 0);
}

TEST(Caption, ACaptionCutByTheEndOfAGameLeavesTheNextGamesCaptionUnfaded) {
    GameWindow g;
    auto levelUp = [](game::frmMain& w) {
        w.LevelLines = 7;
        clearOf(1)(w);
    };
    {
        // The first game is abandoned from the menu half-way through its fade.
        Script first(g);
        first.stage(levelUp);
        first.whenDone = [](game::frmMain&) { return false; };
        first.everyPass = [](game::frmMain& w) {
            if (w.CaptionFrames < 150 || w.GameOver) return;
            w.CaptionActive = false;
            w.GameAborted = true;
            app::Paused = true;
            w.GameOver = true;
        };
        first.play();
        ASSERT_TRUE(g->WaitingForStart);
        ASSERT_GT(g->Blend.SourceConstantAlpha, 50);
    }
    Script second(g);
    second.stage(levelUp);
    bool sawFrame70 = false;
    second.everyPass = [&](game::frmMain& w) {
        if (w.CaptionFrames != 70 || sawFrame70) return;
        sawFrame70 = true;
        const int top = w.CaptionY - 17;
        EXPECT_TRUE(rectOf(w.picBoard->image(), 49, top, 102, 17) ==
                    rectOf(captionOver(w, w.picAnimBuffer, top), 49, top, 102, 17));
    };
    second.whenDone = [&](game::frmMain&) { return sawFrame70; };
    second.play();
    EXPECT_TRUE(sawFrame70) << "the second game's caption started from its first frame";
    EXPECT_EQ(app::Level, 2);
}

TEST(RecordBanner, IsTypedLetterByLetterAndErasedWhenTheNextGameStarts) {
    GameWindow g;
    lock(g, 20, 10, 1000);
    const QString text = QStringLiteral("New High Score!");
    const uint32_t start = g.now();
    for (int k = 1; k <= 15; ++k) {
        runUntil(g, start + 10 * static_cast<uint32_t>(k));
        EXPECT_EQ(caption(g->lblRecord), text.left(k)) << "tick " << k;
    }
    EXPECT_FALSE(g->tmrRecord->enabled());
    EXPECT_FALSE(g->lblPrefix[4]->isVisibleTo(&g.w())) << "the banner takes the minimum's row";
    runUntil(g, g.now() + 200);
    EXPECT_EQ(caption(g->lblRecord), text);

    // The next game erases it, a letter every 30 ms.
    g->NewGameEffect();
    EXPECT_TRUE(g->tmrRollBack->enabled());
    std::vector<QString> shown;
    for (int ms = 0; ms < 1000; ++ms) {
        runUntil(g, g.now() + 1);
        if (shown.empty() || shown.back() != caption(g->lblRecord)) shown.push_back(caption(g->lblRecord));
    }
    ASSERT_EQ(shown.size(), 15u);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], text.left(14 - static_cast<int>(i)));
    EXPECT_FALSE(g->tmrRollBack->enabled());
    EXPECT_TRUE(g->lblPrefix[4]->isVisibleTo(&g.w())) << "the minimum's row comes back";
}

TEST(RecordBanner, ARecordIsTypedInElevenTicks) {
    GameWindow g;
    lock(g, 200, 10, 100);
    runUntil(g, g.now() + 105);
    EXPECT_EQ(caption(g->lblRecord), QStringLiteral("New Record"));
    runUntil(g, g.now() + 10);
    EXPECT_EQ(caption(g->lblRecord), QStringLiteral("New Record!"));
    EXPECT_FALSE(g->tmrRecord->enabled());
}

TEST(RecordBanner, AShorterBannerArrivingWhileALongerIsTypedIsTypedWholeAndStops) {
    GameWindow g;
    lock(g, 20, 10, 1000);
    runUntil(g, g.now() + 125);
    ASSERT_EQ(caption(g->lblRecord), QStringLiteral("New High Sco"));
    lock(g, 2000, 10, 1000);
    ASSERT_EQ(g->RecordText, "New Record!");
    runUntil(g, g.now() + 115);
    EXPECT_EQ(caption(g->lblRecord), QStringLiteral("New Record!"));
    EXPECT_FALSE(g->tmrRecord->enabled()) << "the typing ends";
    runUntil(g, g.now() + 300);
    EXPECT_EQ(caption(g->lblRecord), QStringLiteral("New Record!"));
}

TEST(RecordBanner, AnEraseStillRunningDoesNotEatANewBanner) {
    GameWindow g;
    g->RecordText = "New Record!";
    g->lblRecord->setCaption(QStringLiteral("New Record!"));
    g->NewGameEffect();  // the last game's banner starts to go
    runUntil(g, g.now() + 65);
    ASSERT_LT(caption(g->lblRecord).size(), 11);
    lock(g, 20, 10, 1000);
    runUntil(g, g.now() + 1000);
    EXPECT_EQ(caption(g->lblRecord), QStringLiteral("New High Score!"));
    EXPECT_FALSE(g->tmrRollBack->enabled());
    EXPECT_FALSE(g->tmrRecord->enabled());
}

TEST(GameClock, CountsSecondsAsATimeOfDay) {
    GameWindow g;
    struct Case { const char* from; const char* to; };
    for (const Case& c : {Case{"00:00:00", "00:00:01"}, Case{"00:00:59", "00:01:00"},
                          Case{"00:59:59", "01:00:00"}, Case{"09:59:59", "10:00:00"},
                          Case{"23:59:58", "23:59:59"}, Case{"23:59:59", "00:00:00"}}) {
        g->lblInfo[0]->setCaption(QString::fromLatin1(c.from));
        g->tmrTimeElapsed_Timer();
        EXPECT_EQ(g->lblInfo[0]->caption().toStdString(), c.to) << c.from;
        EXPECT_EQ(app::ElapsedText, c.to) << c.from;
    }
}

TEST(GameClock, TicksOnceASecondWhileEnabled) {
    GameWindow g;
    g->lblInfo[0]->setCaption(QStringLiteral("23:59:58"));
    const uint32_t start = g.now();
    g->tmrTimeElapsed->setEnabled(true);
    runUntil(g, start + 999);
    EXPECT_EQ(app::ElapsedText, "00:00:00");  // not yet written by the clock
    runUntil(g, start + 1000);
    EXPECT_EQ(app::ElapsedText, "23:59:59");
    runUntil(g, start + 2000);
    EXPECT_EQ(app::ElapsedText, "00:00:00");
    EXPECT_EQ(g->lblInfo[0]->caption(), QStringLiteral("00:00:00"));
    runUntil(g, start + 3000);
    EXPECT_EQ(app::ElapsedText, "00:00:01");
}

TEST(StartBlink, StartsFiveSecondsAfterTheWindowOpensAndAfterEachGame) {
    GameWindow g;
    const uint32_t opened = g.now();
    auto shown = [&] { return caption(g->lblMenu[4]) == QStringLiteral("Start Game!"); };
    runUntil(g, opened + 4999);
    EXPECT_TRUE(shown());
    EXPECT_EQ(caption(g->lblMenu2[4]), QStringLiteral(" "));
    runUntil(g, opened + 5000);
    EXPECT_FALSE(shown()) << "blank from the tenth tick";
    runUntil(g, opened + 5500);
    EXPECT_TRUE(shown());
    runUntil(g, opened + 6000);
    EXPECT_FALSE(shown());

    // A game started while the item is blank puts it back; the count starts again.
    g.at(g.now() + 2000, [&] {
        g->GameAborted = true;
        g->GameOver = true;
    });
    g.play();
    EXPECT_EQ(app::StartBlinkCount, 0);
    const uint32_t ended = g.now();
    EXPECT_TRUE(g->tmrStartGame->enabled());
    EXPECT_TRUE(shown());
    runUntil(g, ended + 4999);
    EXPECT_TRUE(shown());
    // StartBlinkOn was left set by the blank at the start: the first toggle after the
    // game sets the caption the item already has, the next one blanks it.
    runUntil(g, ended + 5000);
    EXPECT_TRUE(shown());
    runUntil(g, ended + 5500);
    EXPECT_FALSE(shown());
}

TEST(StartBlink, RepaintsTheItemAloneNotTheFrameOrBoardBeneathIt) {
    // The item is opaque and covers the frame's middle and the board there: twice a
    // second for as long as the start screen shows, only the item itself is drawn again.
    GameWindow g;
    g->show();
    QApplication::processEvents();
    const uint32_t opened = g.now();
    runUntil(g, opened + 4999);
    QApplication::processEvents();
    testing_support::PaintSpy item(g->lblMenu[4]), frame(g->lblMenu2[4]), board(g->picBoard);
    for (uint32_t t : {5000u, 5500u, 6000u}) {
        runUntil(g, opened + t);
        QApplication::processEvents();
    }
    EXPECT_FALSE(item.painted.isEmpty());
    EXPECT_TRUE(frame.painted.isEmpty()) << "frame repainted: " << frame.painted.boundingRect().width();
    EXPECT_TRUE(board.painted.isEmpty()) << "board repainted: " << board.painted.boundingRect().width();
}
