#include "platform/sound_source.h"

#include "platform/sound_library.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The sound libraries' functions; loaded before any source is made.
const sound::Library& sdl() { return sound::functions(); }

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

// Ogg Vorbis converted to the output's format on the way: the decoder proper.
class VorbisDecoder {
public:
    ~VorbisDecoder() {
        if (convert_) sdl().SDL_FreeAudioStream(convert_);
        if (opened_) sdl().ov_clear(&file_);
    }
    bool open(const std::string& path, const AudioFormat& out) {
        if (sdl().ov_fopen(path.c_str(), &file_) != 0) return false;
        opened_ = true;
        const vorbis_info* info = sdl().ov_info(&file_, -1);
        if (!info) return false;
        convert_ = sdl().SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                            static_cast<int>(info->rate), out.format,
                                            static_cast<Uint8>(out.channels), out.rate);
        if (!convert_) return false;
        // What the whole file comes to in the output's format, when the file says.
        const ogg_int64_t frames = sdl().ov_pcm_total(&file_, -1);
        if (frames > 0 && info->rate > 0)
            outBytes_ = static_cast<size_t>(frames) * static_cast<size_t>(out.rate) /
                            static_cast<size_t>(info->rate) * static_cast<size_t>(out.channels) *
                            (SDL_AUDIO_BITSIZE(out.format) / 8) +
                        4096;
        return true;
    }
    size_t expectedBytes() const { return outBytes_; }

    // Up to `bytes` of converted audio; fewer only at the end of the file, where a loop
    // goes on from the first sample without flushing the converter, so the join is as
    // smooth as the rest.
    size_t read(uint8_t* out, size_t bytes, bool loop) {
        size_t done = 0;
        bool rewound = false;  // a loop over an empty file must still end
        while (done < bytes) {
            const int ready = sdl().SDL_AudioStreamAvailable(convert_);
            if (ready > 0) {
                const int got = sdl().SDL_AudioStreamGet(
                    convert_, out + done, static_cast<int>(std::min<size_t>(ready, bytes - done)));
                if (got <= 0) break;
                done += static_cast<size_t>(got);
                continue;
            }
            if (drained_) break;
            char buf[8192];
            int section = 0;
            const long n = sdl().ov_read(&file_, buf, sizeof buf,
                                         SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
            if (n > 0) {
                rewound = false;
                sdl().SDL_AudioStreamPut(convert_, buf, static_cast<int>(n));
                continue;
            }
            if (n == OV_HOLE) continue;  // a damaged page: skip it
            if (loop && !rewound && sdl().ov_pcm_seek(&file_, 0) == 0) {
                rewound = true;
                continue;
            }
            sdl().SDL_AudioStreamFlush(convert_);
            drained_ = true;
        }
        return done;
    }
    void rewind() {
        sdl().ov_pcm_seek(&file_, 0);
        sdl().SDL_AudioStreamClear(convert_);
        drained_ = false;
    }

private:
    OggVorbis_File file_{};
    bool opened_ = false;
    SDL_AudioStream* convert_ = nullptr;
    bool drained_ = false;
    size_t outBytes_ = 0;
};

// Ogg Vorbis decoded a little at a time on the audio thread: for music too long to
// hold decoded. Opens at once and keeps only its file open.
class VorbisSource final : public SoundSource {
public:
    explicit VorbisSource(std::unique_ptr<VorbisDecoder> d) : dec_(std::move(d)) {}
    size_t read(uint8_t* out, size_t bytes, bool loop) override { return dec_->read(out, bytes, loop); }
    void rewind() override { dec_->rewind(); }

private:
    std::unique_ptr<VorbisDecoder> dec_;
};

// Ogg Vorbis decoded once, whole, into memory by a thread of its own, while it plays.
// Decoding a piece of music over and over as it loops was most of what a running game
// cost the processor; decoded in one go it costs a few hundredths of a second once.
// The play starts at once: should the audio thread ever catch up with the decoding, it
// decodes the next piece itself, so nothing is ever missing from the output. The audio
// thread otherwise only copies, under a lock held just as long as a copy takes.
class DecodedVorbisSource final : public SoundSource {
public:
    explicit DecodedVorbisSource(std::unique_ptr<VorbisDecoder> d) : dec_(std::move(d)) {
        pcm_.reserve(dec_->expectedBytes());
        worker_ = std::thread([this] {
            for (;;) {
                std::lock_guard<std::mutex> lock(decoding_);
                if (stop_ || !decodeMore()) break;
            }
        });
    }
    ~DecodedVorbisSource() override {
        stop_ = true;
        worker_.join();
    }

    size_t read(uint8_t* out, size_t bytes, bool loop) override {
        size_t done = 0;
        bool wrapped = false;  // a loop over an empty file must still end
        while (done < bytes) {
            bool complete = false;
            {
                std::lock_guard<std::mutex> lock(pcmLock_);
                const size_t n = std::min(bytes - done, pcm_.size() - pos_);
                std::memcpy(out + done, pcm_.data() + pos_, n);
                pos_ += n;
                done += n;
                if (n > 0) wrapped = false;
                complete = complete_;
                if (done == bytes) break;
                if (complete) {
                    if (!loop || wrapped) break;
                    pos_ = 0;
                    wrapped = true;
                    continue;
                }
            }
            std::lock_guard<std::mutex> lock(decoding_);
            decodeMore();
        }
        return done;
    }
    void rewind() override {
        std::lock_guard<std::mutex> lock(pcmLock_);
        pos_ = 0;
    }

private:
    // One more piece onto the decoded audio; false once the whole file is there.
    // Called with `decoding_` held, so the pieces go on in order.
    bool decodeMore() {
        if (!dec_) return false;
        uint8_t buf[16384];
        const size_t n = dec_->read(buf, sizeof buf, false);
        const bool last = n < sizeof buf;
        {
            std::lock_guard<std::mutex> lock(pcmLock_);
            pcm_.insert(pcm_.end(), buf, buf + n);
            if (last) {
                if (pcm_.capacity() - pcm_.size() > 65536) pcm_.shrink_to_fit();
                complete_ = true;
            }
        }
        if (last) dec_.reset();  // the file and the decoder's own memory go back at once
        return !last;
    }

    std::mutex decoding_;
    std::unique_ptr<VorbisDecoder> dec_;  // under decoding_
    std::mutex pcmLock_;
    std::vector<uint8_t> pcm_;  // under pcmLock_, as are the next two
    size_t pos_ = 0;
    bool complete_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// Music longer than this (about three minutes at CD rate) is decoded as it plays
// rather than held decoded.
constexpr size_t kMaxDecodedBytes = 32u << 20;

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
    if (!sound::library()) return nullptr;
    if (startsWithOggPage(path)) {
        auto d = std::make_unique<VorbisDecoder>();
        if (d->open(path, out)) {
            if (d->expectedBytes() > 0 && d->expectedBytes() <= kMaxDecodedBytes)
                return std::make_unique<DecodedVorbisSource>(std::move(d));
            return std::make_unique<VorbisSource>(std::move(d));
        }
    }
    Mix_Chunk* chunk = sdl().Mix_LoadWAV_RW(sdl().SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) return nullptr;
    std::vector<uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    sdl().Mix_FreeChunk(chunk);
    return std::make_unique<MemorySource>(std::move(pcm));
}

}  // namespace platform
