/*
 * Keeps a flat table of (group, object) pairs and turns a group name into visibility changes on
 * the object models. The table stores names rather than pointers, so each show or hide looks the
 * model up at that moment and the table can be filled before the models are. Reading only appends,
 * so a rebuild has to clear first. The hidden flag has no effect while reading; it waits for
 * HideFlaggedObjects, which must run once the models exist.
 */
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "CorvelModel/interactive_object_model.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "bounded_text/bounded_text.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// Fixed buffers that include the closing zero. Group names are compared whole, so a name has to
// fit in 39 characters for SetGroupVisibility to find it under its full spelling.
struct GroupEntry {
    char group[40];
    char object[60];
    int32_t hidden;
};

GroupEntry gEntries[TGroupsXmlParser::kMaxEntries];
int32_t gEntriesQuantity = 0;

void clearEntries()
{
    std::memset(gEntries, 0, sizeof gEntries);
    gEntriesQuantity = 0;
}

void setVisible(const GroupEntry& entry, int32_t visible)
{
    // A name without a model changes nothing, and the caller goes on with the next entry.
    if (TInteractiveObjectModel* model = TInteractiveObjectsModel::GetInteractiveObjectModel(entry.object))
        model->SetVisible(visible);
}

// A positional name, or null (logged) when the element lacks it.
const char* nameOf(const TiXmlElement* element, const char* file)
{
    const char* name = TiXmlExt::attributeValueAt(element, 0);
    if (!name)
        LOG_MESSAGE(3, "TGroupsXmlParser: <%s> in \"%s\" has no name; skipped", element->Value(), file);
    return name;
}

void readGroups(const TiXmlDocument& document, const char* file)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "le_gruppz_lyo_spisok_na");
    // Children count as groups whatever their element name; only the root is looked up by name.
    for (const TiXmlElement* group = root->FirstChildElement(); group; group = group->NextSiblingElement()) {
        const char* groupName = nameOf(group, file);
        // A group without a name is skipped together with its objects, since they could not be
        // addressed.
        if (!groupName)
            continue;
        // Counts attributes and never reads the second one. A name alone gives 1 and hidden 0; a
        // name plus a second attribute with value "0" gives 2 and hidden 1.
        const int32_t hidden = TiXmlExt::attributeCount(group) >= 2 ? 1 : 0;
        for (const TiXmlElement* object = group->FirstChildElement(); object; object = object->NextSiblingElement())
            if (const char* objectName = nameOf(object, file))
                TGroupsXmlParser::AddGroupEntry(groupName, objectName, hidden);
    }
}

}  // namespace

namespace TGroupsXmlParser {

void Initialize() {}

void Shutdown() {}

void ClearGroups()
{
    clearEntries();
}

void ResetGroups()
{
    clearEntries();
}

void InitializeGroupsFromXml()
{
    // Built anew on each call, so it follows the episode folder set at that time.
    const std::string path = std::string(TSystemSettings::GetEpisodeFolderName()) + "/Locations/gruppz.xml";
    XmlFileReader::read(XML_FILE_READER_CALLER, "TGroupsXmlParser", path.c_str(),
                        [&path](const TiXmlDocument& document) { readGroups(document, path.c_str()); });
}

void AddGroupEntry(const char* group, const char* object, int32_t hidden)
{
    // The last free entry is index 499; with 500 stored, the next is refused and the table stays
    // as it is.
    if (gEntriesQuantity >= kMaxEntries) {
        LOG_MESSAGE(3, "TGroupsXmlParser: more than %i group entries; \"%s\" of \"%s\" is skipped", kMaxEntries,
                    object ? object : "", group ? group : "");
        return;
    }
    GroupEntry& entry = gEntries[gEntriesQuantity];
    copyTextBounded(entry.group, group, "TGroupsXmlParser: group name");
    copyTextBounded(entry.object, object, "TGroupsXmlParser: object name");
    entry.hidden = hidden;
    ++gEntriesQuantity;
}

void SetGroupVisibility(const char* group, bool visible)
{
    if (!group)
        return;
    // Runs through the whole table without stopping at a match, because a group has one entry per
    // object and they need not be adjacent.
    for (int32_t i = 0; i < gEntriesQuantity; ++i)
        if (std::strcmp(gEntries[i].group, group) == 0)
            setVisible(gEntries[i], visible ? 1 : 0);
}

// Entries with flag 0 are passed over rather than shown. An object in one flagged and one
// unflagged group therefore ends hidden, whichever entry comes first.
void HideFlaggedObjects()
{
    for (int32_t i = 0; i < gEntriesQuantity; ++i)
        if (gEntries[i].hidden == 1)
            setVisible(gEntries[i], 0);
}

}  // namespace TGroupsXmlParser
