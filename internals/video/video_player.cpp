/*
 * Plays the Theora stream of an Ogg file, turning decoded pictures into packed BGRA bytes. Bytes
 * go from readData() into the Ogg sync state, leave it as pages, become packets in the stream
 * state and reach the decoder. open() follows this path as far as the three headers and checks the
 * sizes; nextFrame() continues from the data left there and decodes at most one picture per call.
 * Flags record which library structures are live, so that close() can undo a half-finished open().
 */
#include "video/video_player.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "image_header/image_header.h"
#include "physfs_ext/physfs_ext.h"

namespace {

// Decoded pictures a little late by rounding still count as due.
constexpr double kTimeTolerance = 1e-9;

inline uint8_t clampByte(int32_t value)
{
    return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value));
}

}  // namespace

VideoPlayer::VideoPlayer()
{
    clearStructures();
}

VideoPlayer::~VideoPlayer()
{
    close();
}

// Zeroing frees nothing, so the libraries' own clear functions have to run before this, as they do
// in close().
void VideoPlayer::clearStructures()
{
    std::memset(&stream_, 0, sizeof(stream_));
    std::memset(&sync_, 0, sizeof(sync_));
    std::memset(&page_, 0, sizeof(page_));
    std::memset(&packet_, 0, sizeof(packet_));
    std::memset(&comment_, 0, sizeof(comment_));
    std::memset(&info_, 0, sizeof(info_));
    std::memset(&decoder_, 0, sizeof(decoder_));
    std::memset(&picture_, 0, sizeof(picture_));
}

void VideoPlayer::open(const char* path)
{
    // Makes the player reusable. An exception further down leaves it half open, with the flags
    // telling the next close() or the destructor what to release.
    close();
    file_ = path ? PhysFsExt::openRead(path) : nullptr;
    if (!file_)
        throw std::runtime_error("cannot open ogg-file");
    fileLength_ = PHYSFS_fileLength(file_);

    ogg_sync_init(&sync_);
    syncInit_ = true;
    theora_comment_init(&comment_);
    theora_info_init(&info_);
    infoInit_ = true;
    int headers = 0;

    // The beginning-of-stream pages come first: the first whose packet is a
    // Theora header names the stream to play.
    while (readData() > 0) {
        while (ogg_sync_pageout(&sync_, &page_) > 0) {
            if (ogg_page_bos(&page_)) {
                // Once the stream is chosen, later beginning pages, such as that of a sound track,
                // are passed over.
                if (headers)
                    continue;
                ogg_stream_state test;
                std::memset(&test, 0, sizeof(test));
                if (ogg_stream_init(&test, ogg_page_serialno(&page_)) != 0)
                    throw std::runtime_error("error during ogg_stream_init");
                if (ogg_stream_pagein(&test, &page_) != 0) {
                    ogg_stream_clear(&test);
                    throw std::runtime_error("error during ogg_stream_pagein");
                }
                if (ogg_stream_packetout(&test, &packet_) == -1) {
                    ogg_stream_clear(&test);
                    throw std::runtime_error("error during ogg_stream_packetout");
                }
                if (theora_decode_header(&info_, &comment_, &packet_) >= 0) {
                    // The copy hands the buffers owned by `test` over to stream_; from here
                    // close() frees them, and `test` must not be cleared.
                    std::memcpy(&stream_, &test, sizeof(test));
                    streamInit_ = true;
                    headers = 1;
                } else {
                    ogg_stream_clear(&test);
                    // A failed header may leave partial state behind.
                    theora_info_clear(&info_);
                    theora_comment_clear(&comment_);
                    theora_info_init(&info_);
                    theora_comment_init(&comment_);
                }
                continue;
            }

            // The first other page ends the search.
            if (!headers)
                throw std::runtime_error("no theora stream found. terminate...");
            // libogg refuses a page whose serial number is not this stream's, so pages of other
            // streams interleaved in the file drop out here and in the later calls without a
            // check.
            ogg_stream_pagein(&stream_, &page_);
            while (headers < 3) {
                const int result = ogg_stream_packetout(&stream_, &packet_);
                if (result < 0)
                    throw std::runtime_error("error during ogg_stream_packetout");
                if (result > 0) {
                    if (theora_decode_header(&info_, &comment_, &packet_) < 0)
                        throw std::runtime_error("error during theora_decode_header (corrupt stream)");
                    ++headers;
                    continue;
                }
                if (ogg_sync_pageout(&sync_, &page_) > 0)
                    ogg_stream_pagein(&stream_, &page_);
                else if (readData() == 0)
                    throw std::runtime_error("eof searched. terminate...");
            }

            // The picture must lie inside the coded frame: 320 x 180 at offset_y 6 in 320 x 192
            // passes, as 6 + 180 = 186. The zero tests also keep a zero denominator out of the
            // division for fps_ below.
            if (info_.frame_width == 0 || info_.frame_height == 0 || info_.fps_numerator == 0 ||
                info_.fps_denominator == 0 || info_.offset_x + info_.frame_width > info_.width ||
                info_.offset_y + info_.frame_height > info_.height)
                throw std::runtime_error("Unable to init theora for decoding. terminate...");
            // The decoder allocates for the coded frame it is told about; a
            // header may claim any size.
            if (!ImageHeader::withinLimits(info_.width, info_.height))
                throw std::runtime_error("Unable to init theora for decoding. terminate...");
            if (theora_decode_init(&decoder_, &info_) != 0)
                throw std::runtime_error("Unable to init theora for decoding. terminate...");
            decoderInit_ = true;
            fps_ = double(info_.fps_numerator) / double(info_.fps_denominator);
            initialized_ = true;
            playing_ = true;
            return;
        }
    }
    throw std::runtime_error("eof searched, terminate...");
}

int32_t VideoPlayer::readData()
{
    if (!file_ || bytesRead_ >= fileLength_)
        return 0;
    char* buffer = ogg_sync_buffer(&sync_, kChunkSize);
    if (!buffer)
        return 0;
    const PHYSFS_sint64 count = PHYSFS_readBytes(file_, buffer, kChunkSize);
    if (count <= 0) {
        // A file that stops delivering is at its end.
        bytesRead_ = fileLength_;
        return 0;
    }
    ogg_sync_wrote(&sync_, long(count));
    bytesRead_ += count;
    return int32_t(count);
}

const uint8_t* VideoPlayer::nextFrame(int32_t& size, double dt)
{
    if (!initialized_)
        return nullptr;
    elapsed_ += dt;
    // `t` is the time the decoder has reached; while it lies ahead of the clock no packet is
    // taken. At 25 pictures a second, 0.04 s apart, and a dt of 0.016, a picture falls due about
    // every 2.5 calls. After a dt of 0.1 the backlog is worked off one picture per call.
    const double t = theora_granule_time(&decoder_, decoder_.granulepos);
    if (t > elapsed_ + kTimeTolerance)
        return nullptr;

    // Packets of the stream; pages come from the file as needed.
    for (;;) {
        const int result = ogg_stream_packetout(&stream_, &packet_);
        if (result > 0)
            break;
        if (result < 0)
            continue;  // a gap in the stream: the next packet follows
        // Pages already in the sync state come first, then the file.
        if (ogg_sync_pageout(&sync_, &page_) > 0) {
            ogg_stream_pagein(&stream_, &page_);
            continue;
        }
        if (readData() == 0) {
            // The player stays initialised at the end of the file, so later calls return null
            // again; time_ keeps the last picture's value.
            hasFrame_ = false;
            playing_ = false;
            return nullptr;
        }
    }

    if (theora_decode_packetin(&decoder_, &packet_) == OC_BADPACKET)
        throw std::runtime_error("error during theora_decode_packetin...");
    if (theora_decode_YUVout(&decoder_, &picture_) != 0)
        throw std::runtime_error("error during theora_decode_YUVout...");

    convertFrame();
    size = bgraSize_;
    time_ = t;
    playing_ = true;
    hasFrame_ = true;
    // Points into the player's own buffer: valid until close(), and overwritten by the next
    // decoded picture.
    return bgra_.data();
}

// Gives the visible picture, which may be smaller than the coded frame the decoder works on. The
// fields mean nothing before open() has succeeded, hence the throw.
VideoSize VideoPlayer::getSize() const
{
    if (!initialized_)
        throw std::runtime_error("Library is not initialized");
    return VideoSize{info_.frame_width, info_.frame_height};
}

void VideoPlayer::convertFrame()
{
    // The picture region of the decoded frame (offsets from the top-left),
    // packed into rows of the picture's width.  Rows are addressed through
    // the decoder's strides, which may be negative.
    const uint32_t width = info_.frame_width;
    const uint32_t height = info_.frame_height;
    if (bgra_.empty()) {
        bgra_.assign(size_t(width) * height * 4, 0);
        bgraSize_ = int32_t(bgra_.size());
    }
    // The chroma planes may be halved in each direction independently; with xShift 1, luma columns
    // 4 and 5 share chroma column 2.
    const int xShift = picture_.uv_width < picture_.y_width ? 1 : 0;
    const int yShift = picture_.uv_height < picture_.y_height ? 1 : 0;
    const uint32_t offsetX = info_.offset_x;
    const uint32_t offsetY = info_.offset_y;
    if (int64_t(offsetX) + width > picture_.y_width || int64_t(offsetY) + height > picture_.y_height)
        throw std::runtime_error("error during theora_decode_YUVout...");

    uint8_t* out = bgra_.data();
    for (uint32_t r = 0; r < height; ++r) {
        const uint32_t yRow = offsetY + r;
        const uint32_t uvRow = yRow >> yShift;
        // The cast makes the product signed: an unsigned row times a negative stride would wrap to
        // a large positive offset.
        const unsigned char* yLine = picture_.y + ptrdiff_t(yRow) * picture_.y_stride;
        const unsigned char* uLine = picture_.u + ptrdiff_t(uvRow) * picture_.uv_stride;
        const unsigned char* vLine = picture_.v + ptrdiff_t(uvRow) * picture_.uv_stride;
        for (uint32_t c = 0; c < width; ++c) {
            const uint32_t x = offsetX + c;
            // Video-range YUV to RGB in fixed point scaled by 256, with 128 added to round. Y 235
            // with U and V 128 gives C 219, D and E 0, and (65262 + 128) >> 8 = 255 in all three
            // colours. Y 255 gives 278, which clampByte() cuts to 255.
            const int32_t C = int32_t(yLine[x]) - 16;
            const int32_t D = int32_t(uLine[x >> xShift]) - 128;
            const int32_t E = int32_t(vLine[x >> xShift]) - 128;
            out[0] = clampByte((298 * C + 516 * D + 128) >> 8);
            out[1] = clampByte((298 * C - 100 * D - 208 * E + 128) >> 8);
            out[2] = clampByte((298 * C + 409 * E + 128) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
    ++framesDecoded_;
}

void VideoPlayer::close()
{
    time_ = 0.0;
    hasFrame_ = false;
    initialized_ = false;
    playing_ = false;
    fps_ = 0.0;
    framesDecoded_ = 0;
    bytesRead_ = 0;
    fileLength_ = 0;
    elapsed_ = 0.0;
    if (streamInit_)
        ogg_stream_clear(&stream_);
    if (decoderInit_)
        theora_clear(&decoder_);
    if (infoInit_) {
        theora_comment_clear(&comment_);
        theora_info_clear(&info_);
    }
    if (syncInit_)
        ogg_sync_clear(&sync_);
    // Reset together so that a second close(), such as the destructor's after an explicit one,
    // does not free the same structures twice.
    streamInit_ = decoderInit_ = infoInit_ = syncInit_ = false;
    bgra_.clear();
    bgra_.shrink_to_fit();
    bgraSize_ = 0;
    clearStructures();
    if (file_) {
        PHYSFS_close(file_);
        file_ = nullptr;
    }
}
