// The inventory and interactive-object tables through a save file and back,
// and what loading refuses or repairs.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/object_table_bytes.h"
#include "CorvelView/save_folder.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// The tests take both tables through a save in a fixed order: each model's Save hands its data
// over, saveAndRead writes the file and reads it back, and each model's Load then takes its part.
// Some tests skip the models' Save and hand over blobs of their own, to show what Load does with
// missing or wrong data. Between saving and loading a test may empty or resize the tables, so that
// what is found afterwards can be traced to the save.
constexpr int32_t kNone = 2147483647;

class ModelSaveTest : public ::testing::Test {
protected:
    // The items file must exist before Initialize reads it. Every test starts with three items,
    // none held, and objects for two levels.
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        fs_.write(TInventoryModel::kItemsFileName,
                  "<inventory_items><key texture=\"key.png\" tooltip=\"items/key\"/>"
                  "<lamp texture=\"lamp.png\" tooltip=\"items/lamp\"/>"
                  "<coin texture=\"coin.png\" tooltip=\"items/coin\"/></inventory_items>");
        TInventoryModel::Initialize();
        TInteractiveObjectsModel::Allocate(2);
    }
    void TearDown() override
    {
        TInventoryModel::Shutdown();
        TInteractiveObjectsModel::Free();
    }

    static std::vector<char> inventoryBytes()
    {
        const char* bytes = reinterpret_cast<const char*>(TInventoryModel::GetTable());
        // Takes the full capacity of the table, the length the "inventory_data" blob is built with
        // below.
        return std::vector<char>(bytes, bytes + TInventoryModel::kMaxItems * sizeof(TInventoryItemModel));
    }
    // Writes the save file with what was handed over and reads it back.
    static void saveAndRead()
    {
        // Save must come first, since Load reads the file it writes. ASSERT_TRUE needs a function
        // that returns void, hence no result.
        ASSERT_TRUE(TSaveLoadView::Save());
        ASSERT_TRUE(TSaveLoadView::Load());
    }

    SaveFolder folder_;
    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(ModelSaveTest, TablesComeBackByteForByte)
{
    // Leaves three different records: the coin held in slot 0, the key found but not held, and the
    // lamp untouched.
    TInventoryModel::AddItemToInventory("key");
    TInventoryModel::AddItemToInventory("coin");
    TInventoryModel::RemoveItemFromInventory("key");
    // The last object of the last level, so a save that stopped short would lose it.
    TInteractiveObjectModel& door = *TInteractiveObjectsModel::GetObject(1, 149);
    door.SetName("door");
    door.SetScriptPath("scripts/door.lua");
    door.SetStateName(0, "closed");
    door.SetStateName(1, "open");
    door.SetCurrentState("open");
    // The negative x shows that the sign survives as well.
    door.SetPosition(-5, 700, 3);
    door.SetVisible(0);
    // Both copies are taken before anything is saved or emptied, and are what the loaded tables
    // have to match.
    const std::vector<char> inventory = inventoryBytes();
    const std::vector<char> objects = objectTableBytes();

    TInventoryModel::Save();
    TInteractiveObjectsModel::Save();
    saveAndRead();
    // Empties both tables, so that a match below can only come from the save. The object table is
    // allocated for the same two levels, as Load refuses another number.
    TInventoryModel::Shutdown();
    TInteractiveObjectsModel::Allocate(2);
    TInventoryModel::Load();
    TInteractiveObjectsModel::Load();

    EXPECT_TRUE(inventoryBytes() == inventory);
    EXPECT_TRUE(objectTableBytes() == objects);
    // Shutdown dropped the items and Initialize is not called again, so this count was restored by
    // Load.
    EXPECT_EQ(TInventoryModel::GetItemsQuantity(), 3);
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 1);
    EXPECT_STREQ(TInventoryModel::GetInventoryItem(0)->GetName(), "coin");
    EXPECT_STREQ(TInteractiveObjectsModel::GetObject(1, 149)->GetCurrentStateName(), "open");
}

TEST_F(ModelSaveTest, ASaveWithoutTheItemTableKeepsTheItemsRead)
{
    const int32_t none = 0;
    // The only blob handed over: the records and the item count are absent, so Load has to leave
    // the ones read from the items file.
    TSaveLoadView::SaveBlob("inventory_visible_items_quantity", &none, sizeof none);
    saveAndRead();
    const std::vector<char> before = inventoryBytes();
    TInventoryModel::Load();
    EXPECT_TRUE(inventoryBytes() == before);
    EXPECT_EQ(TInventoryModel::GetItemsQuantity(), 3);
    EXPECT_NE(TInventoryModel::GetItem("lamp"), nullptr);
}

TEST_F(ModelSaveTest, ObjectsSavedForAnotherNumberOfLevelsAreRefusedWhole)
{
    TInteractiveObjectsModel::GetObject(0, 0)->SetName("well");
    TInteractiveObjectsModel::Save();
    saveAndRead();
    // The save was made for two levels and the table now has three.
    TInteractiveObjectsModel::Allocate(3);
    TInteractiveObjectsModel::Load();
    EXPECT_EQ(TInteractiveObjectsModel::GetLevelsQuantity(), 3);
    // Record (0, 0) exists in both sizes, yet "well" is not taken over: nothing of a save that
    // does not fit is used.
    EXPECT_STREQ(TInteractiveObjectsModel::GetObject(0, 0)->GetName(), "");
    EXPECT_TRUE(log_.contains("TInteractiveObjectsModel::Load(): the save holds 2 levels, the table 3", 3));
}

TEST_F(ModelSaveTest, CountsAndIndicesOutOfRangeAreRefusedOrMadeNone)
{
    // A table whose items claim slots 0, 1 and 7 of a visible count of 2, an
    // item count past the table, and an object whose state and texts were
    // tampered with.
    std::vector<char> items = inventoryBytes();
    // The records are changed in a copy, so the live table keeps its three good items until Load.
    TInventoryItemModel* records = reinterpret_cast<TInventoryItemModel*>(items.data());
    records[0].PutInInventory(0);
    records[1].PutInInventory(1);
    // With a visible count of 2 the slots in range are 0 and 1, so 7 is the one Load has to take
    // out.
    records[2].PutInInventory(7);
    // Fills the whole name field of the third record, leaving no room for a terminator. Load has
    // to put one in the last byte, which gives the length kNameSize - 1 checked below.
    std::memset(items.data() + 2 * sizeof(TInventoryItemModel), 'x', TInventoryItemModel::kNameSize);
    // 151 is one more than the table holds, while the visible count and the number of levels are
    // valid, so only the item count is refused.
    const int32_t tooMany = 151, visible = 2, levels = 2;
    TSaveLoadView::SaveBlob("inventory_data", items.data(), uint32_t(items.size()));
    TSaveLoadView::SaveBlob("inventory_items_quantity", &tooMany, sizeof tooMany);
    TSaveLoadView::SaveBlob("inventory_visible_items_quantity", &visible, sizeof visible);
    std::vector<char> objects = objectTableBytes();
    const int32_t badState = 77;
    // Offset 36 of the first record holds its current state index, as the checks on object (0, 0)
    // show. A change in the record's layout has to be followed here.
    std::memcpy(objects.data() + 36, &badState, sizeof badState);
    TSaveLoadView::SaveBlob("interactive_objects_quantity", &levels, sizeof levels);
    TSaveLoadView::SaveBlob("interactive_objects", objects.data(), uint32_t(objects.size()));
    saveAndRead();

    TInventoryModel::Load();
    TInteractiveObjectsModel::Load();
    // The refused count leaves the 3 from Initialize in place, and the rest of the inventory is
    // still loaded.
    EXPECT_EQ(TInventoryModel::GetItemsQuantity(), 3);
    EXPECT_TRUE(log_.contains("TInventoryModel::Load(): item count 151 is outside 0..150, kept 3", 3));
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 2);
    const TInventoryItemModel& third = TInventoryModel::GetTable()[2];
    EXPECT_EQ(third.GetInventoryIndex(), kNone);
    EXPECT_EQ(std::strlen(third.GetName()), TInventoryItemModel::kNameSize - 1);
    EXPECT_TRUE(log_.contains("has inventory index 7 outside 0..1, taken out", 3));
    // State 77 is outside 0..39. Only the state is reset and the table is accepted, unlike one
    // saved for another number of levels.
    EXPECT_EQ(TInteractiveObjectsModel::GetObject(0, 0)->GetCurrentStateIndex(), kNone);
    EXPECT_TRUE(log_.contains("has state index 77 outside 0..39, made none", 3));
}

}  // namespace
