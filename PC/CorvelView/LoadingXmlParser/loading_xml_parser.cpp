/*
 * Answers which folders a level's loading screen needs and which levels share a loading group, by
 * searching two lists of the episode. Initialize keeps both files as raw text, and a query parses
 * the text it needs again and stops at the first match. The lists know levels by name while
 * callers use indexes, so TLevelsManager translates, and its levels must be set up before the
 * first query. A level that is not found gives 0, null, false or "no level", depending on the
 * question.
 */
#include "CorvelView/LoadingXmlParser/loading_xml_parser.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>

#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "bounded_text/bounded_text.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TLoadingXmlParser";
const char* const kScreensFile = "/Loading/LoadingScreens.xml";
const char* const kGroupsFile = "/Loading/LoadingGroups.xml";

// One list file: its path (for the messages) and its whole text.
struct ListText {
    std::string path;
    std::unique_ptr<char[]> text;
    uint32_t length = 0;

    // Needs `path` to be set. A text from an earlier read is released when the new one takes its
    // place.
    bool read()
    {
        text.reset(PhysFsExt::stringFromFile(path.c_str(), &length));
        if (!text) {
            // Keeps the length in step with the empty text that query() passes when there is none.
            length = 0;
            LOG_MESSAGE(3, "TLoadingXmlParser: could not open file \"%s\"", path.c_str());
        }
        return text != nullptr;
    }
    void free()
    {
        text.reset();
        length = 0;
    }
};

ListText gScreens;
ListText gGroups;
// Holds the last path handed out. The attribute it comes from belongs to the parsed document, so
// the result has to be copied before the query ends.
char gPathBuffer[TLoadingXmlParser::kPathBufferSize] = {};

// Parses the kept text and hands the named list element to `readList`.
template <class ReadList>
void query(const ListText& list, const char* listName, const ReadList& readList)
{
    // A list that could not be read answers like a text that does not parse.
    XmlFileReader::readText(XML_FILE_READER_CALLER, kReader, list.path.c_str(), list.text ? list.text.get() : "",
                            list.length,
                            [&](const TiXmlDocument& document) {
                                readList(TiXmlExt::getFirstChildChecked(&document, listName));
                            });
}

// The level's name in the lists, or null for an index outside them.
const char* levelName(int32_t level)
{
    // Checked here first because TLevelsManager logs an index outside its list, and a query for
    // "no level" should just find nothing.
    if (level < 0 || level >= TLevelsManager::GetLevelsQuantity())
        return nullptr;
    return TLevelsManager::GetLevelName(level);
}

bool named(const TiXmlElement* element, const char* name)
{
    // Compares the first attribute, whatever it is called, and case-sensitively. An element
    // without attributes matches nothing and is not logged.
    const char* value = TiXmlExt::attributeValueAt(element, 0);
    return value && std::strcmp(value, name) == 0;
}

// The first "loading_screens" entry of the level, or null.
template <class ReadEntry>
void withScreensEntry(int32_t level, const ReadEntry& readEntry)
{
    const char* name = levelName(level);
    if (!name)
        return;
    query(gScreens, "loading_screens", [&](const TiXmlElement* list) {
        for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement())
            if (named(entry, name)) {
                // The return below leaves the callback and so ends the search: later entries with
                // the same name are not read.
                readEntry(entry);
                return;
            }
    });
}

}  // namespace

namespace TLoadingXmlParser {

void Initialize()
{
    const std::string folder = TSystemSettings::GetEpisodeFolderName();
    gScreens.path = folder + kScreensFile;
    gGroups.path = folder + kGroupsFile;
    // The groups are read only when the screens were, so a text left from an earlier Initialize
    // has to go first or it would outlive a failed one.
    gGroups.free();
    if (gScreens.read())
        gGroups.read();
}

void Shutdown()
{
    gScreens.free();
    gGroups.free();
}

bool AreLocationsInSameGroup(int32_t levelA, int32_t levelB)
{
    // Comes before the other tests, so a level matches itself even when no group lists it, and "no
    // level" matches "no level".
    if (levelA == levelB)
        return true;
    if (levelA == TLevelsManager::kNoLevel || levelB == TLevelsManager::kNoLevel)
        return false;
    const char* nameA = levelName(levelA);
    const char* nameB = levelName(levelB);
    if (!nameA || !nameB)
        return false;
    bool same = false;
    query(gGroups, "loading_groups", [&](const TiXmlElement* list) {
        for (const TiXmlElement* group = list->FirstChildElement(); group && !same;
             group = group->NextSiblingElement()) {
            // Reset per group, since both names must occur in the same one: A in the first group
            // and B in the second gives false.
            bool seenA = false;
            bool seenB = false;
            for (const TiXmlElement* entry = group->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
                seenA = seenA || named(entry, nameA);
                seenB = seenB || named(entry, nameB);
                if (seenA && seenB) {
                    same = true;
                    // Leaves the inner loop; the `!same` in the outer condition then ends the
                    // search.
                    break;
                }
            }
        }
    });
    return same;
}

int32_t GetCorrectLevel(int32_t level)
{
    const char* name = levelName(level);
    if (!name)
        return TLevelsManager::kNoLevel;
    int32_t correct = TLevelsManager::kNoLevel;
    query(gGroups, "loading_groups", [&](const TiXmlElement* list) {
        for (const TiXmlElement* group = list->FirstChildElement(); group; group = group->NextSiblingElement())
            for (const TiXmlElement* entry = group->FirstChildElement(); entry; entry = entry->NextSiblingElement())
                if (named(entry, name)) {
                    // The first member stands for the whole group: in a group a, b, c, asking for
                    // c gives the index of a. The child exists, because a matching entry was just
                    // found in this group.
                    const char* first = TiXmlExt::attributeValueAt(group->FirstChildElement(), 0);
                    correct = first ? TLevelsManager::GetLevelIndex(first) : TLevelsManager::kNoLevel;
                    return;
                }
    });
    return correct;
}

int32_t GetPathsToLoadQuantity(int32_t level)
{
    int32_t count = 0;
    withScreensEntry(level, [&](const TiXmlElement* entry) {
        // Counts children without looking at their attributes, so the indexes for GetPathToLoad
        // run from 0 to this count minus 1.
        for (const TiXmlElement* folder = entry->FirstChildElement(); folder; folder = folder->NextSiblingElement())
            ++count;
    });
    return count;
}

const char* GetPathToLoad(int32_t level, int32_t index)
{
    const char* found = nullptr;
    withScreensEntry(level, [&](const TiXmlElement* entry) {
        const char* path = TiXmlExt::attributeValueAt(TiXmlExt::childElementAt(entry, index), 0);
        // The result stays null unless the copy reports success. The next successful call
        // overwrites the buffer, so a caller must use or copy one path before asking for another.
        if (path && copyTextBounded(gPathBuffer, path, kReader))
            found = gPathBuffer;
    });
    return found;
}

}  // namespace TLoadingXmlParser
