#pragma once
// The switches that shape a run of the game, read once at start-up from
// "general_settings.xml" in the current working directory (with the C file
// functions, not through the resources): logging, cheat keys, voice, saving,
// the episodes button, the survey address and the current episode.  It also
// builds the episode folder names that prefix episode resource and save paths.
//
// A switch is on only when its value is exactly 1.  Main thread only; the
// folder-name builders return static buffers rewritten by each call.

#include <cstdint>

namespace TSystemSettings {

// Captures the working directory, reads the settings file and parses it.
void Initialize();
// Frees a previous text and reads "general_settings.xml" whole; a file that
// cannot be opened or read leaves no text (logged).
void ReadSettingsFile();
// Parses the text read: every setting takes its default first; without a
// text or with one that does not parse they all keep it (logged); an element
// whose value is not a number keeps its default (logged) and the others are
// read.
void ParseXmlSettings();
// Back to the state before Initialize: every setting 0, no text, no address.
void Clear();

int32_t GetUseLogger();
int32_t GetUseCheats();
int32_t GetUseVoice();
int32_t GetUseSave();
int32_t GetUseEpisodesButton();
int32_t GetStartInFullscreen();
int32_t GetUsePellucor();
// The survey address: at most 2047 characters, empty when none.
const char* GetSurveyUrl();
// The working directory captured by Initialize.
const wchar_t* GetWorkingDirectory();
int32_t GetCurrentEpisode();
// Replaces the current episode for the rest of the run (the file is not written).
void SetCurrentEpisode(int32_t episode);

// "Episode0" followed by the current episode in decimal, e.g. "Episode01".
const char* GetEpisodeFolderName();
// The same text, wide.
const wchar_t* GetEpisodeFolderNameW();

}  // namespace TSystemSettings
