#pragma once
// The reader of the hidden-object games' files: the episode's list of HOBs
// ("<episode folder>/HiddenObjects/hob_list.xml": "hob_list" with one child
// per HOB carrying "name" and "path") and each HOB's own file, read into the
// tables of THiddenObjectsManager and its game-object records.
//
// A HOB file is read mostly by position: after the root "hob" (attributes:
// the two label fonts) come the groups (each child's tag is the group's
// name, each of its children one object), the found-effect settings, the
// rounds (each child a round, each of its children a slot naming a group
// and optionally a fixed object), the background particle effects and the
// extra sprites.  Round slots without a fixed object are drawn at random
// from their group when the file is read, through the game's random source.
//
// Failures are logged under "THiddenObjectsXmlParser" (could not open,
// could not parse, "... caught" for a missing required element or
// attribute) and what was read before stays.  The queries read the file
// anew each time.
//
// Main thread only.

#include <cstdint>
#include <string>

namespace THiddenObjectsXmlParser {

// HOB count from the list, then the names and paths (start-up, profile
// change).
void Initialize();
// Children of "hob_list"; 0 when the list cannot be read.
int32_t GetHOBScenesQuantity();
// Stores "name" and "path" of each child of the list, in order; a child
// without them ends the reading there (the earlier ones stay).
void ParseListFile();
// Reads the HOB's file into the tables of the current HOB (the manager makes
// it current first), drawing the rounds' random slots.
void InitializeHOBFromXml(int32_t hob);
// Slots (children) of that round of the HOB's file; 0 when absent.
int32_t GetHiddenObjectsQuantityFromXml(int32_t hob, int32_t round);
// Members of the first group of that name in the HOB's file; 0 when absent.
int32_t GetGroupElementsQuantity(int32_t hob, const char* group);
// The object name of a random member of the group; "" when the group is
// absent or empty, or the file fails.
std::string GetRandomObjectFromGroup(int32_t hob, const char* group);

}  // namespace THiddenObjectsXmlParser
