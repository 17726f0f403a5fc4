#pragma once
// Whole-file reads from the mounted resources and UTF-8 / UCS-2 conversion.
//
// The game asks for resources in lower case (ASCII letters only), while the
// files keep the names they were given.  Every call here that takes a path
// tries it as written first and then the file or folder whose name differs
// from it only in case (see PathCaseLookup); with two such names the one
// spelled as asked wins.  A missing or unreadable file is logged at level 4
// and answered with null.
//
// Thread rule: any thread, like PhysicsFS itself.

#include <physfs.h>

#include <cstdint>
#include <string>

namespace PhysFsExt {

// The whole file; its size goes to `length`.  Four zero bytes follow the
// content (not counted).  The caller frees the array with delete[].
uint8_t* bufferFromFile(const char* filePath, uint32_t& length);

// The whole file followed by four zero bytes, so that a text parser stepping
// over a multi-byte character at the end still meets a zero; `length` (when
// given) receives the size without them.  The caller frees the array with
// delete[].
char* stringFromFile(const char* filePath, uint32_t* length = nullptr);

// UTF-8 text to 16-bit characters (one wchar_t per UCS-2 unit).
std::wstring utf8ToUcs2(const char* text);

// 16-bit characters to UTF-8.  Characters beyond the 16-bit range have no
// UCS-2 form and come out as '?'.
std::string ucs2ToUtf8(const wchar_t* text);

// The path with its ASCII letters turned to lower case, as the game names
// resources.
std::string lowerCasePath(const char* filePath);

// The path as the mounted resources spell it: `filePath` when it exists as
// written, else the path that differs from it only in case.  False when
// neither exists.
bool findPath(const char* filePath, std::string& found);

// PHYSFS_openRead of the file, found whatever the case of its name; null when
// there is none.  The caller closes it with PHYSFS_close.
PHYSFS_File* openRead(const char* filePath);

// Whether a file or folder of that name exists, whatever its case.
bool exists(const char* filePath);

// PHYSFS_stat of the file or folder, found whatever the case of its name.
bool stat(const char* filePath, PHYSFS_Stat& stat);

// PHYSFS_enumerateFiles of the folder, found whatever the case of its name:
// the real names of its entries.  The caller frees the list with
// PHYSFS_freeList; null when PhysicsFS is not running.
char** enumerateFiles(const char* folder);

}  // namespace PhysFsExt
