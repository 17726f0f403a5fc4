#pragma once
// The map overlay and the regions and locations opened.
//
// Main thread only.

#include <cstdint>

namespace TMapView {

// Builds the map.
void Initialize();
// Frees it.
void Shutdown();
// Steps it.
void Update(double seconds);
// Draws it.
void Render();
// True while open.
bool IsShown();
// Opens the map.
void Show();
// Clears the marks of every active location.
void UncheckAllLocations();
// A pointer event for the map.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Opens a region.
void OpenNewRegion(const char* region);
// Opens a location.
void OpenNewLocation(const char* location);
// Sets the current region.
void SetCurrentRegion(const char* region);
// Marks a region active.
void SetActiveRegion(const char* region);
// Marks a location active.
void SetActiveLocation(const char* location);
// Writes regions, locations and the current region to the save.
void Save();
// Writes the opened regions.
void SaveRegions();
// Writes the opened locations.
void SaveLocations();
// Writes the current region.
void SaveCurrentRegion();

}  // namespace TMapView
