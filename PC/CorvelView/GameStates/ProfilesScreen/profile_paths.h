#pragma once
// The folders of the profile store, as wide texts without a trailing '/':
// each is composed anew from the user's application-data folder A, so a
// changed $XDG_DATA_HOME takes effect at the next call.
//
// The path conversions are for any thread; the rest is main thread only.

#include <cstdint>
#include <string>

namespace ProfilePaths {

// A path of the system as a wide text and back, byte for byte: the UTF-8
// characters become their code points and every other byte (a Latin-1
// folder name) the code point U+DC00 + byte, which SystemPath turns back
// into that byte.
std::wstring WidePath(const std::string& path);
std::string SystemPath(const std::wstring& path);

// A ("" when unknown).
std::wstring AppDataFolder();
// A + "/Gloamwick Shared".
std::wstring SharedFolder();
// A + "/Gloamwick".
std::wstring GameFolder();
// The game folder + "/" + "Episode0<n>"; no name for an episode outside 1 to 4.
std::wstring EpisodeFolder(int32_t episode);
// "0" to "4" for a slot in range, else "".
std::wstring SlotDigit(int32_t slot);
// The shared folder + "/profiles_list.xml".
std::wstring ListFile();

}  // namespace ProfilePaths
