/*
 * Builds a whole archive in memory and puts it on disk in one go. Callers queue entries with
 * add(); write() then walks the queue once, appending each header and its data to one string and
 * the matching directory record to a second. The directory and a closing record go after the last
 * entry, so their offset and size are known by then. write() leaves the queue alone, so it can be
 * called again for another path.
 */
#pragma once
// Writes a ZIP archive whose entries are stored (not compressed), for test
// fixtures that mount an archive.

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

class ZipWriter {
public:
    // Adds a file; `name` uses '/' between folders.  The DOS date and time are
    // written as given (defaults: 2020-01-01 00:00:00).
    void add(const std::string& name, const std::string& data, uint16_t dosTime = 0,
             uint16_t dosDate = (40 << 9) | (1 << 5) | 1)
    {
        entries_.push_back({name, data, dosTime, dosDate});
    }

    bool write(const std::string& path) const
    {
        std::string out;
        std::string central;
        for (const Entry& e : entries_) {
            // Taken before the header is appended, because the directory must point at the start
            // of the entry. With a 5-byte name and 10 data bytes in the first entry, the second
            // starts at 30 + 5 + 10 = 45.
            const uint32_t offset = static_cast<uint32_t>(out.size());
            const uint32_t crc = crc32(e.data);
            const auto size = static_cast<uint32_t>(e.data.size());
            put32(out, 0x04034b50);
            put16(out, 10);  // version needed
            put16(out, 0);   // flags
            put16(out, 0);   // stored
            put16(out, e.time);
            put16(out, e.date);
            put32(out, crc);
            // Compressed and plain size are the same number, since the data is stored.
            put32(out, size);
            put32(out, size);
            put16(out, static_cast<uint16_t>(e.name.size()));
            put16(out, 0);
            out += e.name;
            out += e.data;

            put32(central, 0x02014b50);
            put16(central, 0x031e);  // made by: Unix
            put16(central, 10);
            put16(central, 0);
            put16(central, 0);
            put16(central, e.time);
            put16(central, e.date);
            put32(central, crc);
            put32(central, size);
            put32(central, size);
            put16(central, static_cast<uint16_t>(e.name.size()));
            put16(central, 0);  // extra
            put16(central, 0);  // comment
            put16(central, 0);  // disk
            put16(central, 0);  // internal attributes
            // The upper half holds the Unix mode, here a regular file with rw-r--r--.
            put32(central, (0100644u << 16));
            put32(central, offset);
            central += e.name;
        }
        // Must be read before the directory is appended, or it would point past it.
        const uint32_t centralOffset = static_cast<uint32_t>(out.size());
        out += central;
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<uint16_t>(entries_.size()));
        put16(out, static_cast<uint16_t>(entries_.size()));
        put32(out, static_cast<uint32_t>(central.size()));
        put32(out, centralOffset);
        put16(out, 0);

        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        return static_cast<bool>(file);
    }

    static uint32_t crc32(const std::string& data)
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : data) {
            crc ^= c;
            // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
            // polynomial is applied only when the bit shifted out is 1. Empty data skips both
            // loops and yields 0.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xFFFFFFFFu;
    }

private:
    struct Entry {
        std::string name;
        std::string data;
        uint16_t time;
        uint16_t date;
    };

    static void put16(std::string& s, uint16_t v)
    {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    static void put32(std::string& s, uint32_t v)
    {
        // Low half first gives little-endian order: 0x04034b50 becomes the bytes 50 4B 03 04.
        put16(s, static_cast<uint16_t>(v & 0xFFFF));
        put16(s, static_cast<uint16_t>(v >> 16));
    }

    std::vector<Entry> entries_;
};
