#pragma once
// The loading-screen lists of the episode: "/Loading/LoadingGroups.xml"
// (groups of levels that share their preloaded textures; the first level of
// a group stands for it) and "/Loading/LoadingScreens.xml" (the folders to
// preload for a level).  Both are read by position: elements are taken in
// document order whatever their names, and an entry is known by the value
// of its first attribute.  The texts are kept from Initialize to Shutdown and
// parsed again at each query; a text that is missing or does not parse is
// logged and the query answers as for a level the lists do not hold.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

namespace TLoadingXmlParser {

// The length of the path buffer GetPathToLoad answers in.
constexpr size_t kPathBufferSize = 2500;

// Reads the screens list and, only when that succeeded, the groups list of
// the current episode; kept until Shutdown.
void Initialize();
// Frees both texts.
void Shutdown();

// True for the same level (none included); false when either is none or no
// group lists both names.
bool AreLocationsInSameGroup(int32_t levelA, int32_t levelB);
// The first level of the group holding the level, 2147483647 for none, for a
// level no group holds, and for a representative that is no level.
int32_t GetCorrectLevel(int32_t level);
// The number of folders listed for the level, 0 when none.
int32_t GetPathsToLoadQuantity(int32_t level);
// The index-th folder of the level, or null; the text stays valid until the
// next call.
const char* GetPathToLoad(int32_t level, int32_t index);

}  // namespace TLoadingXmlParser
