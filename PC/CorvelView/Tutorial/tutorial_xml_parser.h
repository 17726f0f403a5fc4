#pragma once
// Reads one tutorial type's definition from "GUI/Tutorial/tutorials.xml" and
// hands it to TTutorialView's setters as it goes.
//
// Main thread only.

namespace TTutorialXmlParser {

// Applies the definition of `type`.  A file that cannot be read or parsed, or
// a missing type, element or attribute stops the reading (logged); what was
// set before stays.  Without "action_rect" the rectangle is the whole screen.
void InitFromXML(const char* type);

}  // namespace TTutorialXmlParser
