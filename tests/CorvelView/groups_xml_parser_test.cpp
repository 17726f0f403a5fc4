// The object groups: read from the groups file, hidden at start, shown and
// hidden by name, and the table's guards.

#include <gtest/gtest.h>

#include <string>

#include "CorvelModel/interactive_object_model.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Runs group entries, from a file or added directly, against two named objects, "key" and "door",
// and reads the result from the objects' visibility. Filling the table changes no object:
// HideFlaggedObjects applies the start flags and SetGroupVisibility then switches a group's
// members. Groups and objects are static, so the fixture clears the groups before and after each
// test and frees the objects at the end.
const char kGroupsPath[] = "episode01/locations/gruppz.xml";

class GroupsXmlParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        TSystemSettings::SetCurrentEpisode(1);
        TInteractiveObjectsModel::Allocate(2);
        TInteractiveObjectsModel::GetObject(0, 0)->SetName("key");
        TInteractiveObjectsModel::GetObject(1, 3)->SetName("door");
        TGroupsXmlParser::ClearGroups();
    }
    void TearDown() override
    {
        TGroupsXmlParser::ClearGroups();
        TInteractiveObjectsModel::Free();
    }
    // The name must be one that SetUp gave an object, because the lookup's result is used
    // directly.
    static int32_t visible(const char* name)
    {
        return TInteractiveObjectsModel::GetInteractiveObjectModel(name)->IsVisible();
    }

    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(GroupsXmlParserTest, GroupsHideAtStartAndAnObjectFollowsTheGroupChangedLast)
{
    for (const char* text :
         {"<le_gruppz_lyo_spisok_na><g name=\"shut\" hidden=\"1\"><o name=\"key\"/><o name=\"door\"/></g>"
          "<g name=\"keys\"><o name=\"key\"/></g></le_gruppz_lyo_spisok_na>",
          // Other attribute names and a hidden flag of any value read the same.
          "<le_gruppz_lyo_spisok_na><x a=\"shut\" b=\"no\"><y c=\"key\"/><y c=\"door\"/></x>"
          "<x a=\"keys\"><y c=\"key\"/></x></le_gruppz_lyo_spisok_na>"}) {
        // Both texts must start from an empty table and visible objects, or the second pass would
        // inherit the first one's entries and hidden state.
        TGroupsXmlParser::ClearGroups();
        TInteractiveObjectsModel::GetObject(0, 0)->SetVisible(1);
        TInteractiveObjectsModel::GetObject(1, 3)->SetVisible(1);
        fs_.write(kGroupsPath, text);
        TGroupsXmlParser::InitializeGroupsFromXml();
        // Only "shut" is flagged, but it lists both objects, so "key" hides although its other
        // group "keys" is not flagged.
        TGroupsXmlParser::HideFlaggedObjects();
        EXPECT_EQ(visible("key"), 0);
        EXPECT_EQ(visible("door"), 0);

        TGroupsXmlParser::SetGroupVisibility("keys", true);
        EXPECT_EQ(visible("key"), 1);
        EXPECT_EQ(visible("door"), 0);
        TGroupsXmlParser::SetGroupVisibility("shut", true);
        // "shut" has just shown both objects; hiding "keys" now takes back "key" alone, so "key"
        // ends at 0 and "door" at 1.
        TGroupsXmlParser::SetGroupVisibility("keys", false);
        EXPECT_EQ(visible("key"), 0) << "the group changed last wins";
        EXPECT_EQ(visible("door"), 1);
        TGroupsXmlParser::SetGroupVisibility("Keys", true);
        EXPECT_EQ(visible("key"), 0) << "group names match exactly";
    }
    EXPECT_FALSE(log_.contains("TGroupsXmlParser:"));
}

TEST_F(GroupsXmlParserTest, BrokenFilesAndEntriesAreLoggedAndWhatWasReadStays)
{
    const std::string path = "Episode01/Locations/gruppz.xml";
    struct Case {
        const char* text;
        std::string line;
    };
    // In order: no file at all, an element left open, a well-formed file with the wrong root, and
    // a readable file with nameless entries.
    const Case cases[] = {
        {nullptr, "TGroupsXmlParser: could not open file \"" + path + "\""},
        {"<le_gruppz_lyo_spisok_na><g n=\"a\">", "TGroupsXmlParser: could not parse file \"" + path + "\": "},
        {"<groups/>", "TGroupsXmlParser: could not parse file \"" + path + "\": TiXmlExt::ElementException caught"},
        {"<le_gruppz_lyo_spisok_na><g><o n=\"key\"/></g><g n=\"a\"><o/><o n=\"ghost\"/></g></le_gruppz_lyo_spisok_na>",
         "TGroupsXmlParser: <g> in \"" + path + "\" has no name; skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each expected line must come from its own case, not from an earlier one.
        log_.clear();
        fs_.remove(kGroupsPath);
        if (c.text)
            fs_.write(kGroupsPath, c.text);
        TGroupsXmlParser::InitializeGroupsFromXml();
        EXPECT_TRUE(log_.contains(c.line, 3));
    }
    // The log still holds the last case, whose group "a" also has an object without a name.
    EXPECT_TRUE(log_.contains("TGroupsXmlParser: <o> in \"" + path + "\" has no name; skipped", 3));
    // The entry of an object no level has: the model table names it.
    log_.clear();
    // "ghost" was stored without a check against the objects; the lookup fails only when its group
    // is switched.
    TGroupsXmlParser::SetGroupVisibility("a", false);
    EXPECT_TRUE(log_.contains("ghost", 3));
}

TEST_F(GroupsXmlParserTest, TheTableHoldsFiveHundredEntriesAndNamesAreCut)
{
    const std::string longGroup(45, 'g');
    TGroupsXmlParser::AddGroupEntry(longGroup.c_str(), "key", 0);
    // The long-named entry and 499 fillers make 500, so "last" is the 501st.
    for (int i = 1; i < 500; ++i)
        TGroupsXmlParser::AddGroupEntry("filler", "door", 0);
    TGroupsXmlParser::AddGroupEntry("last", "key", 1);
    EXPECT_TRUE(log_.contains("TGroupsXmlParser: more than 500 group entries; \"key\" of \"last\" is skipped", 3));
    EXPECT_TRUE(log_.contains("TGroupsXmlParser: group name: text", 3));
    // "last" is the one entry flagged hidden, so "key" would turn 0 here had it been stored.
    TGroupsXmlParser::HideFlaggedObjects();
    EXPECT_EQ(visible("key"), 1) << "the refused entry hid its object";
    // The 45-letter name was stored as its first 39 letters, and that shorter name finds the
    // group.
    TGroupsXmlParser::SetGroupVisibility(longGroup.substr(0, 39).c_str(), false);
    EXPECT_EQ(visible("key"), 0);
}

}  // namespace
