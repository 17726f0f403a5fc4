#pragma once
// The inventory: the item records read from the items file and the items
// in the player's inventory, in the order they were added.
//
// Main thread only.

#include <cstdint>

class TInventoryItemModel;

namespace TInventoryModel {

// Reads the items file (model enter of `GameState::Startup`).
void Initialize();
// Resets every record; no items, none in the inventory.
void Shutdown();
// The per-frame hook of `GameState::Level`'s model update.
void Update();
// The item of that name, or null (logged).
TInventoryItemModel* GetItem(const char* name);
// Whether an item of that name exists.
bool ItemExists(const char* name);
// The item in that inventory slot, or null (logged).
TInventoryItemModel* GetInventoryItem(int32_t slot);
// The number of items in the inventory.
int32_t GetVisibleItemsQuantity();
// Whether the item is in the inventory.
bool IsItemInInventory(const char* name);
// Puts the item into the last slot unless it is there.
void AddItemToInventory(const char* name);
// Takes the item out; the later ones move up a slot.
void RemoveItemFromInventory(const char* name);
// Logs the items found or in the inventory.
void Dump();
// Writes the records and counts as save blobs.
void Save();
// Reads them back from the loaded save.
void Load();

}  // namespace TInventoryModel
