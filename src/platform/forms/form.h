// Forms: top-level windows with the event model the game is written against.
//
// Geometry is in twips (15 twips a pixel). With KeyPreview on, the form sees every
// key before its controls, as Windows virtual-key codes with the shift state; setting
// KeyCode to 0 in the handler swallows the key. Keys and the wheel reach a form through
// the one dispatcher of the runtime (dispatcher.h); a form never filters events itself.
// A key still held when the form stops being the active window gets its key-up then:
// the real one goes to whatever window has the keyboard by the time it is released.
//
// A form's life: the first showing loads it (Form_Load); unloading asks
// Form_QueryUnload, runs Form_Unload, hides the form and stops its timers; showing it
// again loads it afresh. The program ends when no form is loaded (registry.h).
#pragma once

#include "platform/forms/canvas.h"
#include "platform/forms/property.h"
#include "platform/forms/window_proc.h"
#include "platform/surface.h"

#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

namespace platform::forms {

class Timer;

constexpr int TwipsPerPixel = 15;
inline int twipsToPixels(double twips) { return static_cast<int>(twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
inline int pixelsToTwips(int px) { return px * TwipsPerPixel; }

// Window states.
enum WindowStateCode : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// Why a form is being unloaded.
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

class Form : public QWidget {
    Canvas canvas_{this, rgb(0xF0, 0xF0, 0xF0)};

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    void setCaption(const QString& text) { setWindowTitle(text); }
    QString caption() const { return windowTitle(); }

    // Geometry in twips. The client area is what the form draws on and places its
    // controls in; the outer size adds the border and the title bar (known once the
    // window manager has framed the window; until then the two are the same).
    void moveTwips(int left, int top);
    void resizeTwips(int width, int height);  // client area
    int leftTwips() const { return pixelsToTwips(x()); }
    int topTwips() const { return pixelsToTwips(y()); }
    int widthTwips() const { return pixelsToTwips(width()); }    // client area
    int heightTwips() const { return pixelsToTwips(height()); }  // client area
    // Centres the window, with its frame, on the primary screen.
    void centreOnScreen();
    int outerWidthTwips() const;
    int outerHeightTwips() const;
    void setOuterSizeTwips(int width, int height);

    // A fixed single border: the player cannot resize it and there is no maximise box.
    // Code may still maximise it: the size is held only while the window is normal.
    void setFixedBorder(bool fixed);
    // The title bar's minimise and maximise boxes. A modal window must not offer to
    // minimise: it would vanish and leave its owner blocked behind it.
    void setMinMaxButtons(bool minButton, bool maxButton);

    // 0 normal, 1 minimised, 2 maximised. Setting it raises Form_Resize, as a change
    // by the window manager does: once per change of size or state. A maximised window
    // that is minimised stays maximised underneath and is restored maximised.
    int windowStateCode() const;
    void setWindowStateCode(int state);
    Property<Form, int, &Form::windowStateCode, &Form::setWindowStateCode> WindowState{this};

    bool KeyPreview = true;

    // Drawing on the form, as on a picture box (canvas.h), in pixels of the client
    // area. The picture is drawn at the top-left corner, or stretched over the client
    // area as it is now.
    void setPicture(const Surface& s, bool stretch = false);
    const Surface& picture() const { return canvas_.picture(); }
    Property<Canvas, bool, &Canvas::autoRedraw, &Canvas::setAutoRedraw> AutoRedraw{&canvas_};
    void Cls() { canvas_.Cls(); }
    void setBackColor(Pixel p) { canvas_.setBackColor(p); }
    Pixel backColor() const { return canvas_.backColor(); }
    const Surface& image() const { return canvas_.image(); }
    void blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop op = Rop::Copy) {
        canvas_.blit(dx, dy, w, h, src, sx, sy, op);
    }
    void blit(int dx, int dy, const Surface& src, Rop op = Rop::Copy) {
        blit(dx, dy, src.width(), src.height(), src, 0, 0, op);
    }
    void PaintPicture(const Surface& src, int x, int y, int w, int h) { canvas_.paintPicture(src, x, y, w, h); }

    // Delivers a key as the window would (used by the pump and by tests).
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    // While Form_KeyDown runs: the key was already down, and this key-down is the
    // system repeating it rather than a new press. That includes a key held down from
    // before the window had the keyboard, whose first key-down here is a repeat.
    bool keyRepeating() const { return keyRepeating_; }

    // Loads the form (Form_Load) unless it is loaded; showing it does this by itself.
    void Load();
    bool isLoaded() const { return loaded_; }
    // True while Form_Load runs: the form already keeps the program alive.
    bool isLoading() const { return loading_; }
    // Unloads the form as code would (or for the reason `mode`): QueryUnload and Unload
    // may cancel. The form is hidden, its timers stop, and it counts no more towards
    // keeping the program alive.
    bool unload(int mode = vbFormCode);
    bool isUnloaded() const { return unloaded_; }
    // A form made with new for one showing: deleted once unloaded and none of its
    // handlers is running any more.
    void setDeleteOnUnload(bool on) { deleteOnUnload_ = on; }
    // Shows the form modally over `owner` (see modal.h); returns when it is hidden or
    // unloaded. Without an owner, the active form owns it.
    void showModal(QWidget* owner = nullptr);

    // The window's handle: messages without an event of their own (the wheel, the
    // window's destruction) go through its window procedure (window_proc.h), which
    // code may subclass.
    WindowHandle hWnd() const { return hwnd_; }

    // --- for the runtime
    // A key event arriving at `target`, a widget of this form: true when swallowed.
    bool previewKey(QWidget* target, QKeyEvent* e);
    // A turn of the wheel over the window: the rotation (120 a notch, negative toward
    // the user), the MK_ flags held and the pointer on the screen; it goes to the
    // window's procedure as its wheel message.
    void wheel(int delta, int keyFlags, QPoint screenPos);
    void addTimer(Timer* t);
    void removeTimer(Timer* t);
    // Counts a handler of this form on the stack; the form is deleted only when none is.
    class HandlerScope {
    public:
        explicit HandlerScope(Form* f);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;
    private:
        Form* f_;
    };

protected:
    virtual void Form_Load() {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    // Mouse positions are in twips of the client area.
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    void setVisible(bool visible) override;
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    // The keys seen going down and not yet up, in the order they went down.
    void keyWentDown(int code);
    void keyWentUp(int code);
    void releaseHeldKeys();
    bool keyIsHeld(int code) const;
    std::vector<int> heldKeys_;
    // The last key-up seen, by its moment on the window system's clock (0: none given).
    struct KeyUp {
        int code = 0;
        quint64 time = 0;
    } lastKeyUp_;
    bool keyRepeating_ = false;
    WindowHandle hwnd_ = 0;
    bool runUnload(int mode);
    void finishUnload();
    // Raises Form_Resize unless size and state are as last reported; the deferred form
    // waits for the rest of a change (a maximise brings its size a little later).
    void reportResize();
    void reportResizeSoon(int waitMs);
    void applySizeHold();
    QSize reportedSize_{-1, -1};
    int reportedState_ = -1;
    class QTimer* resizeReport_ = nullptr;
    bool fixedBorder_ = false;
    bool settingState_ = false;
    bool iconifying_ = false;  // minimise asked of the window manager, not yet answered
    QSize normalSize_;
    void deleteWhenIdle();
    bool loaded_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    bool deleteOnUnload_ = false;
    int handlerDepth_ = 0;
    std::vector<Timer*> timers_;
};

int mouseButtons(Qt::MouseButtons b);
int mouseShift(Qt::KeyboardModifiers m);
// The MK_ flags of the wheel message: buttons, Shift and Ctrl held.
int wheelKeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m);

}  // namespace platform::forms
