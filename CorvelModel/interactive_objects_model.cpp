/*
 * Owns the object table as one flat array whose length follows from gLevelsQuantity. Allocate and
 * Free change the count and the array together, and the lookups turn a level and index or a name
 * into a pointer into that array. Such a pointer lasts until the next Allocate or Free; Load
 * overwrites the records in place.
 */
#include "CorvelModel/interactive_objects_model.h"

#include <cstring>
#include <memory>

#include "CorvelView/SaveLoadView/save_load_view.h"
#include "logger/logger.h"

namespace {

int32_t gLevelsQuantity = 0;
std::unique_ptr<TInteractiveObjectModel[]> gObjects;

size_t tableSize()
{
    return static_cast<size_t>(gLevelsQuantity) * TInteractiveObjectsModel::kObjectsPerLevel;
}

}  // namespace

namespace TInteractiveObjectsModel {

void Allocate(int32_t levels)
{
    // Freeing first means a negative count leaves an empty table, not the old one.
    Free();
    if (levels < 0) {
        LOG_MESSAGE(3, "TInteractiveObjectsModel::Allocate(): %i levels", levels);
        return;
    }
    // Must be set before the allocation, since tableSize() computes the length from it.
    gLevelsQuantity = levels;
    // Each record resets itself.
    gObjects.reset(new TInteractiveObjectModel[tableSize()]);
}

void Free()
{
    gObjects.reset();
    gLevelsQuantity = 0;
}

void Update() {}

TInteractiveObjectModel* GetObject(int32_t level, int32_t index)
{
    if (level < 0 || level >= gLevelsQuantity || index < 0 || index >= kObjectsPerLevel) {
        LOG_MESSAGE(3, "TInteractiveObjectsModel::GetObject(): object %i of level %i is outside the table of %i levels",
                    index, level, gLevelsQuantity);
        return nullptr;
    }
    // Object 5 of level 2 is entry 2 x 150 + 5 = 305.
    return &gObjects[static_cast<size_t>(level) * kObjectsPerLevel + static_cast<size_t>(index)];
}

int32_t GetInteractiveObjectIndex(const char* name)
{
    const size_t size = tableSize();
    // A null name skips the loop and is reported as not found; with no levels the size is 0 and
    // gObjects is not touched.
    for (size_t i = 0; name && i < size; ++i)
        if (std::strcmp(gObjects[i].GetName(), name) == 0)
            return static_cast<int32_t>(i);
    LOG_MESSAGE(3, "Object name of \"%s\" not found\n", name ? name : "");
    return kNoIndex;
}

TInteractiveObjectModel* GetInteractiveObjectModel(const char* name)
{
    const int32_t index = GetInteractiveObjectIndex(name);
    return index == kNoIndex ? nullptr : &gObjects[static_cast<size_t>(index)];
}

int32_t GetLevelsQuantity()
{
    return gLevelsQuantity;
}

void Save()
{
    TSaveLoadView::SaveBlob("interactive_objects_quantity", &gLevelsQuantity, sizeof gLevelsQuantity);
    // One level takes 150 x 1864 = 279600 bytes. Load asks for the size of its own table, so the
    // level counts have to agree.
    TSaveLoadView::SaveBlob("interactive_objects", gObjects.get(),
                            static_cast<uint32_t>(tableSize() * sizeof(TInteractiveObjectModel)));
}

void Load()
{
    int32_t levels = 0;
    // Only a count that was read and differs stops the load here, for example 3 saved levels
    // against a table of 4. If the count blob cannot be read, the record blob's size is the
    // remaining test.
    if (TSaveLoadView::LoadBlob("interactive_objects_quantity", &levels, sizeof levels) &&
        levels != gLevelsQuantity) {
        LOG_MESSAGE(3, "TInteractiveObjectsModel::Load(): the save holds %i levels, the table %i; objects not loaded",
                    levels, gLevelsQuantity);
        return;
    }
    if (tableSize() == 0)
        return;
    // The blob decodes only at the table's exact size.
    if (!TSaveLoadView::LoadBlob("interactive_objects", gObjects.get(),
                                 static_cast<uint32_t>(tableSize() * sizeof(TInteractiveObjectModel))))
        return;
    const size_t size = tableSize();
    // The bytes were written straight into the live table, so each record is repaired before
    // anyone uses it.
    for (size_t i = 0; i < size; ++i)
        gObjects[i].Sanitize();
}

}  // namespace TInteractiveObjectsModel
