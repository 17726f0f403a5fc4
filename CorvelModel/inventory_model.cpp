/*
 * Keeps the item table and the player's inventory in one static array. Initialize fills it from
 * the items file, and the add and remove calls then only change each record's slot number. The
 * items in the inventory hold slots 0 up to the visible count without gaps; adding appends at the
 * end and removing closes the hole. Save and Load move the array and both counts as three separate
 * blobs, so Load has to make them agree again. Lookups are linear and return pointers into the
 * array, whose contents change on Initialize, Shutdown and Load.
 */
#include "CorvelModel/inventory_model.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <string>

#include "CorvelView/SaveLoadView/save_load_view.h"
#include "boost_ext/boost_ext.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// The table is built by its static initialiser: every record reset.
TInventoryItemModel gInventoryItems[TInventoryModel::kMaxItems];
// Records from this index on are not items, and the lookups do not visit them.
int32_t gInventoryItemsQuantity = 0;
// Also the next free slot, as long as the slots have no gaps.
int32_t gVisibleInventoryItemsQuantity = 0;

void resetTable()
{
    for (TInventoryItemModel& item : gInventoryItems)
        item.Reset();
    gInventoryItemsQuantity = 0;
    gVisibleInventoryItemsQuantity = 0;
}

// The items of the root element, in document order, after those read so far.
void readItems(const TiXmlDocument& document)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "inventory_items");
    bool skipLogged = false;
    // Elements of any tag are taken, since the tag itself is the item's name.
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        // Both attributes are read before the limit is tested, so this happens for skipped
        // elements as well.
        const std::string texture = TiXmlExt::readAttrChecked<std::string>(element, "texture");
        const std::string tooltip = TiXmlExt::readAttrChecked<std::string>(element, "tooltip");
        if (gInventoryItemsQuantity >= TInventoryModel::kMaxItems) {
            // One line reports the first item over the limit; the flag keeps the rest quiet.
            if (!skipLogged)
                LOG_MESSAGE(3, "TInventoryModel: \"%s\" has more than %i items; \"%s\" and those after it are skipped",
                            TInventoryModel::kItemsFileName, TInventoryModel::kMaxItems, element->Value());
            skipLogged = true;
            continue;
        }
        // The record stores the path resolved with the items file's name, not the raw attribute.
        const std::string path = BoostExt::resolvePath(TInventoryModel::kItemsFileName, texture.c_str());
        gInventoryItems[gInventoryItemsQuantity].Set(element->Value(), path.c_str(), tooltip.c_str());
        // Raised after the record is filled, so the count covers complete items only.
        ++gInventoryItemsQuantity;
    }
}

}  // namespace

namespace TInventoryModel {

void Initialize()
{
    LOG_MESSAGE(3, "TInventoryModel::Initialize()");
    // A second start-up reads the file into an empty table, not after the
    // items already there.
    resetTable();
    XmlFileReader::read(XML_FILE_READER_CALLER, "TInventoryModel", kItemsFileName, readItems);
}

void Shutdown()
{
    LOG_MESSAGE(3, "[15] TInventoryModel::Shutdown()");
    // Forgets the item definitions as well as the inventory, so lookups find nothing until
    // Initialize or Load brings items back.
    resetTable();
}

void Update() {}

TInventoryItemModel* GetItem(const char* name)
{
    // If two items share a name, the one earlier in the file is found. A null name ends in the
    // same log line as an unknown one.
    if (name)
        for (int32_t i = 0; i < gInventoryItemsQuantity; ++i)
            if (std::strcmp(gInventoryItems[i].GetName(), name) == 0)
                return &gInventoryItems[i];
    LOG_MESSAGE(3, "Inventory Item Name \"%s\" is not found", name ? name : "");
    return nullptr;
}

bool ItemExists(const char* name)
{
    // A "no" also writes GetItem's log line.
    return GetItem(name) != nullptr;
}

TInventoryItemModel* GetInventoryItem(int32_t slot)
{
    // Slots follow the order of adding, not the order of the table, so the whole item range is
    // searched.
    for (int32_t i = 0; i < gInventoryItemsQuantity; ++i)
        if (gInventoryItems[i].GetInventoryIndex() == slot)
            return &gInventoryItems[i];
    LOG_MESSAGE(3, "Inventory Item Index %i is not found", slot);
    return nullptr;
}

int32_t GetVisibleItemsQuantity()
{
    return gVisibleInventoryItemsQuantity;
}

int32_t GetItemsQuantity()
{
    return gInventoryItemsQuantity;
}

const TInventoryItemModel* GetTable()
{
    // Exposes the full array; only the first GetItemsQuantity() records are items.
    return gInventoryItems;
}

bool IsItemInInventory(const char* name)
{
    const TInventoryItemModel* item = GetItem(name);
    // An unknown item counts as not in the inventory.
    return item && item->GetInventoryIndex() != TInventoryItemModel::kNoIndex;
}

void AddItemToInventory(const char* name)
{
    LOG_MESSAGE(3, "TInventoryModel::AddItemToInventory(\"%s\")", name ? name : "");
    LOG_MESSAGE(3, "    [1] gVisibleInventoryItemsQuantity %i", gVisibleInventoryItemsQuantity);
    TInventoryItemModel* item = GetItem(name);
    if (!item)
        return;
    // A second add would give the item a new slot and leave its old one empty, so it is refused.
    if (item->GetInventoryIndex() != TInventoryItemModel::kNoIndex) {
        LOG_MESSAGE(3, "Item \"%s\" is already in inventory", item->GetName());
        return;
    }
    // The count before the increment is the new slot: with slots 0 and 1 taken, the item gets 2
    // and the count becomes 3.
    item->PutInInventory(gVisibleInventoryItemsQuantity);
    ++gVisibleInventoryItemsQuantity;
    LOG_MESSAGE(3, "    [2] gVisibleInventoryItemsQuantity %i", gVisibleInventoryItemsQuantity);
}

void RemoveItemFromInventory(const char* name)
{
    LOG_MESSAGE(3, "TInventoryModel::RemoveItemFromInventory(\"%s\")", name ? name : "");
    LOG_MESSAGE(3, "    [1] gVisibleInventoryItemsQuantity %i", gVisibleInventoryItemsQuantity);
    TInventoryItemModel* item = GetItem(name);
    if (!item)
        return;
    // Read before MarkAsNotInInventory overwrites it; the loop below needs the old slot.
    const int32_t slot = item->GetInventoryIndex();
    if (slot == TInventoryItemModel::kNoIndex) {
        LOG_MESSAGE(3, "    Item \"%s\" is already not in inventory", item->GetName());
        return;
    }
    item->MarkAsNotInInventory();
    for (int32_t i = 0; i < gInventoryItemsQuantity; ++i) {
        const int32_t index = gInventoryItems[i].GetInventoryIndex();
        // With A, B, C and D in slots 0 to 3, removing B moves C to 1 and D to 2, and the next
        // item added gets 3. kNoIndex is larger than any slot, so it is tested separately.
        if (index != TInventoryItemModel::kNoIndex && index > slot)
            gInventoryItems[i].DecrementInventoryIndex();
    }
    --gVisibleInventoryItemsQuantity;
    LOG_MESSAGE(3, "    [2] gVisibleInventoryItemsQuantity %i", gVisibleInventoryItemsQuantity);
}

void Dump()
{
    LOG_MESSAGE(3, "TInventoryModel::Dump()");
    for (int32_t i = 0; i < gInventoryItemsQuantity; ++i) {
        const TInventoryItemModel& item = gInventoryItems[i];
        // Asked before the line: the question is logged itself.
        const int32_t found = item.IsFound();
        // Items that were never found and are not in the inventory are left out of the dump.
        if (item.GetInventoryIndex() != TInventoryItemModel::kNoIndex || found)
            LOG_MESSAGE(3, "pItemName = \"%s\"  itemIsFound = \"%i\"  inventoryIndex = \"%i\"", item.GetName(),
                        found, item.GetInventoryIndex());
    }
}

void Save()
{
    // Writes all kMaxItems records whatever the item count, so the blob has the fixed size that
    // Load asks for.
    TSaveLoadView::SaveBlob("inventory_data", gInventoryItems, sizeof gInventoryItems);
    TSaveLoadView::SaveBlob("inventory_items_quantity", &gInventoryItemsQuantity, sizeof gInventoryItemsQuantity);
    TSaveLoadView::SaveBlob("inventory_visible_items_quantity", &gVisibleInventoryItemsQuantity,
                            sizeof gVisibleInventoryItemsQuantity);
}

void Load()
{
    // Decoded aside first: a save without the table keeps the item
    // definitions read from the items file.
    std::unique_ptr<TInventoryItemModel[]> loaded(new TInventoryItemModel[kMaxItems]);
    if (TSaveLoadView::LoadBlob("inventory_data", loaded.get(), sizeof gInventoryItems))
        std::memcpy(static_cast<void*>(gInventoryItems), loaded.get(), sizeof gInventoryItems);
    int32_t quantity = 0;
    if (TSaveLoadView::LoadBlob("inventory_items_quantity", &quantity, sizeof quantity)) {
        // The count bounds the loops over the table, so a value above kMaxItems would send them
        // past its end.
        if (quantity >= 0 && quantity <= kMaxItems)
            gInventoryItemsQuantity = quantity;
        else
            LOG_MESSAGE(3, "TInventoryModel::Load(): item count %i is outside 0..%i, kept %i", quantity, kMaxItems,
                        gInventoryItemsQuantity);
    }
    int32_t visible = 0;
    // Stored unchecked, because the test below also has to cover a count kept from before the
    // load.
    if (TSaveLoadView::LoadBlob("inventory_visible_items_quantity", &visible, sizeof visible))
        gVisibleInventoryItemsQuantity = visible;
    // Runs after the item count is settled, since it is the upper limit: 7 visible of 5 items
    // becomes 0.
    if (gVisibleInventoryItemsQuantity < 0 || gVisibleInventoryItemsQuantity > gInventoryItemsQuantity) {
        LOG_MESSAGE(3, "TInventoryModel::Load(): visible item count %i is outside 0..%i, made 0",
                    gVisibleInventoryItemsQuantity, gInventoryItemsQuantity);
        gVisibleInventoryItemsQuantity = 0;
    }
    // Comes last because it needs the final visible count. If that was made 0, every item leaves
    // the inventory but keeps its found flag. Records beyond the item count are repaired too.
    for (TInventoryItemModel& item : gInventoryItems)
        item.Sanitize(gVisibleInventoryItemsQuantity);
}

}  // namespace TInventoryModel
