#pragma once
// The episode's locations list and the level files it names.
//
// Main thread only.

#include <cstdint>

namespace TLevelsXmlParser {

// Reads the list and every level file's text.
void Initialize();
// Reads the list and the texts.
void LoadLocationsXmlFileTexts();
// Fills the object models of every level.
void InitializeLevelModels();
// Fills the object views of a level (TInteractiveObjectsView's slot operations).
void InitializeLevelViewFromXml(int32_t level);
// Frees the names and texts.
void FreeLocationsXmlFileTexts();
// A level's name.
const char* GetLevelName(int32_t index);

}  // namespace TLevelsXmlParser
