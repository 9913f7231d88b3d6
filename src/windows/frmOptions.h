// The options dialog: the player edits every setting here. It fills its controls from
// the settings at load; OK copies them back, marks which sound switch changed and
// saves; Cancel and the close box keep nothing. It applies nothing itself: the
// windows that open it compare and apply after it closes.
#pragma once

#include "platform/forms/form.h"
#include "platform/surface.h"

#include <array>

class QLabel;
class QTabWidget;

namespace platform::forms {
class CheckBox;
class ControlSite;
class Frame;
class OptionButton;
class PictureBox;
class Slider;
class TextBox;
}  // namespace platform::forms

namespace windows {

class frmOptions : public platform::forms::Form {
public:
    explicit frmOptions(QWidget* owner = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void picPreview_Paint();

    // The controls, named as the settings they edit; tests drive them directly.
    QTabWidget* SSTab1 = nullptr;
    platform::forms::TextBox* txtPlayer = nullptr;
    platform::forms::OptionButton *OptEasy = nullptr, *OptNormal = nullptr, *OptHard = nullptr,
                                  *OptInsane = nullptr;
    platform::forms::OptionButton *OptKeyboard = nullptr, *OptMouse = nullptr;
    platform::forms::Frame* Frame9 = nullptr;
    platform::forms::Frame* Frame2 = nullptr;
    platform::forms::Slider* sldMouseSen = nullptr;
    platform::forms::CheckBox *ChkBubbles = nullptr, *ChkGridLines = nullptr, *chkDisplayInfo = nullptr,
                              *chkQuitGame = nullptr;
    platform::forms::OptionButton *OptMaximizedWindow = nullptr, *OptNormalWindow = nullptr;
    // The colour options by BlockColorCode 0 to 9, then Mixed and Random.
    std::array<platform::forms::OptionButton*, 10> OptColor{};
    std::array<platform::forms::PictureBox*, 10> Picture{};
    // The same controls by their names.
    platform::forms::OptionButton *&OptRed = OptColor[0], *&OptGreen = OptColor[1], *&OptYellow = OptColor[2],
                                  *&OptBlue = OptColor[3], *&OptPink = OptColor[4], *&OptAzure = OptColor[5],
                                  *&OptWhite = OptColor[6], *&OptGray = OptColor[7], *&OptOrange = OptColor[8],
                                  *&OptDoted = OptColor[9];
    platform::forms::PictureBox *&Picture1 = Picture[0], *&Picture2 = Picture[1], *&Picture3 = Picture[2],
                                *&Picture4 = Picture[3], *&Picture5 = Picture[4], *&Picture6 = Picture[5],
                                *&Picture7 = Picture[6], *&Picture8 = Picture[7], *&Picture9 = Picture[8],
                                *&Picture10 = Picture[9];
    platform::forms::OptionButton *OptMixed = nullptr, *OptRandom = nullptr;
    QLabel* Label3 = nullptr;
    platform::forms::PictureBox* picPreview = nullptr;
    platform::forms::PictureBox* picPreview2 = nullptr;
    platform::forms::Slider *sldAnimSpeed = nullptr, *sldMusicVolume = nullptr, *sldFXVolume = nullptr;
    platform::forms::CheckBox *ChkMuteMusic = nullptr, *ChkMuteFX = nullptr;
    platform::forms::ControlSite *cmdOK = nullptr, *cmdCancel = nullptr;

private:
    void buildGameTab();
    void buildGeneralTab();
    void buildBlocksTab();
    void buildAudioTab();
    void setMouseGroupEnabled(bool on);
    void DrawPreviewBlock(const platform::Surface& source);
    void eraseBlock();
    void ApplyOptions();
};

// Shows a fresh options dialog modally over `owner` and returns when it is closed.
void ShowOptions(QWidget* owner);

}  // namespace windows
