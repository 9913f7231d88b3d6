// The sound library the game plays through: a small set of FSOUND operations on
// 32-bit handles, over SDL2_mixer.
//
// The game keeps every handle and channel it gets back in globals and never tests
// them, so the library must take any value it handed out, or 0 / -1 for a failure,
// at any later time: a null handle, channel -1, a channel whose sound has ended or
// been replaced, a closed stream, or anything kept from before FSOUND_Close does
// nothing. Handles are never reused, and a channel number carries the serial of its
// play, so a dead value can never reach a newer sound on the same channel.
//
// Samples are decoded whole when loaded (WAV, Ogg Vorbis, MP3). Streams are decoded
// as they play when they are Ogg Vorbis (music opens at once and costs little
// memory), and decoded whole otherwise. File names compare without regard to case,
// as on the system the game was made for.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr int32_t FSOUND_FREE = -1;          // "any free channel" / a failed play
constexpr uint32_t FSOUND_NORMAL = 0x130;     // 16 bits, signed, mono
constexpr uint32_t FSOUND_LOOP_OFF = 1;
constexpr uint32_t FSOUND_LOOP_NORMAL = 2;

// Opens the output at `mixrate` with `maxchannels` channels; false (with the error
// code in FSOUND_GetError) when no output can be opened. Called while open, it
// closes first: every handle of the old session is dead.
bool FSOUND_Init(int32_t mixrate, int32_t maxchannels, uint32_t flags);
// The code of the last error, in the order of SoundErrorString's table.
int32_t FSOUND_GetError();
// Stops every sound and releases every sample and stream.
void FSOUND_Close();

// A sample decoded into memory; 0 when the file cannot be read.
int32_t FSOUND_Sample_Load(int32_t index, const std::string& file, uint32_t mode,
                           int32_t offset, int32_t length);
// Plays a sample on a free channel (`channel` FSOUND_FREE) or the given one; the
// channel of this play, or -1.
int32_t FSOUND_PlaySound(int32_t channel, int32_t sample);
// Volume 0 (silent) to 255 (full) from now on.
bool FSOUND_SetVolume(int32_t channel, int32_t volume);
// Holds the channel where it is, or lets it go on from there.
bool FSOUND_SetPaused(int32_t channel, bool paused);

// A stream: 0 when the file cannot be opened.
int32_t FSOUND_Stream_Open(const std::string& file, uint32_t mode, int32_t offset,
                           int32_t length);
// Plays the stream from its start on a free channel; the channel, or -1.
int32_t FSOUND_Stream_Play(int32_t channel, int32_t stream);
// FSOUND_LOOP_NORMAL: the stream goes back to its start at its end, without a gap.
bool FSOUND_Stream_SetMode(int32_t stream, uint32_t mode);
// Stops the stream and releases it.
bool FSOUND_Stream_Close(int32_t stream);

namespace sound {
// Starts loading the sound libraries (opened at the first FSOUND_Init otherwise) on a
// thread of their own and returns at once, so the first FSOUND_Init need not wait for
// them; an FSOUND_Init meanwhile waits for that load to end.
void loadInBackground();
}  // namespace sound

// What the library holds now, for the program's own checks and the tests.
namespace sound {
bool isOpen();
// Counts successful FSOUND_Init calls: a value kept from an earlier session is dead.
uint32_t session();
bool sampleLoaded(int32_t sample);
int loadedSamples();
// Streams holding a decoder: an unlooped stream gives its back when it has ended.
int openStreams();
// True while a play is still sounding (paused counts) on that channel value.
bool channelPlaying(int32_t channel);
bool channelPaused(int32_t channel);
// The file as it is on disk: the same path, each name matched without regard to
// case where the exact one is missing; empty when there is no such file.
std::string findFile(const std::string& path);
}  // namespace sound

}  // namespace platform
