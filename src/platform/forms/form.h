// Forms: top-level windows with the event model the game is written against.
//
// Geometry is in twips (15 twips a pixel). With KeyPreview on, the form sees every
// key before its controls, as Windows virtual-key codes with the shift state; setting
// KeyCode to 0 in the handler swallows the key.
#pragma once

#include "platform/surface.h"

#include <QWidget>

namespace platform::forms {

constexpr int TwipsPerPixel = 15;
inline int twipsToPixels(double twips) { return static_cast<int>(twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
inline int pixelsToTwips(int px) { return px * TwipsPerPixel; }

// Why a form is being unloaded.
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2 };

class Form : public QWidget {
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    void setCaption(const QString& text) { setWindowTitle(text); }
    QString caption() const { return windowTitle(); }

    // Client-area geometry in twips.
    void moveTwips(int left, int top);
    void resizeTwips(int width, int height);
    int leftTwips() const { return pixelsToTwips(x()); }
    int topTwips() const { return pixelsToTwips(y()); }
    int widthTwips() const { return pixelsToTwips(width()); }
    int heightTwips() const { return pixelsToTwips(height()); }

    // A fixed single border: the player cannot resize it and there is no maximise box.
    void setFixedBorder(bool fixed);

    bool KeyPreview = true;

    // The form's background picture, drawn at the top-left corner unless stretched.
    void setPicture(const Surface& s, bool stretch = false);
    const Surface& picture() const { return picture_; }

    // Delivers a key as the window would (used by the pump and by tests).
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);

    // Unloads the form as code would: QueryUnload and Unload may cancel.
    bool unload();
    bool isUnloaded() const { return unloaded_; }
    // Shows the form modally; returns when it is hidden or unloaded.
    void showModal();

protected:
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    // Mouse positions are in twips of the client area.
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    bool runUnload(int mode);
    Surface picture_;
    bool stretch_ = false;
    bool unloaded_ = false;
    bool inModal_ = false;
};

int mouseButtons(Qt::MouseButtons b);
int mouseShift(Qt::KeyboardModifiers m);

}  // namespace platform::forms
