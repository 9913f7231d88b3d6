/*
 * Builds the message text, reading description as UTF-8: 53 and "Not found" give "53 Not found".
 */
#include "app/error_box.h"

#include "platform/forms/msgbox.h"

namespace app {

void ShowErrorBox(int number, const std::string& description) {
    using namespace platform::forms;
    MsgBox(QString::number(number) + QLatin1Char(' ') + QString::fromStdString(description),
           vbOKOnly);
}

}  // namespace app
