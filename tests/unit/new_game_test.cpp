// The two ends of a game: an abandoned game, the fresh state of the next one, and the
// dissolve a player sees between them.
#include "clear_script.h"

#include "app/random.h"
#include "app/score_files.h"
#include "platform/events.h"

#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace clear_script;
using platform::Surface;

namespace {

// The loops take their range from a alone, so b has to cover at least that area. Two equal
// pictures give 0, and a pair that differs everywhere gives width times height.
int countDifferent(const Surface& a, const Surface& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Keeps what a picture box showed at every paint.
class PaintRecorder : public QObject {
public:
    // The recorder filters the events of the box and holds only a plain pointer to it, so the box
    // has to outlive the recorder. In the dissolve test the window is declared first and is
    // therefore destroyed last.
    explicit PaintRecorder(platform::forms::PictureBox* box) : box_(box) { box->installEventFilter(this); }
    ~PaintRecorder() override { box_->removeEventFilter(this); }
    std::vector<Surface> frames;

protected:
    // Qt calls a filter before the watched widget handles the event, so each frame is the picture
    // about to be painted. Returning false passes the event on; returning true would keep the box
    // from painting.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) frames.push_back(box_->image());
        return false;
    }

private:
    platform::forms::PictureBox* box_;
};

// A stack up to row 1 in columns 0 to 8: the next block cannot enter.
void stackToTheTop(GameWindow& g) {
    // Column 9 stays empty, so no row is full and none can be cleared to make room for the block.
    // The third argument cycles through multiples of 20 from 0 to 160: row 1 gets 20, row 9 gets 0
    // and row 23 gets 100.
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 9; ++x) g.settle(x, y, 20 * (y % 9));
    g->RedrawBlocks();
}

}  // namespace

TEST(GameOver, AnAbandonedGameGetsNoBannerButCountsAsPlayed) {
    GameWindow g;
    const int played = app::NumberOfGamesPlayed;
    Surface atEnd;
    g.at(g.now() + 3000, [&] {
        // As the menu's "Start New Game" ends a game.
        g->GameAborted = true;
        app::Paused = true;
        g->GameOver = true;
        // Copied in the same callback that ends the game, so whatever is drawn on the board later
        // shows up in the comparison after play returns.
        atEnd = g->picBoard->image();
    });
    g.play();
    EXPECT_EQ(app::NumberOfGamesPlayed, played + 1);
    EXPECT_TRUE(g->picBoard->image() == atEnd) << "no banner";
    const auto& log = app::SoundLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "shot:GameOver.wav"), 0);
    EXPECT_EQ(log.back(), "music:pause");
    EXPECT_TRUE(g->WaitingForStart);
    EXPECT_FALSE(g->GameReady);
    EXPECT_FALSE(app::GameInProgress);
    EXPECT_FALSE(g->tmrTimeElapsed->enabled());
    EXPECT_TRUE(g->tmrStartGame->enabled());
    // isVisibleTo asks whether the label would show if the window itself did, so the result does
    // not hang on the window being on screen.
    EXPECT_TRUE(g->lblMenu[4]->isVisibleTo(&g.w()));
}

// The first case steps up to the limit and the second starts on it. A plain increment there would
// overflow a signed integer, which is undefined in C++.
TEST(GameOver, TheGamesCountStaysAtItsLargestValue) {
    const struct {
        int32_t before, after;
    } cases[] = {{INT32_MAX - 1, INT32_MAX}, {INT32_MAX, INT32_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        GameWindow g;
        app::NumberOfGamesPlayed = c.before;
        g.at(g.now() + 3000, [&] {
            g->GameAborted = true;
            app::Paused = true;
            g->GameOver = true;
        });
        g.play();
        EXPECT_EQ(app::NumberOfGamesPlayed, c.after);
    }
    // The count is a global that outlives the window. Left at INT32_MAX, it would make the played
    // + 1 expected by other tests overflow.
    app::NumberOfGamesPlayed = 0;
}

TEST(GameOver, AFinishedGameEntersItsTableAndAnAbandonedOneDoesNot) {
    // A folder of its own: other tests' games end in the common one.
    QTemporaryDir folder;
    const std::string saved = app::ScoresFolder();
    app::setScoresFolder(folder.path().toStdString());
    // Asked for only after the folder has been switched, so that the path belongs to the temporary
    // folder.
    const std::string table = app::ScoreFilePath(2);  // Normal, the default difficulty
    auto bytesOf = [](const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    {
        GameWindow g;
        app::PlayerName = "Finisher";
        stackToTheTop(g);
        // A limit on the virtual clock in case the game does not end by itself; the QuitRequested
        // assertion below tells the two endings apart.
        g.endAt(GameWindow::kStart + 600000);
        g.play();
        ASSERT_FALSE(g->QuitRequested) << "the game ended by itself";
        EXPECT_EQ(g.hallOfFameShown, 1);
        const app::ScoreTable t = app::ReadScoreTable(table);
        EXPECT_EQ(t[0].Name, app::FixedText("Finisher", 20));
        EXPECT_EQ(t[0].Score, g->Score);
        // The folder started out empty, so one finished game fills the first record and leaves the
        // second cleared. TablePosition counts from 1, while the table is indexed from 0.
        EXPECT_EQ(t[1], app::ClearedScoreRecord());
        EXPECT_EQ(app::TablePosition, 1);
    }
    const QByteArray afterFinished = bytesOf(table);
    // bytesOf gives an empty array for a file it cannot open. Without this check, the comparison
    // after the abandoned game could pass on two missing files.
    ASSERT_FALSE(afterFinished.isEmpty());

    {
        GameWindow g;
        app::PlayerName = "Quitter";
        const int played = app::NumberOfGamesPlayed;
        g.at(g.now() + 3000, [&] {
            // As the menu's "Start New Game" ends a game.
            g->GameAborted = true;
            app::Paused = true;
            g->GameOver = true;
        });
        g.play();
        EXPECT_EQ(app::NumberOfGamesPlayed, played + 1);
        EXPECT_EQ(g.hallOfFameShown, 0);
        // Comparing raw bytes catches any change to the file, not just a new name in the first
        // record.
        EXPECT_EQ(bytesOf(table), afterFinished) << "no entry";
    }
    app::setScoresFolder(saved);
}

TEST(NewGame, TheNextGameStartsFromAFreshState) {
    GameWindow g;
    stackToTheTop(g);
    g.play();  // ends by itself: the first block cannot enter
    ASSERT_TRUE(g->WaitingForStart);
    ASSERT_FALSE(g->QuitRequested);

    // What the last game may have left behind.
    g->Score = 4321;
    app::Level = 9;
    g->LevelLines = 5;
    app::DropInterval = 480;
    app::SingleClears = app::DoubleClears = app::TripleClears = app::FourLineClears = 3;
    app::RecordShown = app::HighScoreShown = true;
    app::ElapsedText = "00:12:34";
    g->RecordText = "New Record!";
    g->lblRecord->setCaption(QStringLiteral("New Record!"));
    g->LinesClearing = true;
    g->CaptionActive = true;
    g->CaptionFrames = 200;
    g->Blend.SourceConstantAlpha = 131;
    g->BubblesActive = true;
    g->LineBubbles[7] = game::BubbleRec{1, 20, 200, 0, 40};
    g->BubbleSpawnTick = 33;
    g->ScoreShown = {1, 2, 3, 4, 0, 0, 0};
    g->ScoreXOff = 7;
    g->DigitsReached = {true, true, false, false, false};
    app::RandColor = true;
    // 10 lies outside the range 0 to 8 checked below, so a colour carried over from the last game
    // would fail.
    app::BlockColor = 10;
    // Drops the sounds of the first game, so the single NewGame.wav counted at the end belongs to
    // the second.
    app::SoundLog().clear();

    bool first = true;
    // The state is checked at the end of the first pass of the second game, before play can change
    // much of it. Setting QuitRequested there ends the game, and the flag turns any further call
    // into a no-op.
    g->PassObserver = [&] {
        if (!first) return;
        first = false;
        game::frmMain& w = g.w();
        for (int y = 0; y <= 23; ++y)
            for (int x = 0; x <= 9; ++x) EXPECT_FALSE(w.Board(x, y)) << x << "," << y;
        EXPECT_EQ(w.TopRow, 23);
        EXPECT_EQ(w.Score, 0);
        EXPECT_EQ(app::Level, 1);
        EXPECT_EQ(w.LevelLines, 0);
        // The difficulty value serves directly as the starting drop interval, so the 480 set above
        // must not survive.
        EXPECT_EQ(app::DropInterval, app::Difficulty);
        EXPECT_EQ(app::SingleClears + app::DoubleClears + app::TripleClears + app::FourLineClears, 0);
        EXPECT_FALSE(app::RecordShown);
        EXPECT_FALSE(app::HighScoreShown);
        EXPECT_EQ(app::ElapsedText, "00:00:00");
        EXPECT_EQ(w.lblInfo[0]->caption(), QStringLiteral("00:00:00"));
        EXPECT_TRUE(w.tmrRollBack->enabled()) << "the last game's banner is erased";
        EXPECT_FALSE(w.LinesClearing);
        EXPECT_FALSE(w.CaptionActive);
        EXPECT_EQ(w.CaptionFrames, 0);
        EXPECT_EQ(w.Blend.SourceConstantAlpha, 0);
        EXPECT_FALSE(w.BubblesActive);
        EXPECT_EQ(w.LineBubbles[7].Life, -1);
        EXPECT_EQ(w.BubbleSpawnTick, 0);
        EXPECT_EQ(w.ScoreShown, (std::array<int32_t, 7>{}));
        EXPECT_EQ(w.ScoreTarget, (std::array<int32_t, 7>{}));
        EXPECT_EQ(w.ScoreXOff, 0);
        EXPECT_EQ(w.DigitsReached, (std::array<bool, 5>{}));
        EXPECT_GE(app::BlockColor, 0);
        EXPECT_LE(app::BlockColor, 8);
        EXPECT_TRUE(w.picScore->image() == w.ilKelvara.ListImages(12)) << "a bare SCORE panel";
        EXPECT_TRUE(w.picScoreC == w.ilKelvara.ListImages(12));
        EXPECT_TRUE(w.picNextBlock2 == w.ilKelvara.ListImages(10));
        EXPECT_TRUE(w.picBuffer == w.ilKelvara.ListImages(8)) << "fresh board art with grid lines";
        w.QuitRequested = true;
    };
    g.play();
    // The expectations above sit inside the observer; if it were never called they would be
    // skipped silently, and this line would fail instead.
    EXPECT_FALSE(first);
    const auto& log = app::SoundLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "shot:NewGame.wav"), 1);
}

TEST(NewGame, TheOldBoardDissolvesInFramesThePlayerSees) {
    GameWindow g;
    const Surface old(200, 480, platform::rgb(255, 0, 0));
    g->picBoard->blit(0, 0, old);
    // Lets the pending paints of the window happen before the recorder is attached, so that they
    // do not count as frames of the effect.
    platform::DoEvents();  // the window is on screen
    PaintRecorder paints(g->picBoard);
    const uint32_t start = g.now();
    g->NewGameEffect();
    // Frames spread over 300 ms, then the fresh board and a 300 ms pause.
    EXPECT_EQ(g.now() - start, 600u);
    // Each frame is compared with the plain background: a dissolved pixel matches it, while a red
    // one still counts as old.
    std::vector<int> left;  // pixels of the old board still showing, frame by frame
    for (const Surface& f : paints.frames) left.push_back(countDifferent(f, g->picBG));
    // The last frame is the fresh board, so 31 frames mean at least 30 steps of the dissolve, or
    // about one every 10 ms over its 300 ms.
    ASSERT_GE(left.size(), 31u);
    const int all = 200 * 480;
    EXPECT_GT(left[0], all / 2) << "the first frame shows most of the old board";
    EXPECT_LT(left[0], all) << "and the first specks";
    // The loop stops short of the last frame, which shows picBuffer and not the background the
    // counts are measured against. With 31 frames, i runs from 1 to 29.
    for (size_t i = 1; i + 1 < left.size(); ++i) EXPECT_LE(left[i], left[i - 1]) << "frame " << i;
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [&](int n) { return n > all / 4 && n < all * 3 / 4; }))
        << "a frame half-way";
    // The second to last frame is the end of the dissolve. Of the 96000 pixels, fewer than 1920
    // may still be old.
    const int lastDissolved = left[left.size() - 2];
    EXPECT_GT(lastDissolved, 0) << "specks landing twice leave a few old pixels";
    EXPECT_LT(lastDissolved, all / 50);
    EXPECT_TRUE(paints.frames.back() == g->picBuffer) << "then the fresh board";
    EXPECT_TRUE(g->picBoard->image() == g->picBuffer);
}
