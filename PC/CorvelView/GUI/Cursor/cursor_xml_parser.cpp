/*
 * Feeds the cursor view from one XML file in two separate passes: pictures with hot spots, and
 * particle files. Both passes open the file through XmlFileReader and walk the root's children
 * with forEachEntry, which hands each entry within the table to the pass's own reader. Nothing is
 * kept here between the passes, as the readers pass what they find straight on to TCursorView.
 */
#include "CorvelView/GUI/Cursor/cursor_xml_parser.h"

#include <tinyxml.h>

#include <cstdlib>
#include <functional>

#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TCursorXmlParser";

const char* attribute(const TiXmlElement* element, int position)
{
    return TiXmlExt::attributeValueAt(element, position);
}

// A missing attribute and text that does not start with a number both give 0, and characters after
// the digits are ignored, so "12px" reads as 12. A caller that must tell a missing value from a
// real 0 tests attribute() first, as readKind does for the hot spot.
int32_t number(const TiXmlElement* element, int position)
{
    const char* text = attribute(element, position);
    return text ? int32_t(std::strtol(text, nullptr, 10)) : 0;
}

// Each entry of the root with its position; entries past the table's size
// are logged once each and not handed on.
void forEachEntry(const TiXmlDocument& document,
                  const std::function<void(int32_t position, const TiXmlElement& entry)>& read)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "cursors");
    int32_t position = 0;
    // Counts elements, so XML comments or text between two entries do not shift the positions of
    // those that follow.
    for (const TiXmlElement* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement(), ++position) {
        if (position >= TCursorKind::kCount) {
            LOG_MESSAGE(3, "%s: entry %d of \"%s\" is past the %d cursor kinds; skipped", kReader, position,
                        TCursorXmlParser::kFileName, TCursorKind::kCount);
            continue;
        }
        read(position, *entry);
    }
}

// The kind is chosen by the entry's name here and the position serves the log alone, whereas
// readEffects goes by position. Reordering entries in the file therefore moves their effects to
// other kinds but not their pictures.
void readKind(int32_t position, const TiXmlElement& entry)
{
    const char* name = attribute(&entry, 0);
    if (!name || TCursorView::GetKindByName(name) == TCursorKind::None) {
        LOG_MESSAGE(3, "%s: entry %d of \"%s\" names no cursor kind (\"%s\"); skipped", kReader, position,
                    TCursorXmlParser::kFileName, name ? name : "");
        return;
    }
    const TiXmlElement* picture = TiXmlExt::childElementAt(&entry, 0);
    const TiXmlElement* hotSpot = TiXmlExt::childElementAt(&entry, 1);
    const char* texture = attribute(picture, 0);
    if (!texture || !attribute(hotSpot, 0) || !attribute(hotSpot, 1)) {
        LOG_MESSAGE(3, "%s: cursor \"%s\" of \"%s\" lacks its picture or hot spot; skipped", kReader, name,
                    TCursorXmlParser::kFileName);
        return;
    }
    TCursorView::SetKindDescription(name, texture, number(hotSpot, 0), number(hotSpot, 1));
}

// An entry without a third child has no effects and is passed over without a log, as is an effect
// without a first attribute.
void readEffects(int32_t position, const TiXmlElement& entry)
{
    const TiXmlElement* effects = TiXmlExt::childElementAt(&entry, 2);
    if (!effects)
        return;
    for (const TiXmlElement* effect = effects->FirstChildElement(); effect; effect = effect->NextSiblingElement())
        if (const char* file = attribute(effect, 0))
            TCursorView::AddKindParticles(position, file);
}

}  // namespace

namespace TCursorXmlParser {

void InitCursorsFromXML()
{
    XmlFileReader::read(XML_FILE_READER_CALLER, kReader, kFileName,
                        [](const TiXmlDocument& document) { forEachEntry(document, readKind); });
}

void InitCursorsParticlesFromXML()
{
    XmlFileReader::read(XML_FILE_READER_CALLER, kReader, kFileName,
                        [](const TiXmlDocument& document) { forEachEntry(document, readEffects); });
}

}  // namespace TCursorXmlParser
