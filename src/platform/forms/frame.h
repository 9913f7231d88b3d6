// A frame: a captioned border round a group of controls. It is a container whose
// children are placed in twips, as on a form.
#pragma once

#include "platform/forms/placement.h"

#include <QGroupBox>

namespace platform::forms {

class Frame : public QGroupBox {
public:
    explicit Frame(const QString& caption, QWidget* parent = nullptr);
    void setBounds(int left, int top, int width, int height) { placeControl(this, left, top, width, height); }
};

}  // namespace platform::forms
