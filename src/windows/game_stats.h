// The statistics panel of the score window: the figures of the last game (or of the
// running one, when the in-board menu opened the window), laid over the list.
#pragma once

#include "platform/forms/controls.h"

#include <QString>
#include <array>
#include <string>

namespace windows {

class frmScores;

class PicGameStats : public platform::forms::PictureBox {
public:
    explicit PicGameStats(frmScores* owner);

    // Game Stats: fills the panel and shows it over the list.
    void open();
    // Close (the label button or its frame): hides it and gives the window back.
    void close();

    // Value labels Label1 to Label9, Label22 and Label30 by their numbers; captions by
    // theirs (Label10 to Label20); Label23 the record banner.
    platform::forms::Label* label(int number) const;
    platform::forms::Label* lblClose = nullptr;

private:
    frmScores* owner_;
    std::array<platform::forms::Label*, 31> labels_{};
};

// Lines per minute as the panel shows it: `ElapsedText` read as hours, minutes and
// seconds, the lines divided by the minutes, to one decimal place (a half to even),
// without trailing zeros; 0 when no time has passed.
QString LinesPerMinuteText(const std::string& elapsedText, int lines);

}  // namespace windows
