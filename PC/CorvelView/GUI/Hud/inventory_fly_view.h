#pragma once
// New inventory items flying to their HUD slot.
//
// Main thread only.

#include <cstdint>

namespace TInventoryFlyView {

// Builds the flight's scene.
void Initialize();
// Moves the flying items.
void Update(double seconds);
// Draws them.
void Render();
// Frees the scene.
void Shutdown();
// Adds the item to the inventory and flies it from (x, y) to its slot.
void AddFlyingItem(const char* item, int32_t x, int32_t y);

}  // namespace TInventoryFlyView
