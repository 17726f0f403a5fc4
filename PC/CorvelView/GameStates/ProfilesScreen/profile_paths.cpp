/*
 * Composes the profile store's paths as wide texts and converts between those and the system's
 * bytes. AppDataFolder widens the platform's folder and the other folders append to it, so a byte
 * in it that is not UTF-8 travels along as a marked code point until SystemPath restores it. The
 * functions here only build text; none creates or checks a folder.
 */
#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"

#include "platform/folders/known_folders.h"
#include "platform/win32/win32.h"

namespace {

// Bytes that are no part of a UTF-8 character travel as the code points
// U+DC80 to U+DCFF, which no valid text holds.
constexpr uint32_t kRawByteBase = 0xDC00;

// The length of the UTF-8 character at `text`, 0 when it is not one; its
// code point in `code`.
size_t utf8Character(const unsigned char* text, size_t left, uint32_t& code)
{
    const unsigned char lead = text[0];
    size_t length = 0;
    uint32_t smallest = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    // A Latin-1 0xE9 looks like the lead of three bytes; at the end of the text it stops here and
    // is kept as a raw byte.
    if (length > left)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    // Overlong forms are refused, as C0 80 gives 0, below 0x80. So are surrogates: ED B2 80 would
    // decode to U+DC80 and come back from SystemPath as the single byte 80.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

namespace ProfilePaths {

std::wstring WidePath(const std::string& path)
{
    std::wstring wide;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(path.data());
    for (size_t i = 0; i < path.size();) {
        uint32_t code = 0;
        const size_t length = utf8Character(bytes + i, path.size() - i, code);
        if (length == 0) {
            wide += static_cast<wchar_t>(kRawByteBase + bytes[i]);
            // Only the one byte is passed over, so the next may still start a valid character.
            ++i;
        } else {
            wide += static_cast<wchar_t>(code);
            i += length;
        }
    }
    return wide;
}

std::string SystemPath(const std::wstring& path)
{
    std::string bytes;
    std::wstring run;
    for (const wchar_t c : path) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code >= kRawByteBase + 0x80 && code <= kRawByteBase + 0xFF) {
            // The text gathered so far goes out before the raw byte, which keeps the order.
            bytes += platformToUtf8(run);
            run.clear();
            bytes += static_cast<char>(code - kRawByteBase);
        } else {
            run += c;
        }
    }
    return bytes + platformToUtf8(run);
}

std::wstring AppDataFolder()
{
    return WidePath(platformUserDataFolder());
}

std::wstring SharedFolder()
{
    return AppDataFolder() + L"/Gloamwick Shared";
}

std::wstring GameFolder()
{
    return AppDataFolder() + L"/Gloamwick";
}

std::wstring EpisodeFolder(int32_t episode)
{
    std::wstring folder = GameFolder() + L"/";
    if (episode >= 1 && episode <= 4)
        folder += L"Episode0" + std::to_wstring(episode);
    return folder;
}

std::wstring SlotDigit(int32_t slot)
{
    return slot >= 0 && slot <= 4 ? std::to_wstring(slot) : std::wstring();
}

std::wstring ListFile()
{
    return SharedFolder() + L"/profiles_list.xml";
}

}  // namespace ProfilePaths
