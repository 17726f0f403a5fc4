#pragma once

#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace unbaler {

// Reads a ZIP pack: its central directory, checked before any data is read, and the data
// of each entry, stored or deflated, checked against the recorded size and CRC. Memory
// grows with the directory and a fixed buffer, never with sizes the pack claims. One
// reader serves one thread; it reads through the FILE it was given, which it does not own.
class PackReader {
public:
    // Damaged or hostile pack data: a directory that does not add up, entries whose data
    // overlap, an encrypted entry or an unknown method, data that differs from its record.
    class FormatError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Entry {
        // The recorded name: UTF-8 when the entry says so, else code page 437 as the
        // format prescribes. Empty when the name does not decode.
        wxString name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t dataOffset = 0;
    };

    // Reads the directory of `file` (opened for binary reading). Throws FormatError.
    explicit PackReader(std::FILE* file);

    // The size of the pack in bytes.
    std::uint64_t FileSize() const { return fileSize_; }

    // The entries in directory order.
    const std::vector<Entry>& Entries() const { return entries_; }

    // Hands the data of `entry` to `sink` in chunks, in order. Returns false when the sink
    // returned false (the rest is not read); throws FormatError when the data is damaged.
    bool Read(const Entry& entry, const std::function<bool(const unsigned char*, std::size_t)>& sink);

private:
    using Sink = std::function<bool(const unsigned char*, std::size_t)>;

    void ReadDirectory();
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t size);
    bool ReadStored(const Entry& entry, const Sink& sink, std::uint32_t& crc);
    bool ReadDeflated(const Entry& entry, const Sink& sink, std::uint32_t& crc);

    std::FILE* file_;
    std::uint64_t fileSize_ = 0;
    std::vector<Entry> entries_;
};

} // namespace unbaler
