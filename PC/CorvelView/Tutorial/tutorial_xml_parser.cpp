#include "CorvelView/Tutorial/tutorial_xml_parser.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/resource_man.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

constexpr const char* kTutorialsFile = "GUI/Tutorial/tutorials.xml";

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
    uint32_t length = 0;
    std::unique_ptr<char[]> content(PhysFsExt::stringFromFile(kTutorialsFile, &length));
    if (!content) {
        LOG_MESSAGE(3, "TTutorialXmlParser: could not open file \"%s\"", kTutorialsFile);
        return;
    }
    TiXmlDocument document;
    if (!TiXmlExt::parseText(document, content.get(), length, kTutorialsFile)) {
        LOG_MESSAGE(3, "TTutorialXmlParser: could not parse file \"%s\": %s", kTutorialsFile, document.ErrorDesc());
        return;
    }
    try {
        const TiXmlElement* definition = child(TiXmlExt::getFirstChildChecked(&document, "tutorials"), type);
        const std::string grayPath = text(child(definition, "gray_background"), "path");
        const TiXmlElement* grayPosition = child(definition, "gray_background_position");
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
        TTutorialView::SetArrowAngle(number(child(arrow, "angle"), "degrees"));
        if (const TiXmlElement* rect = definition->FirstChildElement("action_rect"))
            TTutorialView::SetActionRect(number(rect, "x"), number(rect, "y"), number(rect, "width"),
                                         number(rect, "height"));
        else
            TTutorialView::SetActionRect(0, 0, 1024, 768);
    } catch (const TiXmlExt::Exception& e) {
        LOG_MESSAGE(3, "TTutorialXmlParser: could not parse file \"%s\": %s caught", kTutorialsFile,
                    resource_man_detail::typeName(typeid(e)).c_str());
    }
}

}  // namespace TTutorialXmlParser
