/*
 * Shows the game's settings in a modal dialog and writes them back when the player confirms. The
 * constructor only builds the tabs and their controls; Form_Load() then copies the app globals
 * into them, so it must run after construction and before the dialog is shown. While the dialog is
 * open, clicks change just the controls, the block preview and what is enabled. OK passes through
 * ApplyOptions(), which copies the controls to the globals and saves them; Cancel closes without
 * touching either.
 */
#include "windows/frmOptions.h"

#include "app/error_box.h"
#include "app/globals.h"
#include "app/settings_store.h"
#include "platform/forms/control_site.h"
#include "platform/forms/controls.h"
#include "platform/forms/check_box.h"
#include "platform/forms/frame.h"
#include "platform/forms/option_button.h"
#include "platform/forms/text_box.h"
#include "platform/forms/slider.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

namespace windows {

using platform::Surface;
using platform::forms::CheckBox;
using platform::forms::Frame;
using platform::forms::OptionButton;
using platform::forms::TextBox;
using platform::forms::PictureBox;
using platform::forms::Slider;
using platform::forms::twipsToPixels;

namespace {

constexpr int NameLimit = 17;  // what the player may type; longer stored names stay whole

// Places a control inside a frame or page in twips.
template <class W>
W* at(W* w, int left, int top, int width, int height) {
    // Returning the control lets a caller create, place and store it in one expression.
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    return w;
}

Frame* frame(QWidget* page, const char* caption, int left, int top, int width, int height) {
    auto* f = at(new Frame(QString::fromUtf8(caption), page), left, top, width, height);
    f->setStyleSheet("QGroupBox { font: bold 9pt \"Arial\"; } QGroupBox::title { color: palette(highlight); }");
    return f;
}

// The path lies in Qt's built-in resources. A picture that cannot be read comes back as a null
// surface, not as an error.
Surface art(const char* file) { return Surface::load(std::string(":/art/") + file); }

// The four cells of the preview's T: three in a row, the fourth above the middle.
constexpr int PreviewCells[4][2] = {{20, 35}, {40, 35}, {60, 35}, {40, 15}};

}  // namespace

frmOptions::frmOptions(QWidget* owner) : Form(owner) {
    setCaption("Options");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    resizeTwips(5655, 7680);
    setFixedBorder(true);
    setFont(QFont("Arial", 9));

    SSTab1 = at(new QTabWidget(this), 75, 60, 5460, 6800);
    buildGameTab();
    buildGeneralTab();
    buildBlocksTab();
    buildAudioTab();

    cmdOK = platform::forms::ControlSite::createButton(this, "frmOptions.cmdOK", 75, 7000);
    cmdCancel = platform::forms::ControlSite::createButton(this, "frmOptions.cmdCancel", 3535, 7000);
    // The button pointers are tested before use, so a button that was not created leaves the
    // dialog without that action but still working.
    if (cmdOK) cmdOK->onClick = [this] { cmdOK_Click(); };
    if (cmdCancel) cmdCancel->onClick = [this] { cmdCancel_Click(); };
}

void frmOptions::buildGameTab() {
    auto* page = new QWidget;
    SSTab1->addTab(page, "&Game");
    auto* f6 = frame(page, " Player's Name ", 150, 150, 5100, 900);
    txtPlayer = at(new TextBox(f6), 200, 360, 4700, 400);
    txtPlayer->setStyleSheet("QLineEdit { font: bold; color: #404040; background: palette(midlight); }");
    // Typing stops at the limit; a longer name put in by code (the submission dialog
    // allows 20) is shown whole rather than cut.
    txtPlayer->setMaxLength(NameLimit);

    auto* f5 = frame(page, " Difficulty Level ", 150, 1200, 5100, 1300);
    OptEasy = at(new OptionButton("&Easy", f5), 400, 350, 2000, 350);
    OptNormal = at(new OptionButton("&Normal", f5), 2700, 350, 2000, 350);
    OptHard = at(new OptionButton("&Hard", f5), 400, 800, 2000, 350);
    OptInsane = at(new OptionButton("&Insane", f5), 2700, 800, 2000, 350);

    auto* f1 = frame(page, " Controls ", 150, 2650, 5100, 900);
    OptKeyboard = at(new OptionButton("&Keyboard", f1), 400, 380, 2000, 350);
    OptMouse = at(new OptionButton("&Mouse", f1), 2700, 380, 2000, 350);
    // These handlers use Frame9 and sldMouseSen, which are created further down. That works
    // because they read the members when clicked, not when they are set up here.
    OptKeyboard->onClick = [this] { setMouseGroupEnabled(false); };
    OptMouse->onClick = [this] { setMouseGroupEnabled(true); };

    Frame9 = frame(page, " Mouse Sensitivity ", 150, 3700, 5100, 1100);
    at(new QLabel("Low", Frame9), 200, 450, 600, 300);
    sldMouseSen = at(new Slider(1, 5, Frame9), 850, 380, 3400, 500);
    at(new QLabel("High", Frame9), 4350, 450, 650, 300);
}

void frmOptions::buildGeneralTab() {
    auto* page = new QWidget;
    SSTab1->addTab(page, "G&eneral");
    auto* f4 = frame(page, " General Options ", 150, 150, 5100, 2300);
    ChkBubbles = at(new CheckBox("En&able Bubbles", f4), 300, 400, 4600, 350);
    ChkGridLines = at(new CheckBox("&Show Grid Lines on Game Board", f4), 300, 850, 4600, 350);
    chkDisplayInfo = at(new CheckBox("&Display Info on Game Board", f4), 300, 1300, 4600, 350);
    chkQuitGame = at(new CheckBox("C&onfirm Quit Game", f4), 300, 1750, 4600, 350);

    // This frame is kept in a member, unlike most, because Form_Load() disables it together with
    // its two buttons when the window size cannot be chosen.
    Frame2 = frame(page, " Window Size ", 150, 2600, 5100, 1300);
    OptMaximizedWindow = at(new OptionButton("Maximized Window", Frame2), 300, 400, 4600, 350);
    OptNormalWindow = at(new OptionButton("Normal Window", Frame2), 300, 800, 4600, 350);
}

void frmOptions::buildBlocksTab() {
    auto* page = new QWidget;
    SSTab1->addTab(page, "&Blocks");
    auto* f3 = frame(page, " Blocks Color ", 150, 150, 5100, 5900);
    OptMixed = at(new OptionButton("Mixed", f3), 300, 350, 3000, 350);
    at(new QLabel("Choose Single Color:", f3), 300, 950, 3000, 300);

    // Positions of the colour swatches in twips, three to a row, with the tenth alone in the last
    // row. The index is the colour number stored in app::BlockColor, so the order must match the
    // tiles in the picture.
    static constexpr int Swatch[10][2] = {{780, 1430},  {2100, 1430}, {3420, 1430}, {780, 2185}, {2100, 2185},
                                          {3420, 2185}, {780, 2925},  {2100, 2925}, {3420, 2925}, {780, 3665}};
    const Surface tiles = art("tiles.png");
    for (int c = 0; c < 10; ++c) {
        Surface tile(20, 20);
        // The tiles lie side by side, 20 pixels each: colour 3 is taken from x = 60 to 79. Should
        // the picture be missing, the blit draws nothing and the swatch stays black.
        tile.blit(0, 0, 20, 20, tiles, c * 20, 0);
        Picture[c] = at(new PictureBox(f3), Swatch[c][0], Swatch[c][1], 300, 300);
        Picture[c]->setPicture(tile);
        // Each button sits 300 twips, its own width, to the left of its swatch: the first swatch
        // is at 780, so its button is at 480.
        OptColor[c] = at(new OptionButton("", f3), Swatch[c][0] - 300, Swatch[c][1], 300, 300);
        OptColor[c]->onClick = [this, c] {
            DrawPreviewBlock(Picture[c]->image());
            Label3->setEnabled(true);
        };
        // A click on the swatch does the same as one on its button. The preview is drawn here
        // directly, so it does not depend on whether setValue() runs onClick.
        Picture[c]->onMouseUp = [this, c](int, int, double, double) {
            DrawPreviewBlock(Picture[c]->image());
            Label3->setEnabled(true);
            OptColor[c]->setValue(true);
        };
    }
    OptRandom = at(new OptionButton("Random Color", f3), 1500, 3665, 2500, 300);
    // Neither mixed nor random has a single colour to show, so both empty the preview.
    OptMixed->onClick = [this] { eraseBlock(); };
    OptRandom->onClick = [this] { eraseBlock(); };

    Label3 = at(new QLabel("Preview:", f3), 300, 4250, 1500, 300);
    const Surface background = art("windows/preview.png");
    picPreview = at(new PictureBox(f3), 1800, 4250, 1575, 1095);
    picPreview->setPicture(background);
    // The clean background, kept out of sight, from which the preview is erased.
    picPreview2 = new PictureBox(this);
    picPreview2->AutoRedraw = true;
    picPreview2->setPicture(background);
    picPreview2->hide();
}

void frmOptions::buildAudioTab() {
    auto* page = new QWidget;
    // The doubled ampersand shows as one; the single one marks the shortcut letter.
    SSTab1->addTab(page, "&Animation && Audio");
    auto* f10 = frame(page, " Animation Speed  ", 150, 150, 5100, 1100);
    at(new QLabel("Slow", f10), 200, 450, 600, 300);
    sldAnimSpeed = at(new Slider(1, 7, f10), 850, 380, 3400, 500);
    at(new QLabel("Fast", f10), 4350, 450, 650, 300);

    auto* f7 = frame(page, " Music Volume ", 150, 1400, 5100, 1500);
    at(new QLabel("Min", f7), 200, 450, 600, 300);
    sldMusicVolume = at(new Slider(0, 250, f7), 850, 380, 3400, 500);
    at(new QLabel("Max", f7), 4350, 450, 650, 300);
    ChkMuteMusic = at(new CheckBox("Mute", f7), 850, 1000, 2000, 350);

    auto* f8 = frame(page, " Sound Effects Volume ", 150, 3050, 5100, 1500);
    at(new QLabel("Min", f8), 200, 450, 600, 300);
    sldFXVolume = at(new Slider(0, 250, f8), 850, 380, 3400, 500);
    at(new QLabel("Max", f8), 4350, 450, 650, 300);
    ChkMuteFX = at(new CheckBox("Mute", f8), 850, 1000, 2000, 350);
}

// Disabling the frame also greys the Low and High labels inside it, as Qt passes the state on to
// child widgets.
void frmOptions::setMouseGroupEnabled(bool on) {
    Frame9->setEnabled(on);
    sldMouseSen->setEnabled(on);
}

void frmOptions::Form_Load() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
    SSTab1->setCurrentIndex(0);
    txtPlayer->setText(QString::fromStdString(app::PlayerName));

    // A lower number is a harder level. ApplyOptions() holds the same four numbers and must change
    // along with these.
    switch (app::Difficulty) {
    case 900: OptEasy->setValue(true); break;
    case 800: OptNormal->setValue(true); break;
    case 700: OptHard->setValue(true); break;
    case 600: OptInsane->setValue(true); break;
    default: break;  // a hand-edited level selects none and is kept on OK
    }

    ChkGridLines->setChecked(app::ShowGridLines);
    // The board's background is made once per game.
    ChkGridLines->setEnabled(!app::GameInProgress);

    if (app::Mouse) OptMouse->setValue(true);
    else OptKeyboard->setValue(true);
    setMouseGroupEnabled(app::Mouse);

    ChkBubbles->setChecked(app::Bubbles);
    chkDisplayInfo->setChecked(app::DisplayInfo);
    chkQuitGame->setChecked(app::ConfirmQuitGame);

    if (app::MaxWindow) OptMaximizedWindow->setValue(true);
    else OptNormalWindow->setValue(true);
    // The smallest and largest screens have one window size only, and a running game
    // keeps the window it has.
    const bool sizeFixed = app::ScreenClass == 1 || app::ScreenClass == 4 || app::GameInProgress;
    Frame2->setEnabled(!sizeFixed);
    OptMaximizedWindow->setEnabled(!sizeFixed);
    OptNormalWindow->setEnabled(!sizeFixed);

    // The range test guards the array index. A value that is neither 0 to 9 nor bcMixed selects no
    // button here.
    if (app::BlockColor >= 0 && app::BlockColor <= 9) OptColor[app::BlockColor]->setValue(true);
    else if (app::BlockColor == app::bcMixed) OptMixed->setValue(true);
    // Random is a flag of its own, and BlockColor may still hold an earlier colour beside it, so
    // it is tested last to take precedence.
    if (app::RandColor) OptRandom->setValue(true);

    // The boxes say "Mute" while the settings say "enabled", hence the negation here and the
    // reversed branches in ApplyOptions().
    ChkMuteMusic->setChecked(!app::BGMusicEnabled);
    ChkMuteFX->setChecked(!app::SoundFXEnabled);

    // Hand-edited values outside a slider's range show at its nearer end.
    sldMusicVolume->setPosition(app::BGMusicVolume);
    sldFXVolume->setPosition(app::SoundFXVolume);
    sldMouseSen->setPosition(app::MouseSpeed);
    sldAnimSpeed->setPosition(app::AnimSpeed);
    // This must follow the colour buttons' setValue() calls above, since it reads them to decide
    // what the preview shows.
    picPreview_Paint();
}

void frmOptions::DrawPreviewBlock(const Surface& source) {
    // Not cleared first: the new T covers the old one cell for cell.
    for (const auto& cell : PreviewCells) picPreview->blit(cell[0], cell[1], 20, 20, source, 0, 0);
}

void frmOptions::eraseBlock() {
    // Copying the whole clean background over the preview removes all four cells at once, wherever
    // they lie.
    picPreview->blit(0, 0, picPreview2->image());
    Label3->setEnabled(false);
}

// Brings the preview in line with the selected button: a colour draws its block, random or mixed
// clears it. With none selected the background stays as it was loaded.
void frmOptions::picPreview_Paint() {
    for (int c = 0; c < 10; ++c)
        if (OptColor[c]->value()) DrawPreviewBlock(Picture[c]->image());
    if (OptRandom->value() || OptMixed->value()) eraseBlock();
}

// Copies the controls into the globals, then saves. Where no button of a group is selected, the
// difficulty, window size and block colour keep their old values, which is why those chains have
// no final else.
void frmOptions::ApplyOptions() {
    const QString name = txtPlayer->text();
    // Only an empty name is replaced; a name made of spaces is kept as typed.
    app::PlayerName = name.isEmpty() ? "Nameless Wonder" : name.toStdString();

    if (OptEasy->value()) app::Difficulty = 900;
    else if (OptNormal->value()) app::Difficulty = 800;
    else if (OptHard->value()) app::Difficulty = 700;
    else if (OptInsane->value()) app::Difficulty = 600;

    // The mouse is assumed unless Keyboard is selected, so this setting always gets a value.
    app::Mouse = !OptKeyboard->value();
    setMouseGroupEnabled(app::Mouse);

    app::ShowGridLines = ChkGridLines->isChecked();
    app::Bubbles = ChkBubbles->isChecked();
    app::ConfirmQuitGame = chkQuitGame->isChecked();
    app::DisplayInfo = chkDisplayInfo->isChecked();

    if (OptMaximizedWindow->value()) app::MaxWindow = true;
    else if (OptNormalWindow->value()) app::MaxWindow = false;

    // Cleared first so that picking a colour or Mixed ends an earlier random choice. Picking
    // Random sets the flag again and leaves BlockColor as it was.
    app::RandColor = false;
    bool colourChosen = false;
    for (int c = 0; c < 10 && !colourChosen; ++c)
        if (OptColor[c]->value()) { app::BlockColor = c; colourChosen = true; }
    if (!colourChosen && OptMixed->value()) app::BlockColor = app::bcMixed;
    else if (!colourChosen && OptRandom->value()) app::RandColor = true;

    // The change flags say what the welcome window must switch on or off; only a
    // real change sets them, so toggling a box back and forth sets nothing.
    if (ChkMuteMusic->isChecked()) {
        // The flag must be decided before the setting is overwritten. With music on and Mute
        // ticked, MusicChanged is set and music goes off; a second OK with Mute still ticked finds
        // it off and sets nothing. The flag is only raised here, never cleared.
        if (app::BGMusicEnabled) app::MusicChanged = true;
        app::BGMusicEnabled = false;
    } else {
        if (!app::BGMusicEnabled) app::MusicChanged = true;
        app::BGMusicEnabled = true;
    }
    if (ChkMuteFX->isChecked()) {
        if (app::SoundFXEnabled) app::SoundFXChanged = true;
        app::SoundFXEnabled = false;
    } else {
        if (!app::SoundFXEnabled) app::SoundFXChanged = true;
        app::SoundFXEnabled = true;
    }

    // Positions are stored as the sliders show them, so a hand-edited value beyond a slider's
    // range is replaced by the nearer end on OK, even if the player never moved it.
    app::SoundFXVolume = sldFXVolume->position();
    app::BGMusicVolume = sldMusicVolume->position();
    app::MouseSpeed = sldMouseSen->position();
    app::AnimSpeed = sldAnimSpeed->position();

    // The settings hold for this session in any case; that they will be gone at the
    // next start the player hears once, as a score table that cannot be written.
    if (const platform::FileError e = app::SaveSettings(); e.failed()) app::ShowErrorBox(e);
}

void frmOptions::cmdOK_Click() {
    // The controls are read before unload() closes the form.
    ApplyOptions();
    unload();
}

// There is nothing to undo: until ApplyOptions() runs, no control has written to the globals.
void frmOptions::cmdCancel_Click() { unload(); }

// The dialog lives on the stack, so it and its child controls are destroyed once showModal()
// returns, and each call starts again from the current settings.
void ShowOptions(QWidget* owner) {
    frmOptions dialog(owner);
    dialog.Form_Load();
    dialog.showModal();
}

}  // namespace windows
