// Sending the last game's score to the on-line hall of fame: the player's name, city
// and country go with the score, the date and the difficulty as one GET request.
#pragma once

#include "platform/forms/check_box.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/text_box.h"

#include <QPushButton>
#include <string>

namespace windows {

// The score server's base address (scheme and host, no trailing slash): the build's
// setting KELVARA_SCORE_SERVER, or the environment variable of that name when set.
std::string ScoreServer();

// The query of a submission, every value percent-encoded from its Windows-1252 bytes.
std::string SubmissionQuery(const std::string& name, const std::string& city, const std::string& country,
                            int32_t score, const std::string& date, int32_t type);

class frmSubmitScore : public platform::forms::Form {
public:
    frmSubmitScore();

    platform::forms::Label* Label6;
    platform::forms::Frame* Frame1;
    platform::forms::Label *Label1, *lblScore, *Label7, *Label2, *Label3, *Label4, *Label5;
    platform::forms::TextBox *txtName, *txtCity, *txtCountry;
    platform::forms::CheckBox* ChkRememberMe;
    platform::forms::CheckBox* ChkTakeMe;
    QPushButton* cmdSubmit;
    QPushButton* cmdClose;

    void cmdSubmit_Click();
    void cmdClose_Click();

    // The request's time-out (tests shorten it).
    static inline int RequestTimeoutMs = 60000;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void SaveSubmitPrefs();
};

// Shows the submission dialog modally over `owner`; ScoreSubmitted tells how it went.
void ShowSubmitScore(QWidget* owner);

}  // namespace windows
