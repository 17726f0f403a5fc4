/*
 * Serves a block of memory to vorbisfile through stdio-like callbacks. Each callback gets the
 * reader back as an untyped source pointer and works on its one shared position, which stays
 * between the start and the end of the data. The bytes are borrowed, so they must outlive the
 * decoder.
 */
#include "sound_al/ogg_memory_reader.h"

#include <cstdio>
#include <cstring>

size_t OggMemoryReader::read(void* destination, size_t size, size_t count, void* source)
{
    OggMemoryReader& reader = *static_cast<OggMemoryReader*>(source);
    const size_t left = reader.size - size_t(reader.position - reader.start);
    // With 30 bytes left, 10 items of 4 do not fit (10 > 30 / 4 = 7), so all 30 are copied, the
    // last item in part.
    size_t bytes = left;
    // size x count without overflow: anything beyond what is left is cut.
    if (size != 0 && count <= left / size)
        bytes = size * count;
    if (bytes > 0)
        std::memcpy(destination, reader.position, bytes);
    reader.position += bytes;
    // Counts bytes, not whole items as fread does; the two agree when size is 1.
    return bytes;
}

int OggMemoryReader::seek(void* source, ogg_int64_t offset, int whence)
{
    OggMemoryReader& reader = *static_cast<OggMemoryReader*>(source);
    const ogg_int64_t size = reader.size;
    ogg_int64_t target = 0;
    switch (whence) {
    case SEEK_SET:
        // The start or inside the data; the size itself is out.
        if (offset < 0 || offset > ogg_int64_t(UINT32_MAX) || offset >= size)
            return -1;
        target = offset;
        break;
    case SEEK_CUR:
        target = ogg_int64_t(reader.position - reader.start) + offset;
        if (target < 0 || target >= size)
            return -1;
        break;
    // For 100 bytes, offset 0 lands on 100 and tell() then reports the length; a read there
    // returns 0.
    case SEEK_END:
        // Up to the end itself, which is where a length query lands.
        target = size + offset;
        if (target < 0 || target > size)
            return -1;
        break;
    default:
        return -1;
    }
    reader.position = reader.start + target;
    return 0;
}

int OggMemoryReader::close(void* source)
{
    OggMemoryReader& reader = *static_cast<OggMemoryReader*>(source);
    // Nothing is freed here, as the reader does not own the data.
    reader.position = reader.start;
    return 0;
}

long OggMemoryReader::tell(void* source)
{
    const OggMemoryReader& reader = *static_cast<const OggMemoryReader*>(source);
    return long(reader.position - reader.start);
}

ov_callbacks OggMemoryReader::callbacks()
{
    return ov_callbacks{&OggMemoryReader::read, &OggMemoryReader::seek, &OggMemoryReader::close,
                        &OggMemoryReader::tell};
}
