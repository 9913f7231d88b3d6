// The in-board menu: Escape opens and closes it, its items light up and sound as the
// pointer enters them, a press and a release on the same item run its command, and the
// commands pause, resume, abandon or quit the game and open the modal windows over
// frozen panels.
#include "app/globals.h"
#include "app/score_files.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/events.h"
#include "platform/forms/keys.h"
#include "platform/forms/modal.h"
#include "support/game_fixture.h"
#include "windows/frmQuickStart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using testing_support::GameWindow;
using testing_support::MsgBoxRecorder;
using testing_support::postKey;
namespace vk = platform::forms;

namespace {

// These values index lblMenu and lblMenu2, so they must follow the order of those arrays and not
// the order on the screen.
enum : int { kResume = 0, kNewGame = 1, kQuit = 2, kOptions = 3, kStartGame = 4, kHelp = 5, kScores = 6 };
// kStartGame is left out: it belongs to the start screen, where the tests below expect it visible
// while these six are hidden.
constexpr std::array<int, 6> kOpenItems = {kOptions, kHelp, kScores, kResume, kNewGame, kQuit};

// The flags the menu stops and gives back, and what shows of the pause.
struct MenuState {
    bool autoFall, commandPending, caption, bubbles, trail, paused, menuShown, pausedLabel, clock;
    // Comparing all members at once lets a single EXPECT_EQ catch a flag that changed by accident,
    // including a field added later.
    bool operator==(const MenuState&) const = default;
};
// The values are matched to MenuState by position, and all nine are bool, so a swapped pair would
// still compile. isHidden() asks for the label's own state, whether or not its window is on the
// screen.
MenuState stateOf(game::frmMain& w) {
    return {app::AutoFall, w.CommandPending, w.CaptionActive, w.BubblesActive, w.TrailBubblesActive, app::Paused,
            w.MenuShown,   !w.lblGamePaused->isHidden(), w.tmrTimeElapsed->enabled()};
}

// A loaded window as during a game, with a block that accepts the game keys, but no
// loop running.
struct InGame {
    GameWindow g;
    // With no loop to start a game, the flags of a running one are set by hand. The log is cleared
    // last, so that a test hears only what it causes itself.
    InGame() {
        g->WaitingForStart = false;
        g->PieceActive = true;
        g->GameOver = false;
        app::AutoFall = true;
        g->tmrTimeElapsed->setEnabled(true);
        app::SoundLog().clear();
    }
    // Calls the handler directly, so the key has taken effect on return. The tests that run the
    // loop use postKey instead, which goes through the event queue.
    void press(int key) { g->keyDown(key, 0); }
    vk::Label* item(int i) { return g->lblMenu[static_cast<size_t>(i)]; }
};

// Counts exact matches since the log was last cleared.
int count(const std::string& sound) {
    const auto& log = app::SoundLog();
    return static_cast<int>(std::count(log.begin(), log.end(), sound));
}

// Delivers the event to w at once, without looking for the widget under the point. A position
// outside w therefore still reaches w, which lets a test imitate a held mouse button. As Qt
// defines it, the held buttons include the one just pressed but no longer the one just released.
void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void moveOver(QWidget* w) { send(w, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton); }
// A move sent straight to another label makes Qt produce no Leave for the old one, so tests that
// change items must send it themselves.
void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}
// A click as the window system delivers it: move over, press, release on the label.
void click(QWidget* w) {
    moveOver(w);
    send(w, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
}
// A click on an item only queues its command; the command runs here. Tests that check the effect
// of a click need this call first, and some act between the two on purpose.
void runPending() { platform::DoEvents(); }

// The background of a label as shown, inside its one-pixel border.
QRgb backOf(QWidget* w) { return w->grab().toImage().pixel(2, 2) & 0xFFFFFFu; }

}  // namespace

// Each of the five flags takes one bit, which gives 32 combinations. With bits = 5, for example,
// AutoFall and CaptionActive start true and the other three false. A menu that switched everything
// on when closing, instead of restoring it, would fail in most rounds.
TEST(InBoardMenu, EscapeTwiceRestoresEveryFlagTheMenuStopped) {
    for (int bits = 0; bits < 32; ++bits) {
        InGame t;
        app::AutoFall = bits & 1;
        t.g->CommandPending = bits & 2;
        t.g->CaptionActive = bits & 4;
        t.g->BubblesActive = bits & 8;
        t.g->TrailBubblesActive = bits & 16;
        // Taken after the flags are set and before Escape, because the second Escape must lead
        // back to exactly this state.
        const MenuState before = stateOf(t.g.w());
        const platform::Surface board = t.g->picBoard->image();

        t.press(vk::vbKeyEscape);
        // The first four stop; the trail bubbles float on.
        EXPECT_EQ(stateOf(t.g.w()),
                  (MenuState{false, false, false, false, before.trail, true, true, true, false}))
            << bits;
        for (int i : kOpenItems) {
            EXPECT_FALSE(t.item(i)->isHidden()) << i;
            EXPECT_FALSE(t.g->lblMenu2[static_cast<size_t>(i)]->isHidden()) << i;
        }
        EXPECT_EQ(t.g->lblGamePaused->foreColor(), platform::rgb(255, 255, 255));
        // picBuffer2 is larger than the board, 203 x 483 against 200 x 480, so its top left part
        // is cut out before the two are compared.
        platform::Surface snapshot(200, 480);
        snapshot.blit(0, 0, 200, 480, t.g->picBuffer2, 0, 0);
        EXPECT_EQ(snapshot, board);

        t.press(vk::vbKeyEscape);
        EXPECT_EQ(stateOf(t.g.w()), before) << bits;
        for (int i : kOpenItems) EXPECT_TRUE(t.item(i)->isHidden()) << i;
        EXPECT_EQ(t.g->picBoard->image(), board);
        EXPECT_FALSE(t.g->picBoard->AutoRedraw);
        // Comparing the whole log also rules out extra sounds: one pause on opening, one resume on
        // closing, in that order. The log starts empty in each round because InGame clears it.
        EXPECT_EQ(app::SoundLog(), (std::vector<std::string>{"shot:Pause.mp3", "music:pause", "music:resume"}));
    }
}

TEST(InBoardMenu, EachItemEnteredLightsUpAndClicksOnceUntilThePointerLeaves) {
    InGame t;
    t.press(vk::vbKeyEscape);
    app::SoundLog().clear();
    // The unlit background is read before the pointer enters anything. A lit item reads as 0, so
    // if the normal look were 0 too, the later comparisons would prove nothing; hence the ASSERT.
    const QRgb normal = backOf(t.item(kOptions));
    ASSERT_NE(normal, 0u);

    moveOver(t.item(kOptions));
    // The second move stays inside the same item and must not sound again, so the count below is 1
    // and not 2.
    moveOver(t.item(kOptions));
    EXPECT_TRUE(t.g->menuItemHovered(kOptions));
    EXPECT_EQ(backOf(t.item(kOptions)), 0u);
    EXPECT_EQ(count("shot:click.ogg"), 1);

    leave(t.item(kOptions));
    moveOver(t.item(kHelp));
    moveOver(t.item(kHelp));
    EXPECT_FALSE(t.g->menuItemHovered(kOptions));
    EXPECT_EQ(backOf(t.item(kOptions)), normal);
    EXPECT_EQ(backOf(t.item(kHelp)), 0u);
    EXPECT_EQ(count("shot:click.ogg"), 2);
    // The text keeps its colour in both looks.
    EXPECT_EQ(t.item(kHelp)->foreColor(), t.item(kOptions)->foreColor());

    // Back over Options: a new entry, a new click.
    leave(t.item(kHelp));
    // The earlier Leave has ended the first visit, so this one counts anew: Options, Help and
    // Options again make three clicks.
    moveOver(t.item(kOptions));
    EXPECT_EQ(count("shot:click.ogg"), 3);
    EXPECT_EQ(t.item(kOptions)->cursor().shape(), Qt::ArrowCursor);
}

TEST(InBoardMenu, APressAndAReleaseOnDifferentItemsRunNothing) {
    InGame t;
    int helps = 0, scores = 0;
    t.g->ShowHelpWindow = [&](QWidget*) { ++helps; };
    t.g->ShowScoresWindow = [&](QWidget*) { ++scores; };
    t.press(vk::vbKeyEscape);

    // Released over High Scores: the press holds Help, which gets the release outside it...
    moveOver(t.item(kHelp));
    send(t.item(kHelp), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // The point inside High Scores is converted through global coordinates into Help's own, where
    // it lies outside Help's rectangle.
    const QPoint onScores = t.item(kHelp)->mapFromGlobal(t.item(kScores)->mapToGlobal(QPoint(5, 5)));
    send(t.item(kHelp), QEvent::MouseButtonRelease, onScores, Qt::LeftButton);
    // ...or, delivered without the hold, High Scores gets it.
    send(t.item(kHelp), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    send(t.item(kScores), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
    // Commands run from the queue, so it has to be emptied first; otherwise the zero below would
    // hold even if a command had been queued.
    runPending();
    EXPECT_EQ(helps + scores, 0);
    EXPECT_TRUE(t.g->MenuShown);

    // A press and a release on Help open the help, once the release has been handled.
    click(t.item(kHelp));
    EXPECT_EQ(helps, 0);
    // The release itself puts the light out, although no Leave was sent.
    EXPECT_FALSE(t.g->menuItemHovered(kHelp));
    runPending();
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(scores, 0);
    EXPECT_TRUE(t.g->MenuShown);
    EXPECT_TRUE(app::Paused);
}

TEST(InBoardMenu, ResumeGameGoesOnWithTheFlagsAndTheBoardOfTheOpening) {
    InGame t;
    // InGame leaves this flag unset, so setting it makes the comparison cover a caption that has
    // to come back.
    t.g->CaptionActive = true;
    const MenuState before = stateOf(t.g.w());
    const platform::Surface board = t.g->picBoard->image();
    t.press(vk::vbKeyEscape);
    click(t.item(kResume));
    runPending();
    EXPECT_EQ(stateOf(t.g.w()), before);
    EXPECT_EQ(t.g->picBoard->image(), board);
    for (int i : kOpenItems) EXPECT_TRUE(t.item(i)->isHidden()) << i;
    // A command chosen before Escape closed the menu has nothing to act on.
    t.press(vk::vbKeyEscape);
    // The resume is queued here, and Escape closes the menu before it can run. That Escape gives
    // back AutoFall = true, so the test then sets it to false as a marker: a late resume would
    // restore the saved true and be noticed.
    click(t.item(kResume));
    t.press(vk::vbKeyEscape);
    app::AutoFall = false;
    runPending();
    EXPECT_FALSE(app::AutoFall);
}

TEST(InBoardMenu, OptionsWithoutANewDifficultyLeaveTheMenuOpen) {
    InGame t;
    MsgBoxRecorder box;
    bool boardFrozen = false;
    t.g->ShowOptionsWindow = [&](QWidget* owner) {
        // Recorded inside the callback because the panels are frozen only while the window is
        // open; afterwards AutoRedraw is false again, as checked below.
        boardFrozen = owner == &t.g.w() && t.g->picBoard->AutoRedraw && t.g->picScore->AutoRedraw &&
                      t.g->picNextBlock->AutoRedraw;
        // A setting other than the difficulty changes, so no question may be asked.
        app::AnimSpeed = 2;
    };
    t.press(vk::vbKeyEscape);
    click(t.item(kOptions));
    runPending();
    EXPECT_TRUE(boardFrozen);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(t.g->MenuShown);
    EXPECT_TRUE(app::Paused);
    EXPECT_FALSE(t.g->picBoard->AutoRedraw);
    EXPECT_FALSE(t.item(kOptions)->isHidden());
}

TEST(InBoardMenu, ANewDifficultyAsksAndCancelGoesOnAtTheOldOneInMemoryAndInTheStore) {
    InGame t;
    MsgBoxRecorder box(vk::vbCancel);
    app::Difficulty = 800;
    app::SaveSetting("Difficulty", "800");
    t.g->ShowOptionsWindow = [](QWidget*) {
        app::Difficulty = 600;
        app::SaveSetting("Difficulty", "600");
    };
    const MenuState before = stateOf(t.g.w());
    t.press(vk::vbKeyEscape);
    click(t.item(kOptions));
    runPending();
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].prompt,
              QStringLiteral("Click OK to start a new game or click Cancel to discard changes and return to current game."));
    EXPECT_EQ(box.calls[0].title, QStringLiteral("Start a New Game?"));
    EXPECT_EQ(box.calls[0].style, vk::vbOKCancel | vk::vbQuestion);
    EXPECT_EQ(app::Difficulty, 800);
    EXPECT_EQ(app::StoredSetting("Difficulty"), "800");
    // Cancel also closes the menu and resumes: this state was taken before Escape, with the menu
    // hidden and the clock running.
    EXPECT_EQ(stateOf(t.g.w()), before);
    EXPECT_FALSE(t.g->WaitingForStart);
}

TEST(InBoardMenu, ANewDifficultyWithOkAbandonsTheGameCountedButNotScored) {
    GameWindow g;
    MsgBoxRecorder box(vk::vbOK);
    g->ShowOptionsWindow = [](QWidget*) { app::Difficulty = 600; };
    g->lblRecord->setCaption(QStringLiteral("New Record!"));
    bool escaped = false;
    // Called as the loop runs. It waits for a falling block and then acts once; without the
    // escaped flag, later passes would post Escape again and close the menu. The click comes 500
    // ms later on the virtual clock, when the key has been handled.
    g->PassObserver = [&] {
        if (escaped || !g->PieceActive) return;
        escaped = true;
        postKey(&g.w(), vk::vbKeyEscape, true);
        g.at(g.now() + 500, [&g] { click(g->lblMenu[kOptions]); });
    };
    // An upper limit of 600000 ms, ten minutes of virtual time. The game is expected to end long
    // before it, through the menu.
    g.endAt(GameWindow::kStart + 600000);
    g.play();
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_FALSE(g->QuitRequested);
    EXPECT_TRUE(g->WaitingForStart);
    EXPECT_TRUE(g->GameAborted);
    EXPECT_EQ(app::NumberOfGamesPlayed, 1);
    EXPECT_EQ(app::Difficulty, 600);
    EXPECT_EQ(count("shot:GameOver.wav"), 0);
    // The caption was set by hand before the game, so an empty one shows that it was cleared.
    EXPECT_TRUE(g->lblRecord->caption().isEmpty());
    EXPECT_FALSE(g->lblMenu[kStartGame]->isHidden());
    for (int i : kOpenItems) EXPECT_TRUE(g->lblMenu[static_cast<size_t>(i)]->isHidden()) << i;
    EXPECT_TRUE(g->lblGamePaused->isHidden());
}

TEST(InBoardMenu, StartNewGameAbandonsTheGameAndStartGameBeginsTheNext) {
    GameWindow g;
    bool escaped = false;
    g->PassObserver = [&] {
        if (escaped || !g->PieceActive) return;
        escaped = true;
        postKey(&g.w(), vk::vbKeyEscape, true);
        g.at(g.now() + 500, [&g] { click(g->lblMenu[kNewGame]); });
    };
    g.endAt(GameWindow::kStart + 600000);
    g.play();
    ASSERT_TRUE(escaped);
    EXPECT_FALSE(g->QuitRequested);
    EXPECT_TRUE(g->WaitingForStart && g->GameOver && g->GameAborted);
    EXPECT_EQ(app::NumberOfGamesPlayed, 1);
    EXPECT_EQ(count("shot:GameOver.wav"), 0);
    // The board stays as it was left, persistent until the next game.
    EXPECT_TRUE(g->picBoard->AutoRedraw);
    EXPECT_FALSE(g->picNextBlock->AutoRedraw);
    EXPECT_FALSE(g->lblMenu[kStartGame]->isHidden());

    // "Start Game!" plays the next game; its block steers by the keys.
    int passes = 0;
    bool moved = false;
    // The new observer must be in place before the click, because the whole next game is played
    // inside runPending() below.
    g->PassObserver = [&] {
        ++passes;
        if (moved || !g->PieceActive) return;
        moved = true;
        const int x = g->Piece[0].X;
        postKey(&g.w(), vk::vbKeyLeft, true);
        // x is captured by value: it is a local of the observer, which has returned by the time
        // this runs.
        g.at(g.now() + 200, [&g, x] {
            EXPECT_EQ(g->Piece[0].X, x - 1);
            // Ends the second game, so that runPending() returns to the test.
            g->QuitRequested = true;
        });
    };
    click(g->lblMenu[kStartGame]);
    runPending();
    EXPECT_GT(passes, 0);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(g->GameAborted);
    EXPECT_FALSE(app::Paused);
}

TEST(InBoardMenu, ANewDifficultyWithOkEndsOnTheSameStartScreenAsStartNewGame) {
    // The same game, left at the same moment by each way back to the start screen.
    struct Shown {
        // Copies of the pictures, since the window they come from is destroyed when the lambda
        // returns.
        platform::Surface board, next, score;
    };
    enum Path { kByStartNewGame, kByNewDifficulty };
    // Inside this test the name hides the helper that sends a Leave event. Both runs pass the same
    // 7 to GameWindow and escape under the same condition, so any difference in the pictures comes
    // from the way back and not from the game.
    auto leave = [](Path path) {
        GameWindow g(7);
        MsgBoxRecorder box(vk::vbOK);
        g->ShowOptionsWindow = [](QWidget*) { app::Difficulty = 600; };
        bool escaped = false;
        g->PassObserver = [&] {
            // Waiting for a score above zero means that the SCORE panel has changed, so a panel
            // left uncleaned would show.
            if (escaped || !g->PieceActive || g->Score == 0) return;  // after a landing
            escaped = true;
            postKey(&g.w(), vk::vbKeyEscape, true);
            g.at(g.now() + 500, [&g, path] { click(g->lblMenu[path == kByStartNewGame ? kNewGame : kOptions]); });
        };
        g.endAt(GameWindow::kStart + 600000);
        g.play();
        EXPECT_TRUE(escaped);
        EXPECT_TRUE(g->WaitingForStart && g->GameAborted);
        // Only the way through the options asks a question; Start New Game leaves at once.
        EXPECT_EQ(box.calls.size(), path == kByNewDifficulty ? 1u : 0u);
        return Shown{g->picBoard->image(), g->picNextBlock->image(), g->picScore->image()};
    };
    const Shown menu = leave(kByStartNewGame), options = leave(kByNewDifficulty);
    // The start screen's NEXT and SCORE panels are clean, whichever way it came.
    GameWindow fresh;
    EXPECT_TRUE(menu.next == fresh->picNextBlock2);
    EXPECT_TRUE(options.next == menu.next);
    EXPECT_TRUE(options.score == menu.score);
    EXPECT_TRUE(options.board == menu.board);
}

// The fixture's own message box answer stays in place here, and with it the quit goes through. The
// refusal further down sets vbCancel instead.
TEST(InBoardMenu, QuitKelvaraUnloadsTheWindow) {
    InGame t;
    t.press(vk::vbKeyEscape);
    click(t.item(kQuit));
    runPending();
    EXPECT_TRUE(t.g->QuitRequested);
    EXPECT_TRUE(t.g->isUnloaded());
}

TEST(InBoardMenu, HighScoresOpensOverTheFrozenBoardAndLeavesTheMenuOpen) {
    InGame t;
    int shown = 0;
    platform::Surface during;
    const platform::Surface board = t.g->picBoard->image();
    // Both values are set so that the command has to act on them: the callback must find the score
    // copied to LastScore and ShowGameResult turned off.
    t.g->Score = 1234;
    app::ShowGameResult = true;
    t.g->ShowScoresWindow = [&](QWidget* owner) {
        ++shown;
        EXPECT_FALSE(app::ShowGameResult);
        EXPECT_EQ(app::LastScore, 1234);
        EXPECT_EQ(owner, &t.g.w());
        during = t.g->picBoard->image();
    };
    t.press(vk::vbKeyEscape);
    click(t.item(kScores));
    runPending();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(during, board);
    EXPECT_TRUE(t.g->MenuShown);
    EXPECT_FALSE(t.item(kScores)->isHidden());
}

TEST(InBoardMenu, MusicSwitchedInTheOptionsStaysOffOrStartsOver) {
    struct Case {
        bool before, after;
        std::vector<std::string> heard;  // from the resume
    };
    // Each case gives the music setting before and after the options, then what Resume plays.
    // Music that was off when the menu opened has no paused track to go on with, so switching it
    // on starts BG1.ogg; music that stayed on is resumed; with music off at the end nothing is
    // heard.
    for (const Case& c : std::vector<Case>{{true, false, {}},
                                           {false, true, {"music:BG1.ogg"}},
                                           {true, true, {"music:resume"}},
                                           {false, false, {}}}) {
        InGame t;
        app::SoundInitialized = true;
        app::BGMusicEnabled = c.before;
        t.g->ShowOptionsWindow = [&](QWidget*) { app::BGMusicEnabled = c.after; };
        t.press(vk::vbKeyEscape);
        click(t.item(kOptions));
        runPending();
        // Drops the pause and anything heard during the options. The menu is still open, as the
        // difficulty did not change, so Resume can be clicked.
        app::SoundLog().clear();
        click(t.item(kResume));
        runPending();
        std::vector<std::string> music;
        // Searching at position 0 only makes this a test for the prefix. It filters out the sound
        // an item makes when the click moves over it.
        for (const std::string& s : app::SoundLog())
            if (s.rfind("music:", 0) == 0) music.push_back(s);
        EXPECT_EQ(music, c.heard) << c.before << " to " << c.after;
        EXPECT_FALSE(t.g->MenuShown);
    }
}

TEST(InBoardMenu, QuitKelvaraRefusedKeepsTheGamePausedWithTheMenuOpen) {
    InGame t;
    t.g.msgBoxes().answer = vk::vbCancel;
    t.press(vk::vbKeyEscape);
    const MenuState paused = stateOf(t.g.w());
    // Makes sure that the state compared later really is a paused one; otherwise an unchanged
    // state would prove little.
    ASSERT_TRUE(paused.menuShown && paused.paused && !paused.clock);
    // Removes the pause logged on opening, so a music:pause found below comes from the refused
    // quit.
    app::SoundLog().clear();

    click(t.item(kQuit));
    runPending();
    ASSERT_EQ(t.g.msgBoxes().calls.size(), 1u);
    EXPECT_EQ(t.g.msgBoxes().calls[0].prompt, QStringLiteral("Quit Kelvara, Are You Sure?"));
    EXPECT_EQ(t.g.msgBoxes().calls[0].title, QStringLiteral("Confirm"));
    EXPECT_FALSE(t.g->isUnloaded());
    EXPECT_FALSE(t.g->QuitRequested);
    // The clock stays stopped and the music paused, as the menu left them.
    EXPECT_EQ(stateOf(t.g.w()), paused);
    for (int i : kOpenItems) EXPECT_FALSE(t.item(i)->isHidden()) << i;
    std::vector<std::string> music;
    for (const std::string& s : app::SoundLog())
        if (s.rfind("music:", 0) == 0) music.push_back(s);
    // back() on an empty vector is undefined, so the test stops here if no music was logged.
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.back(), "music:pause");
    EXPECT_EQ(std::count(music.begin(), music.end(), "music:resume"), 0);

    // The menu still works: Escape resumes the game, its clock and its music.
    t.press(vk::vbKeyEscape);
    EXPECT_FALSE(t.g->MenuShown);
    EXPECT_FALSE(app::Paused);
    EXPECT_TRUE(t.g->tmrTimeElapsed->enabled());
    EXPECT_EQ(app::SoundLog().back(), "music:resume");
}

TEST(InBoardMenu, HelpOpensTheQuickStartOverTheFrozenBoardOfAPausedGame) {
    GameWindow g;
    // Rising bubbles would change the board under the menu.
    app::Bubbles = false;
    bool escaped = false, checkedAfter = false;
    int helps = 0, pausedY = -1, resumedY = -1;
    platform::Surface board, nextPanel, scorePanel;
    QImage seen;
    // Copies just the part of the stored picture that the widget covers, so pictures taken at
    // different moments have the same size and can be compared.
    auto pictureOf = [](const platform::forms::PictureBox* p) {
        platform::Surface s(p->width(), p->height());
        s.blit(0, 0, p->width(), p->height(), p->image(), 0, 0);
        return s;
    };

    // Once the help has closed: the menu is still open over the same panels; Escape
    // then lets the block fall on.
    auto afterHelp = [&] {
        checkedAfter = true;
        EXPECT_TRUE(g->MenuShown);
        EXPECT_TRUE(app::Paused);
        for (int i : kOpenItems) EXPECT_FALSE(g->lblMenu[static_cast<size_t>(i)]->isHidden()) << i;
        EXPECT_FALSE(g->picBoard->AutoRedraw);
        EXPECT_FALSE(g->picNextBlock->AutoRedraw);
        EXPECT_FALSE(g->picScore->AutoRedraw);
        EXPECT_EQ(pictureOf(g->picBoard), board);
        EXPECT_EQ(pictureOf(g->picNextBlock), nextPanel);
        EXPECT_EQ(pictureOf(g->picScore), scorePanel);
        // The stored pictures are compared above; grab() repaints the widget with the menu on it
        // and so checks what the player sees.
        EXPECT_EQ(g->picBoard->grab().toImage(), seen);
        EXPECT_EQ(g->Piece[0].Y, pausedY);
        postKey(&g.w(), vk::vbKeyEscape, true);
        // Three seconds is time enough for the block to fall at least one row. The references stay
        // valid because this runs inside g.play(), while the test's locals still exist.
        g.at(g.now() + 3000, [&] {
            resumedY = g->Piece[0].Y;
            g->QuitRequested = true;
        });
    };

    g->PassObserver = [&] {
        if (escaped || !g->PieceActive) return;
        escaped = true;
        postKey(&g.w(), vk::vbKeyEscape, true);
        // The reference pictures and the block's row are taken once the menu is open and before
        // Help is clicked, so later checks compare with the paused game. The ASSERT leaves only
        // this callback.
        g.at(g.now() + 500, [&] {
            ASSERT_TRUE(g->MenuShown);
            board = pictureOf(g->picBoard);
            nextPanel = pictureOf(g->picNextBlock);
            scorePanel = pictureOf(g->picScore);
            seen = g->picBoard->grab().toImage();
            pausedY = g->Piece[0].Y;
            click(g->lblMenu[kHelp]);
        });
    };
    // Receives the window opened modally and acts as its user. From Escape on, the steps come at
    // about 500 ms (click), 5500 (OK), 6500 (afterHelp) and 9500 (last reading), far within the
    // limit set below.
    platform::forms::setModalResponder([&](QWidget& w) {
        auto* help = dynamic_cast<windows::frmQuickStart*>(&w);
        ASSERT_NE(help, nullptr) << w.windowTitle().toStdString();
        ++helps;
        EXPECT_EQ(windows::OpenQuickStart(), help);
        EXPECT_EQ(platform::forms::topModalWindow(), help);
        ASSERT_NE(help->windowHandle(), nullptr);
        // The transient parent is what ties the help window to the game window for the window
        // system.
        EXPECT_EQ(help->windowHandle()->transientParent(), g.w().windowHandle());
        // Frozen: every panel repaints from its stored picture, which is what was shown.
        EXPECT_TRUE(g->picBoard->AutoRedraw);
        EXPECT_TRUE(g->picNextBlock->AutoRedraw);
        EXPECT_TRUE(g->picScore->AutoRedraw);
        EXPECT_EQ(pictureOf(g->picBoard), board);
        EXPECT_EQ(pictureOf(g->picNextBlock), nextPanel);
        EXPECT_EQ(pictureOf(g->picScore), scorePanel);
        // Read for a while, then closed: the game has not moved meanwhile.
        g.at(g.now() + 5000, [&, help] {
            EXPECT_EQ(g->Piece[0].Y, pausedY);
            EXPECT_TRUE(app::Paused);
            help->cmdOK_Click();
            g.at(g.now() + 1000, afterHelp);
        });
    });
    g.endAt(GameWindow::kStart + 600000);
    g.play();
    // The responder holds references to this test's locals, so it must be removed before they go;
    // a modal window opened by a later test would otherwise use dead objects.
    platform::forms::setModalResponder({});

    // Most checks sit inside callbacks, which would pass unnoticed if they never ran. These flags
    // and the count show that they did.
    EXPECT_TRUE(escaped);
    EXPECT_EQ(helps, 1);
    EXPECT_TRUE(checkedAfter);
    // Y grows downwards, so a larger value means that the block fell on after the menu closed.
    EXPECT_GT(resumedY, pausedY);
}
