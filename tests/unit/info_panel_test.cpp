// The info panel beside the board follows the game whether it is shown or not: the
// difficulty's table after the options changed it, the record banner's place, and the
// control mode after F4.
#include "clear_script.h"

#include "app/score_files.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace clear_script;
namespace vk = platform::forms;

namespace {

// A scores folder of the test's own, without tables: a finished game takes place 1 of
// its difficulty's table, whatever it scored.
struct OwnScoresFolder {
    QTemporaryDir dir;
    std::string saved = app::ScoresFolder();
    OwnScoresFolder() { app::setScoresFolder(dir.path().toStdString()); }
    ~OwnScoresFolder() { app::setScoresFolder(saved); }
};

void stackToTheTop(GameWindow& g) {
    for (int y = 1; y < 24; ++y)
        for (int x = 0; x < 9; ++x) g.settle(x, y);
    g->RedrawBlocks();
}

}  // namespace

TEST(InfoPanel, AHiddenPanelStillSwitchesTheTableWithTheDifficulty) {
    // "Display info" off, and Insane chosen in the options during a Normal game: the
    // game is abandoned, and the next one goes into the Insane table at Insane steps.
    OwnScoresFolder folder;
    GameWindow g;
    app::DisplayInfo = false;
    ASSERT_EQ(app::DifficultyIndex, 2);
    testing_support::MsgBoxRecorder ok(vk::vbOK);
    g->ShowOptionsWindow = [](QWidget*) { app::Difficulty = 600; };
    g.at(g.now() + 2000, [&] {
        g->MenuKey();
        g->MenuCommand(3);  // Options
    });
    g.play();
    ASSERT_EQ(ok.calls.size(), 1u) << "the new difficulty abandons the game";
    EXPECT_EQ(app::DifficultyIndex, 4);
    EXPECT_EQ(app::DifficultyName, "Insane");

    stackToTheTop(g);
    g.endAt(g.now() + 600000);
    g.play();
    ASSERT_FALSE(g->QuitRequested) << "the game ended by itself";
    EXPECT_EQ(app::TablePosition, 1);
    EXPECT_EQ(app::ReadScoreTable(app::ScoreFilePath(4))[0], app::ScoreRec) << "in the Insane table";
    const app::ScoreTable normal = app::ReadScoreTable(app::ScoreFilePath(2));
    EXPECT_TRUE(std::none_of(normal.begin(), normal.end(),
                             [](const app::ScoreRecord& r) { return r == app::ScoreRec; }))
        << "not in the Normal table";
}

TEST(InfoPanel, WithThePanelHiddenTheRecordBannerStandsWhereRowFourWould) {
    QPoint rowFour;
    {
        GameWindow shown;
        rowFour = shown->lblPrefix[4]->pos();
    }
    ASSERT_NE(rowFour, QPoint(0, 0));
    GameWindow g(1, [](game::frmMain&) { app::DisplayInfo = false; });
    ASSERT_TRUE(g->lblPrefix[4]->isHidden());
    app::MinHighScore = 100;
    app::TopScore = 1000;
    g->MovePoints = 150;
    g->UpdateScore();
    ASSERT_EQ(g->RecordText, "New High Score!");
    EXPECT_EQ(g->lblRecord->pos(), rowFour);
}

TEST(InfoPanel, F4ChangesTheControlRow) {
    GameWindow g;
    g->WaitingForStart = false;
    g->PieceActive = true;
    g->GameOver = false;
    const vk::Label* row = g->lblInfo[3];
    ASSERT_EQ(row->caption().toStdString(), "Keyboard");
    for (const char* mode : {"Mouse", "Keyboard"}) {
        g->keyDown(vk::vbKeyF4, 0);
        EXPECT_EQ(row->caption().toStdString(), mode);
        EXPECT_GE(row->width(), row->sizeHint().width()) << "the whole word shows";
    }
}
