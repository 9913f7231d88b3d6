// The sound library layer, heard through its real output (SDL's disk driver): what
// plays reaches the output sample for sample, volume scales it, pausing holds it, a
// loop goes on past its end; and the rules for null, failed and dead values.
#include "platform/fsound.h"
#include "platform/sound_library.h"
#include "platform/sound_source.h"
#include "support/disk_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using testing_support::DiskAudio;
using testing_support::eventually;
using testing_support::Frame;
using testing_support::Frames;
using testing_support::find;
using testing_support::firstSound;
using testing_support::npos;
using testing_support::ramp;
using testing_support::writeWav;

namespace {

// Plays ramp-shaped WAV files through the library into SDL's disk driver, then searches the
// recorded frames for the exact values that should have come out. A ramp's neighbouring frames
// differ by one, so a lost, repeated or shifted frame breaks the match, and a single value tells
// the position in the sound. Mixing runs alongside the test, so the checks wait on the recording
// or poll the channel instead of reading at once. The later tests turn to the values the calls
// return: null, ended and closed ones must be refused without disturbing whatever is playing.
constexpr int kRate = 44100;

// Models the mixer's volume step in whole numbers. The product is computed as an int and the
// division drops the fraction: at 64, both 1000 and 1001 become 500. The comparison is exact, so
// rounding here instead would break it.
Frames scaled(const Frames& f, int mixVolume) {
    Frames out = f;
    for (Frame& x : out) {
        x.l = static_cast<int16_t>(x.l * mixVolume / 128);
        x.r = static_cast<int16_t>(x.r * mixVolume / 128);
    }
    return out;
}

// The caller must keep from + n within f.size(); no bound is checked here.
Frames slice(const Frames& f, size_t from, size_t n) {
    return Frames(f.begin() + static_cast<std::ptrdiff_t>(from),
                  f.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// The base is constructed first, so the disk output is set up before FSOUND_Init opens the library
// on it. Tests that need the library closed, or its opening to fail, use DiskAudio directly.
struct Output : DiskAudio {
    Output() { EXPECT_TRUE(FSOUND_Init(kRate, 32, 0)); }
    std::string wav(const std::string& name, const Frames& f) {
        writeWav(dir() / name, f);
        return (dir() / name).string();
    }
};

}  // namespace

TEST(SoundLibrary, ASampleReachesTheOutputScaledByItsVolume) {
    // The library's volume 0..255 becomes the mixer's 0..128.
    struct Case { int volume; int mixVolume; };
    // The expected pairs follow from volume * 128 / 255 with the fraction dropped: 128 gives
    // 64.25, so 64, and 40 gives 20.08, so 20.
    for (const Case c : {Case{255, 128}, Case{128, 64}, Case{40, 20}}) {
        // 4410 frames are a tenth of a second, with values 1000 to 5409. At mixer volume 64 they
        // should be heard as 500 to 2704.
        const Frames sound = ramp(4410);
        const Frames heard = scaled(sound, c.mixVolume);
        // A sound plays from the moment it starts, so a buffer may be mixed before the
        // volume set right after it arrives: a test preempted there heard half the
        // ramp at full volume. Such a play is tried again; a wrong volume fails each try.
        std::string fault;
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Built inside the loop, so each try opens the library anew and plays into its own
            // output.
            Output out;
            const int32_t sample = FSOUND_Sample_Load(FSOUND_FREE, out.wav("a.wav", sound), FSOUND_NORMAL, 0, 0);
            ASSERT_NE(sample, 0);
            const int32_t ch = FSOUND_PlaySound(FSOUND_FREE, sample);
            ASSERT_GE(ch, 0);
            // Kept instead of asserted: a false here can just mean that the sound ended before the
            // call, which is a reason to try again.
            const bool set = FSOUND_SetVolume(ch, c.volume);
            ASSERT_TRUE(eventually([&] { return !sound::channelPlaying(ch); }));
            ASSERT_TRUE(out.waitForMore(4096));  // the play's last buffers
            const Frames all = out.frames();
            // Only the latest try counts, so the message of an earlier one must not linger.
            fault.clear();
            // The first fault found is the one reported. The ramp rises, so its last frame is its
            // peak: at mixer volume 64 that is 2704, and any part heard at full volume beyond that
            // value shows up as too loud.
            if (!set) fault = "the sound was over before its volume was set";
            else if (find(all, heard) == npos) fault = "the scaled sound was not heard";
            // Nothing louder than the scaled sound was heard.
            for (const Frame& x : all)
                if (fault.empty() && x.l > heard.back().l) fault = "a sample louder than the scaled sound";
            if (fault.empty()) break;
        }
        EXPECT_EQ(fault, "") << "volume " << c.volume;
    }
}

TEST(SoundLibrary, VolumeZeroIsSilent) {
    // As above, a play preempted between its start and its volume is tried again.
    size_t heardAt = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Output out;
        const int32_t sample = FSOUND_Sample_Load(FSOUND_FREE, out.wav("a.wav", ramp(2000)), FSOUND_NORMAL, 0, 0);
        const int32_t ch = FSOUND_PlaySound(FSOUND_FREE, sample);
        ASSERT_GE(ch, 0);
        // The volume is set on the play's own value, so it can only follow the start; that gap is
        // what the retries are for.
        const bool set = FSOUND_SetVolume(ch, 0);
        ASSERT_TRUE(eventually([&] { return !sound::channelPlaying(ch); }));
        ASSERT_TRUE(out.waitForMore(4096));
        // The channel has stopped and 4096 more frames have arrived, so the recording covers the
        // whole play before it is searched for a frame that isn't silent.
        heardAt = firstSound(out.frames());
        if (set && heardAt == npos) break;
    }
    EXPECT_EQ(heardAt, npos);
}

TEST(SoundLibrary, PauseHoldsTheStreamAndResumeGoesOnWhereItStopped) {
    Output out;
    // The ramp runs from 1000 to 30999, which still fits a 16-bit sample and never touches 0, so a
    // zero frame can only be silence.
    const int n = 30000;
    const Frames music = ramp(n);
    const int32_t stream = FSOUND_Stream_Open(out.wav("m.wav", music), FSOUND_NORMAL, 0, 0);
    ASSERT_NE(stream, 0);
    const int32_t ch = FSOUND_Stream_Play(FSOUND_FREE, stream);
    // Looping keeps the music from running out during the test; otherwise the silence after the
    // pause could be just its end.
    FSOUND_Stream_SetMode(stream, FSOUND_LOOP_NORMAL);
    ASSERT_TRUE(out.waitFor([](const Frames& f) { return firstSound(f) != npos; }));
    ASSERT_TRUE(out.waitForMore(2048));

    EXPECT_TRUE(FSOUND_SetPaused(ch, true));
    // Counted after the pause call, so what was recorded before it cannot be mistaken for sound
    // that went on.
    const size_t pausedAt = out.frameCount();
    // Half a second is 22050 frames, well beyond the 8192 allowed for settling, which leaves at
    // least 13858 frames that must be silent.
    ASSERT_TRUE(out.waitForMore(kRate / 2));
    Frames f = out.frames();
    // A buffer or two mixed before the pause may still arrive; then silence.
    const size_t settle = 8192;
    EXPECT_EQ(firstSound(f, pausedAt + settle), npos) << "the paused stream went on";
    // A paused channel still counts as playing: it is held, not freed.
    EXPECT_TRUE(sound::channelPlaying(ch));

    // The snapshot's size marks a spot inside the silence, taken before the resume, so the first
    // sound found from there on is the resumed one.
    const size_t resumedAt = f.size();
    EXPECT_TRUE(FSOUND_SetPaused(ch, false));
    ASSERT_TRUE(out.waitFor([&](const Frames& g) { return firstSound(g, resumedAt) != npos; }));
    f = out.frames();
    const size_t back = firstSound(f, resumedAt);
    // Walks back over the silence to the last frame heard before the pause. It stops because the
    // music was already heard before the pause.
    size_t last = back - 1;
    while (f[last].l == 0) --last;
    // The first frame after the pause is the one that followed the last before it.
    const int expected = 1000 + (f[last].l - 1000 + 1) % n;
    // If 1500 was last, 1501 must follow. If it was 30999, the end of the ramp, the remainder is 0
    // and 1000 must follow, as the loop wraps.
    EXPECT_EQ(f[back].l, expected);
}

TEST(SoundLibrary, ALoopedStreamGoesOnPastItsEndWithoutAGap) {
    Output out;
    const Frames music = ramp(2000);
    const int32_t stream = FSOUND_Stream_Open(out.wav("loop.wav", music), FSOUND_NORMAL, 0, 0);
    const int32_t ch = FSOUND_Stream_Play(FSOUND_FREE, stream);
    // Set after the play has begun, so the mode must reach a stream that is already sounding.
    EXPECT_TRUE(FSOUND_Stream_SetMode(stream, FSOUND_LOOP_NORMAL));
    // The end runs straight into the start, three times over.
    Frames join = slice(music, 1990, 10);
    const Frames start = slice(music, 0, 10);
    // The joined pattern is 2990 to 2999 followed directly by 1000 to 1009. One silent or missing
    // frame at the seam would keep it from matching.
    join.insert(join.end(), start.begin(), start.end());
    EXPECT_TRUE(out.waitFor([&](const Frames& f) {
        const size_t a = find(f, join);
        // Each search starts one past the previous match, so the same seam isn't counted twice.
        // The npos test comes first because npos + 1 is no usable position.
        const size_t b = a == npos ? npos : find(f, join, a + 1);
        return b != npos && find(f, join, b + 1) != npos;
    }));
    EXPECT_TRUE(sound::channelPlaying(ch));
}

TEST(SoundLibrary, AnUnloopedStreamEndsGivesBackItsDecoderAndCanPlayAgain) {
    Output out;
    const Frames jingle = ramp(3000);
    const int32_t stream = FSOUND_Stream_Open(out.wav("j.wav", jingle), FSOUND_NORMAL, 0, 0);
    const int32_t ch = FSOUND_Stream_Play(FSOUND_FREE, stream);
    ASSERT_TRUE(out.waitFor([&](const Frames& f) { return find(f, jingle) != npos; }));
    ASSERT_TRUE(eventually([&] { return !sound::channelPlaying(ch); }));
    ASSERT_TRUE(out.waitForMore(8192));
    Frames f = out.frames();
    const size_t at = find(f, jingle);
    // The search starts right behind the jingle's last frame, and at least 8192 more frames were
    // recorded after the channel stopped, so a second round would be seen.
    EXPECT_EQ(firstSound(f, at + jingle.size()), npos) << "it played once";
    // The decoder is given back when the play ends, though the stream handle was never closed and
    // stays usable below.
    EXPECT_EQ(sound::openStreams(), 0);

    // Marks where the first play's recording stops, so that the search for the second play cannot
    // find the first one again.
    const size_t before = out.frameCount();
    const int32_t again = FSOUND_Stream_Play(FSOUND_FREE, stream);
    EXPECT_GE(again, 0);
    // Each play gets a value of its own, even when it lands on the same channel.
    EXPECT_NE(again, ch);
    EXPECT_TRUE(out.waitFor([&](const Frames& g) { return find(g, jingle, before) != npos; }));
}

TEST(SoundLibrary, TwoStreamsPlayAtOnce) {
    Output out;
    const Frames music = ramp(20000);
    // A constant sound adds the same 5000 wherever it happens to be in its loop, so the two
    // streams needn't start on the same frame.
    const Frames hum(20000, Frame{5000, 5000});
    const int32_t a = FSOUND_Stream_Open(out.wav("a.wav", music), FSOUND_NORMAL, 0, 0);
    const int32_t b = FSOUND_Stream_Open(out.wav("b.wav", hum), FSOUND_NORMAL, 0, 0);
    FSOUND_Stream_SetMode(a, FSOUND_LOOP_NORMAL);
    FSOUND_Stream_SetMode(b, FSOUND_LOOP_NORMAL);
    const int32_t ca = FSOUND_Stream_Play(FSOUND_FREE, a);
    const int32_t cb = FSOUND_Stream_Play(FSOUND_FREE, b);
    ASSERT_GE(ca, 0);
    ASSERT_GE(cb, 0);
    // The low 12 bits of a play's value are its channel, so the two streams must differ there and
    // not just in the bits above.
    EXPECT_NE(ca & 0xFFF, cb & 0xFFF);
    // Somewhere both sound together: the ramp lifted by the hum.
    const Frames both = slice(ramp(20000, 6000), 5000, 2000);
    // The pattern holds 11000 to 12999, which is the ramp's 10000 to 11999 plus 5000. The highest
    // sum, 25999, stays within 16 bits, so nothing is clipped.
    EXPECT_TRUE(out.waitFor([&](const Frames& f) { return find(f, both) != npos; }));
}

TEST(SoundLibrary, NullAndFailedValuesDoNothing) {
    Output out;
    // A looping stream serves as the witness: it must play on, at full volume, through all the
    // refused calls below.
    const int32_t stream = FSOUND_Stream_Open(out.wav("m.wav", ramp(20000)), FSOUND_NORMAL, 0, 0);
    FSOUND_Stream_SetMode(stream, FSOUND_LOOP_NORMAL);
    const int32_t ch = FSOUND_Stream_Play(FSOUND_FREE, stream);
    const int32_t errorBefore = FSOUND_GetError();

    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, 0), -1);
    EXPECT_FALSE(FSOUND_SetVolume(-1, 0));
    EXPECT_FALSE(FSOUND_SetPaused(-1, true));
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, 0), -1);
    EXPECT_FALSE(FSOUND_Stream_SetMode(0, FSOUND_LOOP_NORMAL));
    EXPECT_FALSE(FSOUND_Stream_Close(0));
    // A sample handle is no stream, and a stream handle no sample.
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, stream), -1);
    // Refused values leave the error code alone, unlike real failures such as a missing file.
    EXPECT_EQ(FSOUND_GetError(), errorBefore);

    EXPECT_TRUE(sound::channelPlaying(ch));
    // Skips 8192 frames, so the frames examined were mixed after the refused calls and not before
    // them.
    const size_t from = out.frameCount() + 8192;
    EXPECT_TRUE(out.waitFor([&](const Frames& f) {
        // Full volume, going on (or wrapping to the start of the loop).
        return f.size() > from + 2 && f[from].l >= 1000 &&
               (f[from + 1].l == f[from].l + 1 || f[from + 1].l == 1000);
    }));
}

TEST(SoundLibrary, AValueOfAnEndedPlayNeverReachesTheNewerSoundOnItsChannel) {
    Output out;
    const int32_t blip = FSOUND_Sample_Load(FSOUND_FREE, out.wav("blip.wav", ramp(441)), FSOUND_NORMAL, 0, 0);
    const int32_t old = FSOUND_PlaySound(FSOUND_FREE, blip);
    ASSERT_GE(old, 0);
    ASSERT_TRUE(eventually([&] { return !sound::channelPlaying(old); }));

    // Opened and closed at once, to get a stream value that was valid and no longer is.
    const int32_t oldStream = FSOUND_Stream_Open(out.wav("s.wav", ramp(100)), FSOUND_NORMAL, 0, 0);
    EXPECT_TRUE(FSOUND_Stream_Close(oldStream));

    // Starts at 3000 and not 1000, so its opening differs from that of the blip played before it.
    const Frames music = ramp(20000, 3000);
    const int32_t stream = FSOUND_Stream_Open(out.wav("m.wav", music), FSOUND_NORMAL, 0, 0);
    FSOUND_Stream_SetMode(stream, FSOUND_LOOP_NORMAL);
    const int32_t now = FSOUND_Stream_Play(FSOUND_FREE, stream);
    // Without a reused channel the refusals below would prove little, as the old value would point
    // at a channel with nothing on it.
    ASSERT_EQ(now & 0xFFF, old & 0xFFF) << "the test wants the same channel reused";
    // Same channel, different value: the bits above the low 12 tell one play from the next, and
    // that is how the old value can be refused.
    ASSERT_NE(now, old);

    EXPECT_FALSE(FSOUND_SetVolume(old, 0));
    EXPECT_FALSE(FSOUND_SetPaused(old, true));
    EXPECT_FALSE(FSOUND_Stream_Close(oldStream));
    EXPECT_FALSE(FSOUND_Stream_SetMode(oldStream, FSOUND_LOOP_OFF));
    EXPECT_TRUE(sound::channelPlaying(now));
    // The newer sound is heard unchanged, long after those calls.
    const size_t from = out.frameCount() + 8192;
    // The loop is 20000 frames long, so its start comes round within 20000 frames of any point,
    // and the 5000 frames searched for end within 25000. Waiting for that many guarantees one
    // whole copy.
    EXPECT_TRUE(out.waitFor([&](const Frames& f) {
        return f.size() > from + 25000 && find(f, slice(music, 0, 5000), from) != npos;
    }));
}

TEST(SoundLibrary, AClosedLibraryDoesNothingAndItsHandlesStayDead) {
    // DiskAudio and not Output, because the first checks need the library still closed.
    DiskAudio out;
    const std::string file = (out.dir() / "a.wav").string();
    writeWav(file, ramp(44100));
    // Not yet open.
    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, file, FSOUND_NORMAL, 0, 0), 0);
    EXPECT_EQ(FSOUND_Stream_Open(file, FSOUND_NORMAL, 0, 0), 0);

    ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
    const int32_t sample = FSOUND_Sample_Load(FSOUND_FREE, file, FSOUND_NORMAL, 0, 0);
    const int32_t stream = FSOUND_Stream_Open(file, FSOUND_NORMAL, 0, 0);
    const int32_t ch = FSOUND_PlaySound(FSOUND_FREE, sample);
    const int32_t sch = FSOUND_Stream_Play(FSOUND_FREE, stream);
    // Each sound lasts a full second, so both are still running here and it is the closing that
    // ends them.
    ASSERT_TRUE(sound::channelPlaying(ch) && sound::channelPlaying(sch));

    FSOUND_Close();
    EXPECT_FALSE(sound::isOpen());
    EXPECT_FALSE(sound::channelPlaying(ch));
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), -1);
    EXPECT_FALSE(FSOUND_SetVolume(ch, 10));
    EXPECT_FALSE(FSOUND_SetPaused(sch, true));
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, stream), -1);
    EXPECT_FALSE(FSOUND_Stream_Close(stream));
    FSOUND_Close();  // twice is harmless

    // Opened again, nothing of the old session comes back to life.
    ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), -1);
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, stream), -1);
    const int32_t fresh = FSOUND_Sample_Load(FSOUND_FREE, file, FSOUND_NORMAL, 0, 0);
    EXPECT_NE(fresh, 0);
    // Handles aren't numbered afresh on reopening. Were the first sample given its old value
    // again, a handle kept from the closed session would quietly name a new sound.
    EXPECT_NE(fresh, sample);
    EXPECT_NE(fresh, stream);
    const int32_t fch = FSOUND_PlaySound(FSOUND_FREE, fresh);
    EXPECT_NE(fch, ch);
    // Volume 0 through the old play's value must be refused, even though a new sound is now
    // playing.
    EXPECT_FALSE(FSOUND_SetVolume(ch, 0));
    EXPECT_TRUE(sound::channelPlaying(fch));
}

TEST(SoundLibrary, FailuresLeaveTheirErrorCode) {
    DiskAudio out;
    {
        // No output at all: the set-up fails and says why.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        // The driver's name is read from the environment when the output opens, so it has to be
        // changed before this call and put back before the next FSOUND_Init.
        EXPECT_FALSE(FSOUND_Init(kRate, 32, 0));
        EXPECT_EQ(FSOUND_GetError(), 3);
        EXPECT_FALSE(sound::isOpen());
        EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, 1), -1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
    }
    ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
    // A successful set-up clears the 3 left by the failed one.
    EXPECT_EQ(FSOUND_GetError(), 0);

    EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, (out.dir() / "missing.wav").string(), FSOUND_NORMAL, 0, 0), 0);
    EXPECT_EQ(FSOUND_GetError(), 9);
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is opened below.
    std::ofstream(out.dir() / "text.ogg") << "not a sound at all";
    EXPECT_EQ(FSOUND_Stream_Open((out.dir() / "text.ogg").string(), FSOUND_NORMAL, 0, 0), 0);
    // A file that exists but cannot be decoded gives a different code from a missing one, which
    // gave 9.
    EXPECT_EQ(FSOUND_GetError(), 10);

    // 32 channels: the 33rd play at once finds none free.
    writeWav(out.dir() / "long.wav", ramp(20000));
    const int32_t sample = FSOUND_Sample_Load(FSOUND_FREE, (out.dir() / "long.wav").string(), FSOUND_NORMAL, 0, 0);
    for (int i = 0; i < 32; ++i) {
        const int32_t ch = FSOUND_PlaySound(FSOUND_FREE, sample);
        ASSERT_GE(ch, 0) << i;
        FSOUND_SetPaused(ch, true);  // held, so none ends meanwhile
    }
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), -1);
    EXPECT_EQ(FSOUND_GetError(), 16);
}

TEST(SoundLibrary, WithoutItsLibrariesNothingOpensAndEveryCallDoesNothing) {
    DiskAudio out;
    writeWav(out.dir() / "blip.wav", ramp(441));
    const std::string blip = (out.dir() / "blip.wav").string();
    // Missing altogether, or there but without the mixer's functions.
    const std::vector<std::vector<std::string>> broken = {
        {"libkelvara-no-such-sound-library.so.0"},
        {"libSDL2-2.0.so.0"},
    };
    for (const auto& files : broken) {
        SCOPED_TRACE(files.front());
        // Must come before FSOUND_Init, which then looks for these files instead of the usual
        // ones. The setting outlives the round, so it is put back after the loop.
        sound::setLibraryFiles(files);
        EXPECT_FALSE(FSOUND_Init(kRate, 32, 0));
        EXPECT_EQ(FSOUND_GetError(), 3);
        EXPECT_FALSE(sound::isOpen());
        EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, blip, FSOUND_NORMAL, 0, 0), 0);
        EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, 1), -1);
        const int32_t stream = FSOUND_Stream_Open(blip, FSOUND_NORMAL, 0, 0);
        EXPECT_EQ(stream, 0);
        EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, stream), -1);
        EXPECT_FALSE(FSOUND_Stream_SetMode(stream, FSOUND_LOOP_NORMAL));
        // 0 isn't negative like the -1 of a failed play, so the refusal here must come from the
        // library not being open.
        EXPECT_FALSE(FSOUND_SetVolume(0, 255));
        EXPECT_FALSE(FSOUND_SetPaused(0, true));
        EXPECT_FALSE(sound::channelPlaying(0));
        EXPECT_FALSE(sound::channelPaused(0));
        // Opening a sound source directly, without going through a stream handle, fails as well.
        EXPECT_FALSE(openSoundSource(blip, AudioFormat{kRate, AUDIO_S16SYS, 2}));
        // Closing after a failed set-up must be harmless, and the next round can start from there.
        FSOUND_Close();
    }
    // Once they can be found, sound opens and plays as ever.
    sound::setLibraryFiles({});
    ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
    const int32_t sample = FSOUND_Sample_Load(FSOUND_FREE, blip, FSOUND_NORMAL, 0, 0);
    ASSERT_GE(FSOUND_PlaySound(FSOUND_FREE, sample), 0);
    EXPECT_TRUE(out.waitFor([](const Frames& f) { return find(f, ramp(441)) != npos; }));
}

// The program loads the libraries while its first window is looked at, so the game
// window's sound set-up finds them there.
TEST(SoundLibrary, TheLibrariesCanLoadInTheBackground) {
    sound::setLibraryFiles({});  // forgets an earlier load
    // Shows that the reset worked; otherwise the wait below could be met by a load from an earlier
    // test.
    EXPECT_FALSE(sound::loaded());
    sound::loadInBackground();
    // The load finishes on its own time, so its result is polled for and not expected on return.
    EXPECT_TRUE(testing_support::eventually([] { return sound::loaded(); }));
    DiskAudio out;
    EXPECT_TRUE(FSOUND_Init(kRate, 32, 0));
}

TEST(SoundLibrary, FileNamesCompareWithoutRegardToCase) {
    DiskAudio out;
    // WAV data under an .ogg name: the stream opened at the end shows that the name's ending
    // doesn't decide how a file is read.
    writeWav(out.dir() / "Audio" / "BG1.ogg", ramp(1000));
    writeWav(out.dir() / "Audio" / "click.OGG", ramp(1000));
    const std::string d = out.dir().string();
    struct Case { std::string asked, found; };
    for (const Case& c : std::vector<Case>{
             {d + "/Audio/BG1.ogg", d + "/Audio/BG1.ogg"},
             {d + "/audio/bg1.ogg", d + "/Audio/BG1.ogg"},
             {d + "/AUDIO/Click.ogg", d + "/Audio/click.OGG"},
             {d + "/audio/bg2.ogg", ""},
             {"", ""}}) {
        // The answer is the spelling on disk, for folders as well as for the file, and not the one
        // asked for.
        EXPECT_EQ(sound::findFile(c.asked), c.found) << c.asked;
    }
    ASSERT_TRUE(FSOUND_Init(kRate, 32, 0));
    // Asked for in lower case, so it opens only if FSOUND_Stream_Open looks names up without
    // regard to case too.
    const int32_t stream = FSOUND_Stream_Open(d + "/audio/bg1.ogg", FSOUND_NORMAL, 0, 0);
    EXPECT_NE(stream, 0);
    EXPECT_GE(FSOUND_Stream_Play(FSOUND_FREE, stream), 0);
}
