// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/SoundPlayer/sound_player_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace TSoundPlayerXmlParser {

void ParsePlaylistList()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayerXmlParser::ParsePlaylistList");
}

}  // namespace TSoundPlayerXmlParser
