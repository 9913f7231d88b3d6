// frmWelcome: the first window. It shows the games played, the playing time and the
// score that enters the current table, and from it the player starts a game, reads the
// help, changes the options, looks at the tables or leaves.
#pragma once

#include "platform/forms/form.h"

#include <array>
#include <functional>

namespace platform::forms {
class ControlSite;
class Frame;
class Image;
class Label;
}  // namespace platform::forms

namespace windows {

class frmWelcome : public platform::forms::Form {
public:
    frmWelcome();

    platform::forms::Image* Image1 = nullptr;
    platform::forms::ControlSite *cmdPlay = nullptr, *cmdQuickStart = nullptr, *cmdOptions = nullptr,
                                 *cmdScores = nullptr, *cmdExit = nullptr;
    platform::forms::Frame *Frame6 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame7 = nullptr,
                           *Frame5 = nullptr;
    platform::forms::Label *lblTitle = nullptr, *lblVersion = nullptr, *Label1 = nullptr, *lblWebSite = nullptr,
                           *Label2 = nullptr, *lblemail = nullptr, *lblGamesPlayed = nullptr, *Label5 = nullptr,
                           *Label7 = nullptr, *Label6 = nullptr, *lblMinEntry = nullptr, *Label4 = nullptr;

    void cmdPlay_Click();
    void cmdQuickStart_Click();
    void cmdOptions_Click();
    void cmdScores_Click();
    void cmdExit_Click();
    void lblWebSite_Click();
    void lblemail_Click();

    // What Play shows after the welcome window is gone: the game window. The program
    // sets it; tests watch it.
    static std::function<void()>& ShowGameWindow();
    // The options dialog and the score tables, shown modally over the welcome window
    // (the windows of their own; tests replace them).
    static std::function<void(QWidget* owner)>& ShowOptions();
    static std::function<void(QWidget* owner)>& ShowScores();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void showMinEntry(const char* joint);
};

}  // namespace windows
