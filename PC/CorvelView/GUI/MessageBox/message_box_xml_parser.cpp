/*
 * Turns one entry of the box list into scene nodes and button ids. InitFromXML opens the file and
 * hands the parsed document to readBox, which finds the box and walks its children in their fixed
 * order, with makeText building each text. The results go straight into the message box view's
 * content, so the slots must be empty beforehand, and a failure halfway leaves the finished part
 * there. Nodes stay hidden until the view has decided that the box can be shown.
 */
#include "CorvelView/GUI/MessageBox/message_box_xml_parser.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/MessageBox/message_box_content.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Localization/string_base.h"
#include "engine/font_man.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// A missing attribute becomes an empty string, so callers can compare or convert the result
// without a null test.
const char* text(const TiXmlElement* element, int position)
{
    const char* value = TiXmlExt::attributeValueAt(element, position);
    return value ? value : "";
}

// A decimal integer; text that is not a number (or no attribute) reads as 0.
int32_t number(const TiXmlElement* element, int position)
{
    // Reading stops at the first character that is not a digit: "12px" gives 12 and "abc" gives 0.
    // A number too large for long is limited by strtol to the largest long.
    return static_cast<int32_t>(std::strtol(text(element, position), nullptr, 10));
}

// A null element matches no name, so an optional section can be tested for even when there are no
// siblings left.
bool named(const TiXmlElement* element, const char* name)
{
    return element && std::strcmp(element->Value(), name) == 0;
}

// The string with its first "%s" replaced by `filler` ("" without one).
std::string filledIn(std::string words, const char* filler)
{
    const std::string::size_type at = words.find("%s");
    // The 2 is the length of "%s": "Error: %s!" with the filler "disk full" becomes "Error: disk
    // full!". A second "%s", or one inside the filler, stays as it is.
    if (at != std::string::npos)
        words.replace(at, 2, filler ? filler : "");
    return words;
}

// The text on one line, for the log.
std::string oneLine(std::string words)
{
    for (char& c : words)
        if (c == '\n')
            c = ' ';
    return words;
}

// One text of the box: its string key, font, place and box size from its four
// children; hidden until the box shows.  A string holding "%s" shows
// `filler` there.
SceneText* makeText(const TiXmlElement& element, Scene2d& scene, const char* type, const char* filler)
{
    const TiXmlElement* key = TiXmlExt::childElementAt(&element, 0);
    const TiXmlElement* font = TiXmlExt::childElementAt(&element, 1);
    const TiXmlElement* place = TiXmlExt::childElementAt(&element, 2);
    const TiXmlElement* size = TiXmlExt::childElementAt(&element, 3);
    SceneText* node = SceneText::create(&scene, Name<SceneNode>(""));
    const char* fontName = text(font, 0);
    // The font name gives both the font file here and the colour below. Without a font manager the
    // node gets no font, but the rest is still set up.
    if (FontMan* fonts = FontMan::existing())
        node->setFont(fonts->loadResource(TFonts::GetFontPath(fontName)));
    node->setPosition(float(number(place, 0)), float(number(place, 1)), float(number(place, 2)));
    scene.getRoot()->attachChild(node);
    node->setAlign(TAH_Center, TAV_Center);
    node->setWidth(float(number(size, 0)));
    node->setHeight(float(number(size, 1)));
    // The key is looked up rather than shown; without a string base the text is empty.
    std::string utf8 = StringBase::existing() ? StringBase::instance()->getString(Name<StringBase>(text(key, 0))) : "";
    if (utf8.find("%s") != std::string::npos) {
        utf8 = filledIn(std::move(utf8), filler);
        LOG_MESSAGE(3, "TMessageBoxXmlParser: box \"%s\" says \"%s\"", type, oneLine(utf8).c_str());
    }
    node->setText(PhysFsExt::utf8ToUcs2(utf8.c_str()), TFonts::GetFontColor(fontName));
    node->setVisible(false);
    return node;
}

// Reads the box of that type; false when the list lacks it or the box lacks
// its button list.
bool readBox(const TiXmlDocument& document, const char* type, const char* filler, Scene2d& scene,
             TMessageBoxContent& content)
{
    const TiXmlElement* list = TiXmlExt::getFirstChildChecked(&document, "message_boxes_list");
    const TiXmlElement* box = list->FirstChildElement();
    // The comparison is exact, and the first match wins, so a later box of the same type is never
    // reached.
    while (box && std::strcmp(text(box, 0), type) != 0)
        box = box->NextSiblingElement();
    if (!box) {
        LOG_MESSAGE(3, "TMessageBoxXmlParser: \"%s\" lists no box \"%s\"", TMessageBoxXmlParser::kFileName, type);
        return false;
    }
    const TiXmlElement* background = box->FirstChildElement();
    if (!background) {
        LOG_MESSAGE(3, "TMessageBoxXmlParser: box \"%s\" has no background", type);
        return false;
    }
    content.background.Create(text(background, 0), number(background, 1), number(background, 2),
                              number(background, 3), &scene);
    if (content.background.object)
        content.background.object->setVisible(false);

    // The sections are taken in order, and `next` moves on only past one that is present. With
    // background, pictures and buttons, the texts step is passed over and `next` reaches the
    // buttons after the pictures. A "texts" element placed behind "pictures" would be taken for
    // the button list.
    const TiXmlElement* next = background->NextSiblingElement();
    if (named(next, "texts")) {
        int index = 0;
        for (const TiXmlElement* element = next->FirstChildElement(); element; element = element->NextSiblingElement()) {
            // Tested before a node is made: after five texts the index is 5, and the sixth element
            // ends the loop without touching the array.
            if (index == TMessageBoxContent::kMaxTexts) {
                LOG_MESSAGE(3, "TMessageBoxXmlParser: box \"%s\" has more than %d texts; the rest are skipped", type,
                            TMessageBoxContent::kMaxTexts);
                break;
            }
            content.texts[index++] = makeText(*element, scene, type, filler);
        }
        next = next->NextSiblingElement();
    }
    if (named(next, "pictures")) {
        int index = 0;
        for (const TiXmlElement* element = next->FirstChildElement(); element; element = element->NextSiblingElement()) {
            if (index == TMessageBoxContent::kMaxPictures) {
                LOG_MESSAGE(3, "TMessageBoxXmlParser: box \"%s\" has more than %d pictures; the rest are skipped",
                            type, TMessageBoxContent::kMaxPictures);
                break;
            }
            TSceneSprite& picture = content.pictures[index++];
            picture.Create(text(element, 0), number(element, 1), number(element, 2), number(element, 3), &scene);
            if (picture.object)
                picture.object->setVisible(false);
        }
        next = next->NextSiblingElement();
    }
    if (!next) {
        LOG_MESSAGE(3, "TMessageBoxXmlParser: box \"%s\" has no button list", type);
        return false;
    }
    int index = 0;
    for (const TiXmlElement* element = next->FirstChildElement(); element; element = element->NextSiblingElement()) {
        const char* id = text(element, 0);
        // The index grows only for accepted ids, so the slots fill without gaps: an unknown id
        // followed by "button_play" puts "button_play" in slot 0. Skipped ids do not end the loop,
        // so each of them gets its own log line.
        if (!TMessageBoxView::HasButton(id)) {
            LOG_MESSAGE(3, "TMessageBoxXmlParser: box \"%s\" names button \"%s\", which the layout lacks; skipped",
                        type, id);
            continue;
        }
        if (index == TMessageBoxContent::kMaxButtons) {
            LOG_MESSAGE(3, "TMessageBoxXmlParser: box \"%s\" has more than %d buttons; \"%s\" is skipped", type,
                        TMessageBoxContent::kMaxButtons, id);
            continue;
        }
        content.buttonNames[index++] = id;
    }
    // True even if no button was accepted; Show makes its own check for that.
    return true;
}

}  // namespace

namespace TMessageBoxXmlParser {

bool InitFromXML(const char* type, const char* filler)
{
    Scene2d* scene = TMessageBoxView::GetScene();
    // Without a scene there is nowhere to put the nodes, so the file is not even opened.
    if (!scene || !type)
        return false;
    bool found = false;
    // Both answers are needed: the result tells whether the file was read, `found` whether the box
    // in it was complete. The document is used only inside the lambda, and button ids are copied
    // into strings, so the content keeps no pointer into it.
    const XmlFileReader::Result result =
        XmlFileReader::read(XML_FILE_READER_CALLER, "TMessageBoxXmlParser", kFileName,
                            [&](const TiXmlDocument& document) {
                                found = readBox(document, type, filler, *scene, TMessageBoxView::GetContent());
                            });
    return result == XmlFileReader::Result::Read && found;
}

}  // namespace TMessageBoxXmlParser
