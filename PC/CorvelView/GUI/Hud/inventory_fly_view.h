#pragma once
// New inventory items flying to the HUD's bar: when a script gives the
// player an item during play, the item goes into the inventory at once and
// its picture flies for one second in a straight line from where it was
// found to its slot, trailing the particle effect
// "particles/GUI/item_found.psysl"; the bar keeps the item's slot hidden
// until the flight has ended.  Up to four items fly at a time, each in a
// record of a fixed table.
//
// A module over module-level state: the level view sets up, updates, draws
// and shuts down its scene.  Main thread only.

#include <cstdint>

class Scene2d;
class SceneObject2d;

namespace TInventoryFlyView {

// Flights at a time.
constexpr int32_t kRecords = 4;
// Seconds of one flight, and how far left of its slot an item lands.
constexpr double kFlightSeconds = 1.0;
constexpr int32_t kTargetLeft = 25;
// The trail, as a resource path.
constexpr const char* kTrailEffect = "particles/GUI/item_found.psysl";

// Frees all four records and creates the fly scene.
void Initialize();
// Moves the flying items; a flight that reaches one second ends, its sprite
// goes and the frame's update stops there.
void Update(double seconds);
// Draws the fly scene over what was drawn before it.
void Render();
// Removes every flying sprite at once (the items stay in the inventory) and
// deletes the fly scene.
void Shutdown();
// Adds the item to the inventory and flies it from (x, y) to the slot at
// (items now + record index), limited to the last slot, 25 px left of it.
// Without a free record, a fly scene, the item or a slot to aim at, the item
// is only added.
void AddFlyingItem(const char* item, int32_t x, int32_t y);
// Whether a flight of that item (exact name) is under way.
bool IsItemFlying(const char* item);

// For the tests: record i's sprite (null while free), progress and target.
SceneObject2d* GetSprite(int32_t record);
float GetProgress(int32_t record);
int32_t GetTargetX(int32_t record);
int32_t GetTargetY(int32_t record);
Scene2d* GetScene();

}  // namespace TInventoryFlyView
