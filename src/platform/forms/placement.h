// Where controls go: positions and sizes in the units of their container.
#pragma once

#include <QFont>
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

// A font of `points` as they measure on the 96-dpi design screen (9.75 pt = 13 px), so
// texts keep their proportions to the twips layout on any screen.
QFont designFont(const QString& family, double points, bool bold = false, bool underline = false);

}  // namespace platform::forms
