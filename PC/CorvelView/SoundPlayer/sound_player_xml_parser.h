#pragma once
// The episode's music list.
//
// Main thread only.

#include <cstdint>

namespace TSoundPlayerXmlParser {

// Reads the current episode's music list.
void ParsePlaylistList();

}  // namespace TSoundPlayerXmlParser
