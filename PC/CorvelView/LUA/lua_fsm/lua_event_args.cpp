/*
 * Turns a list of strings into quoted argument text and back. join quotes the values one by one;
 * parse walks a single pointer through the text, and readLiteral or readNumber moves it past a
 * value only on success. The two directions are not exact mirrors: join writes an empty list as
 * '', which parse reads as one empty string.
 */
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A plain decimal number at `p`: sign, digits with an optional fraction, an
// optional exponent.  Advances `p` past it; false when there is none.
bool readNumber(const char*& p, std::string& out)
{
    const char* start = p;
    const char* q = p;
    if (*q == '-' || *q == '+')
        ++q;
    bool digits = false;
    while (isDigit(*q)) {
        ++q;
        digits = true;
    }
    if (*q == '.') {
        ++q;
        while (isDigit(*q)) {
            ++q;
            digits = true;
        }
    }
    // Digits may be missing on one side of the point, so 5. and .5 pass, but a lone sign or point
    // does not.
    if (!digits)
        return false;
    // An exponent mark must have digits after it: 1e-5 is taken whole, while 1e fails the number
    // instead of yielding 1.
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '-' || *e == '+')
            ++e;
        if (!isDigit(*e))
            return false;
        while (isDigit(*e))
            ++e;
        q = e;
    }
    out.assign(start, q);
    p = q;
    return true;
}

// A single-quoted literal at `p` (which points at the opening quote).
bool readLiteral(const char*& p, std::string& out)
{
    const char* q = p + 1;
    out.clear();
    for (;;) {
        const char c = *q;
        if (c == '\0')
            return false;
        if (c == '\'') {
            p = q + 1;
            return true;
        }
        if (c == '\\') {
            const char next = q[1];
            // A backslash at the very end makes next the terminator, which is refused here, so q
            // never steps past the end of the text.
            if (next != '\\' && next != '\'' && next != '"')
                return false;
            out += next;
            q += 2;
            continue;
        }
        out += c;
        ++q;
    }
}

}  // namespace

namespace LuaEventArgs {

std::string quote(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    for (char c : text) {
        // For example, it's is written as 'it\'s'.
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    out += '\'';
    return out;
}

std::string join(const std::vector<std::string>& values)
{
    if (values.empty())
        return "''";
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += quote(values[i]);
    }
    return out;
}

bool parse(const char* text, std::vector<std::string>& values)
{
    values.clear();
    if (!text)
        return false;
    const char* p = text;
    while (isBlank(*p))
        ++p;
    // Blank text is a valid list of no values, unlike a null pointer.
    if (*p == '\0')
        return true;
    for (;;) {
        std::string value;
        if (*p == '\'') {
            if (!readLiteral(p, value))
                return false;
        } else if (!readNumber(p, value)) {
            return false;
        }
        values.push_back(value);
        while (isBlank(*p))
            ++p;
        if (*p == '\0')
            return true;
        if (*p != ',')
            return false;
        // A value must follow the comma, so a trailing comma ends in readNumber and fails the
        // whole text.
        ++p;
        while (isBlank(*p))
            ++p;
    }
}

}  // namespace LuaEventArgs
