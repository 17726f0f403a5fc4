#pragma once
// The map overlay: a main page with the region headers, the page of the
// current region with one check box per opened location, the buttons that
// switch between opened regions and a close button.  Scripts open regions
// and locations as the story advances; a location click hands the name to
// the regions script, which decides where the player goes.  The opened
// regions and locations and the current region are part of the saved game.
//
// Names live in fixed slots of 40 characters: at most 10 regions and 80
// locations, each name at most 39 characters; anything else is refused with
// a log line.  At most five regions get a page.
//
// Main thread only.

#include <cstdint>

namespace TMapView {

constexpr int32_t kMaxRegions = 10;
constexpr int32_t kMaxLocations = 80;
constexpr int32_t kRegionPages = 5;
// Bytes of one name slot, the terminating zero included.
constexpr int32_t kNameSlot = 40;

// Empties both lists and builds the main and close pages and both scripts.
void Initialize();
// Empties both lists and frees the pages and scripts; whether the map is
// shown and the current region stay.
void Shutdown();
// While shown: the main page, the close page and the current region's page
// step by dt and get the stored pointer event.  Returns whether it is shown.
bool Update(double seconds);
// While shown: the main page, the current region's page, the close page.
void Render();
// True while open.
bool IsShown();
// Opens the map (the HUD's map button, the script's ShowMap).
void Show();
// Unchecks every location check box of every region page.
void UncheckAllLocations();
// Stores the frame's pointer event for the next Update.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Lists a region once and, while the main loop runs, builds its page; the
// region switch buttons of all pages follow the opened regions.
void OpenNewRegion(const char* region);
// Lists a location once and, while the main loop runs, shows its group and
// wires its check box in every region page.
void OpenNewLocation(const char* location);
// The region whose page is shown.
void SetCurrentRegion(const char* region);
const char* GetCurrentRegion();
// Checks the region's header check box on the main page.
void SetActiveRegion(const char* region);
// Checks the location's check box in every region page.
void SetActiveLocation(const char* location);
// Exact, case-sensitive membership of the two lists.
bool IsRegionOpened(const char* region);
bool IsLocationOpened(const char* location);
int32_t GetRegionsCount();
int32_t GetLocationsCount();
// Writes regions, locations and the current region to the save's "map"
// section; only the game's save sequence calls it.
void Save();
// Writes the opened regions.
void SaveRegions();
// Writes the opened locations.
void SaveLocations();
// Writes the current region.
void SaveCurrentRegion();

// Reactions of the map's buttons.
void OnClickClose();
void OnClickToOldMarrow();
void OnClickToBrindle();
void OnClickToSaltmarshe();
void OnHeaderClick(const char* region);
void OnLocationClick(const char* location);

}  // namespace TMapView
