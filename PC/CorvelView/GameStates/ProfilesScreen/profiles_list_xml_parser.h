#pragma once
// The profiles list file.
//
// Main thread only.

#include <cstdint>

namespace TProfilesListXmlParser {

// Whether "A/Gloamwick Shared/profiles_list.xml" can be opened for reading.
bool ProfilesListExists();
// Reads it and selects the last used profile.
void LoadProfilesList();

}  // namespace TProfilesListXmlParser
