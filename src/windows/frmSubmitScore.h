// Sending the last game's score to the on-line hall of fame.
#pragma once

class QWidget;

namespace windows {

// Shows the submission dialog modally over `owner`; ScoreSubmitted tells how it went.
void ShowSubmitScore(QWidget* owner);

}  // namespace windows
