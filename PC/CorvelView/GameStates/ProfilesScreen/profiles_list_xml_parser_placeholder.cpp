// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace TProfilesListXmlParser {

void LoadProfilesList()
{
    LOG_PLACEHOLDER_CALL("TProfilesListXmlParser::LoadProfilesList");
}

}  // namespace TProfilesListXmlParser
