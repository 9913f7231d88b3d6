#include "app/sounds.h"

#include "app/app_path.h"
#include "app/globals.h"
#include "platform/forms/msgbox.h"
#include "platform/fsound.h"

#include <QString>
#include <cctype>
#include <map>

namespace app {

using platform::FSOUND_FREE;
using platform::FSOUND_LOOP_NORMAL;
using platform::FSOUND_NORMAL;

const std::array<const char*, 8> kEffectFiles = {
    "ClearLine.wav", "MoveDown.wav", "MoveLeftRight.wav", "LShape.ogg",
    "Drop.ogg",      "Rotate.wav",   "newhighscore.wav",  "newrecord.wav"};

namespace {

// The library's error texts, by code, exactly as players have always seen them.
const std::array<const char*, 20> kErrorTexts = {
    "No errors",
    "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
    "This command failed because FSOUND_Init was not called",
    "Error initializing output device.",
    "The output device is already in use and cannot be reused.",
    "Playing the sound failed.",
    "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
    "Error setting cooperative level for hardware.",
    "Error creating hardware sound buffer.",
    "File not found",
    "Unknown file format",
    "Error loading file",
    "Not enough memory ",
    "The version number of this file format is not supported",
    "An invalid parameter was passed to this function",
    "Tried to use an EAX command on a non EAX enabled channel or output.",
    "Failed to allocate a new channel",
    "Recording is not supported on this machine",
    "Required Mediaplayer codec is not installed",
    "An error occured trying to open the specified CD device",
};

void record(std::string s) {
    auto& log = SoundLog();
    if (log.size() > 100000) log.erase(log.begin(), log.begin() + 50000);
    log.push_back(std::move(s));
}

// One-shot sounds are loaded at their first play and kept: hovering from one menu
// item to the next plays the same click again and again, and loading it anew each
// time would only grow the library's memory until it closes.
std::map<std::string, int32_t>& oneShots() {
    static std::map<std::string, int32_t> loaded;
    return loaded;
}

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The library session in which each effect's sample was last asked for, so that a
// missing file is looked for once per session and not at every play.
std::array<uint32_t, 8>& effectLoadSession() {
    static std::array<uint32_t, 8> s{};
    return s;
}

void loadEffect(int e) {
    effectLoadSession()[static_cast<size_t>(e)] = platform::sound::session();
    Samples[static_cast<size_t>(e)] = platform::FSOUND_Sample_Load(
        FSOUND_FREE, SoundPath(kEffectFiles[static_cast<size_t>(e)]), FSOUND_NORMAL, 0, 0);
}

int32_t openAndPlay(const std::string& file, int32_t& channel) {
    const int32_t stream = platform::FSOUND_Stream_Open(SoundPath(file), FSOUND_NORMAL, 0, 0);
    channel = platform::FSOUND_Stream_Play(FSOUND_FREE, stream);
    return stream;
}

}  // namespace

std::vector<std::string>& SoundLog() {
    static std::vector<std::string> log;
    return log;
}

std::string SoundErrorString(int32_t code) {
    if (code < 0 || code >= static_cast<int32_t>(kErrorTexts.size())) return "Unknown error";
    return kErrorTexts[static_cast<size_t>(code)];
}

std::string SoundPath(const std::string& file) {
    const std::string& folder = AppPath();  // ends with the platform's separator
    return folder + "audio" + folder.back() + file;
}

void InitSound() {
    if (!platform::FSOUND_Init(44100, 32, 0)) {
        const std::string text = "An error occured initializing fmod!\r\n" +
                                 SoundErrorString(platform::FSOUND_GetError());
        platform::forms::MsgBox(QString::fromLatin1(text.c_str()), platform::forms::vbOKOnly);
    }
    if (SoundFXEnabled) {
        for (int e = 0; e < 8; ++e) loadEffect(e);
    }
    SoundInitialized = true;
}

void PlaySoundEffect(SoundEffect e) {
    if (!SoundFXEnabled) return;
    record("fx:" + std::to_string(static_cast<int>(e)));
    const auto i = static_cast<size_t>(e);
    // Effects switched on after the set-up (options, the S key) have no sample yet;
    // a player who turns them on expects to hear them, so the first play loads it.
    if (SoundInitialized && platform::sound::isOpen() &&
        !platform::sound::sampleLoaded(Samples[i]) &&
        effectLoadSession()[i] != platform::sound::session())
        loadEffect(e);
    SampleChannels[i] = platform::FSOUND_PlaySound(FSOUND_FREE, Samples[i]);
    platform::FSOUND_SetVolume(SampleChannels[i], SoundFXVolume);
}

void PlayOneShotSound(const std::string& file) {
    if (!SoundFXEnabled) return;
    record("shot:" + file);
    int32_t& kept = oneShots()[lowered(file)];
    if (!platform::sound::sampleLoaded(kept))
        kept = platform::FSOUND_Sample_Load(FSOUND_FREE, SoundPath(file), FSOUND_NORMAL, 0, 0);
    OneShotSample = kept;
    OneShotChannel = platform::FSOUND_PlaySound(FSOUND_FREE, OneShotSample);
    platform::FSOUND_SetVolume(OneShotChannel, SoundFXVolume);
}

void StartMusic(const std::string& file) {
    record("music:" + file);
    MusicPaused = false;
    platform::FSOUND_Stream_Close(MusicStream);
    MusicStream = openAndPlay(file, MusicChannel);
    platform::FSOUND_Stream_SetMode(MusicStream, FSOUND_LOOP_NORMAL);
    platform::FSOUND_SetVolume(MusicChannel, BGMusicVolume);
}

void PlayStartSounds() {
    // The start-screen music stops.
    platform::FSOUND_Stream_Close(MusicStream);
    MusicPaused = false;
    if (SoundFXEnabled) {
        // The start jingle plays once. When the game music follows, its handle is
        // overwritten and the library gives its decoder back when it ends.
        record("jingle:start");
        MusicStream = openAndPlay("StartGame.ogg", MusicChannel);
        platform::FSOUND_SetVolume(MusicChannel, SoundFXVolume);
    }
    if (BGMusicEnabled) {
        // The game music starts over the jingle, which plays on to its end.
        record("music:game");
        MusicStream = openAndPlay("BG1.ogg", MusicChannel);
        platform::FSOUND_Stream_SetMode(MusicStream, FSOUND_LOOP_NORMAL);
        platform::FSOUND_SetVolume(MusicChannel, BGMusicVolume);
    }
}

void SetMusicPaused(bool paused) {
    if (!BGMusicEnabled) return;
    record(paused ? "music:pause" : "music:resume");
    MusicPaused = paused;
    platform::FSOUND_SetPaused(MusicChannel, paused);
}

void StartJingle(const std::string& file) {
    if (!SoundFXEnabled) return;
    record("jingle:" + file);
    platform::FSOUND_Stream_Close(JingleStream);
    JingleStream = openAndPlay(file, JingleChannel);
    platform::FSOUND_SetVolume(JingleChannel, SoundFXVolume);
}

}  // namespace app
