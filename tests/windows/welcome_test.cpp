// The welcome window: its figures, the minimum-score line before and after the options
// and the tables, Play handing over to the game window, Exit and the sound library,
// and the links reaching the shell.
#include "windows/frmWelcome.h"

#include "app/app_path.h"
#include "app/globals.h"
#include "app/score_files.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/events.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/registry.h"
#include "app/shell_links.h"
#include "platform/forms/control_site.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/modal.h"
#include "platform/forms/option_button.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "support/scripted.h"
#include "windows/frmOptions.h"
#include "windows/frmQuickStart.h"
#include "windows/frmScores.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using windows::frmWelcome;

// Gives each test a loaded window over score files of its own. The tests change program-wide
// globals and replaceable hooks, so SetUp keeps the old hooks and paths and TearDown puts them
// back.
class Welcome : public ::testing::Test {
protected:
    void SetUp() override {
        savedPath_ = app::AppPath();
        savedFolder_ = app::ScoresFolder();
        // The process number in the name keeps test programs running side by side out of each
        // other's files.
        folder_ = fs::temp_directory_path() / ("kelvara_welcome_" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "scores");
        app::setScoresFolder((folder_ / "scores").string() + "/");
        app::CreateDefaultScoreFiles();
        app::NumberOfGamesPlayed = 12;
        app::TotalPlayingTime = "0:05:23";
        app::Difficulty = app::dlEasy;
        // Reads the table of the current difficulty, so the folder, the files and Difficulty must
        // all be set before it.
        app::LoadScoreLimits();
        // A value unlike zero, so that a test can see that loading the window resets it.
        app::ElapsedText = "01:02:03";
        app::BGMusicEnabled = false;
        app::SoundFXEnabled = false;
        // These calls give references to replaceable functions. The real ones are kept so that a
        // test can assign its own and TearDown can restore them.
        savedOptions_ = frmWelcome::ShowOptions();
        savedScores_ = frmWelcome::ShowScores();
        // Comes last, because Load() fills the labels from the globals set above.
        w_ = std::make_unique<frmWelcome>();
        w_->Load();
    }
    void TearDown() override {
        platform::forms::setModalResponder({});
        // The hooks go before the window does, since those set by tests may refer to w_ or to
        // locals of a test that has ended.
        frmWelcome::ShowGameWindow() = {};
        frmWelcome::ShowOptions() = savedOptions_;
        frmWelcome::ShowScores() = savedScores_;
        w_.reset();
        app::setScoresFolder(savedFolder_);
        app::setAppPath(savedPath_);
        app::Difficulty = app::dlNormal;
        // Read again only after the folder and the difficulty are back, so that the limits match
        // the tables later tests will use.
        app::LoadScoreLimits();
        app::BGMusicEnabled = app::SoundFXEnabled = true;
        // The files go last, when neither the window nor the scores folder refers to them any
        // more.
        fs::remove_all(folder_);
    }
    std::string minEntry() const { return w_->lblMinEntry->caption().toStdString(); }

    std::unique_ptr<frmWelcome> w_;
    fs::path folder_;
    std::string savedPath_, savedFolder_;
    std::function<void(QWidget*)> savedOptions_, savedScores_;
};

TEST_F(Welcome, ShowsTheFiguresOfTheStoreAndTheTable) {
    EXPECT_EQ(w_->caption(), " Welcome to Kelvara");
    EXPECT_EQ(w_->width(), 421);
    EXPECT_EQ(w_->height(), 328);
    EXPECT_EQ(w_->Label5->caption(), "12");
    EXPECT_EQ(w_->Label6->caption(), "0:05:23");
    // The line has a colon after "Difficulty" when the window opens and takes " = " only once the
    // difficulty was changed through the options.
    EXPECT_EQ(minEntry(), "Minimum score to get on top score table (Difficulty: Easy): ");
    // The limit is the score to beat, so the lowest score that gets in is one more.
    EXPECT_EQ(w_->Label4->caption().toInt(), app::MinHighScore + 1);
    EXPECT_EQ(app::ElapsedText, "00:00:00");
    EXPECT_EQ(w_->lblTitle->caption(), "K e l v a r a");
    EXPECT_EQ(w_->lblVersion->caption(), "Version 1.1");
    ASSERT_NE(w_->cmdPlay, nullptr);
    // focusWidget() names the control that will get the focus, so it can be asked before the
    // window is shown.
    EXPECT_EQ(w_->focusWidget(), w_->cmdPlay);
    EXPECT_FALSE(w_->Image1->picture().width() == 0);
}

TEST_F(Welcome, StoredFiguresNoPlayCouldGiveShowNone) {
    // A store edited by hand or damaged.
    const struct {
        const char* games;
        const char* time;
        const char* shownGames;
        const char* shownTime;
    } cases[] = {
        {"-3", "99:99:99", "0", "00:00:00"},
        {"-2147483648", "12:60:00", "0", "00:00:00"},
        {" 2147483647", "123456:59:59", "2147483647", "123456:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.games);
        app::SaveSetting("NumberOfGamesPlayed", c.games);
        app::SaveSetting("TotalPlayingTime", c.time);
        app::LoadSettings();
        // LoadSettings brings back the sound switches, so they are turned off again before a
        // window is loaded.
        app::BGMusicEnabled = app::SoundFXEnabled = false;
        // A new window is needed for each case, because w_ took its figures in SetUp.
        frmWelcome w;
        w.Load();
        EXPECT_EQ(w.Label5->caption(), c.shownGames);
        EXPECT_EQ(w.Label6->caption(), c.shownTime);
    }
    // Removes the store these cases wrote, or their last figures would be read by later tests.
    QFile::remove(QString::fromStdString(platform::registryFile(platform::RegRoot::CurrentUser)));
}

TEST_F(Welcome, TheMinimumLineAfterOptionsAndTables) {
    // Options without a difficulty change keep the line as it is.
    frmWelcome::ShowOptions() = [](QWidget*) { app::BlockColor = 3; };
    w_->cmdOptions_Click();
    EXPECT_EQ(minEntry(), "Minimum score to get on top score table (Difficulty: Easy): ");

    // A new difficulty reloads the limits and the line takes its " = " form.
    frmWelcome::ShowOptions() = [](QWidget*) { app::Difficulty = app::dlInsane; };
    w_->cmdOptions_Click();
    EXPECT_EQ(minEntry(), "Minimum score to get on top score table (Difficulty = Insane): ");
    // The index has to follow the new difficulty, because it decides which score file the limits
    // are read from.
    EXPECT_EQ(app::DifficultyIndex, 4);

    // The tables always reload the limits: a table cleared there shows at once.
    frmWelcome::ShowScores() = [](QWidget*) { std::filesystem::remove(app::ScoreFilePath(4)); };
    testing_support::MsgBoxRecorder boxes;  // the missing table is reported
    w_->cmdScores_Click();
    EXPECT_EQ(minEntry(), "Minimum score to get on top score table (Difficulty = Insane): ");
    // Without a table the limit is 0, so the minimum shown is 0 + 1.
    EXPECT_EQ(w_->Label4->caption(), "1");
}

TEST_F(Welcome, TheRealOptionsAndTablesOpenWithoutOwnerAndTheLineFollows) {
    // The options dialog as a player uses it: Insane, then OK.
    int options = 0, tables = 0;
    // Starts as the welcome window, so the null found later can only have been set by the
    // responder.
    QWidget* optionsOwner = w_.get();
    // Plays the user for both windows, told apart by their type; each must be closed here for the
    // click that opened it to return.
    platform::forms::setModalResponder([&](QWidget& w) {
        if (auto* o = dynamic_cast<windows::frmOptions*>(&w)) {
            ++options;
            optionsOwner = o->parentWidget();
            o->OptInsane->setValue(true);
            o->cmdOK_Click();
        } else if (auto* t = dynamic_cast<windows::frmScores*>(&w)) {
            ++tables;
            // The flag is set to true just before the click below, so the welcome window has to
            // clear it, or the tables would open with the result of a game.
            EXPECT_FALSE(app::ShowGameResult);
            t->unload();
        }
    });
    QTemporaryDir store;  // OK saves the settings: to a store of the test's own
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", store.path().toUtf8());
    w_->cmdOptions_Click();
    EXPECT_EQ(options, 1);
    EXPECT_EQ(optionsOwner, nullptr);
    EXPECT_EQ(minEntry(), "Minimum score to get on top score table (Difficulty = Insane): ");
    app::ShowGameResult = true;
    w_->cmdScores_Click();
    EXPECT_EQ(tables, 1);
    qputenv("XDG_CONFIG_HOME", config);
}

TEST_F(Welcome, TheLinksOpenTheWebSiteAndANewMail) {
    std::vector<std::string> opened;
    platform::setShellHandler([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    EXPECT_EQ(w_->lblWebSite->caption().toStdString(), app::WebSiteAddress());
    EXPECT_EQ(w_->lblemail->caption().toStdString(), app::ContactEmail());
    EXPECT_EQ(w_->lblWebSite->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(w_->lblemail->font().underline());
    w_->lblWebSite->onClick();
    w_->lblemail->onClick();
    // The handler refers to the local list, so it is removed before the ASSERT that could leave
    // the test early.
    platform::setShellHandler({});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], app::WebSiteAddress());
    // Only the beginning is compared, since the mail link may carry more after the address.
    EXPECT_EQ(opened[1].rfind("mailto:" + app::ContactEmail(), 0), 0u) << opened[1];
}

TEST_F(Welcome, PlayUnloadsTheWelcomeAndShowsTheGame) {
    int shown = 0;
    frmWelcome::ShowGameWindow() = [&] {
        ++shown;
        // Checked inside the hook, because the order counts: the welcome window must be gone
        // before the game window appears.
        EXPECT_TRUE(w_->isUnloaded());
    };
    // Shown first, so that the check for not being visible at the end means something.
    w_->show();
    w_->cmdPlay_Click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(w_->isUnloaded());
    EXPECT_FALSE(w_->isVisible());
}

TEST_F(Welcome, PlayWithAnUnreadableTableStillOpensTheGame) {
    // A folder where the table should be: every read of it fails. The error box runs
    // its own loop while the game window loads, and the program must still be there
    // when it is answered.
    fs::remove(folder_ / "scores" / "scores1.dat");
    fs::create_directory(folder_ / "scores" / "scores1.dat");
    app::setAppPath(KELVARA_DATA_DIR "/");
    app::ScreenClass = 1;
    std::vector<QString> boxes;
    platform::forms::setMsgBoxResponder([&](const platform::forms::MsgBoxCall& c) {
        boxes.push_back(c.prompt);
        // Lets waiting events run while the box is open, the moment when the welcome window is
        // gone and the game window is not yet up.
        for (int i = 0; i < 3; ++i) platform::DoEvents();  // as a box's own loop would
        return platform::forms::vbOK;
    });
    int ends = 0;
    // Counts requests to end the program instead of carrying them out. Having no window open for a
    // while must not lead to one.
    platform::forms::setProgramEndHandler([&] { ++ends; });
    // Declared outside the hook, so that the game window lives on after the hook returns.
    std::unique_ptr<game::frmMain> game;
    frmWelcome::ShowGameWindow() = [&] {
        game = std::make_unique<game::frmMain>();
        game->Load();
        game->show();
    };
    w_->show();
    w_->cmdPlay_Click();
    // Gives an end request still waiting in the queue the chance to arrive before the count is
    // checked.
    for (int i = 0; i < 5; ++i) platform::DoEvents();
    platform::forms::setMsgBoxResponder({});
    EXPECT_EQ(ends, 0);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isLoaded());
    EXPECT_TRUE(game->isVisible());
    ASSERT_FALSE(boxes.empty());
    // The table may be read more than once, so the number of boxes is left open and only their
    // text is fixed.
    for (const QString& b : boxes) EXPECT_EQ(b, "21 Is a directory");
    // No limits from a table that could not be read.
    EXPECT_EQ(app::MinHighScore, 0);
    EXPECT_EQ(app::TopScore, 0);
    // The game window still ends the program when it goes.
    game->QuitRequested = true;
    // With the confirmation off the unload asks no question, and the events run afterwards let the
    // end request come through.
    app::ConfirmQuitGame = false;
    game->unload();
    for (int i = 0; i < 3; ++i) platform::DoEvents();
    EXPECT_EQ(ends, 1);
    platform::forms::setProgramEndHandler({});
}

TEST_F(Welcome, ExitClosesTheSoundLibrary) {
    // Exit must close the library whether or not music is switched on, so both settings are tried.
    for (bool soundOn : {false, true}) {
        app::BGMusicEnabled = soundOn;
        // Set by hand to stand for an opened library; Exit has to bring it back to false.
        app::SoundInitialized = true;
        // Each round needs its own window, because Exit unloads it.
        auto w = std::make_unique<frmWelcome>();
        w->Load();
        w->cmdExit_Click();
        EXPECT_TRUE(w->isUnloaded());
        EXPECT_FALSE(app::SoundInitialized);
    }
}

TEST_F(Welcome, QuickStartOpensTheHelpOverTheWelcomeWindow) {
    int helps = 0;
    platform::forms::setModalResponder([&](QWidget& w) {
        if (auto* help = dynamic_cast<windows::frmQuickStart*>(&w)) {
            ++helps;
            help->cmdOK_Click();
        }
    });
    // The path is set to the program's data folder before the help window is opened.
    app::setAppPath(KELVARA_DATA_DIR "/");
    w_->cmdQuickStart_Click();
    platform::forms::setModalResponder({});
    EXPECT_EQ(helps, 1);
    // The help lies over the welcome window and must not replace it, unlike Play, which unloads
    // it.
    EXPECT_FALSE(w_->isUnloaded());
}

}  // namespace
