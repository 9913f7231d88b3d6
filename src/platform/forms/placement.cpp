/*
 * Converts between container units and pixels, looking up the parent's scale on each call.
 */
#include "platform/forms/placement.h"

#include "platform/forms/form.h"

namespace platform::forms {

int containerScale(const QWidget* parent) {
    if (dynamic_cast<const Form*>(parent)) return TwipsPerPixel;
    // A null parent counts as pixels, scale 1.
    return parent && parent->property(kTwipsContainer).toBool() ? TwipsPerPixel : 1;
}

void placeControl(QWidget* w, int left, int top, int width, int height) {
    const int s = containerScale(w->parentWidget());
    auto px = [s](int v) { return s == 1 ? v : twipsToPixels(v); };
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// The inverse of placeControl's conversion: 10 px on a form gives 150.
double toContainer(const QWidget* w, double px) { return px * containerScale(w->parentWidget()); }

QFont designFont(const QString& family, double points, bool bold, bool underline) {
    QFont f(family);
    // Rounds to the nearest pixel: 8 pt gives 10.67, stored as 11.
    f.setPixelSize(static_cast<int>(points * 96.0 / 72.0 + 0.5));
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

}  // namespace platform::forms
