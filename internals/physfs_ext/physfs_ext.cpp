/*
 * Wraps PhysicsFS calls so that a path in the wrong case still reaches its file. Each path call
 * asks PhysicsFS for the spelling given and turns to PathCaseLookup only when that fails, so a
 * correct spelling costs no folder listing. Both whole-file readers go through readWhole(), which
 * opens through openRead() and so gets the same fallback. The text conversions pass through 16-bit
 * buffers, as PhysicsFS works on those rather than on wchar_t.
 */
#include "physfs_ext/physfs_ext.h"

#include <physfs.h>

#include <cstring>
#include <limits>
#include <vector>

#include "logger/logger.h"
#include "physfs_ext/path_case_lookup.h"

namespace PhysFsExt {

namespace {

// Zero bytes after the content of every whole-file read: text parsers that
// step over a multi-byte character (up to 4 bytes) still stop at a zero.
constexpr size_t kZeroPadding = 4;

// Opens the path and reads it whole into a new array followed by
// kZeroPadding zero bytes.  Logs under `who` on failure and returns null.
uint8_t* readWhole(const char* who, const char* filePath, uint32_t& length)
{
    DEBUG_CHECK(filePath);
    if (!filePath)
        return nullptr;
    PHYSFS_File* file = openRead(filePath);
    if (!file) {
        LOG_MESSAGE(4, "%s: File '%s' doesn't exist", who, filePath);
        return nullptr;
    }

    const PHYSFS_sint64 fileLength = PHYSFS_fileLength(file);
    // A length PhysicsFS cannot tell, or one beyond the 32-bit count, is an
    // unreadable file.
    if (fileLength < 0 || static_cast<uint64_t>(fileLength) > std::numeric_limits<uint32_t>::max()) {
        PHYSFS_close(file);
        LOG_MESSAGE(4, "%s: Can't read file '%s'", who, filePath);
        return nullptr;
    }

    const uint32_t size = static_cast<uint32_t>(fileLength);
    // The sum is made in size_t, as a size near the 32-bit limit would wrap. An empty file still
    // gets its four zero bytes, so it yields a non-null array and differs from a failure.
    uint8_t* data = new uint8_t[static_cast<size_t>(size) + kZeroPadding];
    std::memset(data + size, 0, kZeroPadding);
    const PHYSFS_sint64 read = size ? PHYSFS_readBytes(file, data, size) : 0;
    PHYSFS_close(file);

    // A short read counts as failure, so a caller never receives partly filled data. `length` is
    // set only after this test.
    if (read != static_cast<PHYSFS_sint64>(size)) {
        delete[] data;
        LOG_MESSAGE(4, "%s: Can't read file '%s'", who, filePath);
        return nullptr;
    }
    length = size;
    return data;
}

}  // namespace

// Null gives an empty string. Bytes outside A-Z are unchanged, which leaves UTF-8 names intact.
std::string lowerCasePath(const char* filePath)
{
    std::string lower(filePath ? filePath : "");
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// PHYSFS_stat is the first test because it answers for folders as well as files. `found` is
// unchanged when the result is false.
bool findPath(const char* filePath, std::string& found)
{
    if (!filePath)
        return false;
    PHYSFS_Stat info;
    if (PHYSFS_stat(filePath, &info)) {
        found = filePath;
        return true;
    }
    return PathCaseLookup::instance().find(filePath, found);
}

PHYSFS_File* openRead(const char* filePath)
{
    if (!filePath)
        return nullptr;
    if (PHYSFS_File* file = PHYSFS_openRead(filePath))
        return file;
    std::string found;
    // If the lookup returns the same spelling, the open above has already failed on it, for
    // instance because it names a folder, and a second try would gain nothing.
    if (!PathCaseLookup::instance().find(filePath, found) || found == filePath)
        return nullptr;
    return PHYSFS_openRead(found.c_str());
}

bool exists(const char* filePath)
{
    std::string found;
    return findPath(filePath, found);
}

bool stat(const char* filePath, PHYSFS_Stat& info)
{
    if (!filePath)
        return false;
    if (PHYSFS_stat(filePath, &info))
        return true;
    std::string found;
    return PathCaseLookup::instance().find(filePath, found) && found != filePath &&
           PHYSFS_stat(found.c_str(), &info);
}

// When nothing matches, the path is passed on as given, so PhysicsFS decides the result for an
// unknown folder. Null stands for the root.
char** enumerateFiles(const char* folder)
{
    std::string found;
    return PHYSFS_enumerateFiles(findPath(folder, found) ? found.c_str() : (folder ? folder : ""));
}

uint8_t* bufferFromFile(const char* filePath, uint32_t& length)
{
    return readWhole("PhysFsExt::bufferFromFile", filePath, length);
}

char* stringFromFile(const char* filePath, uint32_t* length)
{
    uint32_t size = 0;
    uint8_t* data = readWhole("PhysFsExt::stringFromFile", filePath, size);
    if (!data)
        return nullptr;
    // Written only on success; after a failure the caller's variable keeps its old value.
    if (length)
        *length = size;
    return reinterpret_cast<char*>(data);
}

std::wstring utf8ToUcs2(const char* text)
{
    static std::vector<PHYSFS_uint16> buffer;
    if (!text)
        return std::wstring();
    const size_t bytes = std::char_traits<char>::length(text);
    // UTF-8 never needs more 16-bit units than it has bytes, so one unit per byte plus the
    // terminator is enough: "abc" gets four units, or eight bytes.
    buffer.resize(bytes + 1);
    const PHYSFS_uint64 bufferBytes = (buffer.size() * sizeof(PHYSFS_uint16)) & ~PHYSFS_uint64(1);
    PHYSFS_utf8ToUcs2(text, buffer.data(), bufferBytes);

    std::wstring result;
    result.reserve(bytes);
    for (PHYSFS_uint16 c : buffer) {
        if (!c)
            break;
        result.push_back(static_cast<wchar_t>(c));
    }
    return result;
}

std::string ucs2ToUtf8(const wchar_t* text)
{
    static std::vector<PHYSFS_uint16> units;
    static std::vector<char> buffer;
    if (!text)
        return std::string();
    const size_t count = std::char_traits<wchar_t>::length(text);
    units.resize(count + 1);
    for (size_t i = 0; i < count; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        units[i] = c > 0xFFFF ? PHYSFS_uint16('?') : static_cast<PHYSFS_uint16>(c);
    }
    units[count] = 0;
    // A 16-bit unit takes at most three bytes in UTF-8, so four per unit plus the terminator
    // cannot cut the text: five characters get 21 bytes.
    buffer.resize(count * 4 + 1);
    PHYSFS_utf8FromUcs2(units.data(), buffer.data(), buffer.size());
    return std::string(buffer.data());
}

}  // namespace PhysFsExt
