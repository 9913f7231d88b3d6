// The Hall of Fame: the four top-20 tables, one tab per difficulty. After a game it
// opens with the result (where the game placed, its jingle, the submission); from the
// welcome window and the in-board menu it opens for browsing. The statistics panel of
// the last game lies on it (game_stats.h).
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/control_site.h"
#include "platform/forms/form.h"
#include "platform/forms/list_view.h"
#include "platform/forms/tab_strip.h"

#include <QPointer>
#include <array>
#include <string>

namespace windows {

class PicGameStats;

class frmScores : public platform::forms::Form {
public:
    frmScores();
    ~frmScores() override;

    // The window now showing, if any (minimising the game window closes it).
    static frmScores* current();

    // --- controls
    platform::forms::TabStrip* SSTab1;
    platform::forms::ListView* LVScores;
    platform::forms::Label* lblScore;
    platform::forms::ControlSite* cmdSubmit = nullptr;
    platform::forms::ControlSite* cmdGameStats = nullptr;
    platform::forms::ControlSite* cmdClearTable = nullptr;
    platform::forms::ControlSite* cmdClose = nullptr;
    std::array<QWidget*, 4> Line{};  // Line1 to Line4, the frame round the buttons
    PicGameStats* PicGameStats_ = nullptr;

    // --- fields
    std::string ScoreFile;
    int RecLen = 44;
    bool IgnoreTabClick = false;

    void LoadScoreList();
    void ShowEmptyScoreList();

    // --- event handlers
    void SSTab1_Click(int previousTab);
    void cmdClearTable_Click();
    void cmdSubmit_Click();
    void cmdGameStats_Click();
    void cmdClose_Click();

    // The enabled state of a hover button as last set (a missing button counts as off).
    bool buttonEnabled(const platform::forms::ControlSite* b) const;

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    void setButtonEnabled(platform::forms::ControlSite* b, bool on);
    void placeButtons(int top, int frameBottom);
};

// Shows the Hall of Fame modally over `owner`: a fresh window for each showing, gone
// when this returns. The layout follows ShowGameResult.
void ShowScores(QWidget* owner);

}  // namespace windows
