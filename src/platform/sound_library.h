// The sound libraries (SDL2, SDL2_mixer and libvorbisfile), opened when sound is
// first opened, not when the program starts.
//
// The mixer brings some fifty libraries of its own (codecs, sound servers, MIDI) whose
// loading and linking came before the first window could show, and made every symbol
// lookup of the start slower. Opened privately on first use, they cost nothing until a
// sound is wanted. The functions the sound layer calls are looked up once into a table;
// the libraries' headers still give their types.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

namespace platform::sound {

// Every library function the sound layer uses, under its own name.
#define KELVARA_SOUND_FUNCTIONS(X)                                                       \
    X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_RWFromFile)            \
    X(SDL_RWclose) X(SDL_NewAudioStream) X(SDL_FreeAudioStream) X(SDL_AudioStreamPut)     \
    X(SDL_AudioStreamGet) X(SDL_AudioStreamAvailable) X(SDL_AudioStreamFlush)             \
    X(SDL_AudioStreamClear)                                                               \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec)           \
    X(Mix_AllocateChannels) X(Mix_QuickLoad_RAW) X(Mix_LoadWAV_RW) X(Mix_FreeChunk)       \
    X(Mix_PlayChannelTimed) X(Mix_HaltChannel) X(Mix_Playing) X(Mix_Paused) X(Mix_Pause)  \
    X(Mix_Resume) X(Mix_Volume) X(Mix_RegisterEffect) X(Mix_UnregisterAllEffects)         \
    X(ov_fopen) X(ov_info) X(ov_pcm_total) X(ov_read) X(ov_pcm_seek) X(ov_clear)

struct Library {
#define KELVARA_SOUND_MEMBER(name) decltype(&::name) name = nullptr;
    KELVARA_SOUND_FUNCTIONS(KELVARA_SOUND_MEMBER)
#undef KELVARA_SOUND_MEMBER
};

// The libraries' functions, the libraries opened at the first call; null when one of
// them cannot be opened or lacks a function (sound then cannot be opened at all). A
// failure is not remembered: the next call tries again.
const Library* library();

// The loaded table; only once library() has returned it.
const Library& functions();

// Whether the libraries are loaded, without loading them (loadInBackground() is in
// platform/fsound.h).
bool loaded();

// The library files to open from now on, in order (empty: the usual ones). For the
// tests of a missing library; only while no sound is open.
void setLibraryFiles(std::vector<std::string> files);

}  // namespace platform::sound
