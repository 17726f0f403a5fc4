#pragma once
// The profiles list file.
//
// Main thread only.

#include <cstdint>

namespace TProfilesListXmlParser {

// Whether "A/Gloamwick Shared/profiles_list.xml" can be opened for reading.
bool ProfilesListExists();
// Reads it and selects the last used profile; when the list names none
// that is listed, the current one stays (the first listed one while none is
// current), and its name becomes the current profile name.  True when a
// listed profile is current after it; false (logged) for a list that cannot
// be read, which leaves the records as they were, and for a list without
// profiles.
bool LoadProfilesList();
// The start of a profile's use: LoadProfilesList when the list exists.  A
// list that exists but gives no profile is kept aside (KeepFileAside), so
// the player makes a new one and nothing overwrites it.  True when a listed
// profile is current.
bool ReadProfilesList();

}  // namespace TProfilesListXmlParser
