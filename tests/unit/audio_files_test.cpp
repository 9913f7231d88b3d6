// The committed sound files: every file the game plays is there under its exact
// name, decodes the way the game decodes it, stays below full scale at a level
// close to the others, starts and ends without a click, and the music loops
// without a seam.
#include "app/sounds.h"
#include "platform/fsound.h"
#include "platform/sound_source.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

enum class Kind { Effect, OneShot, Jingle, Music };

struct SoundFile {
    std::string name;
    Kind kind;
};

std::vector<SoundFile> everyFile() {
    std::vector<SoundFile> files;
    for (const char* f : app::kEffectFiles) files.push_back({f, Kind::Effect});
    for (const char* f : {"LevelUp.wav", "GameOver.wav", "NewGame.wav", "Pause.mp3", "click.ogg"})
        files.push_back({f, Kind::OneShot});
    for (const char* f : {"StartGame.ogg", "endgame1.ogg", "endgame2.ogg"}) files.push_back({f, Kind::Jingle});
    for (const char* f : {"openning.ogg", "BG1.ogg"}) files.push_back({f, Kind::Music});
    return files;
}

std::filesystem::path audioDir() { return std::filesystem::path(KELVARA_DATA_DIR) / "audio"; }

// The file as the game hears it: 16-bit stereo at 44100 Hz, left and right
// interleaved.
std::vector<int16_t> decode(const std::string& path) {
    const platform::AudioFormat out{44100, AUDIO_S16SYS, 2};
    auto source = platform::openSoundSource(path, out);
    if (!source) return {};
    std::vector<int16_t> pcm;
    std::vector<uint8_t> buf(65536);
    for (;;) {
        const size_t n = source->read(buf.data(), buf.size(), false);
        const auto* s = reinterpret_cast<const int16_t*>(buf.data());
        pcm.insert(pcm.end(), s, s + n / 2);
        if (n < buf.size()) break;
    }
    return pcm;
}

double db(double v) { return 20 * std::log10(std::max(v, 1e-9) / 32768.0); }

// The loudness of the loudest tenth of a second, in dB below full scale.
double loudestTenth(const std::vector<int16_t>& pcm) {
    const size_t window = 4410 * 2;
    double best = 0;
    for (size_t start = 0; start < pcm.size(); start += window / 4) {
        double sum = 0;
        const size_t end = std::min(pcm.size(), start + window);
        for (size_t i = start; i < end; ++i) sum += double(pcm[i]) * pcm[i];
        best = std::max(best, std::sqrt(sum / double(window)));
    }
    return db(best);
}

class AudioFiles : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(platform::FSOUND_Init(44100, 32, 0));
    }
    void TearDown() override { platform::FSOUND_Close(); }
};

}  // namespace

TEST_F(AudioFiles, EveryFileIsThereAndDecodes) {
    for (const SoundFile& f : everyFile()) {
        const auto path = audioDir() / f.name;
        ASSERT_TRUE(std::filesystem::exists(path)) << f.name << " (the exact name)";
        const bool stream = f.kind == Kind::Jingle || f.kind == Kind::Music;
        const int32_t h = stream ? platform::FSOUND_Stream_Open(path.string(), platform::FSOUND_NORMAL, 0, 0)
                                 : platform::FSOUND_Sample_Load(platform::FSOUND_FREE, path.string(),
                                                                platform::FSOUND_NORMAL, 0, 0);
        EXPECT_NE(h, 0) << f.name;
        const auto pcm = decode(path.string());
        const double seconds = double(pcm.size()) / 2 / 44100;
        switch (f.kind) {
            case Kind::Effect: case Kind::OneShot:
                EXPECT_TRUE(seconds > 0.02 && seconds < 3) << f.name << " lasts " << seconds << " s";
                break;
            case Kind::Jingle:
                EXPECT_TRUE(seconds > 1 && seconds < 8) << f.name << " lasts " << seconds << " s";
                break;
            case Kind::Music:
                EXPECT_GE(seconds, 30) << f.name;
                break;
        }
    }
}

TEST_F(AudioFiles, LevelsStayBelowFullScaleAndCloseToEachOther) {
    for (const SoundFile& f : everyFile()) {
        const auto pcm = decode((audioDir() / f.name).string());
        ASSERT_FALSE(pcm.empty()) << f.name;
        int peak = 0;
        for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
        // At least 1 dB of room: nothing clips, not even after lossy decoding.
        EXPECT_LT(db(peak), -1.0) << f.name;
        // Loud enough to hear, never a blast: the loudest moment of every sound sits
        // within a band, the frequent small ticks at its bottom.
        const double loud = loudestTenth(pcm);
        EXPECT_TRUE(loud > -34 && loud < -9) << f.name << " " << loud << " dB";
    }
}

TEST_F(AudioFiles, OneOffSoundsStartAndEndWithoutAClick) {
    for (const SoundFile& f : everyFile()) {
        if (f.kind == Kind::Music) continue;
        const auto pcm = decode((audioDir() / f.name).string());
        ASSERT_GE(pcm.size(), 4u) << f.name;
        // MP3 and Vorbis frames may add a little silence at either end; what matters
        // is that the first and last samples are near zero.
        for (size_t i : {size_t{0}, size_t{1}, pcm.size() - 2, pcm.size() - 1})
            EXPECT_LT(std::abs(int(pcm[i])), 330) << f.name << " sample " << i;
    }
}

TEST_F(AudioFiles, MusicLoopsWithoutASeam) {
    for (const SoundFile& f : everyFile()) {
        if (f.kind != Kind::Music) continue;
        const auto pcm = decode((audioDir() / f.name).string());
        ASSERT_GT(pcm.size(), 8u) << f.name;
        const size_t n = pcm.size() / 2;
        for (size_t c = 0; c < 2; ++c) {
            auto at = [&](size_t i) { return double(pcm[2 * (i % n) + c]); };
            // How sharply the wave bends from one sample to the next, everywhere in the
            // piece; at the join (the last two samples, then the first) it must bend no
            // more than the music itself does almost everywhere.
            std::vector<double> bends;
            for (size_t i = 0; i + 2 < n; ++i) bends.push_back(std::abs(at(i + 2) - 2 * at(i + 1) + at(i)));
            std::nth_element(bends.begin(), bends.begin() + long(bends.size() * 999 / 1000), bends.end());
            const double usual = bends[bends.size() * 999 / 1000];
            for (size_t i : {n - 2, n - 1}) {
                const double bend = std::abs(at(i + 2) - 2 * at(i + 1) + at(i));
                EXPECT_LE(bend, usual) << f.name << " channel " << c << " at the join";
            }
        }
    }
}

TEST_F(AudioFiles, AVorbisStreamLoopsStraightBackToItsStart) {
    // The game's own decoding of a looping stream: the second time round is the
    // first again, sample for sample, with nothing between.
    const auto once = decode((audioDir() / "LShape.ogg").string());
    ASSERT_FALSE(once.empty());
    const platform::AudioFormat out{44100, AUDIO_S16SYS, 2};
    auto source = platform::openSoundSource((audioDir() / "LShape.ogg").string(), out);
    ASSERT_TRUE(source);
    std::vector<int16_t> looped(once.size() * 2 + 1000);
    const size_t bytes = looped.size() * 2;
    ASSERT_EQ(source->read(reinterpret_cast<uint8_t*>(looped.data()), bytes, true), bytes);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), looped.begin()));
    EXPECT_TRUE(std::equal(once.begin(), once.end(), looped.begin() + long(once.size())));
}

TEST_F(AudioFiles, MusicPlaysFromItsDecodedCopySampleForSampleAndLoops) {
    // Music is decoded once, beside the play, and then played from memory: read the way
    // the audio thread reads it, a mixing buffer at a time, from the first buffer on,
    // it is the file's audio, and its second time round is the first again.
    const platform::AudioFormat out{44100, AUDIO_S16SYS, 2};
    for (const char* name : {"openning.ogg", "BG1.ogg"}) {
        SCOPED_TRACE(name);
        // The file as the decoding library gives it, straight (it is already in the
        // output's format), to hold the game's own decoding against.
        std::vector<int16_t> once;
        OggVorbis_File file;
        ASSERT_EQ(ov_fopen((audioDir() / name).string().c_str(), &file), 0);
        for (;;) {
            char buf[8192];
            int section = 0;
            const long n = ov_read(&file, buf, sizeof buf, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
            if (n == OV_HOLE) continue;
            if (n <= 0) break;
            const auto* pcm = reinterpret_cast<const int16_t*>(buf);
            once.insert(once.end(), pcm, pcm + n / 2);
        }
        ov_clear(&file);
        ASSERT_FALSE(once.empty());
        auto source = platform::openSoundSource((audioDir() / name).string(), out);
        ASSERT_TRUE(source);
        std::vector<int16_t> played(once.size() * 2 + 4096);
        constexpr size_t kBuffer = 4096;  // bytes of one mixing buffer
        auto* bytes = reinterpret_cast<uint8_t*>(played.data());
        const size_t total = played.size() * 2;
        for (size_t at = 0; at < total; at += kBuffer) {
            const size_t n = std::min(kBuffer, total - at);
            ASSERT_EQ(source->read(bytes + at, n, true), n) << "at byte " << at;
        }
        EXPECT_TRUE(std::equal(once.begin(), once.end(), played.begin()));
        EXPECT_TRUE(std::equal(once.begin(), once.end(), played.begin() + long(once.size())));
        // Unlooped, it ends where the file does; from the start again once rewound.
        source->rewind();
        std::vector<int16_t> again(once.size() + 1000);
        EXPECT_EQ(source->read(reinterpret_cast<uint8_t*>(again.data()), again.size() * 2, false),
                  once.size() * 2);
        EXPECT_TRUE(std::equal(once.begin(), once.end(), again.begin()));
    }
}
