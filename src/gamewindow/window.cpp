// The game window itself: its controls, its art and loading.
#include "app/globals.h"
#include "app/random.h"
#include "app/sounds.h"
#include "app/wheel_hook.h"
#include "gamewindow/frmMain.h"
#include "platform/clock.h"
#include "windows/frmOptions.h"
#include "windows/frmQuickStart.h"
#include "windows/frmScores.h"

#include <QFont>

namespace game {

using platform::Surface;
using platform::rgb;
using platform::forms::Label;
using platform::forms::PictureBox;
using platform::forms::Timer;
using platform::forms::twipsToPixels;

namespace {

// An OLE colour 0x00BBGGRR as a pixel.
constexpr platform::Pixel ole(uint32_t c) {
    // Red sits in the low byte and blue in the third, the reverse of the usual hex order:
    // 0x0080FFFF, the menu items' text colour, comes out as rgb(255, 255, 128), a light yellow.
    return rgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
               static_cast<int>((c >> 16) & 0xFF));
}

QFont arial(double points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// AutoRedraw starts off, so drawing is not persistent until a caller switches it on, as the menu
// does before it paints the snapshot back.
PictureBox* shownBox(QWidget* parent) {
    auto* p = new PictureBox(parent);
    p->AutoRedraw = false;
    return p;
}

// Both rectangles are x, y, width and height on the board. The frame reaches 2 pixels beyond its
// item on every side: 10, 262, 180, 22 goes with 8, 260, 184, 26. Move or resize one and the other
// has to follow.
struct MenuPlace { int item[4]; int frame[4]; };
// Menu items and their frames on the board, by MenuItem index.
constexpr std::array<MenuPlace, 7> kMenuPlaces = {{
    {{10, 262, 180, 22}, {8, 260, 184, 26}},  // 0 Resume Game
    {{10, 294, 180, 22}, {8, 292, 184, 26}},  // 1 Start New Game
    {{10, 326, 180, 22}, {8, 324, 184, 26}},  // 2 Quit Kelvara
    {{10, 166, 180, 22}, {8, 164, 184, 26}},  // 3 Options
    {{25, 106, 150, 25}, {23, 104, 154, 29}}, // 4 Start Game!
    {{10, 198, 180, 22}, {8, 196, 184, 26}},  // 5 Help
    {{10, 230, 180, 22}, {8, 228, 184, 26}},  // 6 High Scores
}};
// Same index order as kMenuPlaces and the MenuItem values in menu.cpp, since MenuCommand acts on
// the index alone. Screen order comes from the y values instead: Options stands at the top and
// Quit at the bottom.
const std::array<const char*, 7> kMenuCaptions = {
    "Resume Game", "Start New Game", "Quit Kelvara", "Options", "Start Game!", "Help",
    "High Scores"};

}  // namespace

// Builds the controls only; art, sound and the start screen wait for Form_Load. The three window
// openers are set here as callables, which the menu runs through showOverFrozenBoard.
frmMain::frmMain() {
    setCaption(QStringLiteral("Kelvara"));
    setFont(arial(9, false));
    KeyPreview = true;
    ShowOptionsWindow = [](QWidget* owner) { windows::ShowOptions(owner); };
    ShowHelpWindow = [](QWidget* owner) { windows::ShowQuickStart(owner); };
    ShowScoresWindow = [](QWidget* owner) { windows::ShowScores(owner); };
    createControls();
}

frmMain::~frmMain() = default;

// Order matters here: the board comes before the labels that are its children, and the labels and
// timers before the connect calls that use them.
void frmMain::createControls() {
    picFrame = shownBox(this);
    picBoard = shownBox(this);
    picNextBlock = shownBox(this);
    picScore = shownBox(this);
    picLevel = shownBox(this);
    picLines = shownBox(this);
    for (auto** d : {&picLevelDigit1, &picLevelDigit2, &picLinesDigit1, &picLinesDigit2}) {
        *d = shownBox(this);
        (*d)->hide();
    }

    // The menu: frames first, so each lies behind its item.
    for (int i = 0; i < 7; ++i) {
        const MenuPlace& m = kMenuPlaces[static_cast<size_t>(i)];
        auto* frame = new Label(picBoard);
        frame->setTransparent(false);
        frame->setBackColor(rgb(0xC0, 0xC0, 0xC0));
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setBounds(m.frame[0], m.frame[1], m.frame[2], m.frame[3]);
        frame->hide();
        lblMenu2[static_cast<size_t>(i)] = frame;
    }
    for (int i = 0; i < 7; ++i) {
        const MenuPlace& m = kMenuPlaces[static_cast<size_t>(i)];
        auto* item = new Label(picBoard);
        item->setCaption(QString::fromLatin1(kMenuCaptions[static_cast<size_t>(i)]));
        // Item 4, "Start Game!", is alone on the start screen and gets the larger type; its box is
        // 25 pixels high instead of 22.
        item->setFont(arial(i == 4 ? 14.25 : 12.75, true));
        item->setAlignment(Qt::AlignCenter);
        item->setTransparent(false);
        item->setForeColor(ole(0x0080FFFF));
        // Keep equal to kItemBack in menu.cpp, which connectMenu registers as the resting
        // background of each item.
        item->setBackColor(rgb(0x30, 0x60, 0xC0));
        item->setFrameStyle(QFrame::Box | QFrame::Plain);
        item->setBounds(m.item[0], m.item[1], m.item[2], m.item[3]);
        item->hide();
        lblMenu[static_cast<size_t>(i)] = item;
    }
    // Registers the label pointers themselves, so all seven items must exist by now.
    connectMenu();

    // The pause texts: white on the board, sized to their text, hidden until a pause.
    auto boardText = [this](const char* text, double points, bool bold, int left) {
        auto* l = new Label(picBoard);
        l->setCaption(QString::fromLatin1(text));
        l->setFont(arial(points, bold));
        l->setForeColor(rgb(255, 255, 255));
        l->adjustSize();
        // Only the x given here lasts: Form_Load keeps it and moves the two texts down to y 120
        // and 150.
        l->move(left, 0);
        l->hide();
        return l;
    };
    lblGamePaused = boardText("Game Paused!", 14.25, true, 32);
    lblGamePaused2 = boardText("Press 'P' to Resume Game", 11.25, false, 10);

    lblRecord = new Label(this);
    lblRecord->setFont(arial(9.75, true));
    lblRecord->setForeColor(rgb(255, 255, 255));
    // Caption and value pairs of the info panel. The caption of lblInfo[0] is more than display:
    // on quitting, Form_QueryUnload reads it as the running game's clock.
    for (size_t i = 0; i < 6; ++i) {
        lblPrefix[i] = new Label(this);
        lblInfo[i] = new Label(this);
        for (Label* l : {lblPrefix[i], lblInfo[i]}) {
            l->setFont(arial(9.75, true));
            l->hide();
        }
        lblPrefix[i]->setForeColor(kInfoCaptionColor);
        lblInfo[i]->setForeColor(kInfoValueColor);
    }

    tmrStartGame = std::make_unique<Timer>(*this, 500);
    tmrRecord = std::make_unique<Timer>(*this, 10);
    tmrRollBack = std::make_unique<Timer>(*this, 30);
    tmrTimeElapsed = std::make_unique<Timer>(*this, 1000);
    connectTimers();
    connectMouseHandlers();
}

void frmMain::loadArt() {
    // The art is built into the program.
    const std::string art = ":/art/";
    ilGeneral.loadFolder(art + "general", 23);
    ilKelvara.loadFolder(art + "kelvara", 16);
    picBlock = Surface::load(art + "tiles.png");
    for (size_t i = 0; i < 4; ++i) {
        picBubble[i] = Surface::load(art + "bubble" + std::to_string(i + 1) + ".png");
        picBubbleMask[i] = Surface::load(art + "bubble" + std::to_string(i + 1) + "_mask.png");
        picBubbleBuffer[i] = Surface(picBubble[i].width(), picBubble[i].height() + 1);
    }
    // Digit d is image d + 5, so 0 is image 5 and 9 is image 14; images 1 to 4 are the caption and
    // game-over pictures that Form_Load takes. RollScore indexes picDigit by the digit's value.
    for (size_t d = 0; d < 10; ++d) picDigit[d] = ilGeneral.ListImages(static_cast<int>(d) + 5);
    picCaptionBuffer = Surface(127, 22);
    picGameOverBG = Surface(171, 21);
    picNextBlockBuffer = Surface(25, 40);
}

// Runs its work once; a later call returns at the guard. The art is loaded first because the
// pictures further down are taken from ilGeneral.
void frmMain::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    loadArt();
    // Sound: the library once, then the opening music while music is on.
    if (app::SoundFXEnabled || app::BGMusicEnabled) {
        // With effects on and music off, the library is still opened but no tune starts.
        if (!app::SoundInitialized) app::InitSound();
        if (app::BGMusicEnabled) app::StartMusic("openning.ogg");
    }
    // Each timeBeginPeriod needs a matching timeEndPeriod with the same value. The flag lets
    // Form_QueryUnload make that call exactly once, after the quit is confirmed.
    platform::timeBeginPeriod(1);
    timerPeriodRaised_ = true;
    app::HookWindow(hWnd());
    InitBoardBorders();
    GameReady = true;
    TopRow = 23;
    app::Level = 1;
    // The difficulty setting is used directly as the first drop interval.
    app::DropInterval = app::Difficulty;
    TrailCount = 10;
    picCaption = ilGeneral.ListImages(1);
    picCaptionMask = ilGeneral.ListImages(2);
    picGameOver = ilGeneral.ListImages(3);
    picGameOverMask = ilGeneral.ListImages(4);
    app::RandomizeFromTimeOfDay();
    if (app::RandColor) app::BlockColor = app::RndInt(9);

    ChooseLayout();

    picBB = Surface(picBoard->width(), picBoard->height());
    Blend = {};
    BlendLong = 0;
    app::GameInProgress = true;
    // Until this is cleared, MenuCommand accepts "Start Game!" and quitting adds no playing time.
    WaitingForStart = true;
    lblMenu[4]->show();
    lblMenu2[4]->show();
    // Puts the frame beneath its siblings on the board, so it cannot cover the item it surrounds.
    lblMenu2[4]->lower();
    tmrStartGame->setEnabled(true);
    ApplyAnimSpeed();
    if (app::Mouse) ApplyMouseSpeed();
    lblRecord->setCaption(QString());
    lblRecord->setBounds(lblRecord->x() * 15, 1950, 3000, 300);
    lblGamePaused->move(lblGamePaused->x(), 120);
    lblGamePaused2->move(lblGamePaused2->x(), 150);
    app::ElapsedText = "00:00:00";
    // The board snapshot is 50 twips larger than the board each way.
    picBuffer2 = Surface(picBoard->width() + twipsToPixels(50), picBoard->height() + twipsToPixels(50));
}

}  // namespace game
