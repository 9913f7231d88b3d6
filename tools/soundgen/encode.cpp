// Writing the sounds: 16-bit WAV, Ogg Vorbis and MP3, each the same bytes every run
// (fixed stream serials, no time stamps, no random dither).
#include "soundgen.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace soundgen {

namespace {

// Clamping comes before scaling, so a sample past full scale sticks at 32767 or -32767 instead of
// wrapping in the cast. 0.5 gives 16384.
int16_t pcm16(float x) {
    return static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

// Throws rather than returning null, so callers use the handle unchecked.
std::FILE* create(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    return f;
}

// Writes the low `bytes` bytes of `v`, lowest first as WAV needs, whatever the machine's own byte
// order: 44100 in 4 bytes goes out as 44 AC 00 00.
void put(std::FILE* f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

// The file's name decides its stream serial, so two files never share one.
int serialOf(const std::string& path) {
    // FNV-1a over the part after the last slash, so the output folder does not change the bytes.
    // Without a slash, npos + 1 wraps to 0 and the whole path is hashed.
    uint32_t h = 2166136261u;
    for (unsigned char c : path.substr(path.find_last_of('/') + 1)) h = (h ^ c) * 16777619u;
    // Dropping the top bit keeps the serial non-negative as an int.
    return static_cast<int>(h & 0x7FFFFFFF);
}

// `channels` must hold at least one buffer and all must be equally long, since the length is read
// from the first alone.
void encodeVorbis(const std::string& path, const std::vector<const Mono*>& channels, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, static_cast<long>(channels.size()), kRate, quality) != 0)
        throw std::runtime_error("vorbis set-up failed for " + path);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", path.substr(path.find_last_of('/') + 1).c_str());
    vorbis_comment_add_tag(&vc, "ARTIST", "Kelvara sound generator");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serialOf(path));

    std::FILE* f = create(path);
    ogg_page og;
    ogg_packet op;
    // Writes whatever page `og` holds, so call it only straight after a flush or pageout that
    // returned non-zero.
    auto writePage = [&] {
        std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
    };
    {
        // The three header packets must come before any audio. Flushing them here closes their
        // page, so the audio begins on a fresh one, as Vorbis in Ogg requires.
        ogg_packet h, hc, hcode;
        vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
        ogg_stream_packetin(&os, &h);
        ogg_stream_packetin(&os, &hc);
        ogg_stream_packetin(&os, &hcode);
        while (ogg_stream_flush(&os, &og) != 0) writePage();
    }
    const size_t n = channels[0]->size();
    const size_t block = 4096;
    bool eos = false;
    // Feeds blocks of up to 4096 samples, then one empty turn to close: 10000 samples go in as
    // 4096, 4096, 1808 and 0.
    for (size_t at = 0; !eos;) {
        const size_t count = std::min(block, n - at);
        if (count > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(count));
            for (size_t c = 0; c < channels.size(); ++c)
                std::copy_n(channels[c]->data() + at, count, buf[c]);
            vorbis_analysis_wrote(&vd, static_cast<int>(count));
            at += count;
        } else {
            // A count of zero tells the encoder the input has ended, which lets it release its
            // last blocks and mark the final packet.
            vorbis_analysis_wrote(&vd, 0);
        }
        // One write can yield no block or several, so each stage is drained: blocks to packets,
        // packets to pages.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // The closing turn pushes out a part-filled page, then sets `eos` itself so the loop ends
        // even if no page carried the end mark.
        if (count == 0 && !eos) {
            while (ogg_stream_flush(&os, &og) != 0) {
                writePage();
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    std::fclose(f);
    // Torn down in reverse: the block belongs to the dsp state, which refers to `vi`, so `vi` goes
    // last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

}  // namespace

void writeWav(const std::string& path, const Mono& m) {
    std::FILE* f = create(path);
    const auto data = static_cast<uint32_t>(m.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8 bytes: 44 header bytes less 8, plus the samples.
    put(f, 36 + data, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put(f, 16, 4);
    put(f, 1, 2);  // PCM
    put(f, 1, 2);  // mono
    put(f, kRate, 4);
    // Bytes a second, then bytes a frame, then bits a sample; all three follow from 16-bit mono.
    put(f, kRate * 2, 4);
    put(f, 2, 2);
    put(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    put(f, data, 4);
    for (float x : m) put(f, static_cast<uint16_t>(pcm16(x)), 2);
    std::fclose(f);
}

void writeOgg(const std::string& path, const Stereo& s, float quality) {
    encodeVorbis(path, {&s.l, &s.r}, quality);
}

void writeOgg(const std::string& path, const Mono& m, float quality) {
    encodeVorbis(path, {&m}, quality);
}

void writeMp3(const std::string& path, const Mono& m, int kbps) {
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 0);
    // Must follow the settings above, which take effect here.
    if (lame_init_params(gf) < 0) throw std::runtime_error("mp3 set-up failed for " + path);
    std::vector<short> pcm(m.size());
    std::transform(m.begin(), m.end(), pcm.begin(), pcm16);
    // LAME's worst case for a buffer is 1.25 bytes a sample plus 7200; the second 7200 leaves room
    // for the flush.
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 + 7200);
    int bytes = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                                   static_cast<int>(out.size()));
    if (bytes < 0) throw std::runtime_error("mp3 encoding failed for " + path);
    // The encoder holds samples back until a frame is full; without the flush the sound would lose
    // its end.
    const int tail = lame_encode_flush(gf, out.data() + bytes, static_cast<int>(out.size()) - bytes);
    if (tail < 0) throw std::runtime_error("mp3 encoding failed for " + path);
    bytes += tail;
    lame_close(gf);
    // Opened only once encoding has succeeded, so a failure there leaves an existing file
    // untouched.
    std::FILE* f = create(path);
    std::fwrite(out.data(), 1, static_cast<size_t>(bytes), f);
    std::fclose(f);
}

}  // namespace soundgen
