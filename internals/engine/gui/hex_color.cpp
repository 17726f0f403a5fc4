/*
 * Scans the text once, skipping blanks and prefix, then shifting digits in; the std::string
 * overload goes through its C string, so an embedded null ends the text there.
 */
#include "engine/gui/hex_color.h"

namespace Gui {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

uint32_t parseHexColor(const char* text, uint32_t preset)
{
    if (!text)
        return preset;
    const char* p = text;
    while (isBlank(*p))
        ++p;
    // "0x" counts as a prefix only when a digit follows it; "0xZ" reads 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigit(p[2]) >= 0)
        p += 2;
    uint32_t value = 0;
    int digits = 0;
    // The terminating null is no hex digit, so the loop stops at the end of the text. "80FF" grows
    // as 8, 0x80, 0x80F, 0x80FF.
    for (; digits < 8; ++digits, ++p) {
        const int digit = hexDigit(*p);
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return digits > 0 ? value : preset;
}

uint32_t parseHexColor(const std::string& text, uint32_t preset)
{
    return parseHexColor(text.c_str(), preset);
}

}  // namespace Gui
