#include "image_header/image_header.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint32_t le16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string sizeText(uint64_t width, uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// A picture larger than the caps, or one without pixels.
std::string checkSize(uint64_t width, uint64_t height, uint64_t depth = 1)
{
    if (ImageHeader::withinLimits(width, height, depth))
        return std::string();
    if (width == 0 || height == 0 || depth == 0)
        return "empty picture (" + sizeText(width, height) + ")";
    return "picture too large (" + sizeText(width, height) + (depth > 1 ? " x " + std::to_string(depth) : "") +
           ")";
}

void report(uint32_t* out, uint64_t value)
{
    if (out)
        *out = uint32_t(std::min<uint64_t>(value, UINT32_MAX));
}

// ---------------------------------------------------------------------------
// PNG: the header chunk first, then every chunk within the file up to IEND.
std::string checkPng(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    if (size < 8 || std::memcmp(data, kPngSignature, 8) != 0)
        return "not a PNG file";
    if (size < 8 + 8 + 13 + 4 || be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return "PNG file without a header chunk";
    const uint32_t w = be32(data + 16);
    const uint32_t h = be32(data + 20);
    report(width, w);
    report(height, h);
    std::string sizeError = checkSize(w, h);
    if (!sizeError.empty())
        return sizeError;

    size_t pos = 8;
    for (;;) {
        if (size - pos < 8)
            return "PNG file ends inside a chunk header";
        const uint32_t length = be32(data + pos);
        if (length > 0x7FFFFFFFu || uint64_t(length) + 12 > size - pos)
            return "PNG chunk longer than the file";
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0)
            return std::string();
        pos += size_t(length) + 12;
    }
}

// ---------------------------------------------------------------------------
// JPEG: the marker segments up to the first scan must lie within the file
// and hold a frame header; scans are counted through the entropy-coded data.
bool isStartOfFrame(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// More scans than any encoder writes: every scan makes the decoder pass over
// the whole picture again.
constexpr int kMaxJpegScans = 100;

std::string checkJpeg(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return "not a JPEG file";
    bool haveFrame = false;
    int scans = 0;
    size_t pos = 2;
    while (pos < size) {
        if (data[pos] != 0xFF)
            return "JPEG file without a marker where one belongs";
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            break;
        const uint8_t marker = data[pos++];
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (size - pos < 2)
            return "JPEG file ends inside a marker";
        const uint32_t length = be16(data + pos);
        if (length < 2 || length > size - pos)
            return "JPEG segment longer than the file";
        if (isStartOfFrame(marker) && !haveFrame) {
            if (length < 8)
                return "JPEG frame header too short";
            const uint32_t h = be16(data + pos + 3);
            const uint32_t w = be16(data + pos + 5);
            report(width, w);
            report(height, h);
            std::string sizeError = checkSize(w, h);
            if (!sizeError.empty())
                return sizeError;
            haveFrame = true;
        }
        pos += length;
        if (marker != 0xDA)
            continue;
        if (!haveFrame)
            return "JPEG scan before the frame header";
        if (++scans > kMaxJpegScans)
            return "JPEG file with too many scans";
        // Entropy-coded data runs to the next marker other than a stuffed
        // zero or a restart marker.
        while (pos + 1 < size && !(data[pos] == 0xFF && data[pos + 1] != 0x00 &&
                                   !(data[pos + 1] >= 0xD0 && data[pos + 1] <= 0xD7) && data[pos + 1] != 0xFF))
            ++pos;
        if (pos + 1 >= size)
            break;
    }
    if (!haveFrame)
        return "JPEG file without a frame header";
    if (!scans)
        return "JPEG file without a scan";
    return std::string();
}

// ---------------------------------------------------------------------------
// DDS: the header's sizes, mip count and pixel format, and the data every
// level needs, against the file.  Only layouts whose sizes the decoder
// computes the same way are let through: DXT1 to DXT5 with sides that are
// multiples of 4 at every level above 4 x 4, and uncompressed RGB(A) of 16,
// 24 or 32 bits; one face or a full cube, no volumes.
constexpr uint32_t kDdsPitch = 0x8;
constexpr uint32_t kDdsMipMapCount = 0x20000, kDdsLinearSize = 0x80000, kDdsDepth = 0x800000;
constexpr uint32_t kDdsFourCc = 0x4, kDdsRgb = 0x40;
constexpr uint32_t kDdsCubemap = 0x200, kDdsCubeFaces = 0xFC00, kDdsVolume = 0x200000;

std::string checkDds(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    if (size < 4 || std::memcmp(data, "DDS ", 4) != 0)
        return "not a DDS file";
    if (size < 128)
        return "DDS file shorter than its header";
    const uint8_t* head = data + 4;
    const uint32_t headerSize = le32(head + 0);
    const uint32_t flags = le32(head + 4);
    const uint32_t h = le32(head + 8);
    const uint32_t w = le32(head + 12);
    const uint32_t linearSize = le32(head + 16);
    const uint32_t depth = le32(head + 20);
    const uint32_t mipCount = le32(head + 24);
    const uint8_t* pixelFormat = head + 72;
    const uint32_t formatSize = le32(pixelFormat + 0);
    const uint32_t formatFlags = le32(pixelFormat + 4);
    const uint32_t fourCc = le32(pixelFormat + 8);
    const uint32_t bitCount = le32(pixelFormat + 12);
    const uint32_t caps2 = le32(head + 108);
    report(width, w);
    report(height, h);

    if (headerSize != 124 || formatSize != 32)
        return "DDS header of the wrong size";
    std::string sizeError = checkSize(w, h);
    if (!sizeError.empty())
        return sizeError;
    if ((caps2 & kDdsVolume) || ((flags & kDdsDepth) && depth > 1))
        return "DDS volume texture";

    // Bytes of one block (compressed) or one pixel (uncompressed).
    bool compressed = false;
    uint32_t unit = 0;
    if (formatFlags & kDdsFourCc) {
        compressed = true;
        switch (fourCc) {
        case 0x31545844:  // DXT1
            unit = 8;
            break;
        case 0x32545844:  // DXT2
        case 0x33545844:  // DXT3
        case 0x34545844:  // DXT4
        case 0x35545844:  // DXT5
            unit = 16;
            break;
        default:
            return "DDS pixel format not supported";
        }
    } else if ((formatFlags & kDdsRgb) && (bitCount == 16 || bitCount == 24 || bitCount == 32)) {
        unit = bitCount / 8;
    } else {
        return "DDS pixel format not supported";
    }

    uint32_t levels = 1;
    if ((flags & kDdsMipMapCount) && mipCount > 0) {
        uint32_t possible = 1;
        for (uint32_t side = std::max(w, h); side > 1; side >>= 1)
            ++possible;
        if (mipCount > possible)
            return "DDS mip count beyond the picture's size";
        levels = mipCount;
    }

    auto levelBytes = [&](uint32_t lw, uint32_t lh) -> uint64_t {
        if (compressed)
            return uint64_t((lw + 3) / 4) * ((lh + 3) / 4) * unit;
        return uint64_t(lw) * lh * unit;
    };
    if (compressed) {
        // The decoder sizes lower levels from the top level's ratio of
        // pixels to bytes: exact only while every side is a multiple of 4
        // or below 4.
        if (w % 4 || h % 4)
            return "DDS compressed picture with sides that are not multiples of 4";
        for (uint32_t level = 1; level < levels; ++level) {
            const uint32_t lw = std::max(1u, w >> level);
            const uint32_t lh = std::max(1u, h >> level);
            if ((lw % 4 && lw > 4) || (lh % 4 && lh > 4))
                return "DDS mip level with sides that are not multiples of 4";
        }
        // The decoder reads the stated linear size, or the computed one
        // when neither size flag is set; a row pitch means nothing here.
        if (flags & kDdsLinearSize) {
            if (linearSize != levelBytes(w, h))
                return "DDS linear size does not match the picture";
        } else if (flags & kDdsPitch) {
            return "DDS compressed picture with a row pitch";
        }
    } else if ((flags & kDdsLinearSize) && linearSize != levelBytes(w, h)) {
        return "DDS linear size does not match the picture";
    }

    uint64_t faces = 1;
    if (caps2 & kDdsCubemap) {
        // The decoder's cube-map path takes the depth field as it stands,
        // flag or not, and decodes that many slices of every face.
        if (depth > 1)
            return "DDS cube map with a depth";
        // It also builds every face after the first on the first one, so a
        // cube with a face missing decodes into a picture never made.
        if ((caps2 & kDdsCubeFaces) != kDdsCubeFaces)
            return "DDS cube map without all six faces";
        faces = 6;
    }
    uint64_t needed = 0;
    for (uint32_t level = 0; level < levels; ++level)
        needed += levelBytes(std::max(1u, w >> level), std::max(1u, h >> level));
    needed *= faces;
    if (needed > size - 128)
        return "DDS data shorter than the picture";
    return std::string();
}

// ---------------------------------------------------------------------------
// TGA: no magic bytes; every header field must hold a value the format
// allows, and uncompressed pixels must lie within the file.
struct TgaHeader {
    uint32_t idLength, colorMapType, imageType, mapLength, mapDepth, width, height, pixelDepth, descriptor;
};

bool readTga(const uint8_t* data, size_t size, TgaHeader& t)
{
    if (size < 18)
        return false;
    t = TgaHeader{data[0], data[1], data[2], le16(data + 5), data[7], le16(data + 12), le16(data + 14), data[16],
                  data[17]};
    const uint32_t base = t.imageType & ~8u;
    if (t.colorMapType > 1 || (t.imageType != base && t.imageType != base + 8) || base < 1 || base > 3)
        return false;
    if (base == 1) {
        if (t.colorMapType != 1 || t.pixelDepth != 8 || t.mapLength == 0 ||
            (t.mapDepth != 15 && t.mapDepth != 16 && t.mapDepth != 24 && t.mapDepth != 32))
            return false;
    } else if (base == 2) {
        if (t.pixelDepth != 15 && t.pixelDepth != 16 && t.pixelDepth != 24 && t.pixelDepth != 32)
            return false;
    } else if (t.pixelDepth != 8 && t.pixelDepth != 16) {
        return false;
    }
    if (t.colorMapType == 1 && t.mapDepth != 15 && t.mapDepth != 16 && t.mapDepth != 24 && t.mapDepth != 32)
        return false;
    return (t.descriptor & 0xC0) == 0 && (t.descriptor & 0x0F) <= 8;
}

std::string checkTga(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    TgaHeader t;
    if (!readTga(data, size, t))
        return "not a TGA file";
    report(width, t.width);
    report(height, t.height);
    std::string sizeError = checkSize(t.width, t.height);
    if (!sizeError.empty())
        return sizeError;
    const uint64_t mapBytes = t.colorMapType ? uint64_t(t.mapLength) * ((t.mapDepth + 7) / 8) : 0;
    uint64_t needed = 18 + uint64_t(t.idLength) + mapBytes;
    if (!(t.imageType & 8))
        needed += uint64_t(t.width) * t.height * ((t.pixelDepth + 7) / 8);
    if (needed > size)
        return "TGA data shorter than the picture";
    return std::string();
}

// ---------------------------------------------------------------------------
// BMP: the file and information headers, and uncompressed rows within the
// file.
std::string checkBmp(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return "not a BMP file";
    if (size < 14 + 12)
        return "BMP file shorter than its header";
    const uint32_t dataOffset = le32(data + 10);
    const uint32_t infoSize = le32(data + 14);
    int64_t w = 0, h = 0;
    uint32_t planes = 0, bits = 0, compression = 0;
    if (infoSize == 12) {
        w = le16(data + 18);
        h = le16(data + 20);
        planes = le16(data + 22);
        bits = le16(data + 24);
    } else if (infoSize >= 40 && infoSize <= 124) {
        if (size < 14 + 40)
            return "BMP file shorter than its header";
        w = int32_t(le32(data + 18));
        h = int32_t(le32(data + 22));
        planes = le16(data + 26);
        bits = le16(data + 28);
        compression = le32(data + 30);
    } else {
        return "BMP header of an unknown kind";
    }
    const uint64_t absW = uint64_t(w < 0 ? -w : w);
    const uint64_t absH = uint64_t(h < 0 ? -h : h);
    report(width, absW);
    report(height, absH);
    if (w < 0)
        return "BMP picture of negative width";
    std::string sizeError = checkSize(absW, absH);
    if (!sizeError.empty())
        return sizeError;
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return "BMP pixel format not supported";
    if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
        (compression == 3 && bits != 16 && bits != 32))
        return "BMP compression not supported";
    if (dataOffset > size || dataOffset < 14 + infoSize)
        return "BMP pixel data outside the file";
    // The decoder sizes the palette by the count the header declares, so a
    // count beyond what the pixel format can index is refused, as is a
    // palette that does not lie between the headers and the pixels.
    const uint64_t colours = infoSize >= 40 ? le32(data + 46) : 0;
    if (bits <= 8) {
        const uint64_t entries = colours == 0 ? (uint64_t(1) << bits) : colours;
        const uint64_t entryBytes = infoSize == 12 ? 3 : 4;
        if (colours > (uint64_t(1) << bits))
            return "BMP palette larger than its pixel format allows";
        if (14 + uint64_t(infoSize) + entries * entryBytes > dataOffset)
            return "BMP palette outside the file";
    } else if (colours > 256) {
        return "BMP palette larger than its pixel format allows";
    }
    if (compression == 0 || compression == 3) {
        const uint64_t rowBytes = (absW * bits + 31) / 32 * 4;
        if (rowBytes * absH > size - dataOffset)
            return "BMP data shorter than the picture";
    }
    return std::string();
}

}  // namespace

bool ImageHeader::withinLimits(uint64_t width, uint64_t height, uint64_t depth)
{
    if (width == 0 || height == 0 || depth == 0 || width > kMaxSide || height > kMaxSide || depth > kMaxSide)
        return false;
    return width * height * depth * 4 <= kMaxBytes;
}

ImageHeader::Format ImageHeader::sniff(const uint8_t* data, size_t size)
{
    if (!data)
        return Format::Unknown;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        return Format::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return Format::Jpeg;
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return Format::Dds;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return Format::Bmp;
    TgaHeader tga;
    if (readTga(data, size, tga))
        return Format::Tga;
    return Format::Unknown;
}

ImageHeader::Format ImageHeader::fromExtension(const std::string& extension)
{
    if (extension == "png")
        return Format::Png;
    if (extension == "jpg" || extension == "jpeg")
        return Format::Jpeg;
    if (extension == "dds")
        return Format::Dds;
    if (extension == "tga")
        return Format::Tga;
    if (extension == "bmp")
        return Format::Bmp;
    return Format::Unknown;
}

std::string ImageHeader::check(Format format, const uint8_t* data, size_t size, uint32_t* width, uint32_t* height)
{
    report(width, 0);
    report(height, 0);
    if (!data)
        return "no data";
    switch (format) {
    case Format::Png:
        return checkPng(data, size, width, height);
    case Format::Jpeg:
        return checkJpeg(data, size, width, height);
    case Format::Dds:
        return checkDds(data, size, width, height);
    case Format::Tga:
        return checkTga(data, size, width, height);
    case Format::Bmp:
        return checkBmp(data, size, width, height);
    case Format::Unknown:
        break;
    }
    return "unknown image format";
}

const char* ImageHeader::formatName(Format format)
{
    switch (format) {
    case Format::Png:
        return "PNG";
    case Format::Jpeg:
        return "JPEG";
    case Format::Dds:
        return "DDS";
    case Format::Tga:
        return "TGA";
    case Format::Bmp:
        return "BMP";
    case Format::Unknown:
        break;
    }
    return "unknown";
}
