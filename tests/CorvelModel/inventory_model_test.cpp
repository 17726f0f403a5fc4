// The inventory table: the items file, the slots of the items in the
// inventory, and the log lines of the lookups and of requests that change
// nothing.

#include "CorvelModel/inventory_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Each test writes an items file into a sandboxed file system, lets Initialize read it into the
// static table, then adds, removes or looks up items by name. An item keeps its record whether
// held or not; its inventory index is its slot, or kNone when it is in none. Held items fill the
// slots from 0 without gaps, and the visible quantity counts them. Refused or fruitless requests
// show in the captured log, which tests clear before the step they watch.
constexpr int32_t kNone = 2147483647;

class InventoryModelTest : public ::testing::Test {
protected:
    // The items file goes through the sandbox, so a test stops here when the sandbox could not be
    // set up.
    void SetUp() override { ASSERT_TRUE(fs_.ok()); }
    // The table is static and would otherwise carry its items into the next test.
    void TearDown() override { TInventoryModel::Shutdown(); }

    void load(const std::string& items)
    {
        // The file has to be written before Initialize, which reads it.
        fs_.write(TInventoryModel::kItemsFileName, items);
        TInventoryModel::Initialize();
    }
    // The whole table as bytes, to show a request changed nothing.
    static std::vector<char> tableBytes()
    {
        const char* bytes = reinterpret_cast<const char*>(TInventoryModel::GetTable());
        // Covers all kMaxItems records, not only those in use, so a stray write past the last item
        // shows too.
        return std::vector<char>(bytes, bytes + TInventoryModel::kMaxItems * sizeof(TInventoryItemModel));
    }

    PhysFsSandbox fs_;
    LogCapture log_;
};

// The three textures take different forms: a bare name, a path with a subfolder and a path
// starting with a slash.
const char* kThreeItems =
    "<inventory_items>"
    "  <key texture=\"key.png\" tooltip=\"items/key\"/>"
    "  <lamp texture=\"tools/lamp.png\" tooltip=\"items/lamp\"/>"
    "  <coin texture=\"/pictures/coin.png\" tooltip=\"items/coin\"/>"
    "</inventory_items>";

TEST_F(InventoryModelTest, ItemsFileGivesOneRecordPerElementWithTexturesUnderTheInventoryFolder)
{
    load(kThreeItems);
    // Asserted, because the lookups below use the records without checking for null.
    ASSERT_EQ(TInventoryModel::GetItemsQuantity(), 3);
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 0);
    const TInventoryItemModel* lamp = TInventoryModel::GetItem("lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_STREQ(lamp->GetTexture(), "inventory/tools/lamp.png");
    EXPECT_STREQ(lamp->GetTooltip(), "items/lamp");
    EXPECT_STREQ(TInventoryModel::GetItem("key")->GetTexture(), "inventory/key.png");
    // A leading slash keeps the path as it was written; the other two get "inventory/" put in
    // front.
    EXPECT_STREQ(TInventoryModel::GetItem("coin")->GetTexture(), "/pictures/coin.png");
    EXPECT_EQ(lamp->GetInventoryIndex(), kNone);
    EXPECT_EQ(lamp->IsFound(), 0);
}

TEST_F(InventoryModelTest, AnItemWithoutTooltipStopsTheReadAndTheItemsBeforeItStay)
{
    // The rope lacks its tooltip: the key before it is already stored, while the lamp after it is
    // complete but never reached, which leaves a count of 1.
    load("<inventory_items><key texture=\"key.png\" tooltip=\"k\"/><rope texture=\"rope.png\"/>"
         "<lamp texture=\"lamp.png\" tooltip=\"l\"/></inventory_items>");
    EXPECT_EQ(TInventoryModel::GetItemsQuantity(), 1);
    EXPECT_NE(TInventoryModel::GetItem("key"), nullptr);
    EXPECT_TRUE(log_.contains(
        "TInventoryModel: could not parse file \"inventory/_items.xml\": TiXmlExt::AttributeException caught", 3));
}

TEST_F(InventoryModelTest, FilesThatCannotBeUsedAreLoggedAndGiveNoItems)
{
    struct Case {
        const char* content;  // null: no file
        const char* message;
    } const cases[] = {
        {nullptr, "TInventoryModel: could not open file \"inventory/_items.xml\""},
        {"<inventory_items><key", "TInventoryModel: could not parse file \"inventory/_items.xml\": "},
        {"<items><key texture=\"k.png\" tooltip=\"k\"/></items>",
         "could not parse file \"inventory/_items.xml\": TiXmlExt::ElementException caught"},
    };
    // Initialize runs again for each case with no Shutdown between, and each run must end with 0
    // items.
    for (const Case& c : cases) {
        log_.clear();
        // Takes away the file of the case before, so that the null case really finds none.
        fs_.remove(TInventoryModel::kItemsFileName);
        if (c.content)
            fs_.write(TInventoryModel::kItemsFileName, c.content);
        TInventoryModel::Initialize();
        EXPECT_EQ(TInventoryModel::GetItemsQuantity(), 0) << c.message;
        EXPECT_TRUE(log_.contains(c.message, 3)) << c.message;
    }
}

TEST_F(InventoryModelTest, TextsAreCutToTheirFieldsAndItemsPastTheTableAreSkipped)
{
    std::string items = "<inventory_items>";
    // The first item overruns all three texts: a name of 40 characters against 29 kept, a texture
    // of 300 against 249 and a tooltip of 50 against 39.
    items += "<" + std::string(40, 'n') + " texture=\"" + std::string(300, 't') + "\" tooltip=\"" +
             std::string(50, 'k') + "\"/>";
    // Adds item1 to item151, 152 elements with the first. The table holds 150, so item149 takes
    // the last place and item150 is the first left out.
    for (int i = 1; i < 152; ++i)
        items += "<item" + std::to_string(i) + " texture=\"t.png\" tooltip=\"k\"/>";
    load(items + "</inventory_items>");
    EXPECT_EQ(TInventoryModel::GetItemsQuantity(), 150);
    const TInventoryItemModel& first = TInventoryModel::GetTable()[0];
    EXPECT_EQ(std::string(first.GetName()), std::string(29, 'n'));
    EXPECT_EQ(std::strlen(first.GetTooltip()), 39u);
    EXPECT_EQ(std::strlen(first.GetTexture()), 249u);
    EXPECT_TRUE(log_.contains("is longer than 29 characters, truncated", 3));
    EXPECT_TRUE(log_.contains("is longer than 249 characters, truncated", 3));
    EXPECT_NE(TInventoryModel::GetItem("item149"), nullptr);
    EXPECT_TRUE(log_.contains("has more than 150 items; \"item150\" and those after it are skipped", 3));
    // The skip is logged once, for the first item too many, and not again for item151.
    EXPECT_FALSE(log_.contains("\"item151\" and those"));
}

TEST_F(InventoryModelTest, RemovingTheFirstOfThreeMovesTheOthersDownAndKeepsItFound)
{
    load(kThreeItems);
    // Slots are given in the order of adding: key 0, lamp 1, coin 2.
    for (const char* name : {"key", "lamp", "coin"})
        TInventoryModel::AddItemToInventory(name);
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 3);
    EXPECT_EQ(TInventoryModel::GetItem("coin")->GetInventoryIndex(), 2);
    // Freeing slot 0 moves the lamp from 1 to 0 and the coin from 2 to 1, so the slots stay
    // without a gap.
    TInventoryModel::RemoveItemFromInventory("key");
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 2);
    EXPECT_STREQ(TInventoryModel::GetInventoryItem(0)->GetName(), "lamp");
    EXPECT_STREQ(TInventoryModel::GetInventoryItem(1)->GetName(), "coin");
    const TInventoryItemModel* key = TInventoryModel::GetItem("key");
    // Found and held are separate facts: removal takes the slot away but leaves the found mark.
    EXPECT_EQ(key->IsFound(), 1);
    EXPECT_EQ(key->GetInventoryIndex(), kNone);
    EXPECT_FALSE(TInventoryModel::IsItemInInventory("key"));
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("coin"));
    EXPECT_TRUE(log_.contains("    [2] gVisibleInventoryItemsQuantity 2", 3));
    // Taken again, it goes to the last slot.
    TInventoryModel::AddItemToInventory("key");
    // The lamp and coin hold 0 and 1, so the key gets 2 and not its old slot 0. The pointer taken
    // before still reads the same record.
    EXPECT_EQ(key->GetInventoryIndex(), 2);
}

TEST_F(InventoryModelTest, RequestsThatChangeNothingOnlyLog)
{
    load(kThreeItems);
    TInventoryModel::AddItemToInventory("lamp");
    // Taken after the lamp went in, so only the two repeated requests can make a difference.
    const std::vector<char> before = tableBytes();
    log_.clear();
    TInventoryModel::AddItemToInventory("lamp");
    EXPECT_TRUE(log_.contains("Item \"lamp\" is already in inventory", 3));
    TInventoryModel::RemoveItemFromInventory("coin");
    EXPECT_TRUE(log_.contains("    Item \"coin\" is already not in inventory", 3));
    // That line belongs to a real removal; a refused one must stop before it.
    EXPECT_FALSE(log_.contains("[2] gVisibleInventoryItemsQuantity"));
    EXPECT_EQ(tableBytes(), before);
    // The bytes compared above cover the records only, so the count is checked by itself.
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 1);
}

TEST_F(InventoryModelTest, LookupsThatFindNothingAreLogged)
{
    load(kThreeItems);
    EXPECT_EQ(TInventoryModel::GetItem("anvil"), nullptr);
    EXPECT_TRUE(log_.contains("Inventory Item Name \"anvil\" is not found", 3));
    // A null name is answered as an item that does not exist.
    EXPECT_FALSE(TInventoryModel::ItemExists(nullptr));
    // The table has three items but none is held, so even slot 0 is empty.
    EXPECT_EQ(TInventoryModel::GetInventoryItem(0), nullptr);
    EXPECT_TRUE(log_.contains("Inventory Item Index 0 is not found", 3));
    // Asked of an unknown item, the changes leave the counts alone.
    TInventoryModel::AddItemToInventory("anvil");
    TInventoryModel::RemoveItemFromInventory("anvil");
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 0);
}

TEST_F(InventoryModelTest, DumpListsTheItemsFoundOrHeld)
{
    load(kThreeItems);
    // The coin takes slot 0 and the key slot 1. Removing the key leaves it found without a slot,
    // and the untouched lamp is neither found nor held, so the dump leaves it out.
    TInventoryModel::AddItemToInventory("coin");
    TInventoryModel::AddItemToInventory("key");
    TInventoryModel::RemoveItemFromInventory("key");
    log_.clear();
    TInventoryModel::Dump();
    EXPECT_TRUE(log_.contains("pItemName = \"coin\"  itemIsFound = \"1\"  inventoryIndex = \"0\"", 3));
    EXPECT_TRUE(log_.contains("pItemName = \"key\"  itemIsFound = \"1\"  inventoryIndex = \"2147483647\"", 3));
    EXPECT_FALSE(log_.contains("pItemName = \"lamp\""));
}

// A puzzle asks every frame whether an item was found: the trace shows an
// answer once, and again only when it changes.
TEST_F(InventoryModelTest, AskingWhetherAnItemWasFoundTracesEachAnswerOnce)
{
    load("<inventory_items><pebble texture=\"p.png\" tooltip=\"items/p\"/></inventory_items>");
    const TInventoryItemModel* pebble = TInventoryModel::GetItem("pebble");
    ASSERT_NE(pebble, nullptr);
    // Counts over the whole log, which this test never clears, so the numbers are totals since its
    // start.
    const auto traced = [&](const char* answer) {
        int count = 0;
        for (const auto& line : log_.lines())
            count += line.text.find(std::string("TInventoryItemModel::IsFound(): \"pebble\" ") + answer) !=
                     std::string::npos;
        return count;
    };
    for (int frame = 0; frame < 50; ++frame)
        EXPECT_EQ(pebble->IsFound(), 0);
    EXPECT_EQ(traced("0"), 1);
    TInventoryModel::AddItemToInventory("pebble");
    for (int frame = 0; frame < 50; ++frame)
        EXPECT_EQ(pebble->IsFound(), 1);
    EXPECT_EQ(traced("1"), 1);
    // Still 1 after the answer turned to 1: the later questions traced no further 0.
    EXPECT_EQ(traced("0"), 1);
}

}  // namespace
