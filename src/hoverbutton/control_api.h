// The contract between the hover button and the window that hosts it.
//
// The host gives the control a site: its surface (size, font, enabled state, the one
// copy of each finished paint), the ambient user mode, the extender that carries what
// the container keeps for every control (`Tag`, position, parent), the property-changed
// notice, a way to let pending events run, and the sink for the control's events. The
// host in turn tells the control what happens on its surface, in the control's own
// unit, twips.
#pragma once

#include "hoverbutton/com.h"

#include <QImage>
#include <QRect>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimmerkey {

// A font object: what a layout stores of a font.
struct StdFont {
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25;  // points
    int Weight = 400;
    int Charset = 0;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;

    friend bool operator==(const StdFont&, const StdFont&) = default;
};

// A picture object: a bitmap or an icon; the size is kept in HIMETRIC (0.01 mm), the
// unit pictures carry between programs.
struct StdPicture {
    enum Type : int { None = 0, Bitmap = 1, Icon = 3 };
    int type = None;
    QImage image;
    int himetricWidth = 0, himetricHeight = 0;

    bool isNothing() const { return type == None || image.isNull(); }
};

inline int pixelsToHimetric(int px) { return static_cast<int>(px * 2540.0 / 96.0 + 0.5); }
inline double himetricToPixels(int hm) { return hm * 96.0 / 2540.0; }

inline StdPicture makePicture(const QImage& image, int type = StdPicture::Bitmap) {
    StdPicture p;
    if (image.isNull()) return p;
    p.type = type;
    p.image = image;
    p.himetricWidth = pixelsToHimetric(image.width());
    p.himetricHeight = pixelsToHimetric(image.height());
    return p;
}

// Fonts and pictures cross the interfaces and the property bag as maps of plain values,
// so both sides read them without sharing any registered type. Nothing is an empty
// QVariant.
inline QVariant toVariant(const StdFont& f) {
    return QVariantMap{{"Name", f.Name},           {"Size", f.Size},
                       {"Weight", f.Weight},       {"Charset", f.Charset},
                       {"Italic", f.Italic},       {"Underline", f.Underline},
                       {"Strikethrough", f.Strikethrough}};
}
// A whole number of a font map, held to int's range whatever number a host put there;
// `fallback` when it is no number.
inline int fontInt(const QVariant& v, int fallback) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || std::isnan(d)) return fallback;
    return static_cast<int>(std::clamp(std::round(d), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}
inline bool fontFromVariant(const QVariant& v, StdFont& f) {
    if (v.typeId() != QMetaType::QVariantMap) return false;
    const QVariantMap m = v.toMap();
    if (!m.contains("Name")) return false;
    f.Name = m.value("Name").toString();
    f.Size = m.value("Size", 8.25).toDouble();
    f.Weight = fontInt(m.value("Weight", 400), 400);
    f.Charset = fontInt(m.value("Charset", 0), 0);
    f.Italic = m.value("Italic").toBool();
    f.Underline = m.value("Underline").toBool();
    f.Strikethrough = m.value("Strikethrough").toBool();
    return true;
}
inline QVariant toVariant(const StdPicture& p) {
    if (p.isNothing()) return {};
    return QVariantMap{{"Type", p.type}, {"Image", p.image}, {"Width", p.himetricWidth},
                       {"Height", p.himetricHeight}};
}
inline StdPicture pictureFromVariant(const QVariant& v) {
    StdPicture p;
    if (v.typeId() != QMetaType::QVariantMap) return p;
    const QVariantMap m = v.toMap();
    p.image = m.value("Image").value<QImage>();
    if (p.image.isNull()) return p;
    p.type = m.value("Type", int(StdPicture::Bitmap)).toInt();
    p.himetricWidth = m.value("Width", pixelsToHimetric(p.image.width())).toInt();
    p.himetricHeight = m.value("Height", pixelsToHimetric(p.image.height())).toInt();
    return p;
}

// The host's store of a control's properties. Keys match without regard to case; a
// missing entry reads as its default, and an entry equal to its default is not written.
// Values: QString, int (32-bit), bool, a font or picture map, or an empty QVariant.
class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    virtual QVariant ReadProperty(const QString& name, const QVariant& defaultValue) = 0;
    virtual void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) = 0;
};

class IControlSite {
public:
    virtual ~IControlSite() = default;

    // The control surface.
    virtual intptr_t hwnd() = 0;
    virtual double widthTwips() = 0;
    virtual double heightTwips() = 0;
    virtual double twipsPerPixelX() = 0;
    virtual double twipsPerPixelY() = 0;
    virtual StdFont font() = 0;
    virtual void setFont(const StdFont& font) = 0;
    virtual void setSurfaceEnabled(bool enabled) = 0;
    // The part of the surface its window can show, in the surface's pixels from its
    // top-left corner. A paint draws this part only: a stored size may be far larger
    // than any window, and a paint must cost what the part on view costs.
    virtual QRect visibleArea() = 0;
    // The one copy of a finished paint onto the surface: the image goes at its offset(),
    // the top-left corner of the part of the surface it covers.
    virtual void present(const QImage& image) = 0;
    // Every later mouse move goes to this control, wherever the pointer is, until released.
    virtual void setCapture() = 0;
    virtual void releaseCapture() = 0;

    // True at run time, false inside a designer.
    virtual bool ambientUserMode() = 0;
    // The container's extender, read and written by name ("Tag", "Left", "Top", "Parent").
    virtual HRESULT extenderGet(const QString& name, QVariant& value) = 0;
    virtual HRESULT extenderPut(const QString& name, const QVariant& value) = 0;
    // The pixels of the extender's parent window, in the parent's pixels.
    virtual QImage parentImage() = 0;

    virtual void propertyChanged(const QString& name) = 0;
    virtual void doEvents() = 0;
    // Raises an event of the control; the mouse events' four arguments are by reference.
    virtual void raiseEvent(int32_t eventId, QVariantList& args) = 0;
};

// The hover button as its host drives it.
class IHoverCommand : public Dispatch {
public:
    virtual HRESULT SetClientSite(IControlSite* site) = 0;
    virtual HRESULT InitProperties() = 0;
    virtual HRESULT ReadProperties(PropertyBag& bag) = 0;
    virtual HRESULT WriteProperties(PropertyBag& bag) = 0;

    // What happened on the surface. Positions in twips from the control's top-left
    // corner; Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt.
    virtual void MouseDown(int16_t Button, int16_t Shift, float x, float Y) = 0;
    virtual void MouseMove(int16_t Button, int16_t Shift, float x, float Y) = 0;
    virtual void MouseUp(int16_t Button, int16_t Shift, float x, float Y) = 0;
    // A press and release of a mouse button over the control.
    virtual void Click() = 0;
    virtual void KeyDown(int16_t& KeyCode, int16_t Shift) = 0;
    virtual void KeyUp(int16_t& KeyCode, int16_t Shift) = 0;
    virtual void GotFocus() = 0;
    virtual void LostFocus() = 0;
    // The host asks for a paint.
    virtual void Paint() = 0;

protected:
    ~IHoverCommand() = default;
};

}  // namespace glimmerkey
