#pragma once
// The episode's locations list and the level files it names.  The list,
// "<episode folder>/Locations/locationsList.xml" with the root element
// "locations_list", holds one element per level in index order: its first
// attribute is the level's name (the state of the level script), its second
// the resource path of the level file.  Every level file is read whole at
// start-up and its text kept; the object models of all levels, and the
// background and the objects of the level being entered, are filled from
// those texts.
//
// A level file has the root element "level".  Its first child is the
// background, one child per layer (texture path; its first child holds x, y,
// z; an optional child "particles" holds one child per effect: layout file,
// optional start offset in seconds).  Each further child is an object, the
// k-th of them object k of the level: name; child 1 the states (one child
// each: name, then the looks, found by name after "state_texture"); child 2
// the starting state's name; an optional child "position" (x, y, z); the
// next child the script path; the next, optional, the mask.  Attributes and
// elements are read by position, whatever their names, but where a name is
// given above.
//
// The tables are fixed: 26 levels, 150 objects per level, 40 states per
// object, 30 background layers; entries beyond them are logged and skipped,
// as are elements or attributes a file lacks.  Texts longer than their fields
// are cut and logged.  A file that cannot be read or parsed is logged; what
// was read before it stays.
//
// Main thread only.

#include <cstdint>

namespace TLevelsXmlParser {

// The most levels of a list.
constexpr int32_t kMaxLevels = 26;
// The most background layers of a level.
constexpr int32_t kMaxLayers = 30;

// Reads the list and every level file's text, then tells TLevelsManager how
// many levels were read.
void Initialize();
// Frees what was read, then reads the list and the level files in list order
// until one cannot be read.
void LoadLocationsXmlFileTexts();
// Fills the object models of every level, in index order.
void InitializeLevelModels();
// Frees the names and texts; no levels.
void FreeLocationsXmlFileTexts();
// A level's name, "" (logged) for a level not read.
const char* GetLevelName(int32_t index);
// Fills the object models of that level: names, state names, the starting
// state, the position when given and the script path.
void InitializeLevelModelFromXml(int32_t level);
// Fills the object views of that level through TInteractiveObjectsView's
// slot operations: each object's slot, the looks of every state that has
// "state_texture", the states' effects and the mask.
void InitializeLevelViewFromXml(int32_t level);
// Hands that level's background layers and their effects to TLevelBackgroundView.
void InitializeLevelBackgroundViewFromXml(int32_t level);

}  // namespace TLevelsXmlParser
