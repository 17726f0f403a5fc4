// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelModel/inventory_model.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CorvelModel/placeholder_log.h"

namespace {

// The names in the inventory, in slot order.
std::vector<std::string>& inventory()
{
    // Built on the first call and shared by the operations below. It lives until the program ends,
    // so Shutdown has to empty it.
    static std::vector<std::string> names;
    return names;
}

}  // namespace

namespace TInventoryModel {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::Shutdown");
    inventory().clear();
}

void Update()
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::Update");
}

TInventoryItemModel* GetItem(const char* name)
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::GetItem");
    // Only names are kept here, no records, so a lookup gives null even for an item just added.
    return nullptr;
}

bool ItemExists(const char* name)
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::ItemExists");
    // The null test comes first because comparing a std::string with a null pointer is undefined.
    // The search covers the names in the inventory.
    return name && std::find(inventory().begin(), inventory().end(), name) != inventory().end();
}

TInventoryItemModel* GetInventoryItem(int32_t slot)
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::GetInventoryItem");
    return nullptr;
}

int32_t GetVisibleItemsQuantity()
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::GetVisibleItemsQuantity");
    return static_cast<int32_t>(inventory().size());
}

bool IsItemInInventory(const char* name)
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::IsItemInInventory");
    return ItemExists(name);
}

void AddItemToInventory(const char* name)
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::AddItemToInventory");
    // A name already in the list is not added again, which keeps one slot per item: adding "a",
    // "b" and "a" gives a count of 2.
    if (name && !ItemExists(name))
        inventory().push_back(name);
}

void RemoveItemFromInventory(const char* name)
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::RemoveItemFromInventory");
    // Closes the gap and keeps the order: taking "b" from "a", "b", "c" leaves "c" in slot 1. An
    // absent name erases an empty range.
    if (name)
        inventory().erase(std::remove(inventory().begin(), inventory().end(), name), inventory().end());
}

void Dump()
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::Dump");
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::Save");
}

void Load()
{
    LOG_PLACEHOLDER_CALL("TInventoryModel::Load");
}

}  // namespace TInventoryModel
