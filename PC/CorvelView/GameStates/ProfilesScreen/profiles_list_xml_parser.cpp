// The profiles list's reading beyond its existence check stays in the
// placeholder until the profile store is built.

#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"

#include <cstdio>

#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "platform/win32/win32.h"

namespace TProfilesListXmlParser {

bool ProfilesListExists()
{
    const std::string path = platformToUtf8(ProfilePaths::ListFile());
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

}  // namespace TProfilesListXmlParser
