#pragma once
// The reader of an episode's two cut-scene lists: "CutScenesList.xml" (scene
// name to the video's texture name) and "CutScenesSound.xml" (scene name to
// its voice and ambient streams).  The scene list is kept as text, not as a
// document, and parsed again at every path lookup; the sound list goes into
// the player's sound table (TCutScenesRenderer::SetSceneSounds) as it is read.
// Failures are logged under "TVideoCutSceneXmlParser" and play goes on.
//
// Main thread only.

#include <cstdint>
#include <string>

namespace TVideoCutSceneXmlParser {

// Reads the current episode's scene list and then its sound list.
void Initialize();
// Frees the kept scene list (before Initialize runs again for another profile).
void FreeText();

// Reads the current episode's scene list; the kept text is freed first and
// replaced only by a list that parses.
void InitFromXML();
// The same for episode 1 to 4.  A missing list also opens the message box
// "file_not_found"; false when the list is missing or does not parse.
bool InitFromXML(int32_t episode);

// Reads the current episode's sound list into the sound table, entry 0 on.
// False when the list is missing, does not parse or lacks an element or
// attribute (the entries stored before the fault stay).
bool InitSoundsFromXml();
bool InitSoundsFromXml(int32_t episode);

// The video's texture name of a scene from the kept list; "" (after a log)
// when no list is kept or the scene or its "path" is missing.
std::string GetScenePath(const char* sceneName);

}  // namespace TVideoCutSceneXmlParser
