#pragma once
// The cut-scene lists.
//
// Main thread only.

#include <cstdint>

namespace TVideoCutSceneXmlParser {

// Reads the cut-scene lists.
void Initialize();

// Frees the lists' texts.
void FreeText();

}  // namespace TVideoCutSceneXmlParser
