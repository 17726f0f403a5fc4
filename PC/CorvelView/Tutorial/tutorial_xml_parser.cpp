/*
 * Turns one named entry of the tutorials file into a run of setter calls on TTutorialView, keeping
 * nothing between calls. The lookup goes from the root element to the child named after the type,
 * then through its parts in a fixed order: gray layer, background, text, arrow, action rectangle.
 * Each part is read and handed over before the next is looked up, so a definition that breaks off
 * halfway has already changed the earlier parts.
 */
#include "CorvelView/Tutorial/tutorial_xml_parser.h"

#include <tinyxml.h>

#include <string>

#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/xml_file_reader.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

constexpr const char* kTutorialsFile = "GUI/Tutorial/tutorials.xml";

// Callers chain the result without a null test, because a missing child ends the whole reading.
const TiXmlElement* child(const TiXmlElement* element, const char* name)
{
    return TiXmlExt::getFirstChildChecked(element, name);
}

int32_t number(const TiXmlElement* element, const char* name)
{
    return TiXmlExt::readAttrChecked<int32_t>(element, name);
}

std::string text(const TiXmlElement* element, const char* name)
{
    return TiXmlExt::readAttrChecked<std::string>(element, name);
}

}  // namespace

namespace TTutorialXmlParser {

void InitFromXML(const char* type)
{
    // A std::string must not be built from a null pointer, so a null type becomes an empty name.
    const std::string name = type ? type : "";
    XmlFileReader::read(XML_FILE_READER_CALLER, "TTutorialXmlParser", kTutorialsFile, [&](const TiXmlDocument& document) {
        const TiXmlElement* definition = child(TiXmlExt::getFirstChildChecked(&document, "tutorials"), name.c_str());
        const std::string grayPath = text(child(definition, "gray_background"), "path");
        const TiXmlElement* grayPosition = child(definition, "gray_background_position");
        // All the arguments are read before the setter runs, so a missing coordinate leaves this
        // part wholly as it was. The path's characters live only until the lambda returns.
        TTutorialView::SetGrayBackground(grayPath.c_str(), number(grayPosition, "x"), number(grayPosition, "y"));
        const std::string backgroundPath = text(child(definition, "background"), "path");
        const TiXmlElement* backgroundPosition = child(definition, "background_position");
        TTutorialView::SetBackground(backgroundPath.c_str(), number(backgroundPosition, "x"),
                                     number(backgroundPosition, "y"));
        const TiXmlElement* label = child(definition, "label");
        const TiXmlElement* margins = child(label, "margins");
        const int32_t left = number(margins, "left");
        const int32_t right = number(margins, "right");
        const int32_t top = number(margins, "top");
        const int32_t bottom = number(margins, "bottom");
        const std::string font = text(child(label, "font"), "type");
        const std::string key = text(child(label, "text"), "value");
        TTutorialView::SetText(left, right, top, bottom, font.c_str(), key.c_str());
        const TiXmlElement* arrow = child(definition, "arrow");
        const std::string arrowPath = text(child(arrow, "resource"), "path");
        const TiXmlElement* arrowPosition = child(arrow, "position");
        TTutorialView::SetArrow(arrowPath.c_str(), number(arrowPosition, "x"), number(arrowPosition, "y"));
        // The angle has its own setter: if it is missing, the new texture and position stand with
        // the angle set earlier.
        TTutorialView::SetArrowAngle(number(child(arrow, "angle"), "degrees"));
        // The unchecked lookup makes this element optional, but once it is there all four
        // attributes are required.
        if (const TiXmlElement* rect = definition->FirstChildElement("action_rect"))
            TTutorialView::SetActionRect(number(rect, "x"), number(rect, "y"), number(rect, "width"),
                                         number(rect, "height"));
        else
            TTutorialView::SetActionRect(0, 0, 1024, 768);
    });
}

}  // namespace TTutorialXmlParser
