#pragma once
// The episode's music list and the levels' music files.
//
// The music list ("<episode folder>/Locations/musicList.xml", root
// "music_list") gives one level per child element: its first attribute is the
// level's name, its second the resource path of the level's music file; the
// attributes are taken by position, their names are not read.  The level music
// table keeps, per level, the name and the whole text of that file.  A music
// file has the root "music" with an optional "playlist" (each child a track:
// "path" and "silenceTime" in whole seconds) and an optional "ambient" (each
// child a looped ambience: "path").
//
// Main thread only.

#include <cstdint>

namespace TSoundPlayerXmlParser {

// The music list's path below the episode folder.
constexpr const char* kMusicListFile = "/Locations/musicList.xml";

// Reads the current episode's music list and its music files into a new
// level music table of one record per level; every fault is logged.  A list
// that does not open leaves the table as it was.
void ParsePlaylistList();
// Forgets the level music table.
void Free();
// The number of records of the table (0 before a list was read).
int32_t GetRecordsQuantity();
// The music text of the level of that name, "" when no record bears it.
const char* GetLevelMusic(const char* levelName);

// Appends the tracks and ambience paths of a music text to the sound player's
// level playlist and level ambience.  A text that does not parse adds
// nothing; a fault met later keeps what was added before it; both log
// "TSoundPlayerXmlParser: could not parse!".
void ParseLocationMusic(const char* text);

}  // namespace TSoundPlayerXmlParser
