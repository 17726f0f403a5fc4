#pragma once
// The profiles list file.
//
// Main thread only.

#include <cstdint>

namespace TProfilesListXmlParser {

// Whether the profiles list file exists.
bool ProfilesListExists();
// Reads it and selects the last used profile.
void LoadProfilesList();

}  // namespace TProfilesListXmlParser
