/*
 * Turns an episode's music list into a table of level names and music texts, and turns a single
 * music text into calls on the sound player. ParsePlaylistList sizes the table by the number of
 * levels and fills it by position, while GetLevelMusic searches it by name. ParseLocationMusic
 * works only on the text it is given and never reads the table. The table is the shared state
 * here, and a pointer from GetLevelMusic points into it, so it must not be used after the list is
 * read again or Free is called.
 */
#include "CorvelView/SoundPlayer/sound_player_xml_parser.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CorvelModel/game_state.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

struct LevelMusic {
    std::string levelName;
    std::string text;
};

// One record per level, filled from the first in the music list's order.
std::vector<LevelMusic> gLevelMusic;

void readMusicList(const TiXmlDocument& document, const std::string& path)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "music_list");
    // Skipped entries are counted too, so a faulty one leaves its own record blank instead of
    // shifting those after it. With three levels and a second entry that lacks an attribute,
    // records 0 and 2 are filled and record 1 stays blank.
    int position = 0;
    for (const TiXmlElement* entry = root->FirstChildElement(); entry;
         entry = entry->NextSiblingElement(), ++position) {
        // The table has a record per level and no more.
        if (position >= static_cast<int>(gLevelMusic.size())) {
            LOG_MESSAGE(3, "TSoundPlayerXmlParser: entry %d of \"%s\" is past the %d levels; skipped", position,
                        path.c_str(), static_cast<int>(gLevelMusic.size()));
            continue;
        }
        const char* levelName = TiXmlExt::attributeValueAt(entry, 0);
        const char* musicPath = TiXmlExt::attributeValueAt(entry, 1);
        if (!levelName || !musicPath) {
            LOG_MESSAGE(3, "TSoundPlayerXmlParser: entry <%s> of \"%s\" has %d attributes, 2 needed; skipped",
                        entry->Value(), path.c_str(), TiXmlExt::attributeCount(entry));
            continue;
        }
        // An unknown name is only logged: the entry still fills its record, and GetLevelMusic
        // finds it under that name.
        if (TLevelsManager::GetLevelIndex(levelName) == GameState::None)
            LOG_MESSAGE(3, "TSoundPlayerXmlParser: level with name %s not found", levelName);
        uint32_t length = 0;
        std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(musicPath, &length));
        if (!text) {
            LOG_MESSAGE(3, "TSoundPlayerXmlParser: could not open file \"%s\"", musicPath);
            return;
        }
        // The length is passed on, so the copy does not rely on a terminator in the buffer.
        gLevelMusic[static_cast<size_t>(position)] = {levelName, std::string(text.get(), length)};
    }
}

}  // namespace

namespace TSoundPlayerXmlParser {

void ParsePlaylistList()
{
    const std::string path = std::string(TSystemSettings::GetEpisodeFolderName()) + kMusicListFile;
    // A list that opens makes a new table, and the entries before a fault in
    // its text are still read.
    XmlFileReader::read(
        XML_FILE_READER_CALLER, "TSoundPlayerXmlParser", path.c_str(),
        [&path](const TiXmlDocument& document) {
            const int32_t levels = TLevelsManager::GetLevelsQuantity();
            // A negative count gives an empty table; cast straight to size_t, -1 would ask for an
            // enormous one.
            gLevelMusic.assign(levels > 0 ? static_cast<size_t>(levels) : 0u, LevelMusic());
            readMusicList(document, path);
        },
        XmlFileReader::OnParseFault::ReadOn);
}

void Free()
{
    gLevelMusic.clear();
    // clear() alone keeps the vector's capacity; this asks for that memory to be given back as
    // well.
    gLevelMusic.shrink_to_fit();
}

int32_t GetRecordsQuantity()
{
    return static_cast<int32_t>(gLevelMusic.size());
}

const char* GetLevelMusic(const char* levelName)
{
    // The first record with this name and a text wins. Blank records are passed over, so if two
    // records share a name and the first has no text, the second is returned.
    if (levelName)
        for (const LevelMusic& record : gLevelMusic)
            if (!record.text.empty() && record.levelName == levelName)
                return record.text.c_str();
    return "";
}

void ParseLocationMusic(const char* text)
{
    TiXmlDocument document;
    const char* source = text ? text : "";
    if (!TiXmlExt::parseText(document, source, std::strlen(source), "level music")) {
        LOG_MESSAGE(3, "TSoundPlayerXmlParser: could not parse!");
        return;
    }
    // Items are appended as they are read, and both attributes of a track are read before its
    // append. With three tracks and a bad "silenceTime" in the second, only the first is added and
    // the ambient part is not reached.
    try {
        const TiXmlElement* music = TiXmlExt::getFirstChildChecked(&document, "music");
        if (const TiXmlElement* playlist = music->FirstChildElement("playlist"))
            for (const TiXmlElement* track = playlist->FirstChildElement(); track;
                 track = track->NextSiblingElement())
                TSoundPlayer::AppendLevelTrack(TiXmlExt::readAttrChecked<std::string>(track, "path").c_str(),
                                               TiXmlExt::readAttrChecked<int>(track, "silenceTime"));
        if (const TiXmlElement* ambient = music->FirstChildElement("ambient"))
            for (const TiXmlElement* loop = ambient->FirstChildElement(); loop; loop = loop->NextSiblingElement())
                TSoundPlayer::AppendLevelAmbience(TiXmlExt::readAttrChecked<std::string>(loop, "path").c_str());
    } catch (const TiXmlExt::Exception&) {
        LOG_MESSAGE(3, "TSoundPlayerXmlParser: could not parse!");
    }
}

}  // namespace TSoundPlayerXmlParser
