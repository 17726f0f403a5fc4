#pragma once
// Plays the first Ogg Theora stream of a file read through PhysicsFS: one
// picture per step at most, converted to packed BGRA rows (top row first) of
// the stream's picture size.  No sound, no looping.
//
// open() and nextFrame() report broken files with std::runtime_error.

#include <physfs.h>
#include <theora/theora.h>

#include <cstdint>
#include <vector>

struct VideoSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

class VideoPlayer {
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Opens the file (PhysicsFS path) and reads the stream's headers.
    void open(const char* path);
    // Adds dt to the play time and, when the current picture's time is over,
    // decodes the next one.  The BGRA picture (its size in bytes in `size`),
    // or null when the picture stays.  The end of the stream clears
    // isPlaying() and hasFrame().
    const uint8_t* nextFrame(int32_t& size, double dt);
    // The picture size; throws before a successful open.
    VideoSize getSize() const;
    void close();

    bool isPlaying() const { return playing_; }
    bool hasFrame() const { return hasFrame_; }
    // The stream time that was current when the last picture was decoded.
    double getTime() const { return time_; }
    bool isInitialized() const { return initialized_; }
    int32_t getFramesDecoded() const { return framesDecoded_; }

    // Bytes read from the file per refill.
    static constexpr uint32_t kChunkSize = 8192;

private:
    // Feeds up to one chunk of the file to the sync state; 0 at the end.
    int32_t readData();
    void convertFrame();
    void clearStructures();

    double time_ = 0.0;
    bool hasFrame_ = false;
    ogg_stream_state stream_;
    ogg_sync_state sync_;
    ogg_page page_;
    ogg_packet packet_;
    theora_comment comment_;
    theora_info info_;
    theora_state decoder_;
    yuv_buffer picture_;
    bool initialized_ = false;
    double fps_ = 0.0;
    int32_t framesDecoded_ = 0;
    std::vector<uint8_t> bgra_;
    int32_t bgraSize_ = 0;
    PHYSFS_File* file_ = nullptr;
    int64_t bytesRead_ = 0;
    int64_t fileLength_ = 0;
    double elapsed_ = 0.0;
    bool playing_ = false;

    // Which structures hold library state that close() must free.
    bool syncInit_ = false;
    bool streamInit_ = false;
    bool infoInit_ = false;
    bool decoderInit_ = false;
};
