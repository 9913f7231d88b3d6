// Quitting the game window: the question, the player's totals, the clean-up.
//
// Whichever way the player leaves (F8, the menu, the close box) the window is unloaded
// and passes through here. The game clock is stopped while the question is open, so
// that thinking about it costs no playing time, and the totals are stored before the
// sound and the cursor are let go.
#include "app/globals.h"
#include "app/setting_text.h"
#include "app/settings_store.h"
#include "app/sounds.h"
#include "app/wheel_hook.h"
#include "gamewindow/frmMain.h"
#include "platform/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/fsound.h"
#include "windows/frmQuickStart.h"

#include <cstdio>

namespace game {

std::string AddPlayingTime(const std::string& total, const std::string& clock) {
    // A total that was edited into something unreadable starts again from zero rather
    // than stopping the quit; an unreadable clock adds nothing.
    const int64_t sum0 = app::PlayingTimeSeconds(total).value_or(0);
    const int64_t add = app::PlayingTimeSeconds(clock).value_or(0);
    const int64_t sum = add <= INT64_MAX - sum0 ? sum0 + add : sum0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", static_cast<long long>(sum / 3600),
                  static_cast<int>(sum / 60 % 60), static_cast<int>(sum % 60));
    return buf;
}

std::string GamesPlayedText(int32_t n) {
    // Stored as the number's own text: a leading blank where a minus sign would stand.
    // Built by appending: GCC's -O3 takes "literal + string" for an overlapping copy.
    std::string text(n >= 0 ? 1 : 0, ' ');
    text += std::to_string(n);
    return text;
}

bool frmMain::musicMayPlay() const {
    // Whatever held the music (a pause, the menu, S, a minimised window, the end of a
    // game) held it with a pause of its own.
    return app::BGMusicEnabled && !app::MusicPaused && !app::Paused && !SoundMutedByKey &&
           !WindowMinimized;
}

void frmMain::Form_QueryUnload(int& Cancel, int UnloadMode) {
    using namespace platform::forms;
    // The clock is stopped while the player decides; cancelling puts back exactly
    // what ran before (a paused game's clock stays stopped, its music silent).
    const bool clockWasRunning = tmrTimeElapsed->enabled();
    const bool musicWasPlaying = musicMayPlay();
    tmrTimeElapsed->setEnabled(false);
    if (app::BGMusicEnabled) app::SetMusicPaused(true);

    // When the desktop ends its session nobody is there to answer: the quit goes ahead
    // as if confirmed, and the totals are stored.
    if (app::ConfirmQuitGame && UnloadMode != vbAppWindows &&
        MsgBox(QStringLiteral("Quit Kelvara, Are You Sure?"), vbOKCancel | vbQuestion,
               QStringLiteral("Confirm")) != vbOK) {
        Cancel = 1;
        tmrTimeElapsed->setEnabled(clockWasRunning);
        if (musicWasPlaying) app::SetMusicPaused(false);
        return;
    }

    QuitRequested = true;
    if (timerPeriodRaised_) {
        platform::timeEndPeriod(1);
        timerPeriodRaised_ = false;
    }
    // A finished game's time was counted when it ended; only a running game's clock
    // is still to be added.
    const std::string running =
        WaitingForStart ? std::string("00:00:00") : lblInfo[0]->caption().toStdString();
    app::TotalPlayingTime = AddPlayingTime(app::TotalPlayingTime, running);
    app::SaveSetting("TotalPlayingTime", app::TotalPlayingTime);
    app::SaveSetting("NumberOfGamesPlayed", GamesPlayedText(app::NumberOfGamesPlayed));
}

void frmMain::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Nothing of the game may run on: the loop leaves at its next pass.
    app::AutoFall = false;
    tmrStartGame->setEnabled(false);
    tmrTimeElapsed->setEnabled(false);
    platform::FSOUND_Close();
    app::SoundInitialized = false;
    UnlockCursor();
    if (windows::frmQuickStart* help = windows::OpenQuickStart()) help->unload();
    app::UnhookWindow();
}

}  // namespace game
