#include "platform/forms/control_site.h"

#include "hoverbutton/registration.h"
#include "platform/events.h"
#include "platform/forms/keys.h"
#include "platform/forms/property_set.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLibrary>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

namespace platform::forms {

using namespace glimmerkey;

namespace {

constexpr double kTwipsPerPixel = 15.0;
QPointer<ControlSite> g_capture;

int buttonBits(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
int shiftBits(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
// A stored extent in HIMETRIC (what a layout keeps of a control's size) as twips. A
// layout may hold any number there: sizes are held to 0..the largest twips value, and
// an extent that is no number at all reads as a missing one.
std::optional<int> extentTwips(const QVariant& stored) {
    if (!stored.isValid()) return std::nullopt;
    bool ok = false;
    const double hm = stored.toDouble(&ok);
    if (!ok || std::isnan(hm)) return std::nullopt;
    const double twips = std::floor(hm * 1440.0 / 2540.0 + 0.5);
    return static_cast<int>(std::clamp(twips, 0.0, double(std::numeric_limits<int>::max())));
}
// Twips as HIMETRIC, wide enough for the largest size.
qlonglong twipsToHimetric(int twips) { return std::llround(twips * 2540.0 / 1440.0); }

}  // namespace

QStringList libraryCandidates(const Guid& clsid) {
    // The program's own copy wins over a registration left by another build.
    const QString dir = QCoreApplication::applicationDirPath();
    QStringList candidates{dir + "/libglimmerkey.so.1", dir + "/libglimmerkey.so"};
    if (const QString reg = registeredLibrary(clsid); !reg.isEmpty() && !candidates.contains(reg)) candidates << reg;
    return candidates;
}

ClassFactory* classFactory(const Guid& clsid, QString* error, HRESULT* hr) {
    static std::map<QString, ClassFactory*> factories;
    const QString key = guidToString(clsid);
    if (auto it = factories.find(key); it != factories.end()) return it->second;
    auto fail = [&](HRESULT code, const QString& why) -> ClassFactory* {
        if (error) *error = why;
        if (hr) *hr = code;
        return nullptr;
    };
    QString tried;
    for (const QString& path : libraryCandidates(clsid)) {
        if (!QFileInfo::exists(path)) continue;
        auto* lib = new QLibrary(path);  // kept loaded for the program's life
        auto get = reinterpret_cast<DllGetClassObjectFn>(lib->resolve("DllGetClassObject"));
        if (!get) {
            tried += path + ": " + lib->errorString() + "; ";
            delete lib;
            continue;
        }
        void* f = nullptr;
        const HRESULT got = get(clsid, IID_IClassFactory, &f);
        if (!Succeeded(got) || !f) {
            tried += QStringLiteral("%1: class not served (0x%2); ").arg(path).arg(uint32_t(got), 8, 16, QChar('0'));
            continue;
        }
        factories[key] = static_cast<ClassFactory*>(f);
        return factories[key];
    }
    return fail(CLASS_E_CLASSNOTAVAILABLE, QStringLiteral("no library serves class %1 (%2)").arg(key, tried.isEmpty() ? "none found" : tried));
}

ControlSite::ControlSite(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

ControlSite* ControlSite::create(QWidget* parent, const Guid& clsid, PropertyBag* props, QString* error, HRESULT* hr) {
    ClassFactory* factory = classFactory(clsid, error, hr);
    if (!factory) return nullptr;
    void* p = nullptr;
    const HRESULT made = factory->CreateInstance(nullptr, IID__HoverCommand, &p);
    if (!Succeeded(made) || !p) {
        if (error) *error = QStringLiteral("the class factory made no control (0x%1)").arg(uint32_t(made), 8, 16, QChar('0'));
        if (hr) *hr = Succeeded(made) ? E_FAIL : made;
        return nullptr;
    }
    auto* site = new ControlSite(parent);
    site->control_ = static_cast<IHoverCommand*>(p);
    site->control_->SetClientSite(site);  // the site comes first: loading reads the font
    if (props) {
        const std::optional<int> ex = extentTwips(props->ReadProperty("_ExtentX", QVariant()));
        const std::optional<int> ey = extentTwips(props->ReadProperty("_ExtentY", QVariant()));
        if (ex && ey)
            site->setBounds(0, 0, *ex, *ey);
        else
            site->setBounds(0, 0, site->width_, site->height_);
        site->control_->ReadProperties(*props);
    } else {
        site->setBounds(0, 0, site->width_, site->height_);
        site->control_->InitProperties();
    }
    if (hr) *hr = S_OK;
    return site;
}

ControlSite* ControlSite::createButton(QWidget* parent, const QString& name, int left, int top) {
    const QString path = QCoreApplication::applicationDirPath() + "/buttons/" + name + ".txt";
    PropertySet props;
    QStringList problems;
    if (!PropertySet::load(path, props, &problems))
        std::fprintf(stderr, "%s\n", qPrintable(problems.join("; ")));
    for (const QString& p : problems) std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(p));
    QString error;
    ControlSite* site = create(parent, CLSID_HoverCommand, &props, &error);
    if (!site) {
        std::fprintf(stderr, "button %s: %s\n", qPrintable(name), qPrintable(error));
        return nullptr;
    }
    site->setObjectName(name);
    site->moveTo(left, top);
    return site;
}

ControlSite::~ControlSite() {
    if (g_capture == this) g_capture = nullptr;
    if (control_) {
        control_->SetClientSite(nullptr);
        control_->Release();
    }
}

ControlSite* ControlSite::captureHolder() { return g_capture; }

void ControlSite::setBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    auto px = [](int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); };
    setGeometry(px(left), px(top), px(width), px(height));
    update();
}

double ControlSite::twipsPerPixelX() { return kTwipsPerPixel; }
double ControlSite::twipsPerPixelY() { return kTwipsPerPixel; }

HRESULT ControlSite::setProperty(int32_t dispid, const QVariant& value) {
    if (!control_) return E_UNEXPECTED;
    QVariantList args{value};
    return control_->Invoke(dispid, DISPATCH_PROPERTYPUT, args, nullptr);
}

QVariant ControlSite::getProperty(int32_t dispid, HRESULT* hr) {
    QVariant v;
    QVariantList none;
    const HRESULT r = control_ ? control_->Invoke(dispid, DISPATCH_PROPERTYGET, none, &v) : E_UNEXPECTED;
    if (hr) *hr = r;
    return v;
}

HRESULT ControlSite::callMethod(int32_t dispid) {
    QVariantList none;
    return control_ ? control_->Invoke(dispid, DISPATCH_METHOD, none, nullptr) : E_UNEXPECTED;
}

HRESULT ControlSite::WriteProperties(PropertyBag& bag) {
    if (!control_) return E_UNEXPECTED;
    const HRESULT r = control_->WriteProperties(bag);
    // The host keeps the control's size beside its properties, in HIMETRIC.
    bag.WriteProperty("_ExtentX", twipsToHimetric(width_), QVariant());
    bag.WriteProperty("_ExtentY", twipsToHimetric(height_), QVariant());
    return r;
}

// ---------------------------------------------------------------- the surface

QRect ControlSite::visibleArea() {
    // The surface as far as the widgets around it, up to its window, reach.
    QRect area = rect();
    QPoint origin;  // the surface's corner in the coordinates of the parent at hand
    for (const QWidget* w = this; !w->isWindow(); w = w->parentWidget()) {
        origin += w->pos();
        area &= QRect(-origin, w->parentWidget()->size());
    }
    return area;
}

void ControlSite::present(const QImage& image) {
    frame_ = image;
    if (!inPaint_) update();
}

void ControlSite::paintEvent(QPaintEvent*) {
    // The surface keeps no image of its own: every paint request is the control's.
    if (control_) {
        inPaint_ = true;
        control_->Paint();
        inPaint_ = false;
    }
    QPainter p(this);
    if (frame_.isNull()) p.fillRect(rect(), Qt::black);
    else p.drawImage(frame_.offset(), frame_);
}

void ControlSite::setCapture() {
    if (g_capture && g_capture != this) g_capture->grabbing_ = false;
    g_capture = this;
    grabbing_ = true;
}

void ControlSite::releaseCapture() {
    if (g_capture == this) g_capture = nullptr;
    grabbing_ = false;
}

HRESULT ControlSite::extenderGet(const QString& name, QVariant& value) {
    if (name.compare("Tag", Qt::CaseInsensitive) == 0) value = Tag;
    else if (name.compare("Left", Qt::CaseInsensitive) == 0) value = left_;
    else if (name.compare("Top", Qt::CaseInsensitive) == 0) value = top_;
    else if (name.compare("Width", Qt::CaseInsensitive) == 0) value = width_;
    else if (name.compare("Height", Qt::CaseInsensitive) == 0) value = height_;
    else if (name.compare("Parent", Qt::CaseInsensitive) == 0) value = parentWidget() ? parentWidget()->objectName() : QString();
    else return DISP_E_MEMBERNOTFOUND;
    return S_OK;
}

HRESULT ControlSite::extenderPut(const QString& name, const QVariant& value) {
    if (name.compare("Tag", Qt::CaseInsensitive) == 0) Tag = value;
    else if (name.compare("Left", Qt::CaseInsensitive) == 0) moveTo(value.toInt(), top_);
    else if (name.compare("Top", Qt::CaseInsensitive) == 0) moveTo(left_, value.toInt());
    else return DISP_E_MEMBERNOTFOUND;
    return S_OK;
}

QImage ControlSite::parentImage() {
    QWidget* parent = parentWidget();
    if (!parent) return {};
    // The parent's own drawing without its controls: this control is one of them, and
    // its picture is what is being made.
    static bool rendering = false;
    QImage img(parent->size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    if (rendering) return img;
    rendering = true;
    parent->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    rendering = false;
    return img;
}

void ControlSite::propertyChanged(const QString& name) {
    if (onPropertyChanged) onPropertyChanged(name);
}

void ControlSite::doEvents() { platform::DoEvents(); }

void ControlSite::raiseEvent(int32_t eventId, QVariantList& args) {
    // The control may be destroyed by a handler (its window unloaded): keep a guard.
    QPointer<ControlSite> alive(this);
    if (onEvent) onEvent(eventId, args);
    if (!alive) return;
    auto mouse = [&](const MouseEventHandler& h) {
        if (h && args.size() == 4) h(args[0].toInt(), args[1].toInt(), args[2].toDouble(), args[3].toDouble());
    };
    switch (eventId) {
    case EVENTID_Click: if (onClick) onClick(); break;
    case EVENTID_MouseLeave: if (onMouseLeave) onMouseLeave(); break;
    case EVENTID_MouseMove: mouse(onMouseMove); break;
    case EVENTID_MouseDown: mouse(onMouseDown); break;
    case EVENTID_MouseUp: mouse(onMouseUp); break;
    default: break;
    }
}

// ---------------------------------------------------------------- notifications

void ControlSite::mousePressEvent(QMouseEvent* e) {
    if (!control_) return;
    const QPointF p = e->position() * kTwipsPerPixel;
    if (e->button() == Qt::LeftButton) pressedHere_ = true;
    control_->MouseDown(int16_t(buttonBits(e->button())), int16_t(shiftBits(e->modifiers())), float(p.x()), float(p.y()));
}

void ControlSite::mouseMoveEvent(QMouseEvent* e) {
    if (!control_) return;
    // Outside the control, moves count only while it holds the capture.
    if (!rect().contains(e->position().toPoint()) && !grabbing_) return;
    const QPointF p = e->position() * kTwipsPerPixel;
    control_->MouseMove(int16_t(buttonBits(e->buttons())), int16_t(shiftBits(e->modifiers())), float(p.x()), float(p.y()));
}

void ControlSite::mouseReleaseEvent(QMouseEvent* e) {
    if (!control_) return;
    const bool inside = rect().contains(e->position().toPoint());
    const bool click = e->button() == Qt::LeftButton && pressedHere_ && inside;
    if (e->button() == Qt::LeftButton) pressedHere_ = false;
    // A release away from the control belongs to whatever is under the pointer, unless
    // the control holds the capture.
    if (!inside && !grabbing_) return;
    QPointer<ControlSite> alive(this);
    const QPointF p = e->position() * kTwipsPerPixel;
    control_->MouseUp(int16_t(buttonBits(e->button())), int16_t(shiftBits(e->modifiers())), float(p.x()), float(p.y()));
    if (alive && click) control_->Click();
}

void ControlSite::leaveEvent(QEvent*) {
    // The pointer left without a move outside reaching us (no button held, so nothing
    // grabs it): that move is what the capture would have delivered.
    if (!control_ || !grabbing_) return;
    QPointF p = mapFromGlobal(QCursor::pos().toPointF());
    if (rect().contains(p.toPoint())) p = QPointF(-1, -1);
    p *= kTwipsPerPixel;
    control_->MouseMove(int16_t(buttonBits(QGuiApplication::mouseButtons())),
                        int16_t(shiftBits(QGuiApplication::keyboardModifiers())), float(p.x()), float(p.y()));
}

void ControlSite::keyPressEvent(QKeyEvent* e) {
    const int vk = virtualKey(*e);
    if (!control_ || vk == 0) return QWidget::keyPressEvent(e);
    int16_t code = int16_t(vk);
    control_->KeyDown(code, int16_t(shiftState(*e)));
    // Only Space and Enter mean anything to a button; other keys travel on to the window.
    if (vk != vbKeySpace && vk != vbKeyReturn) e->ignore();
}

void ControlSite::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its key-down only: a repeat's release is no release.
    if (e->isAutoRepeat()) return;
    const int vk = virtualKey(*e);
    if (!control_ || vk == 0) return QWidget::keyReleaseEvent(e);
    int16_t code = int16_t(vk);
    control_->KeyUp(code, int16_t(shiftState(*e)));
}

void ControlSite::focusInEvent(QFocusEvent*) {
    if (control_) control_->GotFocus();
}

void ControlSite::focusOutEvent(QFocusEvent*) {
    if (control_) control_->LostFocus();
}

}  // namespace platform::forms
