// The in-board menu. Escape pauses a running game and lays six items over the board;
// Escape again, or "Resume Game", takes them away and the game goes on exactly where it
// stopped. The items are labels on the board that act as buttons, each with its
// command. On the start screen the same column holds only "Start Game!".
//
// A command runs after the mouse release that chose it has been handled: a game started
// by a click, or a modal window opened by one, must not find the pointer still held by
// the label it was clicked on.
#include "app/globals.h"
#include "app/score_files.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/msgbox.h"
#include "platform/fsound.h"

#include <QMetaObject>

#include <array>
#include <string>

namespace game {

namespace {
enum MenuItem : int {
    miResumeGame = 0, miStartNewGame = 1, miQuit = 2, miOptions = 3, miStartGame = 4,
    miHelp = 5, miHighScores = 6,
};
// The items shown while the menu is open, in the order they are hidden again.
constexpr std::array<size_t, 6> kOpenItems = {0, 1, 2, 5, 6, 3};
const platform::Pixel kItemBack = platform::rgb(0x30, 0x60, 0xC0);
const platform::Pixel kWhite = platform::rgb(255, 255, 255);
constexpr int kF2 = 113;
}  // namespace

void frmMain::connectMenu() {
    // The items' look at rest, as the window made them.
    const platform::Pixel normalBack = kItemBack;
    for (size_t i = 0; i < lblMenu.size(); ++i) {
        const int item = static_cast<int>(i);
        menuButtons_.add(
            lblMenu[i], normalBack, [] { app::PlayOneShotSound("click.ogg"); },
            [this, item] {
                QMetaObject::invokeMethod(this, [this, item] { MenuCommand(item); },
                                          Qt::QueuedConnection);
            });
    }
}

bool frmMain::menuItemHovered(int index) const {
    return menuButtons_.hovered(lblMenu[static_cast<size_t>(index)]);
}

void frmMain::MenuKey() {
    if (MenuShown) {
        restoreBoardFromSnapshot();
        ResumeGame();
        return;
    }

    picBuffer2.blit(0, 0, picBoard->width(), picBoard->height(), picBoard->image(), 0, 0);
    app::PlayOneShotSound("Pause.mp3");
    // Paused with P: the menu does not open over that pause.
    if (app::Paused) return;

    for (size_t i : kOpenItems) {
        lblMenu2[i]->show();
        lblMenu[i]->show();
        menuButtons_.setLook(lblMenu[i], lbNormal);
    }
    lblGamePaused->setForeColor(kWhite);
    lblGamePaused->show();
    SavedMusicEnabled = app::BGMusicEnabled;
    app::SetMusicPaused(true);
    if (app::Mouse) UnlockCursor();
    MenuShown = true;
    tmrTimeElapsed->setEnabled(false);
    app::Paused = true;
    // The trail bubbles keep running: only the first four stop.
    SaveStoppedFlags(4);
}

void frmMain::restoreBoardFromSnapshot() {
    // Drawn into the stored picture, so the board repaints from the snapshot where the
    // menu's labels lay.
    picBoard->AutoRedraw = true;
    picBoard->blit(0, 0, picBuffer2);
    picBoard->AutoRedraw = false;
}

void frmMain::ResumeGame() {
    tmrTimeElapsed->setEnabled(true);
    if (app::BGMusicEnabled != SavedMusicEnabled) {
        // Switched on in the options: the tune starts over (the file's name as it
        // lies in the audio folder). Switched off: the music paused when the menu
        // opened stays paused.
        if (app::BGMusicEnabled) {
            if (!app::SoundInitialized) app::InitSound();
            app::StartMusic("BG1.ogg");
        }
    } else if (app::BGMusicEnabled) {
        app::SetMusicPaused(false);
        // A volume changed in the options is heard at once.
        platform::FSOUND_SetVolume(app::MusicChannel, app::BGMusicVolume);
    }
    if (app::Mouse) LockCursor();
    RestoreStoppedFlags();
    app::Paused = false;
    MenuShown = false;
    lblGamePaused->hide();
    picBoard->AutoRedraw = false;
    for (size_t i : kOpenItems) {
        lblMenu[i]->hide();
        lblMenu2[i]->hide();
    }
}

void frmMain::ResetToStart() {
    for (size_t i : kOpenItems) {
        lblMenu[i]->hide();
        lblMenu2[i]->hide();
    }
    lblGamePaused->hide();
    lblMenu2[miStartGame]->show();
    lblMenu[miStartGame]->show();
    menuButtons_.setLook(lblMenu[miStartGame], lbNormal);
    GameAborted = true;
    picBoard->AutoRedraw = false;
    picNextBlock->AutoRedraw = false;
    picScore->AutoRedraw = false;

    // The game loop ends the game at its next pass, seeing GameOver.
    GameOver = true;
    TrailBubblesActive = true;
    for (bool* flag : {&BlockInPlay, &HardDropRunning, &Rotated, &IKicked, &PieceLocked,
                       &QuitRequested, &PieceActive, &Landed, &DropContact, &CommandPending,
                       &ScoreRolling, &ScoreFinish, &HardDropOn, &BubblesActive,
                       &LinesClearing, &CaptionActive, &ResizeGuard, &RelayoutPending,
                       &BlockMoved, &BubbleSpawnDone})
        *flag = false;

    picBuffer.blit(0, 0, picBoard->width(), picBoard->height(), picBoard->image(), 0, 0);
    // Persistent until the next game starts.
    picBoard->AutoRedraw = true;
    picBoard->Cls();
    CleanScoreAndNextPanels();
    ShowInfoPanel();
}

void frmMain::ApplyOptionChanges() {
    using namespace platform::forms;
    if (app::Difficulty != SavedDifficulty) {
        const int answer = MsgBox(
            QStringLiteral("Click OK to start a new game or click Cancel to discard changes "
                           "and return to current game."),
            vbOKCancel | vbQuestion, QStringLiteral("Start a New Game?"));
        if (answer == vbOK) {
            lblRecord->setCaption(QString());
            ResetToStart();
            // The other changes of the same dialog hold for the next game too.
            if (app::AnimSpeed != SavedAnimSpeed) ApplyAnimSpeed();
            applyControlChanges();
            return;
        }
        // The dialog has already stored the new difficulty: store the kept one again,
        // or the discarded one would come back at the next start.
        app::Difficulty = SavedDifficulty;
        app::SaveSetting("Difficulty", std::to_string(app::Difficulty));
        ResumeGame();
    }
    if (app::AnimSpeed != SavedAnimSpeed) ApplyAnimSpeed();
    applyControlChanges();
    if (app::DisplayInfo) {
        app::LoadScoreLimits();
        ShowInfoPanel();
    } else {
        for (size_t i = 0; i < lblInfo.size(); ++i) {
            lblPrefix[i]->hide();
            lblInfo[i]->hide();
        }
    }
}

void frmMain::applyControlChanges() {
    // The cursor itself follows the control mode when the game resumes.
    if (app::Mouse && (app::Mouse != SavedMouse || app::MouseSpeed != SavedMouseSpeed))
        ApplyMouseSpeed();
}

void frmMain::showOverFrozenBoard(const std::function<void(QWidget*)>& show) {
    picBoard->AutoRedraw = true;
    picBoard->blit(0, 0, picBuffer2);
    FreezePanels();
    if (show) show(this);
    UnfreezePanels();
}

void frmMain::MenuCommand(int index) {
    // A command chosen before its menu went away (Escape between the click and its
    // turn) has nothing left to act on.
    if (index == miStartGame ? !WaitingForStart : !MenuShown) return;
    if (isUnloaded()) return;

    switch (index) {
    case miResumeGame:
        ResumeGame();
        restoreBoardFromSnapshot();
        platform::FSOUND_SetVolume(app::MusicChannel, app::BGMusicVolume);
        break;
    case miStartNewGame:
        ResetToStart();
        break;
    case miQuit:
        // Asks for confirmation. Refused, the menu stays open and the game paused:
        // the refusal has restarted the clock and the music, which the menu keeps off.
        if (!unload() && MenuShown) {
            tmrTimeElapsed->setEnabled(false);
            app::SetMusicPaused(true);
        }
        break;
    case miOptions:
        SavedDifficulty = app::Difficulty;
        SavedAnimSpeed = app::AnimSpeed;
        SavedMouse = app::Mouse;
        SavedMouseSpeed = app::MouseSpeed;
        showOverFrozenBoard(ShowOptionsWindow);
        if (isUnloaded()) return;
        ApplyOptionChanges();
        break;
    case miStartGame: {
        int key = kF2;
        Form_KeyDown(key, 0);
        break;
    }
    case miHelp:
        showOverFrozenBoard(ShowHelpWindow);
        break;
    case miHighScores:
        // The browse layout, with the running game's score beside the table.
        app::ShowGameResult = false;
        app::LastScore = Score;
        showOverFrozenBoard(ShowScoresWindow);
        break;
    default:
        break;
    }
}

}  // namespace game
