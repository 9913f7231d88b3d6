/*
 * Redirects SDL's output into a raw file through environment variables, so a DiskAudio has to
 * exist before the library is opened. Reading goes through the file alone: every look opens it
 * afresh while it grows, and the waiting calls repeat that look against a steady clock. The free
 * functions serve the comparison: ramp builds recognisable samples, writeWav stores them for
 * playing, and find or firstSound locates them in what came out.
 */
#include "support/disk_audio.h"

#include "platform/fsound.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace testing_support {

namespace fs = std::filesystem;

DiskAudio::DiskAudio() {
    // mkdtemp fills in the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/kelvara-sound-XXXXXX";
    dir_ = mkdtemp(tmpl);
    file_ = dir_ / "output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
}

DiskAudio::~DiskAudio() {
    // The library closes first, so the driver is done with the file before its folder goes.
    platform::FSOUND_Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

Frames DiskAudio::frames() const {
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The division drops a frame still being written: 4098 bytes give 1024 frames, and the last 2
    // bytes are ignored.
    Frames f(bytes.size() / sizeof(Frame));
    std::copy_n(bytes.data(), f.size() * sizeof(Frame), reinterpret_cast<char*>(f.data()));
    return f;
}

size_t DiskAudio::frameCount() const {
    std::error_code ec;
    const auto size = fs::file_size(file_, ec);
    return ec ? 0 : static_cast<size_t>(size) / sizeof(Frame);
}

bool DiskAudio::waitFor(const std::function<bool(const Frames&)>& done, double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done(frames())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A last look after the deadline counts output that arrived during the final sleep.
    return done(frames());
}

bool DiskAudio::waitForMore(size_t n, double seconds) const {
    const size_t target = frameCount() + n;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (frameCount() < target) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

namespace {
void put32(std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); }
}  // namespace

void writeWav(const fs::path& file, const Frames& frames) {
    fs::create_directories(file.parent_path());
    std::ofstream o(file, std::ios::binary);
    const auto data = static_cast<uint32_t>(frames.size() * sizeof(Frame));
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, so 100 frames (400 bytes) give 436.
    put32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);            // PCM
    put16(o, 2);            // stereo
    put32(o, 44100);
    put32(o, 44100 * 4);
    put16(o, 4);
    put16(o, 16);
    o.write("data", 4);
    put32(o, data);
    o.write(reinterpret_cast<const char*>(frames.data()), data);
}

Frames ramp(int n, int first) {
    Frames f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // From 1000, the values stay positive for up to 31768 frames.
        const auto v = static_cast<int16_t>(first + i);
        f[static_cast<size_t>(i)] = {v, v};
    }
    return f;
}

size_t firstSound(const Frames& f, size_t from) {
    for (size_t i = from; i < f.size(); ++i)
        if (f[i].l != 0 || f[i].r != 0) return i;
    return npos;
}

size_t find(const Frames& f, const Frames& what, size_t from) {
    // std::search would report an empty pattern as found at `from`, and a start past the end would
    // be an invalid iterator.
    if (what.empty() || from >= f.size()) return npos;
    auto it = std::search(f.begin() + static_cast<std::ptrdiff_t>(from), f.end(), what.begin(), what.end());
    return it == f.end() ? npos : static_cast<size_t>(it - f.begin());
}

bool eventually(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testing_support
