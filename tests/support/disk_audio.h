// The sound library's real output, for tests: SDL's disk driver writes every mixed
// buffer to a file of this test's own (so tests running side by side never share
// one), and the test reads the samples back.
//
//   DiskAudio out;                        // the next FSOUND_Init plays into a file
//   platform::FSOUND_Init(44100, 32, 0);
//   ... play ...
//   out.waitFor([](const Frames& f) { return ...; });
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Left and right of each output frame.
struct Frame {
    int16_t l, r;
    bool operator==(const Frame&) const = default;
};
using Frames = std::vector<Frame>;

class DiskAudio {
public:
    DiskAudio();
    // Closes the library and puts the silent driver back.
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // Everything written so far.
    Frames frames() const;
    size_t frameCount() const;
    // Reads the output until `done` holds for it; false after `seconds` of real time
    // (a generous limit: the driver writes in real time, a loaded machine lags).
    bool waitFor(const std::function<bool(const Frames&)>& done, double seconds = 60) const;
    // Waits until at least `n` more frames than now have been written.
    bool waitForMore(size_t n, double seconds = 60) const;

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path file_;
};

// A 16-bit stereo WAV at 44100 Hz: played at full volume on an output of the same
// format, its frames reach the output unchanged, so a test can find them exactly.
void writeWav(const std::filesystem::path& file, const Frames& frames);
// `n` frames counting up from `first` on both sides: every frame distinct and never
// silent, so where a sound is in the output, and what follows what, can be read off.
Frames ramp(int n, int first = 1000);
// The first frame from `from` on that is not silent, or npos.
size_t firstSound(const Frames& f, size_t from = 0);
// Where `what` occurs in `f` from `from` on, or npos.
size_t find(const Frames& f, const Frames& what, size_t from = 0);
// Polls `done` until it holds; false after `seconds` of real time.
bool eventually(const std::function<bool()>& done, double seconds = 60);
inline constexpr size_t npos = static_cast<size_t>(-1);

}  // namespace testing_support
