#pragma once
// Ogg inputs for the fuzz targets: a mutated page fails its checksum and is
// skipped by the demuxer, so the decoders behind it would see only the
// unmutated seeds.  Resealing gives every complete page found in the bytes a
// fresh checksum first; bytes between pages stay as they are.

#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The bytes with each complete page ("OggS", its header and the body its
// segment table sizes) given its correct checksum.
inline std::vector<uint8_t> resealOggPages(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out(data, data + size);
    size_t pos = 0;
    while (pos + 27 <= out.size()) {
        if (std::memcmp(&out[pos], "OggS", 4) != 0) {
            ++pos;
            continue;
        }
        const size_t segments = out[pos + 26];
        const size_t headerLength = 27 + segments;
        if (pos + headerLength > out.size())
            break;
        size_t bodyLength = 0;
        for (size_t i = 0; i < segments; ++i)
            bodyLength += out[pos + 27 + i];
        if (pos + headerLength + bodyLength > out.size()) {
            ++pos;
            continue;
        }
        ogg_page page;
        page.header = &out[pos];
        page.header_len = long(headerLength);
        page.body = &out[pos + headerLength];
        page.body_len = long(bodyLength);
        ogg_page_checksum_set(&page);
        pos += headerLength + bodyLength;
    }
    return out;
}
