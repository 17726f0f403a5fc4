/*
 * Computes a reflected CRC-32 one byte at a time from a table built at compile time, then reverses
 * its bytes.
 */
#include "name/name.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1u) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = makeTable();

}  // namespace

uint32_t crc32(const void* bytes, uint32_t length)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint32_t r = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < length; ++i)
        r = (r >> 8) ^ kTable[(p[i] ^ r) & 0xFFu];
    const uint32_t v = ~r;
    // Swaps the byte order: 0x352441C2 for "abc" becomes 0xC2412435.
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

uint32_t crc32OfString(const char* text)
{
    return crc32(text, static_cast<uint32_t>(std::strlen(text)));
}

// Hashes the full size, embedded zero bytes included, whereas crc32OfString stops at the first
// one.
uint32_t crc32OfStdString(const std::string& text)
{
    return crc32(text.data(), static_cast<uint32_t>(text.size()));
}
