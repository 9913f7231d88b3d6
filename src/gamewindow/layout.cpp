// The game window's three layouts and the choice between them.
//
// The art comes in three sets drawn for three screens: an 800 x 612 scene for small
// screens, a 1024 x 768 scene for the classic 1024 x 768 desktop, and a large set whose
// scene is stretched over a maximised window. Every position below is a design value
// in twips, worked out once for the window's design size; nothing is read back from
// the window manager, whose frame sizes differ from desktop to desktop.
#include "app/globals.h"
#include "gamewindow/frmMain.h"
#include "platform/screen.h"

#include <QImage>

namespace game {

using platform::Surface;
using platform::forms::PictureBox;
using platform::forms::twipsToPixels;

namespace {

// The design frame: the window's outer size minus its client area, in twips (a 3-pixel
// border each side, a caption bar of 21 pixels with the top border).
constexpr int kFrameWidth = 95;
constexpr int kFrameHeight = 360;

// Places a control of the window at a position in twips (fractions round to the
// nearest pixel, as the runtime rounds twips).
void placeAt(QWidget* w, double left, double top) {
    w->move(twipsToPixels(left), twipsToPixels(top));
}

double leftOf(const QWidget* w) { return platform::forms::pixelsToTwips(w->x()); }
double topOf(const QWidget* w) { return platform::forms::pixelsToTwips(w->y()); }
double widthOf(const QWidget* w) { return platform::forms::pixelsToTwips(w->width()); }

enum class Before { Nothing, Maximise, LargeBackground };
enum class Layout { Small, Medium, Large };

struct LayoutChoice {
    bool maxWindow;
    int32_t classAtLoad;
    Before before;
    Layout layout;
    int32_t classAfter;  // ScreenClass lowered to the set the layout shows
};

// Wide screens get the 1024 x 768 scene in a window: the large set is drawn for screens
// up to 1280 pixels wide and would look coarse stretched further. Without MaxWindow
// the player asked for a window, so each class steps down to the set that fits one.
constexpr LayoutChoice kLayoutChoices[] = {
    {true, 1, Before::Nothing, Layout::Small, 1},
    {true, 2, Before::Maximise, Layout::Medium, 2},
    {true, 3, Before::LargeBackground, Layout::Large, 3},
    {true, 4, Before::Nothing, Layout::Medium, 2},
    {false, 1, Before::Nothing, Layout::Small, 1},
    {false, 2, Before::Nothing, Layout::Small, 1},
    {false, 3, Before::Nothing, Layout::Medium, 2},
    {false, 4, Before::Nothing, Layout::Medium, 2},
};

}  // namespace

QSize frmMain::screenPixels() const {
    if (ScreenPixels.isValid()) return ScreenPixels;
    // The screen the screen class was taken from, in the same logical pixels.
    const platform::ScreenSize s = platform::PrimaryScreenSize();
    return s.width > 0 ? QSize(s.width, s.height) : QSize(800, 600);
}

int32_t frmMain::designOuterWidthTwips() const { return widthTwips() + kFrameWidth; }

void frmMain::sizeWindow(int outerWidth, int outerHeight, bool fixed) {
    ResizeGuard = true;
    const Qt::WindowStates state = windowState();
    setFixedBorder(fixed);
    resizeTwips(outerWidth - kFrameWidth, outerHeight - kFrameHeight);
    if (state & Qt::WindowMaximized) {
        // A maximised window keeps its state; the size set is the one it is restored to.
        resize(twipsToPixels(outerWidth - kFrameWidth), twipsToPixels(outerHeight - kFrameHeight));
        keepWindowState(state);
    }
    ResizeGuard = false;
}

void frmMain::keepWindowState(Qt::WindowStates state) {
    // Sizing or moving a window can drop its maximised state in Qt. Putting it back is
    // no change of state for the game: its notification comes after the layout, with
    // the size the window then has, not inside the guard where it would be lost.
    if (windowState() != state) setWindowState(state);
}

void frmMain::centreWindow(int outerWidth, int outerHeight) {
    // Qt places a window by its frame, so the outer design size centres it.
    const QSize s = screenPixels();
    const Qt::WindowStates state = windowState();
    moveTwips((s.width() * 15 - outerWidth) / 2, (s.height() * 15 - outerHeight) / 2);
    keepWindowState(state);
}

void frmMain::ChooseLayout() {
    for (const LayoutChoice& c : kLayoutChoices) {
        if (c.maxWindow != app::MaxWindow || c.classAtLoad != app::ScreenClass) continue;
        if (c.before == Before::LargeBackground) BackPicture = {ilGeneral, 16};
        if (c.before != Before::Nothing) WindowState = platform::forms::vbMaximized;
        app::ScreenClass = c.classAfter;
        switch (c.layout) {
        case Layout::Small: LayoutSmall(); break;
        case Layout::Medium: LayoutMedium(); break;
        case Layout::Large: LayoutLarge(); break;
        }
        return;
    }
    // Any other class applies no layout.
}

void frmMain::assignBoardArt(const Surface& board) {
    picBoard->setPicture(board);
    picBuffer = board;
    picBubbleBoard = board;
    picBG = board;
    picAnimBuffer = board;
}

void frmMain::assignPanelArt(const platform::forms::ImageList& il, int next, int score,
                             int level, int lines) {
    picNextBlock->setPicture(il.ListImages(next));
    picNextBlock2 = il.ListImages(next);
    picScore->setPicture(il.ListImages(score));
    picScoreC = il.ListImages(score);
    picLevel->setPicture(il.ListImages(level));
    picLines->setPicture(il.ListImages(lines));
}

void frmMain::placeDigitBoxes(int levelTop, int linesTop) {
    for (auto* d : {picLevelDigit1, picLevelDigit2}) placeAt(d, leftOf(d), levelTop);
    for (auto* d : {picLinesDigit1, picLinesDigit2}) placeAt(d, leftOf(d), linesTop);
}

void frmMain::LayoutSmall() {
    // The small window: an 800 x 612 client area in a fixed frame.
    constexpr int W = 12095, H = 9540;
    sizeWindow(W, H, true);
    centreWindow(W, H);

    placeAt(picFrame, (W - 3450) / 2.0 - 40, (H - 7635) / 5.0 + 120);
    placeAt(picBoard, (W - 3000) / 2.0 - 50, (H - 7200) / 5.0 + 260);
    placeAt(picNextBlock, 1850, 525);
    placeAt(picScore, 8244, 525);
    placeAt(picLevel, 8244, 2325);
    placeAt(picLines, 8244, topOf(picLevel) + 1800);
    ShowInfoPanel();
    placeDigitBoxes(3075, 4875);
    LayoutOffset = 1630;

    setPicture(ilKelvara.ListImages(2));
    picFrame->setPicture(ilKelvara.ListImages(4));
    assignPanelArt(ilKelvara, 10, 12, 14, 16);
    assignBoardArt(ilKelvara.ListImages(app::ShowGridLines ? 8 : 6));
    layoutTail();
}

void frmMain::LayoutMedium() {
    picFrame->setPicture(ilKelvara.ListImages(3));
    const int screenWidth = screenPixels().width();
    const bool maximised = app::ScreenClass == 2 && screenWidth > 800 && screenWidth <= 1024;
    // A window of the scene's size, 1024 x 768 pixels with its frame. The maximised
    // layout takes it as the size it has when the window manager un-maximises it, or
    // where no window manager runs to maximise it: the whole scene, in a window.
    const Surface& scene = ilKelvara.ListImages(1);
    const int W = scene.width() * 15, H = scene.height() * 15;
    sizeWindow(W, H, true);
    centreWindow(W, H);
    int B = 0;
    if (maximised) {
        LastWindowState = 2;
        placeAt(picFrame, 5925, 1775);
    } else {
        B = 40;
        placeAt(picFrame, W / 2.0 - widthOf(picFrame) / 2 - 75 + 40,
                H / 2.0 - picFrame->height() * 15 / 2.0 - 407 + 240);
    }
    placeAt(picBoard, 6150, 2000);
    placeAt(picNextBlock, B + 3500, topOf(picFrame));
    placeAt(picScore, B + 9880, topOf(picFrame));
    placeAt(picLevel, B + 9880, topOf(picFrame) + 1800);
    placeAt(picLines, B + 9880, topOf(picLevel) + 1800);
    ShowInfoPanel();

    setPicture(ilKelvara.ListImages(1));
    assignPanelArt(ilKelvara, 9, 11, 13, 15);
    assignBoardArt(ilKelvara.ListImages(app::ShowGridLines ? 7 : 5));
    // The digits keep the maximised places in both branches: they sit 40 twips (under
    // 3 pixels) left of centre in the window, which their cells hide.
    placeDigitBoxes(4320, 6120);
    LayoutOffset = 0;
    layoutTail();
}

void frmMain::LayoutLarge() {
    picFrame->setPicture(ilGeneral.ListImages(22));
    LastWindowState = 2;
    // The window is maximised already; this is the size it takes when the window
    // manager un-maximises it, or where none runs: the whole screen, as the large
    // placement needs (on anything smaller the NEXT panel would lie on the board).
    const QSize screen = screenPixels();
    const int W = screen.width() * 15, H = screen.height() * 15;
    sizeWindow(W, H, false);
    centreWindow(W, H);

    assignPanelArt(ilGeneral, 18, 19, 20, 21);
    assignBoardArt(ilGeneral.ListImages(app::ShowGridLines ? 23 : 17));
    // No window picture: the background is BackPicture, stretched on every resize.
    placeDigitBoxes(5820, 7620);
    LayoutOffset = -2470;
    layoutTail();
}

void frmMain::PlaceLarge() {
    // The board and its frame centre on the window's width; the panels keep their places.
    const double W = widthTwips();
    placeAt(picBoard, (W - widthOf(picBoard)) / 2, 3500);
    placeAt(picFrame, (W - widthOf(picFrame)) / 2, 3275);
    placeAt(picNextBlock, 5000, topOf(picFrame));
    placeAt(picScore, 12380, topOf(picFrame));
    placeAt(picLevel, 12380, topOf(picFrame) + 1800);
    placeAt(picLines, 12380, topOf(picLevel) + 1800);
    ShowInfoPanel();
}

void frmMain::DrawLargeBackground() {
    // The scene stretched once to the client area; it stays as the window's picture.
    // The scene itself is decoded for this alone: held between resizes it would cost
    // as much as the window's own picture again.
    if (width() <= 0 || height() <= 0) return;
    const Surface scene = BackPicture.decode();
    if (scene.isNull()) return;
    const QImage scaled = scene.asImage().scaled(width(), height(), Qt::IgnoreAspectRatio,
                                                       Qt::SmoothTransformation);
    setPicture(Surface::fromImage(scaled));
}

void frmMain::layoutTail() {
    if (RelayoutPending) {
        RedrawBlocks();
        if (!WaitingForStart) DrawNextBlock();
        RelayoutPending = false;
    }
    SetLevel();
    SetLines();
}

}  // namespace game
