// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace TVideoCutSceneXmlParser {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TVideoCutSceneXmlParser::Initialize");
}

void FreeText()
{
    LOG_PLACEHOLDER_CALL("TVideoCutSceneXmlParser::FreeText");
}

}  // namespace TVideoCutSceneXmlParser
