// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace TGroupsXmlParser {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::Shutdown");
}

void ClearGroups()
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::ClearGroups");
}

void ResetGroups()
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::ResetGroups");
}

void InitializeGroupsFromXml()
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::InitializeGroupsFromXml");
}

void AddGroupEntry(const char* group, const char* object, int32_t hidden)
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::AddGroupEntry");
}

void SetGroupVisibility(const char* group, bool visible)
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::SetGroupVisibility");
}

void HideFlaggedObjects()
{
    LOG_PLACEHOLDER_CALL("TGroupsXmlParser::HideFlaggedObjects");
}

}  // namespace TGroupsXmlParser
