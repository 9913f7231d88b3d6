#include "platform/sound_source.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// A whole file decoded by the mixer into the output's format. For the short files
// (jingles as WAV or MP3) this costs little and plays exactly what a sample would.
class MemorySource final : public SoundSource {
public:
    explicit MemorySource(std::vector<uint8_t> pcm) : pcm_(std::move(pcm)) {}

    size_t read(uint8_t* out, size_t bytes, bool loop) override {
        size_t done = 0;
        while (done < bytes && !pcm_.empty()) {
            const size_t n = std::min(bytes - done, pcm_.size() - pos_);
            std::memcpy(out + done, pcm_.data() + pos_, n);
            pos_ += n;
            done += n;
            if (pos_ < pcm_.size()) continue;
            if (!loop) break;
            pos_ = 0;
        }
        return done;
    }
    void rewind() override { pos_ = 0; }

private:
    std::vector<uint8_t> pcm_;
    size_t pos_ = 0;
};

// Ogg Vorbis decoded a little at a time on the audio thread, converted to the
// output's format on the way. Music opens at once and keeps only its file open.
class VorbisSource final : public SoundSource {
public:
    ~VorbisSource() override {
        if (convert_) SDL_FreeAudioStream(convert_);
        if (opened_) ov_clear(&file_);
    }

    static std::unique_ptr<VorbisSource> open(const std::string& path, const AudioFormat& out) {
        auto s = std::unique_ptr<VorbisSource>(new VorbisSource);
        if (ov_fopen(path.c_str(), &s->file_) != 0) return nullptr;
        s->opened_ = true;
        const vorbis_info* info = ov_info(&s->file_, -1);
        if (!info) return nullptr;
        s->convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                         static_cast<int>(info->rate), out.format,
                                         static_cast<Uint8>(out.channels), out.rate);
        if (!s->convert_) return nullptr;
        return s;
    }

    size_t read(uint8_t* out, size_t bytes, bool loop) override {
        size_t done = 0;
        bool rewound = false;  // a loop over an empty file must still end
        while (done < bytes) {
            const int ready = SDL_AudioStreamAvailable(convert_);
            if (ready > 0) {
                const int got = SDL_AudioStreamGet(
                    convert_, out + done, static_cast<int>(std::min<size_t>(ready, bytes - done)));
                if (got <= 0) break;
                done += static_cast<size_t>(got);
                continue;
            }
            if (drained_) break;
            char buf[8192];
            int section = 0;
            const long n = ov_read(&file_, buf, sizeof buf, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                                   &section);
            if (n > 0) {
                rewound = false;
                SDL_AudioStreamPut(convert_, buf, static_cast<int>(n));
                continue;
            }
            if (n == OV_HOLE) continue;  // a damaged page: skip it
            // The end of the file. A loop goes on from the first sample without
            // flushing the converter, so the join is as smooth as the rest.
            if (loop && !rewound && ov_pcm_seek(&file_, 0) == 0) {
                rewound = true;
                continue;
            }
            SDL_AudioStreamFlush(convert_);
            drained_ = true;
        }
        return done;
    }

    void rewind() override {
        ov_pcm_seek(&file_, 0);
        SDL_AudioStreamClear(convert_);
        drained_ = false;
    }

private:
    VorbisSource() { std::memset(&file_, 0, sizeof file_); }
    OggVorbis_File file_;
    bool opened_ = false;
    SDL_AudioStream* convert_ = nullptr;
    bool drained_ = false;
};

bool startsWithOggPage(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char magic[4] = {};
    const bool ogg = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    std::fclose(f);
    return ogg;
}

}  // namespace

std::unique_ptr<SoundSource> openSoundSource(const std::string& path, const AudioFormat& out) {
    if (startsWithOggPage(path)) {
        if (auto s = VorbisSource::open(path, out)) return s;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return nullptr;
    std::vector<uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return std::make_unique<MemorySource>(std::move(pcm));
}

}  // namespace platform
