#pragma once
// The loading-screen lists of the episode.
//
// Main thread only.

#include <cstdint>

namespace TLoadingXmlParser {

// Reads the lists.
void Initialize();
// Frees them.
void Shutdown();

}  // namespace TLoadingXmlParser
