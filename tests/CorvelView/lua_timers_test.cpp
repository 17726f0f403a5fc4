// Delayed script calls: the slot table, counting down per level, firing into
// the episode's timers script, cancelling, and the refused requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "CorvelModel/game_state.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "save_folder.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Queues delayed calls in the TLuaTimers slot table, advances time by hand with Update, and checks
// what fired, in which order, and what the slots hold afterwards. The fixture writes the script
// below into a sandbox, starts the Lua states, makes level 0 current and then initializes the
// timers. Results are read back from captured log lines and from the raw table, so no real clock
// is involved. The later tests pass the table through the save, once unchanged and once with
// damaged slots.
const char kTimersScript[] =
    "---Timers\n"
    "function first() ShowLogWarning('first') end\n"
    "function second() ShowLogWarning('second') end\n"
    "function chain() ShowLogWarning('chain') CallLuaFunctionWithDelay('first', 0) end\n"
    "function renew() TollivexVSVasnetko('renew') CallLuaFunctionWithDelay('renew', 1) end\n"
    "---Other\n"
    "function elsewhere() ShowLogWarning('wrong state') end\n";

// A level change takes a request and an apply; doing both here means the next Update already sees
// the new level. Valid arguments are 0 to 4, as SetUp sets a quantity of 5.
void enterLevel(int32_t level)
{
    TLevelsManager::RequestLevel(level);
    TLevelsManager::ApplyRequestedLevel();
}

class LuaTimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(sandbox_.ok());
        // The episode number has to agree with the folder in the path written next: 1 goes with
        // episode01.
        TSystemSettings::SetCurrentEpisode(1);
        sandbox_.write("episode01/timers.lua", kTimersScript);
        LuaFsmMan::initialize();
        // Levels 0 to 4 may be requested.
        TLevelsManager::SetLevelsQuantity(5);
        enterLevel(0);
        TLuaTimers::Initialize();
    }
    // These systems are static and outlive the fixture, so each is put back by hand. The timers go
    // down before the Lua states they call into, the reverse of SetUp.
    void TearDown() override
    {
        TLuaTimers::Shutdown();
        LuaFsmMan::shutdown();
        TLevelsManager::SetLevelsQuantity(0);
    }

    // The functions fired, in order.
    std::vector<std::string> fired() const
    {
        std::vector<std::string> out;
        // The length of this text is cut from the front and the closing bracket from the end. For
        // "first" the line has 38 characters and the head 32, so 38 - 32 - 1 = 5 are kept.
        const std::string head = "TLuaTimers::CallDelayedFunction(";
        for (const LoggedLine& line : log_.lines())
            if (line.text.compare(0, head.size(), head) == 0)
                out.push_back(line.text.substr(head.size(), line.text.size() - head.size() - 1));
        return out;
    }
    // Only an empty name marks a slot as free; the delay and the level are not looked at.
    int32_t usedSlots() const
    {
        int32_t used = 0;
        for (int32_t i = 0; i < TLuaTimers::kSlotsQuantity; ++i)
            used += TLuaTimers::GetSlots()[i].function[0] != '\0';
        return used;
    }

    SaveFolder folder_;
    PhysFsSandbox sandbox_;
    // Lines pile up from before SetUp to the end of the test, so fired() returns every call so far
    // and not just those of the last Update.
    LogCapture log_;
};

TEST_F(LuaTimersTest, ACallFiresInTheTimersStateOnceItsDelayRanOut)
{
    TLuaTimers::CallLuaFunctionWithDelay("first", 1.0);
    TLuaTimers::CallLuaFunctionWithDelay("elsewhere", 0.5);
    // Of the 0.5 and 1.0 asked for, 0.6 uses up the first and leaves about 0.4. The next 0.3
    // leaves about 0.1 and the last 0.2 passes it. No step lands on zero, so rounding cannot
    // decide the result.
    TLuaTimers::Update(0.6);
    EXPECT_EQ(fired(), (std::vector<std::string>{"elsewhere"}));
    // The call was logged as fired, yet its body did not run: "elsewhere" is defined under another
    // state's heading.
    EXPECT_FALSE(log_.contains("wrong state"));
    TLuaTimers::Update(0.3);
    EXPECT_EQ(fired().size(), 1u);
    TLuaTimers::Update(0.2);
    EXPECT_EQ(fired(), (std::vector<std::string>{"elsewhere", "first"}));
    EXPECT_TRUE(log_.contains("ShowLogWarning: \"first\""));
    EXPECT_EQ(usedSlots(), 0);
    EXPECT_TRUE(log_.contains("TLuaTimers::CallLuaFunctionWithDelay(first, 1.000)", 3));
}

TEST_F(LuaTimersTest, ADelayOfZeroOrLessFiresAtTheNextUpdateInAnyLevel)
{
    TLuaTimers::CallLuaFunctionWithDelay("first", 0);
    TLuaTimers::CallLuaFunctionWithDelay("second", -3);
    TLuaTimers::CallLuaFunctionWithDelay("first", -std::numeric_limits<double>::infinity());
    // The three requests were made in level 0. Being due already, they do not wait for that level
    // to return, and they fire in slot order, the repeated name from a slot of its own.
    enterLevel(4);
    TLuaTimers::Update(0);
    EXPECT_EQ(fired(), (std::vector<std::string>{"first", "second", "first"}));
}

TEST_F(LuaTimersTest, ACallCountsDownOnlyInTheLevelItWasAskedIn)
{
    TLuaTimers::CallLuaFunctionWithDelay("first", 1.0);
    enterLevel(1);
    // Five seconds in level 1 exceed the 1.0 asked for in level 0, but the slot must not lose any
    // of its delay.
    TLuaTimers::Update(5);
    EXPECT_TRUE(fired().empty());
    enterLevel(0);
    TLuaTimers::Update(0.5);
    EXPECT_TRUE(fired().empty());
    EXPECT_DOUBLE_EQ(TLuaTimers::GetSlots()[0].delay, 0.5);
    EXPECT_EQ(TLuaTimers::GetSlots()[0].level, 0);
    // The halves are exact in binary, so the delay reaches exactly 0 here, and that already counts
    // as due.
    TLuaTimers::Update(0.5);
    EXPECT_EQ(fired(), (std::vector<std::string>{"first"}));
}

TEST_F(LuaTimersTest, TheFiveHundredAndFirstRequestIsDropped)
{
    for (int i = 0; i < TLuaTimers::kSlotsQuantity; ++i)
        TLuaTimers::CallLuaFunctionWithDelay("first", 0);
    // The different name shows which request a full table gives up: the new one, not an older one.
    TLuaTimers::CallLuaFunctionWithDelay("second", 0);
    EXPECT_EQ(usedSlots(), TLuaTimers::kSlotsQuantity);
    TLuaTimers::Update(0);
    const std::vector<std::string> calls = fired();
    EXPECT_EQ(calls.size(), static_cast<size_t>(TLuaTimers::kSlotsQuantity));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second"), 0);
    // The freed slots take requests again.
    TLuaTimers::CallLuaFunctionWithDelay("second", 0);
    EXPECT_EQ(usedSlots(), 1);
}

TEST_F(LuaTimersTest, CancellingByNameClearsEverySlotOfThatNameOnly)
{
    TLuaTimers::CallLuaFunctionWithDelay("first", 1);
    TLuaTimers::CallLuaFunctionWithDelay("second", 1);
    TLuaTimers::CallLuaFunctionWithDelay("first", 2);
    // This name is a prefix of the cancelled one, so it survives only if whole names are compared.
    TLuaTimers::CallLuaFunctionWithDelay("firs", 1);
    TLuaTimers::PermissionToComeAboardGrantedShnukums("first");
    EXPECT_EQ(usedSlots(), 2);
    TLuaTimers::Update(3);
    EXPECT_EQ(fired(), (std::vector<std::string>{"second", "firs"}));
    // A cleared slot is all zero but its level.
    const TLuaTimers::Slot& slot = TLuaTimers::GetSlots()[0];
    const TLuaTimers::Slot cleared = {{}, {}, 0.0, GameState::None, {}};
    // Comparing raw bytes also covers the padding fields and whatever followed the end of the old
    // name.
    EXPECT_EQ(std::memcmp(&slot, &cleared, sizeof(slot)), 0);
}

TEST_F(LuaTimersTest, AHandlerAskingForACallGetsItInTheSamePass)
{
    // Takes slot 0, which puts "chain" into slot 1. It has 0.75 left after the pass and is the one
    // slot still used at the end.
    TLuaTimers::CallLuaFunctionWithDelay("second", 1);
    TLuaTimers::CallLuaFunctionWithDelay("chain", 0);
    TLuaTimers::Update(0.25);
    // "chain" still holds slot 1 while it runs: its request takes slot 2,
    // which this pass visits next.
    EXPECT_EQ(fired(), (std::vector<std::string>{"chain", "first"}));
    EXPECT_EQ(usedSlots(), 1);
}

TEST_F(LuaTimersTest, AHandlerThatCancelsAndRenewsItsOwnCallKeepsTicking)
{
    TLuaTimers::CallLuaFunctionWithDelay("renew", 1);
    for (int i = 0; i < 12; ++i)
        TLuaTimers::Update(0.5);
    EXPECT_EQ(fired(), std::vector<std::string>(6, "renew"));
    // The handler's cancel frees slot 0 and its new request takes it again, so the pass must not
    // clear the slot once the handler returns. Twelve steps of 0.5 make 6 seconds, hence six
    // calls.
    EXPECT_EQ(usedSlots(), 1);
    EXPECT_DOUBLE_EQ(TLuaTimers::GetSlots()[0].delay, 1.0);
}

TEST_F(LuaTimersTest, RefusedRequests)
{
    // 99 characters is the longest name accepted and 100 the shortest refused.
    const std::string longest(99, 'f');
    const std::string tooLong(100, 'f');
    TLuaTimers::CallLuaFunctionWithDelay(tooLong.c_str(), 0);
    TLuaTimers::CallLuaFunctionWithDelay("first", std::nan(""));
    TLuaTimers::CallLuaFunctionWithDelay(nullptr, 0);
    EXPECT_EQ(usedSlots(), 0);
    EXPECT_TRUE(log_.contains("too long", 3));
    EXPECT_TRUE(log_.contains("not a number", 3));
    TLuaTimers::CallLuaFunctionWithDelay(longest.c_str(), 0);
    EXPECT_EQ(usedSlots(), 1);
    // A function the script lacks: nothing runs, the slot is freed.
    TLuaTimers::Update(0);
    // The log entry shows that the timer tried the call, not that a Lua function ran.
    EXPECT_EQ(fired(), (std::vector<std::string>{longest}));
    EXPECT_EQ(usedSlots(), 0);
}

TEST_F(LuaTimersTest, NothingCountsOrFiresWithoutTheScript)
{
    // Requests are still stored after this, but Update neither fires nor frees them. TearDown
    // shuts down once more, so a repeated call has to be harmless.
    TLuaTimers::Shutdown();
    TLuaTimers::CallLuaFunctionWithDelay("first", 0);
    TLuaTimers::Update(1);
    EXPECT_TRUE(fired().empty());
    EXPECT_EQ(usedSlots(), 1);
}

TEST_F(LuaTimersTest, TheTableRoundTripsThroughTheSave)
{
    TLuaTimers::CallLuaFunctionWithDelay("first", 2.5);
    enterLevel(3);
    TLuaTimers::CallLuaFunctionWithDelay("second", 1);
    TLuaTimers::CallLuaFunctionWithDelay("chain", 0.125);
    // Leaves a free slot 1 between two used ones, so the save has to keep slot positions and not
    // just a list of calls.
    TLuaTimers::PermissionToComeAboardGrantedShnukums("second");
    std::vector<uint8_t> saved(TLuaTimers::kTableBytes);
    std::memcpy(saved.data(), TLuaTimers::GetSlots(), saved.size());

    TLuaTimers::SaveLuaTimers();
    ASSERT_TRUE(TSaveLoadView::Save());
    // Empties the table, so that what is compared below can only have come from the save.
    TLuaTimers::Initialize();
    EXPECT_EQ(usedSlots(), 0);
    ASSERT_TRUE(TSaveLoadView::Load());
    TLuaTimers::LoadLuaTimers();
    EXPECT_EQ(std::memcmp(saved.data(), TLuaTimers::GetSlots(), saved.size()), 0);
    EXPECT_TRUE(log_.contains("TLuaTimers::SaveLuaTimers()", 3));
    EXPECT_TRUE(log_.contains("TLuaTimers::LoadLuaTimers()", 3));
    // The loaded calls go on where they stopped, each in its level.
    TLuaTimers::Update(0.125);
    EXPECT_EQ(fired(), (std::vector<std::string>{"chain"}));
    // (chain's own request took the freed slot 1, below it: due next pass.)
    enterLevel(0);
    // Slot 0 goes from 2.5 to 0 in its own level. Slot 1 was asked for in level 3 with a delay of
    // 0 and so fires here too.
    TLuaTimers::Update(2.5);
    EXPECT_EQ(fired(), (std::vector<std::string>{"chain", "first", "first"}));
}

TEST_F(LuaTimersTest, AnEditedSaveLoadsOnlySafeSlots)
{
    std::vector<TLuaTimers::Slot> table(TLuaTimers::kSlotsQuantity);
    // Fills names, padding and delays with a nonzero pattern, so any byte the load fails to reset
    // shows up in the comparisons below.
    std::memset(table.data(), 0x5A, TLuaTimers::kTableBytes);
    for (TLuaTimers::Slot& slot : table) {
        slot.function[0] = '\0';
        slot.level = 0;
    }
    // A name that fills its field without an end, a delay that is no number.
    std::memset(table[0].function, 'f', sizeof(table[0].function));
    table[0].delay = 0;
    std::strcpy(table[1].function, "second");
    table[1].delay = std::nan("");
    std::strcpy(table[2].function, "first");
    table[2].delay = 1;
    // Stores the blob directly instead of through SaveLuaTimers, under the name LoadLuaTimers
    // reads, so the damaged slots reach the file as they are.
    TSaveLoadView::SaveBlob("TLuaTimers_FunctionsInfoList", table.data(), TLuaTimers::kTableBytes);
    ASSERT_TRUE(TSaveLoadView::Save());
    ASSERT_TRUE(TSaveLoadView::Load());
    TLuaTimers::LoadLuaTimers();

    const TLuaTimers::Slot* slots = TLuaTimers::GetSlots();
    EXPECT_EQ(std::string(slots[0].function), std::string(99, 'f'));
    // A delay that is not a number costs the slot its whole entry, while the overlong name above
    // is only cut to 99 characters and still fires.
    EXPECT_EQ(slots[1].function[0], '\0');
    EXPECT_TRUE(log_.contains("the saved delay of \"second\" is not a number", 3));
    EXPECT_EQ(usedSlots(), 2);
    // Padding and free slots come back clean.
    const TLuaTimers::Slot cleared = {{}, {}, 0.0, GameState::None, {}};
    EXPECT_EQ(std::memcmp(&slots[1], &cleared, sizeof(cleared)), 0);
    EXPECT_EQ(std::memcmp(&slots[3], &cleared, sizeof(cleared)), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::count(slots[i].padding0, slots[i].padding0 + 4, 0), 4);
        EXPECT_EQ(std::count(slots[i].padding1, slots[i].padding1 + 4, 0), 4);
    }
    TLuaTimers::Update(1);
    EXPECT_EQ(fired(), (std::vector<std::string>{std::string(99, 'f'), "first"}));
}

}  // namespace
