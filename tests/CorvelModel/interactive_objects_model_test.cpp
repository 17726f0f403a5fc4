// The interactive-objects table: states, lookups by name over the levels,
// the limits of the table and its fields.

#include "CorvelModel/interactive_objects_model.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/log_capture.h"

namespace {

// The tests drive the one static table behind TInteractiveObjectsModel, which the fixture
// allocates for three levels before each test and frees after it. Records come from GetObject or
// the object() helper, are changed in place through references into the table, and are read back
// through the record or the static lookups. A LogCapture held by the fixture shows which calls
// were refused, so clearing it at the right moment matters. kNone is the number the model gives
// both for no current state and for a name not found.
constexpr int32_t kNone = 2147483647;

class InteractiveObjectsModelTest : public ::testing::Test {
protected:
    void SetUp() override { TInteractiveObjectsModel::Allocate(3); }
    void TearDown() override { TInteractiveObjectsModel::Free(); }

    // Object `index` of `level` named, with the states given.
    static TInteractiveObjectModel& object(int32_t level, int32_t index, const char* name,
                                           std::initializer_list<const char*> states = {})
    {
        // The pointer is used unchecked, so callers must keep to levels 0..2 and indices 0..149 of
        // the allocated table.
        TInteractiveObjectModel& o = *TInteractiveObjectsModel::GetObject(level, index);
        o.SetName(name);
        // State indices follow the order of the list from 0: {"closed", "open"} makes closed 0 and
        // open 1, which the expected indices below rely on.
        int32_t i = 0;
        for (const char* state : states)
            o.SetStateName(i++, state);
        return o;
    }

    LogCapture log_;
};

TEST_F(InteractiveObjectsModelTest, RecordsStartWithoutStateInteractiveAndVisible)
{
    EXPECT_EQ(TInteractiveObjectsModel::GetLevelsQuantity(), 3);
    // The last record of the last level, so the reset is shown to reach the far end of the table.
    const TInteractiveObjectModel& o = *TInteractiveObjectsModel::GetObject(2, 149);
    EXPECT_EQ(o.GetCurrentStateIndex(), kNone);
    EXPECT_STREQ(o.GetCurrentStateName(), "");
    EXPECT_EQ(o.IsInteractive(), 1);
    EXPECT_EQ(o.IsVisible(), 1);
    EXPECT_EQ(o.IsStateChanged(), 0);
    // The OR is 0 only when x, y and layer are all 0.
    EXPECT_EQ(o.GetX() | o.GetY() | o.GetLayer(), 0);
}

TEST_F(InteractiveObjectsModelTest, SetCurrentStateFlagsOnlyAChangeToAnotherKnownState)
{
    TInteractiveObjectModel& door = object(0, 0, "door", {"closed", "open"});
    door.SetCurrentState("closed");
    // Clears the flag so that the steps start from 0 whatever the first choice of a state did to
    // it.
    door.ResetStateChanged();

    struct Step {
        const char* state;
        int32_t index;
        int32_t changed;
        bool logged;
    } const steps[] = {
        {"closed", 0, 0, false},  // the current one
        {"open", 1, 1, false},    // another
        {"ajar", 1, 0, true},     // not among them
    };
    // The steps depend on their order: "ajar" is expected to leave index 1, which the "open" step
    // before it set.
    for (const Step& step : steps) {
        log_.clear();
        door.SetCurrentState(step.state);
        EXPECT_EQ(door.GetCurrentStateIndex(), step.index) << step.state;
        EXPECT_EQ(door.IsStateChanged(), step.changed) << step.state;
        // Compared with step.logged, so a known state must also leave the log without this line.
        EXPECT_EQ(log_.contains("Couldn't find state name of \"ajar\" among state names of \"door\" object.", 3),
                  step.logged)
            << step.state;
        // Without this the 1 set by "open" would still stand when "ajar" is expected to show 0.
        door.ResetStateChanged();
    }
    EXPECT_STREQ(door.GetCurrentStateName(), "open");
}

TEST_F(InteractiveObjectsModelTest, ANameInTwoLevelsFindsTheLowerLevels)
{
    // The higher level is named first, so the match in level 1 cannot come from the order of
    // naming.
    object(2, 5, "well");
    TInteractiveObjectModel& lower = object(1, 7, "well");
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("well"), &lower);
    // The index runs through the levels, 150 objects to each: 150 + 7 = 157.
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectIndex("well"), 1 * 150 + 7);
}

TEST_F(InteractiveObjectsModelTest, LookupsOutsideTheTableAreLoggedAndFindNothing)
{
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("ghost"), nullptr);
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectIndex("ghost"), kNone);
    EXPECT_TRUE(log_.contains("Object name of \"ghost\" not found\n", 3));
    // One step past each end: level 3 of 0..2, level -1, index 150 of 0..149, index -1.
    for (auto [level, index] : {std::pair{3, 0}, {-1, 0}, {0, 150}, {0, -1}}) {
        log_.clear();
        EXPECT_EQ(TInteractiveObjectsModel::GetObject(level, index), nullptr) << level << " " << index;
        EXPECT_TRUE(log_.contains("is outside the table of 3 levels", 3));
    }
    // TearDown calls Free again after this, so Free has to accept a table already freed.
    TInteractiveObjectsModel::Free();
    EXPECT_EQ(TInteractiveObjectsModel::GetLevelsQuantity(), 0);
    EXPECT_EQ(TInteractiveObjectsModel::GetObject(0, 0), nullptr);
}

TEST_F(InteractiveObjectsModelTest, TextsAreCutToTheirFieldsAndStateIndicesChecked)
{
    TInteractiveObjectModel& o = object(0, 1, std::string(70, 'n').c_str());
    o.SetScriptPath(std::string(200, 's').c_str());
    o.SetStateName(39, std::string(45, 'z').c_str());
    // Index 39 is the last of the 40 states; 40 is the first one refused, with a log line.
    o.SetStateName(40, "past");
    EXPECT_EQ(std::string(o.GetName()), std::string(59, 'n'));
    EXPECT_EQ(std::string(o.GetScriptPath()), std::string(149, 's'));
    EXPECT_EQ(std::string(o.GetStateName(39)), std::string(39, 'z'));
    EXPECT_TRUE(log_.contains("state index 40 of", 3));
    // The search compares with the stored text, so the 39 characters that were kept find the
    // state, not the 45 given.
    o.SetCurrentState(std::string(39, 'z').c_str());
    EXPECT_EQ(o.GetCurrentStateIndex(), 39);
}

TEST_F(InteractiveObjectsModelTest, AllocatingAgainStartsFromResetRecords)
{
    // Leaves a name and a state in record (0, 0), the one read after Allocate runs again with no
    // Free between.
    object(0, 0, "door", {"closed"}).SetCurrentState("closed");
    TInteractiveObjectsModel::Allocate(1);
    EXPECT_EQ(TInteractiveObjectsModel::GetLevelsQuantity(), 1);
    EXPECT_STREQ(TInteractiveObjectsModel::GetObject(0, 0)->GetName(), "");
    EXPECT_EQ(TInteractiveObjectsModel::GetObject(0, 0)->GetCurrentStateIndex(), kNone);
}

}  // namespace
