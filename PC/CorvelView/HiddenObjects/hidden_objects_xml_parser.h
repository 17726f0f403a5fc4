#pragma once
// The list of hidden-object scenes of the current episode.
//
// Main thread only.

#include <cstdint>

namespace THiddenObjectsXmlParser {

// Reads the episode's list of hidden-object scenes.
void Initialize();

}  // namespace THiddenObjectsXmlParser
