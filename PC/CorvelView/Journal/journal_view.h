#pragma once
// The journal: the story records and the tutorial records the player has
// collected, laid out on numbered pages (even pages left, odd pages right, two
// forming a spread), the hints on offer to the HUD's hint list, and the book
// overlay that shows one spread of either kind of page.  Each record is a
// small GUI layout whose resource path is its name; its labels name fonts of
// the game's font table, which the journal turns into font files and colours.
//
// A module over module-level state, built when all view systems start and
// kept across game states until they shut down.  Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class TiXmlDocument;
struct TJournalPage;
struct TJournalSettings;

namespace TJournalView {

// The page tables: record pages and tutorial pages.
constexpr int32_t kRecordPages = 100;
constexpr int32_t kTutorialPages = 5;
// Hint slots, shown by the HUD's buttons "button_hint0" to "button_hint9".
constexpr int32_t kHintSlots = 10;

// Nothing to build.
void InitializeSystem();
// Nothing to free.
void ShutdownSystem();

// Makes the scene "scene_journal", the book from "GUI/Journal/base.gui" with
// its four click handlers, the journal script in its state "journal", empties
// the hint slots, closes the overlay on spread 0 and reads the settings file.
void Initialize();
// Forgets every record, tutorial record and used hint, destroys the record
// layouts, the book, its scene and the script.
void Shutdown();

// Stores the frame's pointer event (0 left pressed, 1 left released,
// 3 right released, 6 none) for the book's next update.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Open: steps the book, hands it the stored pointer event and enables the
// page buttons by the spreads there are; true.  Closed: queues the "journal"
// tutorial once the first record has moved on to page 1; false.
bool Update(double seconds);
// Open only: the book, then the records of the shown spread.
void Render();
// True while the overlay is open.
bool IsShown();
// Opens on the record pages at the spread of the newest record.
void Show();
// Opens on the tutorial pages at the spread of the newest tutorial record.
void ShowTutorialPage();
// Sends "onCheckHints" with the argument text "''" to the journal script.
void SendCheckHints();
// The flag the HUD sets when the player uses a hint; Show clears it.
void SetHintClicked();
bool WasHintClicked();

// The book's buttons: "exit_journal", "next_page", "prev_page", "tutorial".
void OnClickExit();
void OnClickNextPage();
void OnClickPrevPage();
void OnClickTutorialTab();

// Adds a story record once: placed below the records of the page being
// filled, or on the next page when it does not fit.  Its page's hint slots
// are emptied and the page is listed as a used hint.  Unless silent it marks
// the journal new and plays "SFX/sfx_add_thing".  With the main loop
// stopped the name is only listed.  A record file that cannot be read or
// lacks what a record needs is logged and not listed.
void AddRecord(const char* name, bool silent);
// The same for tutorial records, on the tutorial pages; touches no hint and
// plays no sound.
void AddTutorialRecord(const char* name, bool silent);
// Reads the record file into the conversion document and gives each label
// of its "gui" element the font file ("/" + path) and colour ("%08X") of the
// font it names, unless the label's text has a colour already.  False (logged)
// when the file cannot be read or parsed, has no "gui" element, or has a
// label without "text" or with neither "color" nor "font".
bool Convert(const char* path);
// Stacks the widgets of every record on the page: a widget after a label,
// unless it is an image, goes "step_between_record_elements" below it.
void ArrangeRecordElements(TJournalPage& page);

// Offers a hint unless its page is used or listed already; among hints of
// one localized title only the lowest order (the earlier on a tie) stays.
// With all slots taken nothing happens.
void SetHintEnabled(const char* key, const char* guiPath, int32_t order);
// Withdraws a hint for good: its slots are emptied, the page listed as used,
// and a known page's game parameter set to "off".
void SetHintDisabled(const char* guiPath);
// Slot i's title key and page ("" outside 0..9).
std::string GetHintKey(int32_t i);
std::string GetHintPath(int32_t i);
// True when no slot has a key.
bool AreHintsEmpty();
bool IsHintUsed(const char* guiPath);
// The new-content mark, except while the very first record is the only one.
bool HasNewContent();

// Writes the record list, then the tutorial-record list, into the save
// document; run inside the one save sequence only.
void Save();
void SaveTutorialRecords();

// What the journal holds, for the HUD and the tests.
const std::vector<std::string>& GetRecords();
const std::vector<std::string>& GetTutorialRecords();
// Page `page` of either kind (null outside the table).
const TJournalPage* GetRecordPage(int32_t page);
const TJournalPage* GetTutorialPage(int32_t page);
int32_t GetRecordFillIndex();
int32_t GetTutorialFillIndex();
// The left page of the spread shown for the kind (false: records).
int32_t GetCurrentSpread(bool tutorial);
// True while the tutorial pages are the ones shown.
bool IsTutorialTab();
// The record file being prepared (empty between adds).
const TiXmlDocument& GetConversionDocument();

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
