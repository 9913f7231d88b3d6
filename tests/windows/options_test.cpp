// The options dialog: what it shows for the stored settings, what OK stores, what
// Cancel keeps, the preview's T on pixels and the enabling rules.
#include "app/app_path.h"
#include "app/globals.h"
#include "app/settings_store.h"
#include "platform/registry.h"
#include "platform/forms/controls.h"
#include "platform/forms/check_box.h"
#include "platform/forms/frame.h"
#include "platform/forms/option_button.h"
#include "platform/forms/text_box.h"
#include "platform/forms/slider.h"
#include "windows/frmOptions.h"
#include "support/as_player.h"
#include "support/scripted.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using windows::frmOptions;

// These are the setting names as the store spells them, in the order the expected values of
// OkUnchangedWritesAllSixteen are listed, because that test compares the two arrays by index.
// DispalyGridLines is the stored key, so respelling it here alone would look up a different
// setting.
const char* const Saved[16] = {"PlayerName", "Difficulty", "SoundFXEnabled", "BGMusicEnabled",
                               "SoundFXVolume", "BGMusicVolume", "BlockColor", "RandColor",
                               "Mouse", "Bubbles", "MouseSpeed", "AnimSpeed",
                               "DisplayInfo", "ConfirmQuitGame", "DispalyGridLines", "MaxWindow"};

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, which is why callers assert that their first reading is not empty before comparing
// with it.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sends one key press per character, with key code 0 and the character as the event's text. This
// takes the typing path, so a limit on typing applies here even though a longer loaded name is
// kept whole.
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

// The two events differ in their last button argument: it is the state after the event, so the
// left button is held after the press and no button after the release.
void clickAt(QWidget* w, QPoint p) {
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Each test gets a new fixture object and so its own temporary folder. Tests that loop over cases
// call SetUp again by hand, so it must stay repeatable within one object.
class OptionsTest : public ::testing::Test {
protected:
    // The settings go to a store of the test's own, never the player's.
    void SetUp() override {
        // Only the first call may save the variable; a later one would save the temporary folder
        // as the value to restore. The default "" makes an unset variable an empty string that is
        // not null, so null means nothing has been saved yet.
        if (saved_.isNull()) {
            saved_ = qEnvironmentVariable("XDG_CONFIG_HOME", "");
            qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        }
        app::setAppPath(KELVARA_DATA_DIR "/");
        app::PlayerName = "Alice";
        // The dialog shows 800 as Normal, and choosing Insane stores 600.
        app::Difficulty = 800;
        app::ConfirmQuitGame = true;
        app::BGMusicEnabled = true;
        app::SoundFXEnabled = true;
        app::BGMusicVolume = 100;
        app::SoundFXVolume = 125;
        app::ShowGridLines = true;
        app::Bubbles = true;
        app::Mouse = false;
        app::MouseSpeed = 3;
        app::AnimSpeed = 4;
        app::DisplayInfo = true;
        // With RandColor false, 10 is shown as the Mixed choice, whose preview is the bare
        // background.
        app::BlockColor = 10;
        app::RandColor = false;
        app::MaxWindow = true;
        // Cleared on every call, so a flag found true after OK was raised by that case and not
        // left over from the one before.
        app::MusicChanged = app::SoundFXChanged = false;
        app::GameInProgress = false;
        // With no game running, class 2 leaves the window size choice enabled.
        app::ScreenClass = 2;
        // A mark in every value OK must write, to see that it wrote it.
        for (const char* name : Saved) app::SaveSetting(name, "unwritten");
    }
    // A variable that was unset comes back empty, which the XDG convention treats like unset.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_.toUtf8()); }

    QTemporaryDir dir_;
    QString saved_;
};

// The steps run in the order declared: store before the dialog is built, check_shown after Load,
// act next, and check_stored once OK has closed the dialog.
struct Case {
    const char* what;
    std::function<void()> store;                 // the settings before the dialog opens
    std::function<void(frmOptions&)> check_shown;
    std::function<void(frmOptions&)> act;        // what the player does before OK
    std::function<void()> check_stored;          // the globals and the store after OK
};

TEST_F(OptionsTest, ShownAndStoredAfterOk) {
    const Case cases[] = {
        {"a difficulty no level has", [] { app::Difficulty = 750; },
         [](frmOptions& f) {
             // 750 matches none of the four levels, so no option is selected, and OK must keep the
             // number instead of falling back to a level.
             EXPECT_FALSE(f.OptEasy->value() || f.OptNormal->value() || f.OptHard->value() || f.OptInsane->value());
         },
         [](frmOptions&) {},
         [] { EXPECT_EQ(app::StoredSetting("Difficulty"), "750"); }},
        {"a difficulty chosen", [] {}, [](frmOptions& f) { EXPECT_TRUE(f.OptNormal->value()); },
         [](frmOptions& f) { f.OptInsane->setValue(true); },
         [] { EXPECT_EQ(app::StoredSetting("Difficulty"), "600"); }},
        {"an emptied name", [] {}, [](frmOptions& f) { EXPECT_EQ(f.txtPlayer->text(), "Alice"); },
         [](frmOptions& f) { f.txtPlayer->clear(); },
         [] { EXPECT_EQ(app::StoredSetting("PlayerName"), "Nameless Wonder"); }},
        {"a 20-character name from the submission dialog",
         [] { app::PlayerName = "ABCDEFGHIJKLMNOPQRST"; },
         [](frmOptions& f) { EXPECT_EQ(f.txtPlayer->text(), "ABCDEFGHIJKLMNOPQRST"); },
         [](frmOptions&) {}, [] { EXPECT_EQ(app::StoredSetting("PlayerName"), "ABCDEFGHIJKLMNOPQRST"); }},
        {"typing stops at 17 characters", [] { app::PlayerName = ""; }, [](frmOptions&) {},
         [](frmOptions& f) {
             // Of the 23 letters sent, a to q are the first 17 and the rest are dropped. The limit
             // holds for typing only: the 20-character name of the case before is shown and stored
             // whole.
             typeText(f.txtPlayer, "abcdefghijklmnopqrstuvw");
         },
         [] { EXPECT_EQ(app::StoredSetting("PlayerName"), "abcdefghijklmnopq"); }},
        {"random with colour 3", [] { app::RandColor = true; app::BlockColor = 3; },
         [](frmOptions& f) {
             // Random takes precedence over the stored colour, so no T is previewed and its label
             // is disabled. The 3 is still written back, which keeps the colour from being lost
             // while random is on.
             EXPECT_TRUE(f.OptRandom->value());
             EXPECT_FALSE(f.OptBlue->value());
             EXPECT_FALSE(f.Label3->isEnabled());
         },
         [](frmOptions&) {},
         [] {
             EXPECT_EQ(app::StoredSetting("RandColor"), "True");
             EXPECT_EQ(app::StoredSetting("BlockColor"), "3");
         }},
        {"a colour outside the codes", [] { app::BlockColor = 12; },
         [](frmOptions& f) {
             // A code without an option selects nothing, neither a colour nor Mixed nor Random,
             // and OK writes the 12 back unchanged.
             for (auto* o : f.OptColor) EXPECT_FALSE(o->value());
             EXPECT_FALSE(f.OptMixed->value() || f.OptRandom->value());
         },
         [](frmOptions&) {},
         [] {
             EXPECT_EQ(app::StoredSetting("BlockColor"), "12");
             EXPECT_EQ(app::StoredSetting("RandColor"), "False");
         }},
        {"a swatch clicked", [] {}, [](frmOptions& f) { EXPECT_TRUE(f.OptMixed->value()); },
         [](frmOptions& f) { clickAt(f.Picture2, QPoint(5, 5)); },
         [] { EXPECT_EQ(app::StoredSetting("BlockColor"), "1"); }},
        {"animation speed 9", [] { app::AnimSpeed = 9; },
         [](frmOptions& f) { EXPECT_EQ(f.sldAnimSpeed->position(), 7); }, [](frmOptions&) {},
         [] { EXPECT_EQ(app::StoredSetting("AnimSpeed"), "7"); }},
        {"volumes 300 and -5", [] { app::BGMusicVolume = 300; app::SoundFXVolume = -5; },
         [](frmOptions& f) {
             // The sliders clamp what they load, 300 to 250 and -5 to 0, and OK stores the
             // slider's position. An out-of-range setting is therefore corrected by OK alone, as
             // animation speed 9 becomes 7.
             EXPECT_EQ(f.sldMusicVolume->position(), 250);
             EXPECT_EQ(f.sldFXVolume->position(), 0);
         },
         [](frmOptions&) {},
         [] {
             EXPECT_EQ(app::StoredSetting("BGMusicVolume"), "250");
             EXPECT_EQ(app::StoredSetting("SoundFXVolume"), "0");
         }},
        {"a mute toggled twice", [] {}, [](frmOptions& f) { EXPECT_FALSE(f.ChkMuteMusic->isChecked()); },
         [](frmOptions& f) {
             // Two clicks return the box to its loaded state. The changed flag must compare the
             // result with the loaded setting, not record that the box was touched.
             f.ChkMuteMusic->click();
             f.ChkMuteMusic->click();
         },
         [] {
             EXPECT_FALSE(app::MusicChanged);
             EXPECT_EQ(app::StoredSetting("BGMusicEnabled"), "True");
         }},
        {"music muted", [] {}, [](frmOptions&) {}, [](frmOptions& f) { f.ChkMuteMusic->setChecked(true); },
         [] {
             // The box means mute, so checking it stores False for enabled. Only the music's flag
             // may rise, as the effects were left alone.
             EXPECT_TRUE(app::MusicChanged);
             EXPECT_FALSE(app::SoundFXChanged);
             EXPECT_EQ(app::StoredSetting("BGMusicEnabled"), "False");
         }},
        {"effects switched on", [] { app::SoundFXEnabled = false; },
         [](frmOptions& f) { EXPECT_TRUE(f.ChkMuteFX->isChecked()); },
         [](frmOptions& f) { f.ChkMuteFX->setChecked(false); },
         [] {
             // The reverse direction: disabled effects load as a checked mute box, and clearing it
             // stores True and raises the effects' flag.
             EXPECT_TRUE(app::SoundFXChanged);
             EXPECT_EQ(app::StoredSetting("SoundFXEnabled"), "True");
         }},
        {"mouse control", [] { app::Mouse = true; },
         [](frmOptions& f) { EXPECT_TRUE(f.OptMouse->value() && f.sldMouseSen->isEnabled()); },
         [](frmOptions& f) { f.OptKeyboard->setValue(true); },
         [] { EXPECT_EQ(app::StoredSetting("Mouse"), "False"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once per test, not per case. It must come before store, since
        // it would overwrite the values that the case sets.
        SetUp();
        c.store();
        frmOptions f;
        f.Load();
        c.check_shown(f);
        c.act(f);
        // The handler is called directly, so the dialog has unloaded and the settings are stored
        // by the time it returns.
        f.cmdOK_Click();
        EXPECT_TRUE(f.isUnloaded());
        c.check_stored();
    }
}

TEST_F(OptionsTest, OkUnchangedWritesAllSixteen) {
    frmOptions f;
    f.Load();
    f.cmdOK_Click();
    // The values are those of SetUp, in the order of Saved: effects volume 125 comes before music
    // volume 100. Booleans are stored as the words True and False.
    const std::string expected[16] = {"Alice", "800", "True", "True", "125", "100", "10", "False",
                                      "False", "True", "3", "4", "True", "True", "True", "True"};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(app::StoredSetting(Saved[i]), expected[i]) << Saved[i];
    EXPECT_FALSE(app::MusicChanged || app::SoundFXChanged);
}

TEST_F(OptionsTest, OkWithASettingsFileThatCannotBeWrittenSaysSoOnceAndTheGameGoesOn) {
    // The player's own store made read-only (root could write it: this runs as a player).
    const std::string store = platform::registryFile(platform::RegRoot::CurrentUser);
    // Making the folder read-only leaves the file itself writable, so the failure expected there
    // must come from creating or replacing an entry in the folder.
    const std::string folder = dir_.path().toStdString() + "/kelvara";
    const struct {
        const char* what;
        std::string path;
        mode_t mode, back;
    } cases[] = {
        {"a read-only settings file", store, 0444, 0644},
        {"a read-only settings folder", folder, 0555, 0755},
    };
    // Returns whether the block ran at all; if not, nothing was checked and the test reports
    // itself skipped.
    const bool ran = testing_support::RunAsPlayer({dir_.path().toStdString()}, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SetUp();
            const std::string before = fileBytes(store);
            ASSERT_FALSE(before.empty());
            // The mode changes only after SetUp, which has to write its marks to this same store.
            ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
            testing_support::MsgBoxRecorder boxes;
            frmOptions f;
            f.Load();
            f.txtPlayer->setText("Bob");
            f.sldAnimSpeed->setPosition(6);
            f.cmdOK_Click();
            // Restored before the checks, because a failing ASSERT leaves the block at once and
            // the next SetUp and the folder's removal need write access.
            ASSERT_EQ(chmod(c.path.c_str(), c.back), 0);
            EXPECT_TRUE(f.isUnloaded());
            // Sixteen values fail to save, yet the player may see only one box. The assertion also
            // guards the index 0 used below.
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.calls[0].prompt, "13 Permission denied");
            EXPECT_EQ(boxes.calls[0].style, platform::forms::vbOKOnly);
            EXPECT_EQ(boxes.calls[0].title, "Kelvara");
            // A failed save must leave the old file whole, neither emptied nor partly written.
            EXPECT_EQ(fileBytes(store), before);
            // The choices hold for the rest of the session.
            EXPECT_EQ(app::PlayerName, "Bob");
            EXPECT_EQ(app::AnimSpeed, 6);
        }
    });
    if (!ran) GTEST_SKIP() << "no unprivileged user to run this as";
}

TEST_F(OptionsTest, OkWithAWritableStoreSaysNothing) {
    testing_support::MsgBoxRecorder boxes;
    frmOptions f;
    f.Load();
    f.cmdOK_Click();
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(OptionsTest, CancelAndCloseBoxStoreNothing) {
    for (bool closeBox : {false, true}) {
        // Restores the globals and marks, so the close box is tested from the same start as
        // Cancel.
        SetUp();
        frmOptions f;
        f.Load();
        f.txtPlayer->setText("Bob");
        f.OptHard->setValue(true);
        f.ChkMuteMusic->setChecked(true);
        f.sldAnimSpeed->setPosition(1);
        // Taken after the edits, so this comparison covers the closing itself. The marks checked
        // below also show that no edit was stored as it was made.
        const std::string before = fileBytes(platform::registryFile(platform::RegRoot::CurrentUser));
        ASSERT_FALSE(before.empty());
        if (closeBox) f.close();
        else f.cmdCancel_Click();
        EXPECT_TRUE(f.isUnloaded());
        EXPECT_EQ(fileBytes(platform::registryFile(platform::RegRoot::CurrentUser)), before);
        for (const char* name : Saved) EXPECT_EQ(app::StoredSetting(name), "unwritten") << name;
        EXPECT_EQ(app::PlayerName, "Alice");
        EXPECT_EQ(app::Difficulty, 800);
        EXPECT_TRUE(app::BGMusicEnabled);
        EXPECT_FALSE(app::MusicChanged);
    }
}

TEST_F(OptionsTest, PreviewShowsTheChosenColourInItsFourCells) {
    frmOptions f;
    f.Load();
    // Held by value as the reference for the bare preview, while the swatch and the shown image
    // below are references.
    const platform::Surface background = f.picPreview2->image();
    EXPECT_TRUE(f.picPreview->image() == background);  // Mixed: the bare background

    f.OptColor[app::bcGreen]->setValue(true);
    const platform::Surface& swatch = f.Picture[app::bcGreen]->image();
    const platform::Surface& shown = f.picPreview->image();
    // Top left corners of the 20-pixel cells: three side by side from x 20 to 79 at y 35, and one
    // above the middle at x 40, y 15.
    const int cells[4][2] = {{20, 35}, {40, 35}, {60, 35}, {40, 15}};
    for (const auto& c : cells)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(shown.pixel(c[0] + x, c[1] + y), swatch.pixel(x, y));
    EXPECT_EQ(shown.pixel(20, 15), background.pixel(20, 15));  // beside the T's top
    // Guards the loop above: if swatch and background looked alike, it would pass with nothing
    // drawn. Pixel (30, 45) is where (10, 10) of the first cell lands, 20 + 10 and 35 + 10.
    EXPECT_NE(swatch.pixel(10, 10), background.pixel(30, 45));
    EXPECT_TRUE(f.Label3->isEnabled());

    // Switching tabs and back repaints the same T.
    f.SSTab1->setCurrentIndex(0);
    // Tab 2 is Blocks, the page with the preview.
    f.SSTab1->setCurrentIndex(2);
    f.picPreview_Paint();
    // The cell at (40, 35) puts swatch pixel (5, 5) at (45, 40).
    EXPECT_EQ(f.picPreview->image().pixel(45, 40), swatch.pixel(5, 5));

    // Going to random must erase the T already drawn, not just skip drawing a new one.
    f.OptRandom->setValue(true);
    EXPECT_TRUE(f.picPreview->image() == background);
    EXPECT_FALSE(f.Label3->isEnabled());
}

TEST_F(OptionsTest, EnablingWhileAGameRunsAndPerScreenClass) {
    struct Row {
        bool game;
        int screenClass;
        bool gridEnabled, sizeEnabled;
    };
    // A running game disables both groups. Without one the grid box is always enabled, while the
    // window size also needs screen class 2 or 3.
    const Row rows[] = {{false, 1, true, false}, {false, 2, true, true}, {false, 3, true, true},
                        {false, 4, true, false}, {true, 2, false, false}, {true, 3, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "game " << r.game << " class " << r.screenClass);
        SetUp();
        app::GameInProgress = r.game;
        app::ScreenClass = r.screenClass;
        // The opposite of SetUp's value, so the False stored at the end shows that the loaded
        // setting was carried through, even by a disabled box.
        app::ShowGridLines = false;
        frmOptions f;
        f.Load();
        EXPECT_EQ(f.ChkGridLines->isEnabled(), r.gridEnabled);
        EXPECT_EQ(f.Frame2->isEnabled(), r.sizeEnabled);
        EXPECT_EQ(f.OptMaximizedWindow->isEnabled(), r.sizeEnabled);
        EXPECT_EQ(f.OptNormalWindow->isEnabled(), r.sizeEnabled);
        f.cmdOK_Click();
        // A disabled box keeps what it loaded.
        EXPECT_EQ(app::StoredSetting("DispalyGridLines"), "False");
        EXPECT_EQ(app::StoredSetting("MaxWindow"), "True");
    }
}

TEST_F(OptionsTest, KeyboardDisablesTheMouseSensitivity) {
    frmOptions f;
    f.Load();
    // SetUp chose the keyboard, so the group starts disabled.
    EXPECT_FALSE(f.Frame9->isEnabled());
    f.OptMouse->setValue(true);
    EXPECT_TRUE(f.Frame9->isEnabled() && f.sldMouseSen->isEnabled());
    f.OptKeyboard->setValue(true);
    // Both must be disabled for this to pass, since either one being enabled makes the expression
    // true.
    EXPECT_FALSE(f.Frame9->isEnabled() || f.sldMouseSen->isEnabled());
}

TEST_F(OptionsTest, TabsAndFrameCaptionsAsSpelled) {
    frmOptions f;
    EXPECT_EQ(f.caption(), "Options");
    // A single ampersand marks the access key, here G, e, B and A, and a doubled one shows as a
    // plain ampersand.
    const char* tabs[] = {"&Game", "G&eneral", "&Blocks", "&Animation && Audio"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.SSTab1->tabText(i), tabs[i]);
    QStringList captions;
    for (auto* g : f.findChildren<QGroupBox*>()) captions << g->title();
    // Matched as whole strings, so the spaces count, including the two after Animation Speed. The
    // order in which the group boxes are found does not matter.
    for (const char* c : {" Player's Name ", " Difficulty Level ", " Controls ", " Mouse Sensitivity ",
                          " General Options ", " Window Size ", " Blocks Color ", " Animation Speed  ",
                          " Music Volume ", " Sound Effects Volume "})
        EXPECT_TRUE(captions.contains(c)) << c;
    EXPECT_NE(f.cmdOK, nullptr);
    EXPECT_NE(f.cmdCancel, nullptr);
}

}  // namespace
