// A frame: a captioned border round a group of controls. It is a container whose
// children are placed in twips, as on a form.
#pragma once

#include "platform/forms/control.h"

#include <QGroupBox>

namespace platform::forms {

class Frame : public ControlWidget<QGroupBox> {
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr);
};

}  // namespace platform::forms
