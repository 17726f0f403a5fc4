/*
 * Measures the source, picks a cut point and zeroes the rest of the field, so the fill also
 * supplies the terminator; loaded fields get the same zero tail.
 */
#include "bounded_text/bounded_text.h"

#include <cstring>

#include "logger/logger.h"

namespace {

// Whether the byte continues a UTF-8 sequence (10xxxxxx).
bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool copyTextBounded(char* destination, size_t capacity, const char* source, const char* what)
{
    if (!destination || capacity == 0)
        return false;
    if (!source)
        source = "";
    const size_t limit = capacity - 1;
    // Reads at most `capacity` bytes; a result equal to `capacity` means the text is too long.
    const size_t length = strnlen(source, capacity);
    size_t copied = length;
    if (length > limit) {
        copied = limit;
        // A sequence cut in two would show as a broken character: drop the
        // part that fits.
        if (copied > 0 && isContinuation(source[copied])) {
            // With capacity 4, "ab€" starts at 3 bytes; the third is the lead byte of the sign, so
            // 2 bytes remain.
            while (copied > 0 && isContinuation(source[copied - 1]))
                --copied;
            if (copied > 0 && (static_cast<unsigned char>(source[copied - 1]) & 0xC0) == 0xC0)
                --copied;
        }
    }
    std::memcpy(destination, source, copied);
    std::memset(destination + copied, 0, capacity - copied);
    if (length > limit) {
        LOG_MESSAGE(3, "%s: text \"%.*s...\" is longer than %zu characters, truncated", what ? what : "",
                    static_cast<int>(copied), source, limit);
        return false;
    }
    return true;
}

bool terminateTextField(char* field, size_t capacity)
{
    if (!field || capacity == 0)
        return false;
    const bool terminated = field[capacity - 1] == 0;
    // Written before strlen, which could otherwise run past the field.
    field[capacity - 1] = 0;
    const size_t length = std::strlen(field);
    std::memset(field + length, 0, capacity - length);
    return terminated;
}
