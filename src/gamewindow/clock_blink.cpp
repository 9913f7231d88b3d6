// The game clock of the info panel and the blinking "Start Game!" of the start
// screen, and the wiring of the window timers to their handlers.
#include "app/globals.h"
#include "gamewindow/frmMain.h"
#include "platform/forms/controls.h"

#include <cstdio>

namespace game {

void frmMain::connectTimers() {
    tmrStartGame->onTimer = [this] { tmrStartGame_Timer(); };
    tmrRecord->onTimer = [this] { tmrRecord_Timer(); };
    tmrRollBack->onTimer = [this] { tmrRollBack_Timer(); };
    tmrTimeElapsed->onTimer = [this] { tmrTimeElapsed_Timer(); };
}

void frmMain::tmrTimeElapsed_Timer() {
    // The label is the clock: it holds a time of day, one second later every tick,
    // so after "23:59:59" it shows "00:00:00" again.
    const std::string shown = lblInfo[0]->caption().toStdString();
    int h = 0, m = 0, s = 0;
    if (std::sscanf(shown.c_str(), "%2d:%2d:%2d", &h, &m, &s) != 3) h = m = s = 0;
    const int day = 24 * 3600;
    const int t = ((h * 3600 + m * 60 + s + 1) % day + day) % day;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    lblInfo[0]->setCaption(QString::fromLatin1(text));
    lblInfo[0]->adjustSize();
    app::ElapsedText = text;
}

void frmMain::tmrStartGame_Timer() {
    // Setting the frame's caption repaints it over the board on every tick.
    lblMenu2[4]->setCaption(QStringLiteral(" "));
    ++app::StartBlinkCount;
    // The item stands still for five seconds after the window opens or a game ends,
    // then shows for half a second and hides for half a second.
    if (app::StartBlinkCount < 10) return;
    if (StartBlinkOn) {
        lblMenu[4]->setCaption(QStringLiteral("Start Game!"));
        StartBlinkOn = false;
    } else {
        lblMenu[4]->setCaption(QString());
        StartBlinkOn = true;
    }
}

}  // namespace game
