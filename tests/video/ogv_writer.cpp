/*
 * Turns a generated sequence of RGB pictures into one Ogg Theora file held in a string. encode()
 * sets up libtheora, drains its header packets, then converts each picture to planar 4:2:0, feeds
 * it to the encoder and passes the resulting packets to an Ogg stream, whose pages are appended to
 * the output. The order matters: headers come before the first picture, and the stream is flushed
 * before it is cleared.
 */
#include "video/ogv_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstring>
#include <vector>

namespace OgvWriter {

namespace {

void appendPage(std::string& out, const ogg_page& page)
{
    // The page only points into memory owned by the stream, so both parts are copied before the
    // next libogg call on that stream.
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Forces out whatever is buffered, even a partly filled page. This is what ends a page at a chosen
// packet, and what empties the stream at the end.
void flushAll(std::string& out, ogg_stream_state& stream)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) > 0)
        appendPage(out, page);
}

// Takes only the pages libogg considers full and leaves the rest buffered, so a flushAll() must
// follow before the stream is cleared.
void pageAll(std::string& out, ogg_stream_state& stream)
{
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) > 0)
        appendPage(out, page);
}

uint8_t clampByte(int value)
{
    return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value));
}

}  // namespace

// The halves split at width / 2 rounded down: for width 50, columns 0 to 24 are coloured and 25 to
// 49 white. The colours repeat every five frames, so frame 5 looks like frame 0.
Rgb defaultPixel(uint32_t frame, uint32_t x, uint32_t, uint32_t width)
{
    if (x >= width / 2)
        return Rgb{255, 255, 255};
    static const Rgb colours[] = {{220, 30, 30}, {30, 200, 40}, {40, 60, 220}, {230, 220, 40}, {200, 40, 200}};
    return colours[frame % 5];
}

std::string encode(const Options& options)
{
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16 x 16 blocks, so the frame is rounded up to hold offset plus picture: 2
    // + 50 gives 64, and 4 + 30 gives 48.
    info.frame_width = (options.offsetX + options.width + 15) & ~15u;
    info.frame_height = (options.offsetY + options.height + 15) & ~15u;
    info.pic_width = options.width;
    info.pic_height = options.height;
    info.pic_x = options.offsetX;
    info.pic_y = options.offsetY;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate the encoder goes by quality, and 63 is the top of its range.
    info.target_bitrate = 0;
    info.quality = 63;
    info.fps_numerator = options.fpsNumerator;
    info.fps_denominator = options.fpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;

    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) {
        th_info_clear(&info);
        return std::string();
    }

    std::string out;
    if (options.leadingOtherStream) {
        // A stream of one packet that no Theora decoder takes for a header.
        ogg_stream_state other;
        // The serial number must differ from the Theora stream's 42, as it is what tells the two
        // streams apart.
        ogg_stream_init(&other, 7);
        unsigned char body[30] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
        ogg_packet packet;
        std::memset(&packet, 0, sizeof(packet));
        packet.packet = body;
        packet.bytes = sizeof(body);
        packet.b_o_s = 1;
        packet.e_o_s = 1;
        ogg_stream_packetin(&other, &packet);
        flushAll(out, other);
        ogg_stream_clear(&other);
    }

    ogg_stream_state stream;
    ogg_stream_init(&stream, 42);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) {
            // The identification header has a page of its own.
            flushAll(out, stream);
            first = false;
        }
    }
    // Ends the header pages here, so the first picture's packet starts on a fresh page.
    flushAll(out, stream);
    th_comment_clear(&comment);

    const uint32_t fw = info.frame_width;
    const uint32_t fh = info.frame_height;
    // Starts as video black. The padding around the picture is not written again and keeps these
    // values.
    std::vector<uint8_t> y(size_t(fw) * fh, 16), u(size_t(fw / 2) * (fh / 2), 128), v(u.size(), 128);
    th_ycbcr_buffer buffer;
    buffer[0] = {int(fw), int(fh), int(fw), y.data()};
    buffer[1] = {int(fw / 2), int(fh / 2), int(fw / 2), u.data()};
    buffer[2] = {int(fw / 2), int(fh / 2), int(fw / 2), v.data()};

    for (uint32_t frame = 0; frame < options.frames; ++frame) {
        // Chroma is the average of each 2 x 2 block's own values.
        std::vector<int> uSum(u.size(), 0), vSum(v.size(), 0), count(u.size(), 0);
        for (uint32_t py = 0; py < options.height; ++py) {
            for (uint32_t px = 0; px < options.width; ++px) {
                const Rgb c = options.pixel ? options.pixel(frame, px, py)
                                            : defaultPixel(frame, px, py, options.width);
                const uint32_t fx = options.offsetX + px;
                const uint32_t fy = options.offsetY + py;
                // Integer conversion to the 16 to 235 video range: white gives (220 * 255 + 128)
                // >> 8 = 219, plus 16 is 235.
                y[size_t(fy) * fw + fx] = clampByte(16 + ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8));
                // Blocks lie on the coded frame's grid, so an odd offset leaves edge blocks with
                // fewer than four picture pixels; count holds the real number.
                const size_t ci = size_t(fy / 2) * (fw / 2) + fx / 2;
                uSum[ci] += 128 + ((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8);
                vSum[ci] += 128 + ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8);
                ++count[ci];
            }
        }
        for (size_t i = 0; i < u.size(); ++i) {
            if (count[i]) {
                u[i] = clampByte(uSum[i] / count[i]);
                v[i] = clampByte(vSum[i] / count[i]);
            }
        }
        if (th_encode_ycbcr_in(encoder, buffer) != 0)
            break;
        const int last = frame + 1 == options.frames ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        // Counts frames from 1, so a value of 2 puts the packet after frame index 1, and -1
        // matches no frame.
        if (int(frame) + 1 == options.badPacketAfter) {
            unsigned char junk[4] = {0x80, 0, 0, 0};
            ogg_packet bad;
            std::memset(&bad, 0, sizeof(bad));
            bad.packet = junk;
            bad.bytes = sizeof(junk);
            bad.granulepos = -1;
            ogg_stream_packetin(&stream, &bad);
        }
        pageAll(out, stream);
    }
    flushAll(out, stream);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

}  // namespace OgvWriter
