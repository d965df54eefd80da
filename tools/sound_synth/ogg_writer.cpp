/*
 * Encodes one mono buffer to Vorbis in memory and opens the file only at the end, so a failed
 * encoder set-up leaves whatever is at the path untouched. Samples go in by chunks; after each
 * chunk the ready blocks pass through analysis and bitrate management into packets, and the
 * packets into Ogg pages gathered in one string. The three header packets must enter the stream
 * before audio, and the zero-length write must follow the last sample.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace synth {
namespace {

// The encoder's state, torn down in reverse order of set-up whatever fails.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Each flag is raised only once its init call has succeeded, so the destructor clears just
    // what was set up; info and comment need none, as the constructor always initialises them.
    bool analysis = false, hasBlock = false, hasStream = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (hasStream) ogg_stream_clear(&stream);
        if (hasBlock) vorbis_block_clear(&block);
        if (analysis) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// A page only points into the stream's own buffers, which later stream calls may reuse, so its
// bytes are copied at once.
void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

bool WriteOgg(const std::string& path, const Buffer& samples, int rate, float quality) {
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, 1, rate, quality) != 0) return false;
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "bp-sound-synth");
    if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return false;
    enc.analysis = true;
    if (vorbis_block_init(&enc.dsp, &enc.block) != 0) return false;
    enc.hasBlock = true;
    if (ogg_stream_init(&enc.stream, 1) != 0) return false;  // a fixed serial: same bytes each run
    enc.hasStream = true;

    std::string out;
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &books);
    ogg_stream_packetin(&enc.stream, &id);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &books);
    ogg_page page;
    while (ogg_stream_flush(&enc.stream, &page) != 0) Append(out, page);  // audio starts a page

    bool eos = false;
    // Leftover samples too few for a block stay in the encoder until the next chunk or the end of
    // stream.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            // No packet is taken here: the bitrate manager receives the block and hands out the
            // packets below.
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (!eos && ogg_stream_pageout(&enc.stream, &page) != 0) {
                    Append(out, page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    };
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < samples.size();) {
        // 10000 samples go in as 4096, 4096 and 1808; an empty buffer skips the loop and still
        // gets a proper end.
        const size_t n = std::min(kChunk, samples.size() - at);
        float** in = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) in[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
        at += n;
        drain();
    }
    vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
    drain();
    while (ogg_stream_flush(&enc.stream, &page) != 0) Append(out, page);
    // A failed open or write leaves the stream in a failed state, so the one check after the flush
    // covers all three.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f.flush());
}

}  // namespace synth
