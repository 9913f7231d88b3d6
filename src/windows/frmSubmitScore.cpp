#include "windows/frmSubmitScore.h"

namespace windows {

void ShowSubmitScore(QWidget*) {}

}  // namespace windows
