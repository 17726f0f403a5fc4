#pragma once
// Reads a whole Ogg file held in memory for vorbisfile: the record is the data
// source and `callbacks()` the functions that read it.  A failed seek leaves
// the position where it was, so a read never leaves the data.  One reader is
// used by one decoder at a time.

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

struct OggMemoryReader {
    OggMemoryReader(const uint8_t* data, uint32_t size) : start(data), position(data), size(size) {}

    // Copies up to size x count bytes from the position on; the bytes copied.
    static size_t read(void* destination, size_t size, size_t count, void* source);
    // SEEK_SET, SEEK_CUR or SEEK_END; 0 on success, -1 (position unchanged)
    // when the target lies outside the data.
    static int seek(void* source, ogg_int64_t offset, int whence);
    // Back to the start; 0.
    static int close(void* source);
    // The position from the start.
    static long tell(void* source);

    static ov_callbacks callbacks();

    const uint8_t* start;
    const uint8_t* position;
    uint32_t size;
};
