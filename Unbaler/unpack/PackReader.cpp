/*
 * Finds the end record of a ZIP pack, reads the central directory into the entry list, and later
 * streams an entry's bytes to a callback. Construction does the whole directory pass, so an object
 * that exists has entries with known methods and data ranges inside the pack. Read then picks the
 * stored or the inflating path, and both feed one running CRC that Read compares at the end. File
 * access goes through ReadAt, which checks bounds against the size measured in the constructor and
 * seeks before reading, so calls do not depend on the file position.
 */
#include "unpack/PackReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include <sys/types.h>

namespace unbaler {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagUtf8 = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// Code points of the bytes 0x80 to 0xFF in code page 437, the ZIP format's name encoding
// for entries without the UTF-8 flag.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::uint16_t Get16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Get32(const unsigned char* p)
{
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int and shifted
    // by 24, would not fit a signed 32-bit value.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t Get64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(Get32(p)) | static_cast<std::uint64_t>(Get32(p + 4)) << 32;
}

// The one way to report bad pack data; Run catches this type and replaces the reason with its own
// format error message.
[[noreturn]] void Fail(const char* why)
{
    throw PackReader::FormatError(why);
}

wxString DecodeName(const unsigned char* bytes, std::size_t size, bool utf8)
{
    if (utf8)
        return wxString::FromUTF8(reinterpret_cast<const char*>(bytes), size);
    wxString name;
    name.reserve(size);
    // The table starts at byte 0x80, hence the subtraction: byte 0x81 reads index 1 and gives
    // U+00FC.
    for (std::size_t i = 0; i < size; ++i)
        name += bytes[i] < 0x80 ? static_cast<wxUniChar>(bytes[i]) : wxUniChar(kCp437High[bytes[i] - 0x80]);
    return name;
}

// Replaces the recorded 32-bit values that overflowed by those of the ZIP64 extra field.
void ApplyZip64(const unsigned char* extra, std::size_t size, std::uint64_t& uncompressed,
    std::uint64_t& compressed, std::uint64_t& offset)
{
    // Walks blocks of a 2-byte id, a 2-byte length and the payload. One to three bytes left at the
    // end cannot hold a block header and are ignored.
    for (std::size_t at = 0; at + 4 <= size;) {
        const std::uint16_t id = Get16(extra + at);
        const std::size_t length = Get16(extra + at + 2);
        if (at + 4 + length > size)
            Fail("extra field past its record");
        if (id == 0x0001) {
            const unsigned char* field = extra + at + 4;
            std::size_t left = length;
            // The field holds 8-byte values just for the saturated ones, in this order, so a value
            // that did not overflow takes up no room. With only the offset at 0xFFFFFFFF, the
            // first 8 bytes are the offset.
            for (std::uint64_t* value : {&uncompressed, &compressed, &offset}) {
                if (*value != 0xFFFFFFFFu)
                    continue;
                if (left < 8)
                    Fail("short ZIP64 field");
                *value = Get64(field);
                field += 8;
                left -= 8;
            }
            return;
        }
        at += 4 + length;
    }
}

// Inflate state released on every way out.
struct Inflater {
    // Zeroed before inflateInit2, which reads the allocator pointers; null ones select zlib's own
    // allocator.
    z_stream stream{};
    bool ready = false;
    // Negative window bits select raw deflate, the form ZIP stores: no zlib header and no trailing
    // checksum, so the CRC is left to Read.
    Inflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
    // A copy would end the same zlib state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

} // namespace

// The caller must keep the file open for as long as it calls Read. The size has to be set before
// ReadDirectory, because ReadAt measures against it.
PackReader::PackReader(std::FILE* file) : file_(file)
{
    if (std::fseek(file_, 0, SEEK_END) != 0)
        Fail("not seekable");
    const off_t size = ::ftello(file_);
    if (size < 0)
        Fail("not seekable");
    fileSize_ = static_cast<std::uint64_t>(size);
    ReadDirectory();
}

void PackReader::ReadAt(std::uint64_t offset, void* buffer, std::size_t size)
{
    // Compares with the room left instead of adding, since offset + size could wrap for a huge
    // offset. In a pack of 100 bytes, 20 bytes at offset 90 fail because 20 exceeds 10.
    if (offset > fileSize_ || size > fileSize_ - offset)
        Fail("read past the end of the pack");
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0
        || std::fread(buffer, 1, size, file_) != size)
        Fail("read error");
}

void PackReader::ReadDirectory()
{
    // The end record lies within the last 22 + 65535 bytes (its comment at most 65535).
    const std::size_t tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize_, 22 + 65535));
    if (tailSize < 22)
        Fail("no end record");
    std::vector<unsigned char> tail(tailSize);
    const std::uint64_t tailStart = fileSize_ - tailSize;
    ReadAt(tailStart, tail.data(), tailSize);
    // One past the last possible position, as the loop decrements before it tests. A 22-byte pack
    // starts at 1 and tests position 0.
    std::size_t end = tailSize - 22 + 1;
    bool found = false;
    while (!found && end > 0) {
        --end;
        // The backward scan takes the last match. The signature bytes may also occur inside a
        // comment, so the record's comment must fit in what follows it.
        found = Get32(&tail[end]) == kEndSignature && end + 22 + Get16(&tail[end + 20]) <= tailSize;
    }
    if (!found)
        Fail("no end record");
    const unsigned char* record = &tail[end];
    std::uint64_t count = Get16(record + 10);
    std::uint64_t directorySize = Get32(record + 12);
    std::uint64_t directoryOffset = Get32(record + 16);
    // Absolute position that the directory must not pass: the end record here, or the ZIP64 end
    // record once that is used.
    std::uint64_t directoryLimit = tailStart + end;
    if (count == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
        unsigned char locator[20];
        if (directoryLimit < sizeof locator)
            Fail("no ZIP64 locator");
        ReadAt(directoryLimit - sizeof locator, locator, sizeof locator);
        // Without a locator the 16- and 32-bit values stand, since a pack may really hold 65535
        // entries.
        if (Get32(locator) == kEnd64LocatorSignature) {
            const std::uint64_t at = Get64(locator + 8);
            unsigned char record64[56];
            ReadAt(at, record64, sizeof record64);
            if (Get32(record64) != kEnd64Signature || at > directoryLimit - sizeof locator)
                Fail("bad ZIP64 end record");
            count = Get64(record64 + 32);
            directorySize = Get64(record64 + 40);
            directoryOffset = Get64(record64 + 48);
            directoryLimit = at;
        }
    }
    if (directoryOffset > directoryLimit || directorySize > directoryLimit - directoryOffset)
        Fail("directory outside the pack");
    // Every record takes at least 46 bytes: a count beyond that is a lie.
    if (count > directorySize / 46)
        Fail("entry count larger than the directory");

    // The checks above keep this allocation within the size of the pack itself.
    std::vector<unsigned char> directory(static_cast<std::size_t>(directorySize));
    ReadAt(directoryOffset, directory.data(), directory.size());

    // Each entry's local header and data; none may overlap another or the directory.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    entries_.reserve(static_cast<std::size_t>(count));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The subtraction cannot wrap, because the length check below keeps the position within
        // the directory.
        if (directory.size() - at < 46 || Get32(&directory[at]) != kCentralSignature)
            Fail("damaged directory record");
        const unsigned char* central = &directory[at];
        const std::uint16_t flags = Get16(central + 8);
        const std::size_t nameSize = Get16(central + 28);
        const std::size_t extraSize = Get16(central + 30);
        const std::size_t commentSize = Get16(central + 32);
        if (directory.size() - at - 46 < nameSize + extraSize + commentSize)
            Fail("directory record past the directory");
        Entry entry;
        entry.method = Get16(central + 10);
        entry.crc = Get32(central + 16);
        entry.compressedSize = Get32(central + 20);
        entry.size = Get32(central + 24);
        std::uint64_t localOffset = Get32(central + 42);
        // Must run before the sizes are compared and the offset is used, as it rewrites all three
        // in place.
        ApplyZip64(central + 46 + nameSize, extraSize, entry.size, entry.compressedSize, localOffset);
        entry.name = DecodeName(central + 46, nameSize, (flags & kFlagUtf8) != 0);
        at += 46 + nameSize + extraSize + commentSize;

        if (flags & kFlagEncrypted)
            Fail("encrypted entry");
        if (entry.method != kMethodStored && entry.method != kMethodDeflated)
            Fail("unknown compression method");
        // ReadStored counts by the uncompressed size while the bounds check below uses the
        // compressed one; equality makes that check cover both.
        if (entry.method == kMethodStored && entry.compressedSize != entry.size)
            Fail("stored entry with two sizes");

        unsigned char local[30];
        ReadAt(localOffset, local, sizeof local);
        if (Get32(local) != kLocalSignature)
            Fail("no local header");
        // The local header has its own name and extra lengths, which may differ from the
        // directory's. A header at 100 with a 5-byte name and no extra field puts the data at 135.
        entry.dataOffset = localOffset + sizeof local + Get16(local + 26) + Get16(local + 28);
        if (entry.dataOffset > directoryOffset || entry.compressedSize > directoryOffset - entry.dataOffset)
            Fail("entry data past the directory");
        spans.emplace_back(localOffset, entry.dataOffset + entry.compressedSize);
        entries_.push_back(std::move(entry));
    }
    // Once sorted by start, comparing neighbours is enough. Spans that touch, such as 0 to 50 and
    // 50 to 90, pass; two records sharing one local header do not.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second)
            Fail("entries overlap");
}

// Chunks reach the sink before the CRC is known, so a caller must discard what it received if this
// throws. A read the sink stopped has a partial CRC and skips the comparison.
bool PackReader::Read(const Entry& entry, const Sink& sink)
{
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    const bool whole = entry.method == kMethodStored ? ReadStored(entry, sink, crc)
                                                     : ReadDeflated(entry, sink, crc);
    if (whole && crc != entry.crc)
        Fail("CRC mismatch");
    return whole;
}

bool PackReader::ReadStored(const Entry& entry, const Sink& sink, std::uint32_t& crc)
{
    std::vector<unsigned char> chunk(kChunk);
    // An entry of 150000 bytes arrives as 65536, 65536 and 18928. An empty one makes no sink call
    // and keeps the initial CRC.
    for (std::uint64_t done = 0; done < entry.size;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, entry.size - done));
        ReadAt(entry.dataOffset + done, chunk.data(), count);
        crc = static_cast<std::uint32_t>(crc32(crc, chunk.data(), static_cast<uInt>(count)));
        done += count;
        if (!sink(chunk.data(), count))
            return false;
    }
    return true;
}

bool PackReader::ReadDeflated(const Entry& entry, const Sink& sink, std::uint32_t& crc)
{
    Inflater inflater;
    // Failed setup says nothing about the pack, so it is not a FormatError; Unpack's general
    // handler deals with it.
    if (!inflater.ready)
        throw std::bad_alloc();
    z_stream& z = inflater.stream;
    std::vector<unsigned char> input(kChunk);
    std::vector<unsigned char> output(kChunk);
    std::uint64_t consumed = 0;
    std::uint64_t produced = 0;
    for (;;) {
        // Refills once inflate has used up the buffer; bytes still waiting there would otherwise
        // be overwritten. The consumed count covers bytes loaded, not bytes decoded.
        if (z.avail_in == 0 && consumed < entry.compressedSize) {
            const std::size_t count =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, entry.compressedSize - consumed));
            ReadAt(entry.dataOffset + consumed, input.data(), count);
            consumed += count;
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(count);
        }
        z.next_out = output.data();
        z.avail_out = static_cast<uInt>(output.size());
        const int state = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = output.size() - z.avail_out;
        // A call that makes no progress returns Z_BUF_ERROR with nothing produced and fails here,
        // so truncated input cannot loop forever.
        if (state != Z_OK && state != Z_STREAM_END && !(state == Z_BUF_ERROR && got > 0))
            Fail("damaged deflate data");
        // More than the recorded size is damaged data, whatever the rest holds.
        if (got > entry.size - produced)
            Fail("entry longer than recorded");
        produced += got;
        crc = static_cast<std::uint32_t>(crc32(crc, output.data(), static_cast<uInt>(got)));
        if (got > 0 && !sink(output.data(), got))
            return false;
        if (state == Z_STREAM_END) {
            if (produced != entry.size)
                Fail("entry shorter than recorded");
            return true;
        }
        // Catches the turn that swallowed the last input without output or an end marker; no later
        // turn could add data.
        if (got == 0 && z.avail_in == 0 && consumed == entry.compressedSize)
            Fail("deflate data ends early");
    }
}

} // namespace unbaler
