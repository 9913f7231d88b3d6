// The settings store: texts read back exactly as written, every conversion rule of the
// settings, the defaults of a first start, and what SaveSettings writes.
#include "app/globals.h"
#include "app/setting_text.h"
#include "app/settings_store.h"
#include "platform/registry.h"
#include "support/as_player.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

using platform::GetRegString;
using platform::RegRoot;
using platform::SaveRegString;

namespace {

// The key that the fixture's helpers read and write. In the INI file it becomes the section
// Software with names that start with Kelvara.
const char* const kKey = "Software\\Kelvara";

// Gives each test a store with no file behind it, so that a value found there was written by the
// test itself. The helpers go straight to the registry layer, which lets a test check LoadSettings
// and SaveSettings against the stored text.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(file()); }
    void TearDown() override {
        // Gives the owner read and write rights back in case a test took them away. With no file
        // there the call fails, which does no harm as its result is not looked at.
        chmod(file().toUtf8().constData(), 0600);
        QFile::remove(file());
    }
    static QString file() { return QString::fromStdString(platform::registryFile(RegRoot::CurrentUser)); }
    static void store(const char* name, const std::string& text) {
        SaveRegString(RegRoot::CurrentUser, kKey, name, text);
    }
    // The fallback is a text that no test stores, so a missing value can be told from a stored
    // empty one.
    static std::string read(const char* name, const std::string& fallback = "<none>") {
        return GetRegString(RegRoot::CurrentUser, kKey, name, fallback);
    }
    // Puts something else than a setting's default into every global.
    static void scramble() {
        using namespace app;
        // Call this before LoadSettings when defaults are expected. Otherwise a setting that the
        // load skips could still hold its default from before and pass unnoticed.
        NumberOfGamesPlayed = 77;
        // Moved in whole: GCC's -O3 sees an overlapping copy in = "x".
        TotalPlayingTime = std::string("x");
        PlayerName = std::string("x");
        // The false runs through the whole chain, so Difficulty becomes 0, which differs from its
        // default of 900.
        Difficulty = ConfirmQuitGame = BGMusicEnabled = SoundFXEnabled = false;
        BGMusicVolume = SoundFXVolume = MouseSpeed = AnimSpeed = BlockColor = -1;
        ShowGridLines = Bubbles = DisplayInfo = false;
        Mouse = RandColor = true;
        MaxWindow = false;
    }
    static void expectDefaults() {
        using namespace app;
        // These are the defaults written out by hand, so a changed default in the program has to
        // be changed here too.
        EXPECT_EQ(NumberOfGamesPlayed, 0);
        EXPECT_EQ(TotalPlayingTime, "00:00:00");
        EXPECT_EQ(PlayerName, "Nameless Wonder");
        EXPECT_EQ(Difficulty, 900);
        EXPECT_TRUE(ConfirmQuitGame);
        EXPECT_TRUE(BGMusicEnabled);
        EXPECT_TRUE(SoundFXEnabled);
        EXPECT_EQ(BGMusicVolume, 100);
        EXPECT_EQ(SoundFXVolume, 125);
        EXPECT_TRUE(ShowGridLines);
        EXPECT_TRUE(Bubbles);
        EXPECT_FALSE(Mouse);
        EXPECT_EQ(MouseSpeed, 3);
        EXPECT_EQ(AnimSpeed, 4);
        EXPECT_TRUE(DisplayInfo);
        EXPECT_EQ(BlockColor, 10);
        EXPECT_FALSE(RandColor);
        EXPECT_TRUE(MaxWindow);
    }
};

TEST_F(SettingsStore, TextsReadBackExactlyAsWritten) {
    // Most of these mean something to an INI file or to QSettings: separators, comment signs,
    // quotes, section brackets, lists with commas and the @ forms. Stored without escaping they
    // would come back changed, cut or as another type.
    const std::vector<std::string> texts = {
        "",          " leading and trailing ",  "a=b",       "semi;colon", "# not a comment",
        "\"quoted\"", "'single'",              "a, b, c",   "line\nbreak\r\nand more",
        "back\\slash", "@Invalid()",            "@Variant(x)", "[Section]", "tab\there",
        "Zoë Ångström", "Ωμέγα", "日本語の名前", "emoji 🐟", "True", " 12",
    };
    // All texts are written before the first is read, so a text that spilled into a neighbour's
    // entry would show as well.
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string name = "Value" + std::to_string(i);
        store(name.c_str(), texts[i]);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string name = "Value" + std::to_string(i);
        EXPECT_EQ(read(name.c_str()), texts[i]) << "value " << i;
    }
}

TEST_F(SettingsStore, MissingValuesGiveTheFallbackAndATextEndsAtItsFirstNul) {
    EXPECT_EQ(read("Nothing", "fallback"), "fallback");
    // The length of 12 is given because a string made from the bare literal would end at the NUL
    // before the store ever saw it. The count is 6 for "before", 1 for the NUL and 5 for "after".
    store("Cut", std::string("before\0after", 12));
    EXPECT_EQ(read("Cut"), "before");
    // Another key of the same store is another set of values.
    SaveRegString(RegRoot::CurrentUser, "Software\\Other", "Cut", "other");
    EXPECT_EQ(read("Cut"), "before");
    // The same name under the other key keeps its own text, so the two writes did not meet.
    EXPECT_EQ(GetRegString(RegRoot::CurrentUser, "Software\\Other", "Cut", ""), "other");
}

TEST_F(SettingsStore, FirstStartGivesEveryDefaultAndWritesNothing) {
    scramble();
    app::LoadSettings();
    expectDefaults();
    // Loading must not create the file: defaults stay in memory until something is saved.
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(SettingsStore, EmptyOrUnconvertibleValuesGiveTheDefaults) {
    // An empty value is present in the store, so this takes another path than a missing one and
    // still has to end at the default.
    for (const char* name : {"NumberOfGamesPlayed", "TotalPlayingTime", "PlayerName", "Difficulty",
                             "ConfirmQuitGame", "BGMusicEnabled", "SoundFXEnabled", "BGMusicVolume",
                             "SoundFXVolume", "DispalyGridLines", "Bubbles", "Mouse", "MouseSpeed",
                             "AnimSpeed", "DisplayInfo", "BlockColor", "RandColor", "MaxWindow"})
        store(name, "");
    scramble();
    app::LoadSettings();
    expectDefaults();

    // The values not named here are still stored as empty from the round above. PlayerName gets no
    // garbage because any text is a valid name.
    for (const char* name : {"Difficulty", "ConfirmQuitGame", "BGMusicVolume", "Mouse", "MouseSpeed",
                             "BlockColor", "MaxWindow", "Bubbles"})
        store(name, "garbage");
    // A text that holds no number leaves the count at 0, which is also its default.
    store("NumberOfGamesPlayed", "none yet");
    scramble();
    app::LoadSettings();
    expectDefaults();
}

TEST_F(SettingsStore, StoredValuesConvertByTheirType) {
    // A blank in front of the number is accepted.
    store("NumberOfGamesPlayed", " 12");
    store("TotalPlayingTime", "123:04:05");
    // The name is taken as it is: outer blanks, quotes and markup all stay.
    store("PlayerName", "  <b>Zoë</b> = \"x\"; ");
    store("Difficulty", "750");
    store("ConfirmQuitGame", "false");
    store("BGMusicEnabled", "FALSE");
    store("SoundFXEnabled", "0");
    store("BGMusicVolume", "2.5");
    store("SoundFXVolume", "3.5");
    // The stored name for ShowGridLines. It has to be spelled exactly like this wherever the store
    // is addressed, or the value lands under a name that LoadSettings does not read. The mixed
    // case of the text shows that case does not matter for Booleans.
    store("DispalyGridLines", "fAlSe");
    // Any number other than zero is True, a negative one included.
    store("Bubbles", "-1");
    store("Mouse", "true");
    store("MouseSpeed", " +5 ");
    store("AnimSpeed", "6");
    store("DisplayInfo", "0");
    store("BlockColor", " 3 ");
    store("RandColor", "TRUE");
    store("MaxWindow", "False");
    // Except for Bubbles, each value expected below differs from its default, so a text that
    // failed to convert would show.
    app::LoadSettings();
    using namespace app;
    EXPECT_EQ(NumberOfGamesPlayed, 12);
    EXPECT_EQ(TotalPlayingTime, "123:04:05");
    EXPECT_EQ(PlayerName, "  <b>Zoë</b> = \"x\"; ");
    EXPECT_EQ(Difficulty, 750);   // no range is tested
    EXPECT_FALSE(ConfirmQuitGame);
    EXPECT_FALSE(BGMusicEnabled);
    EXPECT_FALSE(SoundFXEnabled);
    EXPECT_EQ(BGMusicVolume, 2);  // a half goes to the even neighbour
    EXPECT_EQ(SoundFXVolume, 4);
    EXPECT_FALSE(ShowGridLines);
    EXPECT_TRUE(Bubbles);
    EXPECT_TRUE(Mouse);
    EXPECT_EQ(MouseSpeed, 5);
    EXPECT_EQ(AnimSpeed, 6);
    EXPECT_FALSE(DisplayInfo);
    EXPECT_EQ(BlockColor, 3);
    EXPECT_TRUE(RandColor);
    EXPECT_FALSE(MaxWindow);
}

TEST_F(SettingsStore, ValuesOutsideTheirRangeReadAsTheOptionsDialogShowsThem) {
    // A store edited by hand or damaged: a colour code beyond the tiles would make every
    // block invisible, a speed beyond the tables would stop the effects.
    struct Case {
        const char* name;
        const char* stored;
        // A function and not a value, because the global has to be looked at after LoadSettings
        // and not while the table is built.
        std::function<std::string()> read;  // the global, as text
        const char* want;
    };
    using namespace app;
    // The lambdas hold references to the globals, which outlive the table, so each call gives the
    // current value.
    const auto n = [](const int32_t& v) { return [&v] { return std::to_string(v); }; };
    const auto b = [](const bool& v) { return [&v] { return std::string(v ? "True" : "False"); }; };
    // There are two ways back into range. A block colour outside 0 to 10 takes the default, 10,
    // while speeds and volumes move to the nearest limit: 1 to 7 for AnimSpeed, 1 to 5 for
    // MouseSpeed and 0 to 250 for the volumes. A playing time needs two digits each for minutes
    // and seconds, both below 60, while the hours may have one digit or three.
    const Case cases[] = {
        {"BlockColor", "77", n(BlockColor), "10"},
        {"BlockColor", "11", n(BlockColor), "10"},
        {"BlockColor", "-1", n(BlockColor), "10"},
        {"BlockColor", "0", n(BlockColor), "0"},
        {"BlockColor", "10", n(BlockColor), "10"},
        {"AnimSpeed", "9", n(AnimSpeed), "7"},
        {"AnimSpeed", "0", n(AnimSpeed), "1"},
        {"AnimSpeed", "-2147483648", n(AnimSpeed), "1"},
        {"AnimSpeed", "7", n(AnimSpeed), "7"},
        {"MouseSpeed", "6", n(MouseSpeed), "5"},
        {"MouseSpeed", "-4", n(MouseSpeed), "1"},
        {"MouseSpeed", "1", n(MouseSpeed), "1"},
        {"BGMusicVolume", "300", n(BGMusicVolume), "250"},
        {"BGMusicVolume", "-5", n(BGMusicVolume), "0"},
        {"BGMusicVolume", "250", n(BGMusicVolume), "250"},
        {"SoundFXVolume", "2147483647", n(SoundFXVolume), "250"},
        {"SoundFXVolume", "-1", n(SoundFXVolume), "0"},
        {"SoundFXVolume", "0", n(SoundFXVolume), "0"},
        // A Boolean has no range to leave: any number is True or False, other text the
        // default.
        {"MaxWindow", "2", b(MaxWindow), "True"},
        {"MaxWindow", "0", b(MaxWindow), "False"},
        {"MaxWindow", "maybe", b(MaxWindow), "True"},
        // A difficulty outside the four levels is carried through as stored.
        {"Difficulty", "750", n(Difficulty), "750"},
        {"Difficulty", "-1", n(Difficulty), "-1"},
        // No count below none, no time that no clock shows.
        {"NumberOfGamesPlayed", "-3", n(NumberOfGamesPlayed), "0"},
        {"NumberOfGamesPlayed", " 2147483647", n(NumberOfGamesPlayed), "2147483647"},
        {"TotalPlayingTime", "99:99:99", [] { return TotalPlayingTime; }, "00:00:00"},
        {"TotalPlayingTime", "12:60:00", [] { return TotalPlayingTime; }, "00:00:00"},
        {"TotalPlayingTime", "-1:00:00", [] { return TotalPlayingTime; }, "00:00:00"},
        {"TotalPlayingTime", "1:2:3", [] { return TotalPlayingTime; }, "00:00:00"},
        {"TotalPlayingTime", "an hour", [] { return TotalPlayingTime; }, "00:00:00"},
        {"TotalPlayingTime", "123:59:59", [] { return TotalPlayingTime; }, "123:59:59"},
        {"TotalPlayingTime", "0:00:07", [] { return TotalPlayingTime; }, "0:00:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored as \"" + c.stored + "\"");
        // Values of earlier cases stay in the store, which does not matter because each case looks
        // at its own global alone.
        store(c.name, c.stored);
        // Without this the result of the case before could stand in for a value that was not
        // loaded.
        scramble();
        app::LoadSettings();
        EXPECT_EQ(c.read(), c.want);
    }
}

TEST_F(SettingsStore, SaveSettingsWritesAllSixteenEvenUnchanged) {
    // With an empty store this puts the defaults into the globals, so the save below writes values
    // that nobody changed. They must still reach the store.
    app::LoadSettings();
    app::SaveSettings();
    const std::vector<std::pair<const char*, const char*>> written = {
        {"PlayerName", "Nameless Wonder"}, {"Difficulty", "900"}, {"SoundFXEnabled", "True"},
        {"BGMusicEnabled", "True"},        {"SoundFXVolume", "125"}, {"BGMusicVolume", "100"},
        {"BlockColor", "10"},              {"RandColor", "False"}, {"Mouse", "False"},
        {"Bubbles", "True"},               {"MouseSpeed", "3"},    {"AnimSpeed", "4"},
        {"DisplayInfo", "True"},           {"ConfirmQuitGame", "True"},
        {"DispalyGridLines", "True"},      {"MaxWindow", "True"},
    };
    // Numbers are stored as plain digits and Booleans as True or False, whatever their default.
    for (const auto& [name, text] : written) EXPECT_EQ(read(name), text) << name;
    // The quit handling writes these two, not the options.
    EXPECT_EQ(read("NumberOfGamesPlayed"), "<none>");
    EXPECT_EQ(read("TotalPlayingTime"), "<none>");

    // What the options changed reaches the next start.
    app::PlayerName = "Ondine";
    app::Mouse = true;
    app::AnimSpeed = 7;
    app::ShowGridLines = false;
    app::SaveSettings();
    // Overwrites the values just set, so the name and the speed can pass only if LoadSettings
    // brings them back from the store.
    scramble();
    app::LoadSettings();
    EXPECT_EQ(app::PlayerName, "Ondine");
    EXPECT_TRUE(app::Mouse);
    EXPECT_EQ(app::AnimSpeed, 7);
    EXPECT_FALSE(app::ShowGridLines);
}

TEST_F(SettingsStore, OneStoredSettingReachesTheNextStart) {
    // The F4 key stores the control mode on its own.
    app::SaveSetting("Mouse", "True");
    // Sets the opposite of what was stored, so that True afterwards comes from the load.
    app::Mouse = false;
    app::LoadSettings();
    EXPECT_TRUE(app::Mouse);
    EXPECT_EQ(app::StoredSetting("Mouse"), "True");
}

// QSettings keeps what it read of a file for the whole process, so these tests put the
// store in a folder of their own that nothing has read yet, as at a program's start.
class FreshStore : public SettingsStore {
protected:
    // The base class's SetUp is not called: this one builds its own store file and does not start
    // from none.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Kept so that TearDown can point the tests that follow back to the shared store.
        saved_ = qEnvironmentVariable("XDG_CONFIG_HOME");
        // This has to come before the first use of file() here, because the path of the store
        // depends on the variable. Otherwise the lines below would write into the shared folder.
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        // QFile does not create missing folders, so the path has to exist before the file is
        // opened.
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first part of the key is the section and the backslash parts the rest, so this is
        // the PlayerName of Software\Kelvara. The text reaches the disk when f is closed at the
        // end of the function.
        f.write("[Software]\nKelvara\\PlayerName=Kept\n");
    }
    void TearDown() override {
        // The folder comes first, because the file cannot be reached through a folder without
        // search rights. Both are restored before the temporary folder is deleted with the
        // fixture.
        chmod(QFileInfo(file()).absolutePath().toUtf8().constData(), 0700);
        chmod(file().toUtf8().constData(), 0600);
        qputenv("XDG_CONFIG_HOME", saved_.toUtf8());
    }
    // Reads the bytes past QSettings, which might answer from what it holds in memory. A file that
    // cannot be opened gives a marker text, so it is not taken for an empty one.
    static QByteArray onDisk() {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The fixture is built anew for each test, so each gets a folder and a file path of its own.
    QTemporaryDir dir_;
    QString saved_;
};

TEST_F(FreshStore, IsReadAsWrittenByHand) {
    // Shows that the line written by SetUp reaches the program's key, which the tests below build
    // on.
    EXPECT_EQ(read("PlayerName"), "Kept");
}

// A player's own store they cannot read or write; as root every file could be, so
// these run as a player.
TEST_F(FreshStore, ThatCannotBeReadGivesDefaultsAndIsNotOverwritten) {
    const bool ran = testing_support::RunAsPlayer({dir_.path().toStdString()}, [&] {
        // Has to be read while the file still has its rights.
        const QByteArray before = onDisk();
        ASSERT_EQ(chmod(file().toUtf8().constData(), 0), 0);
        scramble();
        app::LoadSettings();
        expectDefaults();
        // The write must fail instead of replacing the file by one that holds just this value,
        // which would lose the player's name.
        const platform::FileError e = SaveRegString(RegRoot::CurrentUser, kKey, "Mouse", "True");
        EXPECT_EQ(e.number, EACCES);
        // The rights come back before the comparison, as onDisk could not open the file without
        // them.
        ASSERT_EQ(chmod(file().toUtf8().constData(), 0600), 0);
        EXPECT_EQ(onDisk(), before);
    });
    // RunAsPlayer reports false when it did not run the body. The test is then marked as skipped,
    // since passing would claim something that was not tried.
    if (!ran) GTEST_SKIP() << "no unprivileged user to run this as";
}

TEST_F(FreshStore, ThatCannotBeWrittenLosesTheWriteAndSaysWhy) {
    const std::string folder = QFileInfo(file()).absolutePath().toStdString();
    const std::string path = file().toStdString();
    const struct {
        const char* what;
        std::string path;
        // The rights to set for the attempt and those to put back after it. 0500 still lets the
        // folder be listed and entered, and 0400 lets the file be read, so just the writing fails.
        mode_t mode, back;
    } cases[] = {
        {"a read-only folder", folder, 0500, 0700},
        {"a read-only file", path, 0400, 0600},
    };
    const bool ran = testing_support::RunAsPlayer({dir_.path().toStdString()}, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const QByteArray before = onDisk();
            ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
            // Tried both as a single value and as a full save, since each has to report the error
            // to its own caller.
            const platform::FileError one = SaveRegString(RegRoot::CurrentUser, kKey, "PlayerName", "Lost");
            const platform::FileError all = app::SaveSettings();
            // Put back before anything is compared, also because the second case works on a file
            // inside the folder of the first.
            ASSERT_EQ(chmod(c.path.c_str(), c.back), 0);
            EXPECT_EQ(onDisk(), before);
            EXPECT_EQ(one.number, EACCES);
            EXPECT_EQ(all.number, EACCES);
            // The description is the system's own text for EACCES, ready to be shown to the
            // player.
            EXPECT_EQ(all.description, "Permission denied");
        }
    });
    if (!ran) GTEST_SKIP() << "no unprivileged user to run this as";
}

TEST_F(FreshStore, ThatCanBeWrittenSaysNothingWentWrong) {
    EXPECT_FALSE(SaveRegString(RegRoot::CurrentUser, kKey, "PlayerName", "Kept").failed());
    EXPECT_FALSE(app::SaveSettings().failed());
    // SaveSettings has written over "Kept" with whatever the global holds. The test loads nothing
    // first, so it compares with the global and not with a fixed name.
    EXPECT_EQ(read("PlayerName"), app::PlayerName);
}

TEST_F(SettingsStore, ADamagedStoreIsReadWithoutACrash) {
    // An earlier test may have left no folder, and opening the file would then fail.
    QFileInfo(file()).dir().mkpath(".");
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray junk;
    // The factor is odd, so any 256 bytes in a row hold each byte value once, NUL and line ends
    // included. The 4096 bytes repeat that sixteen times and are the same in every run.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    f.write(junk);
    // Closing writes out the buffered bytes, so the load below meets the whole junk.
    f.close();
    scramble();
    app::LoadSettings();
    expectDefaults();
    // A damaged file must not block later saves: a value stored now has to come back.
    store("PlayerName", "After");
    EXPECT_EQ(read("PlayerName"), "After");
}

// --- the conversions on their own

TEST(SettingText, Numbers) {
    // Blanks around the number, a sign and a decimal point are accepted, also with no digit before
    // or after the point. An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4, while 2.5001 is past the half and gives 3. Anything beyond 32 bits gives no value instead
    // of wrapping round, and so do hexadecimal, exponents and text after the number.
    const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
        {"0", 0},           {"42", 42},         {"-7", -7},        {"+7", 7},
        {"  12  ", 12},     {"2.5", 2},         {"3.5", 4},        {"-2.5", -2},
        {"-3.5", -4},       {"2.51", 3},        {"2.49", 2},       {"0.5", 0},
        {".5", 0},          {"1.", 1},          {"2.500", 2},      {"2.5001", 3},
        {"2147483647", 2147483647},             {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},           {"99999999999999999999", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt},
        {"1 2", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"0x10", std::nullopt},
        {"1e3", std::nullopt}, {"--1", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(app::SettingNumber(text), want) << '"' << text << '"';
}

TEST(SettingText, LeadingNumbers) {
    // Here the number at the front counts and the rest is dropped, so "12 games" is 12. Text with
    // no number in front gives 0 and not an empty result, which is left for numbers too large for
    // 32 bits. Rounding works as above: 7.5 gives 8 and 6.5 gives 6.
    const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
        {" 12", 12}, {"12", 12}, {"12 games", 12}, {"  7.5x", 8}, {"6.5", 6},
        {"x12", 0},  {"", 0},    {"   ", 0},        {"-3", -3},  {"99999999999", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(app::LeadingNumber(text), want) << '"' << text << '"';
}

TEST(SettingText, Booleans) {
    // Numbers are tested before any rounding: 0.4 is True, although as a number setting it would
    // round to 0. Words match in any case and with blanks around them, but they have to be whole,
    // so "T" and "Truex" give nothing.
    const std::vector<std::pair<std::string, std::optional<bool>>> cases = {
        {"True", true},   {"true", true},   {"TRUE", true},  {"tRuE", true}, {"False", false},
        {"false", false}, {"FALSE", false}, {"0", false},    {"-1", true},   {"1", true},
        {"0.0", false},   {"0.4", true},    {" True ", true}, {"yes", std::nullopt},
        {"Truex", std::nullopt}, {"", std::nullopt}, {"T", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(app::SettingBoolean(text), want) << '"' << text << '"';
}

}  // namespace

namespace {

TEST_F(SettingsStore, AStoreWhoseFolderCannotBeMadeGivesDefaultsAndLosesWritesQuietly) {
    // A file where the store's folder should be: nothing can be read or written there,
    // whoever runs the test.
    const QString folder = QFileInfo(file()).absolutePath();
    // Removes the folder with everything in it, because a file can take its name only once the
    // folder is gone.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This write has nowhere to go and must neither crash nor show up later in the read below.
    store("PlayerName", "Lost");
    scramble();
    app::LoadSettings();
    expectDefaults();
    app::SaveSettings();
    // Neither the single write nor the full save may seem to have worked: the value still reads as
    // missing.
    EXPECT_EQ(read("PlayerName"), "<none>");
    // Clears the way again, so that later tests can create the folder.
    QFile::remove(folder);
}

}  // namespace
