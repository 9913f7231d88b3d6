// Where a stream's audio comes from: decoded as it plays (Ogg Vorbis) or from memory
// (anything else the mixer can decode), always in the output's own format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The output's format as the mixer opened it.
struct AudioFormat {
    int rate = 0;
    uint16_t format = 0;
    int channels = 0;
};

class SoundSource {
public:
    virtual ~SoundSource() = default;
    // Fills `out` with up to `bytes` of audio; fewer only when the sound has ended.
    // With `loop` the sound goes on from its start when it reaches its end, inside
    // the same call, so the join has no gap.
    virtual size_t read(uint8_t* out, size_t bytes, bool loop) = 0;
    // Back to the start.
    virtual void rewind() = 0;
};

// Null when the file cannot be decoded.
std::unique_ptr<SoundSource> openSoundSource(const std::string& path, const AudioFormat& out);

}  // namespace platform
