// The game's sound operations over the real library: set-up and its failure, the
// error texts, the settings that gate each operation, the sounds of a game start,
// and what reaches the output.
#include "app/app_path.h"
#include "app/globals.h"
#include "app/sounds.h"
#include "platform/fsound.h"
#include "platform/sound_library.h"
#include "support/disk_audio.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace app;
using platform::sound::channelPaused;
using platform::sound::channelPlaying;
using testing_support::DiskAudio;
using testing_support::eventually;
using testing_support::Frames;
using testing_support::find;
using testing_support::npos;
using testing_support::ramp;

namespace {

// Every file the game plays, each a sound of its own that the output shows exactly
// (ramps from distinct starting values; music long enough to be looping).
const std::map<std::string, Frames>& gameSounds() {
    // Built once, on the first call, and shared from then on: the rig writes its files from this
    // map and the tests search the output for the same frames, so the two cannot drift apart.
    static const std::map<std::string, Frames> sounds = [] {
        std::map<std::string, Frames> m;
        int first = 1000;
        // The step is added before the value is used, so the first effect starts at 2000, the next
        // at 3000, and the count runs on into the other short sounds below.
        for (const char* f : kEffectFiles) m[f] = ramp(1500, first += 1000);
        for (const char* f : {"LevelUp.wav", "GameOver.wav", "NewGame.wav", "Pause.mp3", "click.ogg"})
            m[f] = ramp(1500, first += 1000);
        m["StartGame.ogg"] = ramp(12000, 1000);
        m["endgame1.ogg"] = ramp(4000, 7000);
        m["endgame2.ogg"] = ramp(4000, 12000);
        // The highest value of a 20000-frame ramp from 3000 is 22999, which still fits a 16-bit
        // sample. A longer ramp or a higher start has to stay below 32768.
        m["openning.ogg"] = ramp(20000, 1000);
        m["BG1.ogg"] = ramp(20000, 3000);
        return m;
    }();
    return sounds;
}

// These are globals that outlive a test, so every rig starts from here. Only the variables are
// reset; no call is made to close the library.
void resetSoundState() {
    SoundInitialized = false;
    Samples.fill(0);
    SampleChannels.fill(0);
    OneShotSample = OneShotChannel = MusicStream = MusicChannel = JingleStream = JingleChannel = 0;
    SoundFXEnabled = BGMusicEnabled = true;
    // The exact matches in heard() rely on these volumes. A lower one scales the samples, and the
    // ramp on disk would no longer appear in the output as it was written.
    SoundFXVolume = BGMusicVolume = 255;
    // Tests compare the whole log or its length, so entries of an earlier test would break them.
    SoundLog().clear();
}

// A program folder whose "audio" folder holds the test sounds, the library's output
// in a file of this test's own.
struct SoundRig : DiskAudio {
    // The DiskAudio base is built first, so dir() is ready here. InitSound is left to the test,
    // which can first change a setting, the driver or the libraries.
    SoundRig() {
        resetSoundState();
        // One writer makes every file, so the .mp3 and .ogg names do not stand for different
        // formats here.
        for (const auto& [name, frames] : gameSounds())
            testing_support::writeWav(dir() / "audio" / name, frames);
        setAppPath(dir().string());
    }
    ~SoundRig() {
        SoundInitialized = false;
        resetSoundState();
    }
    // Waits until the complete ramp stands in the output unmixed; a second sound playing over it
    // changes the sums and hides it. The name must be spelled as in gameSounds(), because at()
    // throws for any other spelling, even one the game itself would accept.
    bool heard(const std::string& file) {
        const Frames& f = gameSounds().at(file);
        return waitFor([&](const Frames& out) { return find(out, f) != npos; });
    }
};

}  // namespace

// The texts are compared character for character, including the double space in code 1, the space
// at the end of code 12 and the spelling in code 19. The last rows pin the fall-back: 20, negative
// codes and both ends of the 32-bit range give the same text.
TEST(Sounds, EveryErrorCodeHasItsText) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "No errors"},
        {1, "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first."},
        {2, "This command failed because FSOUND_Init was not called"},
        {3, "Error initializing output device."},
        {4, "The output device is already in use and cannot be reused."},
        {5, "Playing the sound failed."},
        {6, "Soundcard does not support the features needed for this soundsystem (16bit stereo output)"},
        {7, "Error setting cooperative level for hardware."},
        {8, "Error creating hardware sound buffer."},
        {9, "File not found"},
        {10, "Unknown file format"},
        {11, "Error loading file"},
        {12, "Not enough memory "},
        {13, "The version number of this file format is not supported"},
        {14, "An invalid parameter was passed to this function"},
        {15, "Tried to use an EAX command on a non EAX enabled channel or output."},
        {16, "Failed to allocate a new channel"},
        {17, "Recording is not supported on this machine"},
        {18, "Required Mediaplayer codec is not installed"},
        {19, "An error occured trying to open the specified CD device"},
        {20, "Unknown error"},
        {-1, "Unknown error"},
        {INT32_MIN, "Unknown error"},
        {INT32_MAX, "Unknown error"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(SoundErrorString(code), text) << code;
}

TEST(Sounds, AFailedSetUpIsShownOnceAndTheGameGoesOnWithoutSound) {
    // No output device, and no sound libraries on the machine at all: the same failure.
    const std::vector<std::pair<std::string, std::function<void()>>> failures = {
        {"no output", [] { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }},
        {"no libraries",
         [] { platform::sound::setLibraryFiles({"libkelvara-no-such-sound-library.so.0"}); }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        SoundRig rig;
        // Breaking the set-up comes after building the rig, so the driver or library name chosen
        // here is the last one set before InitSound.
        fail();
        testing_support::MsgBoxRecorder boxes;
        InitSound();
        // Drops the invented library name before the first ASSERT, which leaves the test on
        // failure and would otherwise carry that name into later tests.
        platform::sound::setLibraryFiles({});
        ASSERT_EQ(boxes.calls.size(), 1u);
        // The second line is the text of code 3, for missing libraries as well as for a missing
        // device.
        EXPECT_EQ(boxes.calls[0].prompt.toStdString(),
                  "An error occured initializing fmod!\r\nError initializing output device.");
        EXPECT_EQ(boxes.calls[0].style, platform::forms::vbOKOnly);
        EXPECT_EQ(boxes.calls[0].title.toStdString(), "Kelvara");
        // The flag says that the set-up has been tried, not that it worked: it is true here
        // although no sample was loaded.
        EXPECT_TRUE(SoundInitialized);
        for (int32_t s : Samples) EXPECT_EQ(s, 0);

        // The rig leaves both settings on, so none of these calls is stopped by a setting; each
        // one meets the failed library itself. They must neither crash nor add a second message
        // box.
        PlaySoundEffect(sfxRotate);
        PlayOneShotSound("click.ogg");
        StartMusic("openning.ogg");
        PlayStartSounds();
        SetMusicPaused(true);
        StartJingle("endgame1.ogg");
        // The two failures look different: a channel that could not be started is -1, a stream
        // that could not be opened is 0.
        EXPECT_EQ(MusicChannel, -1);
        EXPECT_EQ(JingleStream, 0);
        EXPECT_EQ(boxes.calls.size(), 1u);
    }
}

TEST(Sounds, SetUpLoadsTheEffectsOnlyWhileTheyAreOn) {
    for (bool effects : {true, false}) {
        SoundRig rig;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A value no new session has handed out shows whether InitSound wrote to the array. With
        // effects on, all eight are replaced by loaded samples; with effects off, they stay 77 and
        // must not count as loaded.
        Samples.fill(77);  // handles of an earlier session
        SoundFXEnabled = effects;
        InitSound();
        EXPECT_TRUE(SoundInitialized);
        EXPECT_EQ(platform::sound::loadedSamples(), effects ? 8 : 0);
        for (int32_t s : Samples) EXPECT_EQ(platform::sound::sampleLoaded(s), effects);
        if (!effects) {
            EXPECT_EQ(Samples, (std::array<int32_t, 8>{77, 77, 77, 77, 77, 77, 77, 77}));
        }
    }
}

// Each sound is awaited before the next starts, and the music comes last. The order matters: the
// ramp of BG1.ogg runs from 3000 to 22999 and contains that of endgame2.ogg, 12000 to 15999, so
// with the music already playing a match would not prove that the jingle was heard.
TEST(Sounds, EffectsOneShotsMusicAndJinglesReachTheOutput) {
    SoundRig rig;
    InitSound();
    PlaySoundEffect(sfxRotate);
    EXPECT_TRUE(rig.heard("Rotate.wav"));
    PlayOneShotSound("levelup.wav");  // any case
    EXPECT_TRUE(rig.heard("LevelUp.wav"));
    StartJingle("endgame2.ogg");
    EXPECT_TRUE(rig.heard("endgame2.ogg"));
    StartMusic("bg1.ogg");
    EXPECT_TRUE(rig.heard("BG1.ogg"));
    // The jingle ends by itself while the music, which loops, is still playing.
    EXPECT_TRUE(eventually([] { return !channelPlaying(JingleChannel); }));
    EXPECT_TRUE(channelPlaying(MusicChannel));
}

TEST(Sounds, TheEffectsVolumeMakesThemQuieter) {
    SoundRig rig;
    SoundFXVolume = 128;  // half of the mixer's full volume
    InitSound();
    PlaySoundEffect(sfxClearLine);
    // A copy, not a reference: the halving below must not change the shared map.
    Frames half = gameSounds().at("ClearLine.wav");
    // Integer division drops the half, so 2000 and 2001 both become 1000. The output has to round
    // the same way for the exact search to succeed.
    for (auto& x : half) x.l = x.r = static_cast<int16_t>(x.l / 2);
    EXPECT_TRUE(rig.waitFor([&](const Frames& out) { return find(out, half) != npos; }));
}

TEST(Sounds, TheSettingsGateEachOperation) {
    enum Op { Effect, OneShot, Jingle, Music, Pause };
    struct Case {
        Op op;
        bool effects, music;
        bool acts;
    };
    const std::vector<Case> cases = {
        {Effect, true, true, true},   {Effect, true, false, true},
        {Effect, false, true, false}, {Effect, false, false, false},
        {OneShot, true, true, true},  {OneShot, true, false, true},
        {OneShot, false, true, false}, {OneShot, false, false, false},
        {Jingle, true, true, true},   {Jingle, true, false, true},
        {Jingle, false, true, false}, {Jingle, false, false, false},
        // Music starts whatever the settings: its callers ask BGMusicEnabled first.
        {Music, true, true, true},    {Music, false, false, true},
        {Pause, true, true, true},    {Pause, false, true, true},
        {Pause, true, false, false},  {Pause, false, false, false},
    };
    for (const Case& c : cases) {
        // A new rig for each case resets the channels and switches both settings back on, so
        // InitSound below loads the effects whatever the case says.
        SoundRig rig;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        InitSound();  // with every sample loaded
        // Switched only after the set-up. If an effect then stays silent, the operation's own
        // check of the setting is the cause and not a sample that was never loaded.
        SoundFXEnabled = c.effects;
        BGMusicEnabled = c.music;
        bool acted = false;
        switch (c.op) {
            case Effect:
                PlaySoundEffect(sfxMoveDown);
                // Nothing else has played in this rig, so a playing channel can only come from the
                // call above.
                acted = channelPlaying(SampleChannels[sfxMoveDown]);
                break;
            case OneShot:
                PlayOneShotSound("GameOver.wav");
                acted = channelPlaying(OneShotChannel);
                break;
            case Jingle:
                StartJingle("endgame1.ogg");
                acted = channelPlaying(JingleChannel);
                break;
            case Music:
                StartMusic("openning.ogg");
                acted = channelPlaying(MusicChannel);
                break;
            case Pause:
                // StartMusic ignores the setting, so there is a playing channel to pause in all
                // four cases and the outcome depends on SetMusicPaused alone.
                StartMusic("BG1.ogg");
                SetMusicPaused(true);
                acted = channelPaused(MusicChannel);
                if (acted) {
                    SetMusicPaused(false);
                    EXPECT_FALSE(channelPaused(MusicChannel));
                }
                break;
        }
        // The operation is printed as its number in the enum, from 0 for Effect to 4 for Pause.
        EXPECT_EQ(acted, c.acts) << "op " << c.op << " effects " << c.effects << " music " << c.music;
    }
}

TEST(Sounds, AGameStartStopsTheStartScreenMusicAndPlaysWhatTheSettingsAllow) {
    struct Case {
        bool effects, music;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {true, true, {"jingle:start", "music:game"}},
        {false, true, {"music:game"}},
        {true, false, {"jingle:start"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SoundRig rig;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        InitSound();
        StartMusic("openning.ogg");
        // Kept because PlayStartSounds puts a new value in MusicChannel. The check on it further
        // down also requires that the old handle does not at once stand for the new music.
        const int32_t opening = MusicChannel;
        ASSERT_TRUE(channelPlaying(opening));
        SoundFXEnabled = c.effects;
        BGMusicEnabled = c.music;
        // Only what PlayStartSounds itself adds may be compared with the expected log.
        SoundLog().clear();

        PlayStartSounds();
        const std::string what = std::string("effects ") + (c.effects ? "on" : "off") +
                                 ", music " + (c.music ? "on" : "off");
        EXPECT_EQ(SoundLog(), c.log) << what;
        EXPECT_FALSE(channelPlaying(opening)) << what;
        EXPECT_EQ(platform::sound::openStreams(), int(c.effects) + int(c.music)) << what;
        // With effects on and music off, MusicChannel is playing too, although the log has no game
        // music and one stream is open. That stream is the jingle, so in this case MusicChannel
        // refers to the jingle's channel.
        EXPECT_EQ(channelPlaying(MusicChannel), c.effects || c.music) << what;

        // The jingle plays once; the game music goes on past its end.
        EXPECT_TRUE(eventually([&] { return platform::sound::openStreams() == int(c.music); })) << what;
        EXPECT_EQ(channelPlaying(MusicChannel), c.music) << what;

        // Music pausing leaves a jingle alone while the music setting is off.
        if (c.effects && !c.music) {
            // The wait above let the first jingle run out, so it is started again to have
            // something that a pause could wrongly stop.
            PlayStartSounds();
            SetMusicPaused(true);
            EXPECT_FALSE(channelPaused(MusicChannel)) << what;
        }
    }
}

TEST(Sounds, WithBothOnTheJingleIsHeardOverTheGameMusic) {
    SoundRig rig;
    InitSound();
    PlayStartSounds();
    // Somewhere the two sound together: their sum appears in the output.
    const Frames& jingle = gameSounds().at("StartGame.ogg");
    const Frames& music = gameSounds().at("BG1.ogg");
    EXPECT_TRUE(rig.waitFor([&](const Frames& out) {
        // The bound keeps out[i + 99], the last frame looked at, inside the output.
        for (size_t i = 0; i + 100 < out.size(); ++i) {
            if (out[i].l == 0) continue;
            // Both are ramps, so together they rise by two a frame.
            bool both = true;
            // One ramp alone rises by one a frame and fails at k = 1; silence fails too. Only 99
            // steps of two in a row count as both sounds together.
            for (size_t k = 1; k < 100 && both; ++k) both = out[i + k].l == out[i].l + 2 * static_cast<int>(k);
            // The lowest possible sum is 1000 + 3000 = 4000, the first frames of both ramps, so a
            // smaller value cannot be the two mixed.
            if (both && out[i].l >= jingle[0].l + music[0].l) return true;
        }
        return false;
    }));
}

TEST(Sounds, AOneShotSoundIsLoadedOnceHoweverOftenItPlays) {
    SoundRig rig;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitSound();
    PlayOneShotSound("click.ogg");
    EXPECT_TRUE(channelPlaying(OneShotChannel));
    // Faster than they end: every channel fills, and the plays after that are lost.
    for (int i = 1; i < 200; ++i) PlayOneShotSound(i % 2 ? "CLICK.OGG" : "click.ogg");
    // Eight effects and one click: the two spellings share a sample, and the plays that found no
    // free channel loaded nothing more.
    EXPECT_EQ(platform::sound::loadedSamples(), 8 + 1);
    // The log counts requests, 1 + 199, including those that got no channel.
    EXPECT_EQ(SoundLog().size(), 200u);

    // A closed and reopened library loads it again.
    platform::FSOUND_Close();
    // FSOUND_Close belongs to the library and the flag to the game, so the flag is cleared by hand
    // before the next InitSound.
    SoundInitialized = false;
    InitSound();
    PlayOneShotSound("click.ogg");
    EXPECT_TRUE(channelPlaying(OneShotChannel));
    // The closing threw away all nine samples. The handle kept from before is worthless now, so
    // the click has to be loaded afresh beside the eight effects.
    EXPECT_EQ(platform::sound::loadedSamples(), 8 + 1);
}

TEST(Sounds, EffectsSwitchedOnAfterTheSetUpPlay) {
    SoundRig rig;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundFXEnabled = false;
    InitSound();
    EXPECT_EQ(platform::sound::loadedSamples(), 0);
    SoundFXEnabled = true;  // the S key, or the options
    PlaySoundEffect(sfxDrop);
    // The set-up loaded nothing, so PlaySoundEffect must have loaded this sample when it was asked
    // for.
    EXPECT_TRUE(channelPlaying(SampleChannels[sfxDrop]));
    PlaySoundEffect(sfxDrop);
    // One and not two, because the second play uses the sample of the first; and not eight,
    // because the other effects wait until they are needed.
    EXPECT_EQ(platform::sound::loadedSamples(), 1);
}

TEST(Sounds, ANewJingleClosesThePreviousOne) {
    SoundRig rig;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InitSound();
    StartJingle("endgame1.ogg");
    // StartJingle overwrites JingleChannel, so the old handle is kept to check that its channel
    // has stopped.
    const int32_t first = JingleChannel;
    ASSERT_TRUE(channelPlaying(first));
    StartJingle("endgame2.ogg");
    EXPECT_FALSE(channelPlaying(first));
    EXPECT_TRUE(channelPlaying(JingleChannel));
    EXPECT_EQ(platform::sound::openStreams(), 1);
}
