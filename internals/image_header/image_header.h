#pragma once
// What an image file says about itself, read from its own bytes before any
// decoder sees it: its format by magic bytes, its size, and whether its
// structure fits the file (PNG chunks, JPEG frame, DDS header and data).
// Decoders trust these headers and compute sizes in 32 bits, so a picture is
// handed to them only when this check passed.  The caps are what every
// picture of the game must stay within: at most 16384 pixels a side and
// 256 MiB of pixels at 4 bytes each.
//
// Stateless: any thread.

#include <cstddef>
#include <cstdint>
#include <string>

class ImageHeader {
public:
    enum class Format { Unknown, Png, Jpeg, Dds, Tga, Bmp };

    static constexpr uint64_t kMaxSide = 16384;
    static constexpr uint64_t kMaxBytes = 256ull << 20;

    // Whether a picture of that size fits the caps (a zero side does not).
    static bool withinLimits(uint64_t width, uint64_t height, uint64_t depth = 1);

    // The format the bytes announce: PNG, JPEG, DDS and BMP by their magic
    // bytes, TGA by a header whose fields all hold values the format allows.
    // Unknown for anything else.
    static Format sniff(const uint8_t* data, size_t size);

    // The format of a lower-case file extension without the dot ("png",
    // "jpg", "jpeg", "dds", "tga", "bmp"); Unknown for others.
    static Format fromExtension(const std::string& extension);

    // Checks the bytes as a file of that format.  Empty when a decoder may
    // see them, otherwise why not (for the log).  Width and height are set
    // when the header gave them.
    static std::string check(Format format, const uint8_t* data, size_t size, uint32_t* width = nullptr,
                             uint32_t* height = nullptr);

    static const char* formatName(Format format);
};
