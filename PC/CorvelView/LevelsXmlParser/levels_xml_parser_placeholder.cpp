// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace TLevelsXmlParser {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TLevelsXmlParser::Initialize");
}

void LoadLocationsXmlFileTexts()
{
    LOG_PLACEHOLDER_CALL("TLevelsXmlParser::LoadLocationsXmlFileTexts");
}

void InitializeLevelModels()
{
    LOG_PLACEHOLDER_CALL("TLevelsXmlParser::InitializeLevelModels");
}

void InitializeLevelViewFromXml(int32_t level)
{
    LOG_PLACEHOLDER_CALL("TLevelsXmlParser::InitializeLevelViewFromXml");
}

void FreeLocationsXmlFileTexts()
{
    LOG_PLACEHOLDER_CALL("TLevelsXmlParser::FreeLocationsXmlFileTexts");
}

const char* GetLevelName(int32_t index)
{
    LOG_PLACEHOLDER_CALL("TLevelsXmlParser::GetLevelName");
    return "";
}

}  // namespace TLevelsXmlParser
