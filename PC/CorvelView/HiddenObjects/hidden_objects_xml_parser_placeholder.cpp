// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace THiddenObjectsXmlParser {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsXmlParser::Initialize");
}

}  // namespace THiddenObjectsXmlParser
