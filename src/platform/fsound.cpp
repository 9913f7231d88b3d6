#include "platform/fsound.h"

#include "platform/sound_library.h"
#include "platform/sound_source.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Error codes, in the order of the texts the game shows for them.
enum : int32_t {
    kErrNone = 0, kErrUninitialized = 2, kErrInit = 3, kErrPlay = 5, kErrFileNotFound = 9,
    kErrFileFormat = 10, kErrInvalidParam = 14, kErrChannelAlloc = 16,
};

// A channel value is the channel's index in its low bits and the serial of the play
// above them: a value kept after its sound ended no longer matches the channel.
constexpr int kIndexBits = 12;
constexpr int32_t kMaxChannels = 1 << kIndexBits;
constexpr uint32_t kSerialLimit = 1u << (31 - kIndexBits);
constexpr int kMixFrames = 2048;

struct Stream {
    std::string path;
    std::unique_ptr<SoundSource> source;  // released once an unlooped play has ended
    std::atomic<bool> loop{false};
    std::atomic<bool> ended{false};
    int32_t channel = -1;  // the value of its current play
};

struct Channel {
    uint32_t serial = 0;
    int32_t stream = 0;  // the stream it plays, 0 for a sample
};

struct Library {
    bool open = false;
    AudioFormat format;
    std::vector<Channel> channels;
    std::map<int32_t, Mix_Chunk*> samples;
    std::map<int32_t, std::unique_ptr<Stream>> streams;
    // Streams play on the channel as an endless silent chunk that their effect
    // overwrites with the stream's own audio, so a loop can be switched on after the
    // play has started and wraps within one mixing buffer.
    std::vector<uint8_t> silence;
    Mix_Chunk* carrier = nullptr;
};

Library g_lib;

// The sound libraries' functions; loaded by the time the library is open.
const sound::Library& sdl() { return sound::functions(); }
int32_t g_error = kErrNone;
uint32_t g_session = 0;
// Never reset, not even by FSOUND_Close: no handle is ever given out twice.
int32_t g_lastHandle = 0;
uint32_t g_lastSerial = 0;

int32_t newHandle() {
    if (g_lastHandle == INT32_MAX) g_lastHandle = 0;
    return ++g_lastHandle;
}

int32_t channelValue(int index, uint32_t serial) {
    return static_cast<int32_t>((serial << kIndexBits) | static_cast<uint32_t>(index));
}

// The stream an effect fills; runs on the audio thread. The main thread touches the
// stream's source only while no channel carries this effect.
void fillStream(int, void* buffer, int len, void* udata) {
    auto* s = static_cast<Stream*>(udata);
    auto* out = static_cast<uint8_t*>(buffer);
    const auto bytes = static_cast<size_t>(len);
    size_t done = 0;
    if (!s->ended.load() && s->source) {
        done = s->source->read(out, bytes, s->loop.load());
        if (done < bytes) s->ended.store(true);
    }
    std::memset(out + done, 0, bytes - done);
}

Stream* streamOf(int32_t handle) {
    auto it = g_lib.streams.find(handle);
    return it == g_lib.streams.end() ? nullptr : it->second.get();
}

// The index of a channel value whose play is still the current one, or -1.
int liveIndex(int32_t value) {
    if (!g_lib.open || value < 0) return -1;
    const int index = value & (kMaxChannels - 1);
    const uint32_t serial = static_cast<uint32_t>(value) >> kIndexBits;
    if (index >= static_cast<int>(g_lib.channels.size())) return -1;
    const Channel& c = g_lib.channels[static_cast<size_t>(index)];
    if (c.serial != serial || serial == 0) return -1;
    if (c.stream != 0) {
        const Stream* s = streamOf(c.stream);
        if (!s || s->channel != value || s->ended.load()) return -1;
        return index;
    }
    return sdl().Mix_Playing(index) ? index : -1;
}

void stopChannel(int index) {
    sdl().Mix_HaltChannel(index);
    sdl().Mix_UnregisterAllEffects(index);
    Channel& c = g_lib.channels[static_cast<size_t>(index)];
    if (c.stream != 0) {
        if (Stream* s = streamOf(c.stream); s && s->channel == channelValue(index, c.serial))
            s->channel = -1;
    }
    c.stream = 0;
}

// Streams whose unlooped play has run out give back their channel and decoder;
// the handle stays valid and plays again from the start if asked.
void releaseEnded() {
    for (auto& [handle, s] : g_lib.streams) {
        if (!s->ended.load() || !s->source) continue;
        if (s->channel >= 0) stopChannel(s->channel & (kMaxChannels - 1));
        s->source.reset();
    }
}

// A free channel (or the one asked for), cleared for a new play, or -1.
int takeChannel(int32_t wanted) {
    const int n = static_cast<int>(g_lib.channels.size());
    int index = -1;
    if (wanted == FSOUND_FREE) {
        for (int i = 0; i < n && index < 0; ++i) {
            const Channel& c = g_lib.channels[static_cast<size_t>(i)];
            if (c.stream != 0 ? liveIndex(channelValue(i, c.serial)) < 0 : !sdl().Mix_Playing(i))
                index = i;
        }
        if (index < 0) {
            g_error = kErrChannelAlloc;
            return -1;
        }
    } else if (wanted >= 0 && wanted < n) {
        index = wanted;
    } else {
        g_error = kErrInvalidParam;
        return -1;
    }
    stopChannel(index);
    if (++g_lastSerial >= kSerialLimit) g_lastSerial = 1;
    g_lib.channels[static_cast<size_t>(index)].serial = g_lastSerial;
    sdl().Mix_Volume(index, MIX_MAX_VOLUME);
    return index;
}

// The file a load or an open should read, or empty (with the error set).
std::string pathToLoad(const std::string& file) {
    if (!g_lib.open) {
        g_error = kErrUninitialized;
        return {};
    }
    releaseEnded();
    const std::string path = sound::findFile(file);
    SDL_RWops* rw = path.empty() ? nullptr : sdl().SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        g_error = kErrFileNotFound;
        return {};
    }
    sdl().SDL_RWclose(rw);
    return path;
}

}  // namespace

bool FSOUND_Init(int32_t mixrate, int32_t maxchannels, uint32_t flags) {
    (void)flags;
    if (g_lib.open) FSOUND_Close();
    if (mixrate <= 0 || maxchannels <= 0 || maxchannels > kMaxChannels) {
        g_error = kErrInvalidParam;
        return false;
    }
    // Without the sound libraries there is no output to open.
    if (!sound::library()) {
        g_error = kErrInit;
        return false;
    }
    // SDL would otherwise take SIGINT and SIGTERM for quit events nobody reads here, and
    // a desktop's logout or a plain `kill` could no longer end the program.
    sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        g_error = kErrInit;
        return false;
    }
    sdl().Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Mixing buffers of 2048 frames (46 ms at 44100 Hz): the mixer wakes 21 times a
    // second, not 43, and each wake-up costs the processor more than the mixing does;
    // a sound still starts well within the tenth of a second a player would notice.
    if (sdl().Mix_OpenAudio(mixrate, AUDIO_S16SYS, 2, kMixFrames) != 0) {
        sdl().Mix_Quit();
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_error = kErrInit;
        return false;
    }
    sdl().Mix_QuerySpec(&g_lib.format.rate, &g_lib.format.format, &g_lib.format.channels);
    sdl().Mix_AllocateChannels(maxchannels);
    g_lib.channels.assign(static_cast<size_t>(maxchannels), Channel{});
    g_lib.silence.assign(16384, 0);
    g_lib.carrier = sdl().Mix_QuickLoad_RAW(g_lib.silence.data(),
                                      static_cast<Uint32>(g_lib.silence.size()));
    g_lib.open = true;
    ++g_session;
    g_error = kErrNone;
    return true;
}

int32_t FSOUND_GetError() { return g_error; }

void FSOUND_Close() {
    if (!g_lib.open) return;
    sdl().Mix_HaltChannel(-1);
    for (int i = 0; i < static_cast<int>(g_lib.channels.size()); ++i)
        sdl().Mix_UnregisterAllEffects(i);
    g_lib.streams.clear();
    for (auto& [handle, chunk] : g_lib.samples) sdl().Mix_FreeChunk(chunk);
    g_lib.samples.clear();
    sdl().Mix_FreeChunk(g_lib.carrier);
    sdl().Mix_CloseAudio();
    sdl().Mix_Quit();
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_lib = Library{};
}

int32_t FSOUND_Sample_Load(int32_t index, const std::string& file, uint32_t mode,
                           int32_t offset, int32_t length) {
    (void)index, (void)mode, (void)offset, (void)length;
    const std::string path = pathToLoad(file);
    if (path.empty()) return 0;
    Mix_Chunk* chunk = sdl().Mix_LoadWAV_RW(sdl().SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        g_error = kErrFileFormat;
        return 0;
    }
    const int32_t h = newHandle();
    g_lib.samples[h] = chunk;
    return h;
}

int32_t FSOUND_PlaySound(int32_t channel, int32_t sample) {
    if (!g_lib.open) return -1;
    releaseEnded();
    auto it = g_lib.samples.find(sample);
    if (it == g_lib.samples.end()) return -1;
    const int index = takeChannel(channel);
    if (index < 0) return -1;
    if (sdl().Mix_PlayChannelTimed(index, it->second, 0, -1) < 0) {
        g_error = kErrPlay;
        return -1;
    }
    return channelValue(index, g_lib.channels[static_cast<size_t>(index)].serial);
}

bool FSOUND_SetVolume(int32_t channel, int32_t volume) {
    const int index = liveIndex(channel);
    if (index < 0) return false;
    const int v = std::clamp(volume, 0, 255);
    sdl().Mix_Volume(index, (v * MIX_MAX_VOLUME + 127) / 255);
    return true;
}

bool FSOUND_SetPaused(int32_t channel, bool paused) {
    const int index = liveIndex(channel);
    if (index < 0) return false;
    if (paused)
        sdl().Mix_Pause(index);
    else
        sdl().Mix_Resume(index);
    return true;
}

int32_t FSOUND_Stream_Open(const std::string& file, uint32_t mode, int32_t offset,
                           int32_t length) {
    (void)mode, (void)offset, (void)length;
    const std::string path = pathToLoad(file);
    if (path.empty()) return 0;
    auto source = openSoundSource(path, g_lib.format);
    if (!source) {
        g_error = kErrFileFormat;
        return 0;
    }
    auto s = std::make_unique<Stream>();
    s->path = path;
    s->source = std::move(source);
    const int32_t h = newHandle();
    g_lib.streams[h] = std::move(s);
    return h;
}

int32_t FSOUND_Stream_Play(int32_t channel, int32_t stream) {
    if (!g_lib.open) return -1;
    releaseEnded();
    Stream* s = streamOf(stream);
    if (!s) return -1;
    // A stream plays on one channel at a time; playing it again starts it over.
    if (s->channel >= 0) stopChannel(s->channel & (kMaxChannels - 1));
    if (s->source) {
        s->source->rewind();
    } else {
        s->source = openSoundSource(s->path, g_lib.format);
        if (!s->source) {
            g_error = kErrFileFormat;
            return -1;
        }
    }
    s->ended.store(false);
    const int index = takeChannel(channel);
    if (index < 0) return -1;
    Channel& c = g_lib.channels[static_cast<size_t>(index)];
    c.stream = stream;
    // The effect goes on before the play, so the first mixed buffer is the stream's.
    sdl().Mix_RegisterEffect(index, fillStream, nullptr, s);
    if (sdl().Mix_PlayChannelTimed(index, g_lib.carrier, -1, -1) < 0) {
        sdl().Mix_UnregisterAllEffects(index);
        c.stream = 0;
        g_error = kErrPlay;
        return -1;
    }
    s->channel = channelValue(index, c.serial);
    return s->channel;
}

bool FSOUND_Stream_SetMode(int32_t stream, uint32_t mode) {
    if (!g_lib.open) return false;
    Stream* s = streamOf(stream);
    if (!s) return false;
    if (mode & FSOUND_LOOP_NORMAL)
        s->loop.store(true);
    else if (mode & FSOUND_LOOP_OFF)
        s->loop.store(false);
    return true;
}

bool FSOUND_Stream_Close(int32_t stream) {
    if (!g_lib.open) return false;
    auto it = g_lib.streams.find(stream);
    if (it == g_lib.streams.end()) return false;
    // Halting the channel takes the effect off under the mixer's lock, so the audio
    // thread is done with the stream before it is freed.
    if (it->second->channel >= 0) stopChannel(it->second->channel & (kMaxChannels - 1));
    g_lib.streams.erase(it);
    return true;
}

namespace sound {

bool isOpen() { return g_lib.open; }
uint32_t session() { return g_session; }

bool sampleLoaded(int32_t sample) {
    return g_lib.open && g_lib.samples.count(sample) != 0;
}

int loadedSamples() { return static_cast<int>(g_lib.samples.size()); }

int openStreams() {
    if (g_lib.open) releaseEnded();
    int n = 0;
    for (const auto& [handle, s] : g_lib.streams) n += s->source ? 1 : 0;
    return n;
}

bool channelPlaying(int32_t channel) {
    if (g_lib.open) releaseEnded();
    return liveIndex(channel) >= 0;
}

bool channelPaused(int32_t channel) {
    const int index = liveIndex(channel);
    return index >= 0 && sdl().Mix_Paused(index) != 0;
}

}  // namespace sound

}  // namespace platform
