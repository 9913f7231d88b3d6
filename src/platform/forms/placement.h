// Where controls go: positions and sizes in the units of their container.
#pragma once

#include <QWidget>

namespace platform::forms {

// A widget with this property set true places its children in twips, as a form does.
inline constexpr const char* kTwipsContainer = "kelvaraTwipsContainer";
// Scale of a container: 15 on a form (twips), 1 inside a picture box (pixels).
int containerScale(const QWidget* parent);
// Places `w` at left/top with width/height in its container's units.
void placeControl(QWidget* w, int left, int top, int width, int height);
// A length in pixels of `w`'s own area, in its container's units.
double toContainer(const QWidget* w, double px);

}  // namespace platform::forms
