// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/SplashScreensXmlParser/splash_screens_xml_parser.h"

#include "CorvelModel/placeholder_log.h"

namespace TSplashScreensXmlParser {

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TSplashScreensXmlParser::Shutdown");
}

}  // namespace TSplashScreensXmlParser
