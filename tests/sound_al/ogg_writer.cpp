/*
 * Encodes interleaved float samples into a complete Ogg Vorbis file held in a string, and makes
 * sine tones to feed it. encode() puts the three header packets on pages of their own, then hands
 * the samples to libvorbis in blocks of at most 1024 frames and calls drain() after each, so pages
 * reach the output as they fill. A write of zero frames ends the data, and a last drain and flush
 * collect what remains.
 */
#include "sound_al/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace OggWriter {

namespace {

void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Moves every finished packet of the encoder into pages of `out`.
void drain(std::string& out, vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream)
{
    // One write may complete no block or several, so the loop runs until libvorbis asks for more
    // data.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            // Pageout yields a page only once enough has gathered; the rest waits in the stream
            // for a later call or the final flush.
            while (ogg_stream_pageout(&stream, &page) > 0)
                appendPage(out, page);
        }
    }
}

}  // namespace

std::string encode(const std::vector<float>& interleaved, int channels, long rate, float quality)
{
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Unsupported settings give an empty string; only `info` exists by now, so only it is cleared.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number keeps the files the same from run to run.
    ogg_stream_init(&stream, 0x47574b31);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flush, unlike pageout, forces out part-filled pages, so audio begins on a fresh page as
    // Vorbis requires.
    while (ogg_stream_flush(&stream, &page) > 0)
        appendPage(out, page);

    // A partial last frame is dropped: 7 samples in 2 channels make 3 frames.
    const long frames = channels > 0 ? long(interleaved.size()) / channels : 0;
    const long step = 1024;
    for (long first = 0; first < frames; first += step) {
        const long count = std::min(step, frames - first);
        float** planes = vorbis_analysis_buffer(&dsp, int(count));
        for (long i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                planes[c][i] = interleaved[size_t((first + i) * channels + c)];
        vorbis_analysis_wrote(&dsp, int(count));
        drain(out, dsp, block, stream);
    }
    // Zero frames tells libvorbis the input has ended, which lets it finish its last blocks and
    // mark the final packet.
    vorbis_analysis_wrote(&dsp, 0);
    drain(out, dsp, block, stream);
    while (ogg_stream_flush(&stream, &page) > 0)
        appendPage(out, page);

    // Cleared in reverse order of setup, because the block refers to the dsp state and that to
    // `info`.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> tone(long frames, int channels, long rate, double hertz, float amplitude)
{
    std::vector<float> samples(size_t(frames * channels));
    const double pi = std::acos(-1.0);
    for (long i = 0; i < frames; ++i) {
        const float value = amplitude * float(std::sin(2.0 * pi * hertz * double(i) / double(rate)));
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = value;
    }
    return samples;
}

}  // namespace OggWriter
