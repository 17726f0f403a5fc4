#pragma once
// The episode's object groups.
//
// Main thread only.

#include <cstdint>

namespace TGroupsXmlParser {

// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();
// Clears the entries.
void ClearGroups();
// Clears the entries.
void ResetGroups();
// Reads the groups file.
void InitializeGroupsFromXml();
// Appends one (group, object) entry.
void AddGroupEntry(const char* group, const char* object, int32_t hidden);
// Shows or hides the group's objects.
void SetGroupVisibility(const char* group, bool visible);
// Hides the objects flagged hidden.
void HideFlaggedObjects();

}  // namespace TGroupsXmlParser
