#pragma once
// The inventory: a fixed table of 150 item records read from
// "inventory/_items.xml", and the items now in the player's inventory, which
// hold the slots 0 .. visible count - 1 without gaps in the order they were
// added.  The table is saved and loaded whole as bytes.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/inventory_item_model.h"

namespace TInventoryModel {

constexpr int32_t kMaxItems = 150;
// The items file, from the resource root.
constexpr const char* kItemsFileName = "inventory/_items.xml";

// Reads the items file (model enter of `GameState::Startup`) into an empty
// table.  A file that cannot be read or parsed is logged; the items read
// before an error stay; items past the 150th are skipped (logged once).
void Initialize();
// Resets every record; no items, none in the inventory.
void Shutdown();
// The per-frame hook of `GameState::Level`'s model update.
void Update();
// The item of that name, or null (logged).
TInventoryItemModel* GetItem(const char* name);
// Whether an item of that name exists (a miss is logged).
bool ItemExists(const char* name);
// The item in that inventory slot, or null (logged).
TInventoryItemModel* GetInventoryItem(int32_t slot);
// The number of items in the inventory.
int32_t GetVisibleItemsQuantity();
// The number of records filled from the items file.
int32_t GetItemsQuantity();
// The whole table of kMaxItems records, as it is saved.
const TInventoryItemModel* GetTable();
// Whether the item is in the inventory.
bool IsItemInInventory(const char* name);
// Puts the item into the slot after the last one unless it is in already
// (then it only logs).
void AddItemToInventory(const char* name);
// Takes the item out; the items after it move one slot toward the first.
// Taking out an item that is not in (or does not exist) only logs.
void RemoveItemFromInventory(const char* name);
// Logs the items found or in the inventory.
void Dump();
// Writes the records and counts as the save blobs "inventory_data",
// "inventory_items_quantity" and "inventory_visible_items_quantity".
void Save();
// Reads them back from the loaded save; a blob the save lacks leaves its part
// as it is.  Counts out of range are refused and indices outside the visible
// items made none (logged).
void Load();

}  // namespace TInventoryModel
