#pragma once
// The episode's object groups, which scripts show and hide together, read
// from "<episode folder>/Locations/gruppz.xml": the root element
// "le_gruppz_lyo_spisok_na" holds one child per group (first attribute the
// group's name; a second attribute, whatever its value, hides the group's
// objects at start), each with one child per object (first attribute the
// object's name).  Every (group, object) pair is one entry of a table of 500;
// an object may be in several groups.  Objects are found by name over all
// levels of the episode.
//
// Main thread only.

#include <cstdint>

namespace TGroupsXmlParser {

// The size of the table.
constexpr int32_t kMaxEntries = 500;

// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();
// Clears the entries; count 0.
void ClearGroups();
// The same.
void ResetGroups();
// Reads the groups file and appends its entries.  A file that cannot be read
// or parsed is logged; the entries read before stay.  Entries lacking a name
// are logged and skipped.
void InitializeGroupsFromXml();
// Appends one (group, object) entry; the names are cut to 39 and 59
// characters (logged).  A full table refuses the entry (logged).
void AddGroupEntry(const char* group, const char* object, int32_t hidden);
// Shows or hides the object of every entry of exactly that group; an object
// that no level has is logged.
void SetGroupVisibility(const char* group, bool visible);
// Hides the object of every entry flagged hidden at start.
void HideFlaggedObjects();

}  // namespace TGroupsXmlParser
