#pragma once
// Whole-file reads from the mounted resources and UTF-8 / UCS-2 conversion.
//
// Resource paths are matched in lower case: every content file is stored under
// a lower-case path, and the path given here is lower-cased (ASCII letters
// only) before PhysicsFS is asked.  A missing or unreadable file is logged at
// level 4 and answered with null.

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

// The path as PhysicsFS is asked for it: ASCII letters turned to lower case.
std::string lowerCasePath(const char* filePath);

}  // namespace PhysFsExt
