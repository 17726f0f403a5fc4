// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/LoadingXmlParser/loading_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace TLoadingXmlParser {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TLoadingXmlParser::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TLoadingXmlParser::Shutdown");
}

}  // namespace TLoadingXmlParser
