#pragma once
// The journal: records, tutorial records, hints and its overlay.
//
// Main thread only.

#include <cstdint>

struct TJournalSettings;

namespace TJournalView {

// Nothing to build.
void InitializeSystem();
// Nothing to free.
void ShutdownSystem();
// Builds the journal.
void Initialize();
// Frees it.
void Shutdown();
// Steps it; 1 while open (it takes the pointer input), else 0.
int32_t Update(double seconds);
// Draws it.
void Render();
// True while open.
bool IsShown();
// True once a hint was used since the journal was last opened on its records.
bool WasHintClicked();
// A pointer event for the journal.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Adds a record.
void AddRecord(const char* name, int32_t flag);
// Adds a tutorial record.
void AddTutorialRecord(const char* name);
// Enables a hint.
void SetHintEnabled(const char* text, const char* path, int32_t value);
// Marks a hint as used.
void SetHintDisabled(const char* name);
// Opens the tutorial page.
void ShowTutorialPage();
// Writes records, tutorial records and hints to the save.
void Save();
// Writes the tutorial records.
void SaveTutorialRecords();

// The settings read from "GUI/Journal/journal_settings.xml"
// (TJournalXmlParser::InitFromXML), kept until the next start; all 0 before
// the first reading.
TJournalSettings& GetSettings();
// Left edge, bottom edge and entry step of the HUD's hint list, read by the
// HUD each time it lays the list out.
int32_t GetHintListLeftBottomX();
int32_t GetHintListLeftBottomY();
int32_t GetHintListStep();

}  // namespace TJournalView
