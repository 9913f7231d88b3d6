/*
 * Builds the window's controls in code, fills their figures when the form loads, and acts on the
 * buttons and links. Three replaceable function objects stand between the buttons and the windows
 * they lead to. The figures come from globals in app, so a handler that may have changed the
 * difficulty or the tables reloads the score limits first and then rewrites the minimum-score
 * line. SoundInitialized is shared with the rest of the program and is cleared wherever this code
 * closes the sound library, so that the next check starts sound again.
 */
#include "windows/frmWelcome.h"

#include "app/globals.h"
#include "app/score_files.h"
#include "app/shell_links.h"
#include "app/sounds.h"
#include "platform/forms/placement.h"
#include "platform/forms/control_site.h"
#include "platform/forms/frame.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/system_colors.h"
#include "platform/fsound.h"
#include "windows/frmOptions.h"
#include "windows/frmQuickStart.h"
#include "windows/frmScores.h"

#include <QCursor>

namespace windows {

using platform::forms::ControlSite;
using platform::forms::Frame;
using platform::forms::Label;

namespace {

// Point sizes as on the design screen of 96 pixels an inch.
QFont arial(double points, bool bold = false, bool underline = false) {
    return platform::forms::designFont(QStringLiteral("Arial"), points, bold, underline);
}

// Positions are in twips relative to the parent, so a label inside a frame counts from that
// frame's corner, not from the window's.
Label* label(QWidget* parent, const QString& text, int left, int top, int width, int height, const QFont& font,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
    auto* l = new Label(parent);
    l->setCaption(text);
    l->setFont(font);
    l->setAlignment(align);
    l->setBounds(left, top, width, height);
    return l;
}

// A frame without a caption: a border round a group, or a line when it is thin.
Frame* frame(QWidget* parent, int left, int top, int width, int height) {
    auto* f = new Frame(QString(), parent);
    f->setBounds(left, top, width, height);
    return f;
}

}  // namespace

// Returned by reference, so assigning to the result replaces the action for the whole process. It
// starts empty, which is why the caller tests it before running it.
std::function<void()>& frmWelcome::ShowGameWindow() {
    static std::function<void()> f;
    return f;
}
std::function<void(QWidget*)>& frmWelcome::ShowOptions() {
    // The windows:: prefix is needed: inside this class the bare name would find the static member
    // and not the function that opens the dialog.
    static std::function<void(QWidget*)> f = [](QWidget* owner) { windows::ShowOptions(owner); };
    return f;
}
std::function<void(QWidget*)>& frmWelcome::ShowScores() {
    static std::function<void(QWidget*)> f = [](QWidget* owner) {
        // The tables to browse: no game result beside them.
        app::ShowGameResult = false;
        windows::ShowScores(owner);
    };
    return f;
}

// Controls are created with empty value labels; Form_Load writes the figures. At 15 twips a pixel
// the window is 421 by 328 pixels.
frmWelcome::frmWelcome() {
    setCaption(QStringLiteral(" Welcome to Kelvara"));
    resizeTwips(6315, 4920);
    setFixedBorder(true);
    setMinMaxButtons(false, false);

    // The picture is made before the buttons because later siblings are stacked on top, and the
    // buttons, starting at 180, lie within its area, which runs from 80 to 2585 across.
    Image1 = new platform::forms::Image(this);
    Image1->setBounds(80, 150, 2505, 3245);
    Image1->setStretch(true);
    Image1->setPicture(platform::Surface::load(":/art/windows/welcome.png"));

    // The tops are 615 twips apart. Each pointer is tested before use from here on, since a button
    // may be null.
    cmdPlay = ControlSite::createButton(this, QStringLiteral("frmWelcome.cmdPlay"), 180, 300);
    cmdQuickStart = ControlSite::createButton(this, QStringLiteral("frmWelcome.cmdQuickStart"), 180, 915);
    cmdOptions = ControlSite::createButton(this, QStringLiteral("frmWelcome.cmdOptions"), 180, 1530);
    cmdScores = ControlSite::createButton(this, QStringLiteral("frmWelcome.cmdScores"), 180, 2145);
    cmdExit = ControlSite::createButton(this, QStringLiteral("frmWelcome.cmdExit"), 180, 2760);
    const std::pair<ControlSite*, void (frmWelcome::*)()> handlers[] = {
        {cmdPlay, &frmWelcome::cmdPlay_Click}, {cmdQuickStart, &frmWelcome::cmdQuickStart_Click},
        {cmdOptions, &frmWelcome::cmdOptions_Click}, {cmdScores, &frmWelcome::cmdScores_Click},
        {cmdExit, &frmWelcome::cmdExit_Click},
    };
    // Not a structured binding: Clang 14 cannot capture one in a lambda.
    for (const auto& entry : handlers) {
        // Copied so that the lambda holds the member pointer by value; the handlers array is gone
        // once the constructor returns, long before a click.
        const auto handler = entry.second;
        if (entry.first) entry.first->onClick = [this, handler] { (this->*handler)(); };
    }
    // Tabbing visits Play, Options, Quick Start, Top Scores, Exit.
    if (cmdPlay && cmdOptions && cmdQuickStart && cmdScores && cmdExit) {
        // Each call puts its second button right after its first, so the chain has to be built
        // from front to back. The order differs from the one on screen, where Quick Start stands
        // above Options.
        setTabOrder(cmdPlay, cmdOptions);
        setTabOrder(cmdOptions, cmdQuickStart);
        setTabOrder(cmdQuickStart, cmdScores);
        setTabOrder(cmdScores, cmdExit);
    }

    Frame6 = frame(this, 2670, 60, 3545, 2280);
    lblTitle = label(Frame6, QStringLiteral("K e l v a r a"), 425, 150, 2500, 500, arial(14.25), Qt::AlignHCenter | Qt::AlignTop);
    lblVersion = label(Frame6, QStringLiteral("Version 1.1"), 975, 600, 1200, 300, arial(11.25), Qt::AlignHCenter | Qt::AlignTop);
    // Only 90 twips high, so it shows as a dividing line between the title and the links.
    Frame2 = frame(Frame6, 25, 1200, 3470, 90);
    Label1 = label(Frame6, QStringLiteral("Web site:"), 180, 1500, 900, 210, arial(9));
    lblWebSite = label(Frame6, QString::fromStdString(app::WebSiteAddress()), 1050, 1500, 2300, 225, arial(9, false, true));
    Label2 = label(Frame6, QStringLiteral("E-mail:"), 180, 1845, 900, 195, arial(9));
    lblemail = label(Frame6, QString::fromStdString(app::ContactEmail()), 1050, 1845, 2300, 225, arial(9, false, true));
    for (Label* link : {lblWebSite, lblemail}) {
        link->setForeColor(platform::rgb(0, 0, 0xFF));
        link->setCursor(Qt::PointingHandCursor);
    }
    lblWebSite->onClick = [this] { lblWebSite_Click(); };
    lblemail->onClick = [this] { lblemail_Click(); };

    const QFont figure = arial(8.25, true);
    const platform::Pixel captionColor = platform::forms::SystemColor(1);  // the desktop
    const platform::Pixel valueColor = platform::forms::SystemColor(13);   // highlight
    Frame3 = frame(this, 100, 3390, 2800, 500);
    Frame7 = frame(this, 3005, 3390, 3210, 500);
    Frame5 = frame(this, 115, 3900, 6090, 500);
    lblGamesPlayed = label(Frame3, QStringLiteral("Total Games Played:"), 100, 180, 1800, 240, figure);
    Label5 = label(Frame3, QString(), 1950, 180, 800, 240, figure);
    Label7 = label(Frame7, QStringLiteral("Time lost forever:"), 100, 180, 1650, 240, figure);
    Label6 = label(Frame7, QString(), 1800, 180, 1350, 240, figure);
    lblMinEntry = label(Frame5, QString(), 100, 180, 5100, 240, figure);
    Label4 = label(Frame5, QString(), 5200, 180, 850, 240, figure);
    for (Label* l : {lblGamesPlayed, Label7, lblMinEntry}) l->setForeColor(captionColor);
    for (Label* l : {Label5, Label6, Label4}) l->setForeColor(valueColor);
}

// Reads the globals as they stand, so the totals, the difficulty name and the score limit have to
// be loaded before the form is.
void frmWelcome::Form_Load() {
    centreOnScreen();
    Label5->setCaption(QString::number(app::NumberOfGamesPlayed));
    Label6->setCaption(QString::fromStdString(app::TotalPlayingTime));
    showMinEntry(": ");
    // The elapsed time starts from zero here; the statistics panel parses this same text as hours,
    // minutes and seconds.
    app::ElapsedText = "00:00:00";
    if (cmdPlay) cmdPlay->setFocus();
}

// The joint goes between the word Difficulty and the level's name: a colon on loading, an equals
// sign after a later refresh.
void frmWelcome::showMinEntry(const char* joint) {
    lblMinEntry->setCaption(QStringLiteral("Minimum score to get on top score table (Difficulty") + joint +
                            QString::fromStdString(app::DifficultyName) + QStringLiteral("): "));
    // A score has to beat the limit, so a MinHighScore of 1200 is shown as 1201. Widening to 64
    // bits before adding keeps the largest 32-bit limit from overflowing.
    Label4->setCaption(QString::number(static_cast<int64_t>(app::MinHighScore) + 1));
}

void frmWelcome::cmdPlay_Click() {
    unload();
    // The game window opens only if the unload went through, so the two are not up together. The
    // first pair of brackets fetches the stored function and the second runs it. Form_QueryUnload
    // has already run by now, so sound is closed before the game window loads.
    if (isUnloaded() && ShowGameWindow()) ShowGameWindow()();
}

void frmWelcome::cmdQuickStart_Click() { ShowQuickStart(nullptr); }

void frmWelcome::cmdOptions_Click() {
    // Remembered because the dialog changes the global directly; comparing afterwards avoids
    // reloading the limits when the difficulty stayed the same.
    const int32_t before = app::Difficulty;
    if (ShowOptions()) ShowOptions()(nullptr);
    if (app::MusicChanged) {
        if (!app::SoundInitialized) app::InitSound();
        // Cleared once handled, so the next visit to the options does not act on an old change.
        app::MusicChanged = false;
    }
    if (app::SoundFXChanged && !app::SoundFXEnabled) {
        if (!app::SoundInitialized) app::InitSound();
        app::SoundFXChanged = false;
    }
    if (app::Difficulty != before) {
        app::LoadScoreLimits();
        showMinEntry(" = ");
    }
}

void frmWelcome::cmdScores_Click() {
    if (ShowScores()) ShowScores()(nullptr);
    // Reloaded without comparing anything, unlike after the options, so the line below shows the
    // tables as they are now.
    app::LoadScoreLimits();
    showMinEntry(" = ");
}

void frmWelcome::cmdExit_Click() {
    // Closes sound whatever the settings are, whereas Form_QueryUnload does so only when music or
    // effects are on.
    platform::FSOUND_Close();
    app::SoundInitialized = false;
    unload();
}

void frmWelcome::lblWebSite_Click() { app::OpenWebPage(app::WebSiteAddress()); }

void frmWelcome::lblemail_Click() { app::OpenMailLink(); }

// Cancel is left as it came, so this form does not itself refuse to unload, whether the player
// leaves or starts a game.
void frmWelcome::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel;
    (void)UnloadMode;
    // The game window sets sound up again when it loads.
    if (app::BGMusicEnabled || app::SoundFXEnabled) {
        platform::FSOUND_Close();
        // Must go with the close: a flag left true would make later checks skip InitSound and use
        // a closed library.
        app::SoundInitialized = false;
    }
}

}  // namespace windows
