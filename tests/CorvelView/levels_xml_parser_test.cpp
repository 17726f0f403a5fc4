// The locations list and the level files read into the object models and the
// background, with the guards of the fixed tables and the failure lines.

#include <gtest/gtest.h>

#include <physfs.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CorvelModel/interactive_object_model.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/GameStates/Level/level_background_view.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "level_files.h"
#include "object_table_bytes.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Writes location lists and level files into a PhysicsFS sandbox, lets the parser read them, and
// checks the object table, the background layers and the log. The parser, the level manager and
// the object models are static, so what one round leaves would be seen by the next unless TearDown
// frees it. Each test writes or mounts its files first and then calls start(), which reads the
// list, counts the levels, allocates the table and fills it. Background layers are read by a
// separate call for one level. Broken input is expected to give a log line and to leave what was
// read before it in place.
class LevelsXmlParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        TSystemSettings::SetCurrentEpisode(1);
        ResetPlaceholderLog();
    }
    void TearDown() override
    {
        TInteractiveObjectsModel::Free();
        TLevelsXmlParser::FreeLocationsXmlFileTexts();
        TLevelsManager::Shutdown();
    }
    // The start of an episode's systems, as far as the levels go.
    void start()
    {
        // The order matters: the list is read before the manager counts its levels, that count
        // sizes the object table, and the table has to exist before the level files are read into
        // it.
        TLevelsXmlParser::Initialize();
        TLevelsManager::Initialize();
        TInteractiveObjectsModel::Allocate(TLevelsManager::GetLevelsQuantity());
        TLevelsXmlParser::InitializeLevelModels();
    }
    // Dereferences the table entry without a null check, so a test may ask only for a level and
    // index inside the allocated table. A place that holds no object answers with an empty name.
    static const TInteractiveObjectModel& object(int32_t level, int32_t index)
    {
        return *TInteractiveObjectsModel::GetObject(level, index);
    }

    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(LevelsXmlParserTest, TheSampleFilesFillTheModelsAndReadTheSameWithOtherNames)
{
    std::vector<std::vector<char>> tables;
    // Both rounds carry the same data under different element and attribute names. Equal table
    // bytes at the end show that the parser goes by position and not by name.
    for (const LevelFiles::Names& names : {LevelFiles::kUsualNames, LevelFiles::kOtherNames}) {
        LevelFiles::writeSample(fs_, names);
        start();
        EXPECT_EQ(TLevelsManager::GetLevelsQuantity(), 2);
        EXPECT_STREQ(TLevelsXmlParser::GetLevelName(0), "hall");
        EXPECT_STREQ(TLevelsXmlParser::GetLevelName(1), "cellar");

        const TInteractiveObjectModel& key = object(0, 0);
        EXPECT_STREQ(key.GetName(), "key");
        EXPECT_STREQ(key.GetStateName(0), "lying");
        EXPECT_STREQ(key.GetStateName(1), "taken");
        EXPECT_STREQ(key.GetCurrentStateName(), "lying");
        EXPECT_EQ(key.GetX(), 120);
        EXPECT_EQ(key.GetY(), 340);
        EXPECT_EQ(key.GetLayer(), 2);
        EXPECT_STREQ(key.GetScriptPath(), "episode01/scripts/key.lua");
        // The position is also the initial one.
        TInteractiveObjectModel copy = key;
        // The move is made on a copy, so the object in the table keeps its values for the byte
        // comparison further down.
        copy.SetPosition(1, 1, 1);
        copy.RestoreInitialPosition();
        EXPECT_EQ(copy.GetX(), 120);

        // Without "position" the object stays at 0, 0, 0.
        const TInteractiveObjectModel& door = object(0, 1);
        EXPECT_STREQ(door.GetName(), "door");
        EXPECT_STREQ(door.GetCurrentStateName(), "closed");
        EXPECT_EQ(door.GetX(), 0);
        EXPECT_EQ(door.GetY(), 0);
        EXPECT_EQ(door.GetLayer(), 0);
        EXPECT_STREQ(door.GetScriptPath(), "episode01/scripts/door.lua");

        // The second level has a background and no objects.
        EXPECT_STREQ(object(1, 0).GetName(), "");
        // The bytes are taken before TearDown frees the table they come from.
        tables.push_back(objectTableBytes());
        EXPECT_FALSE(log_.contains("TLevelsXmlParser:")) << "the sample files read cleanly";
        // Called by hand so that the second set of names starts from empty statics. The framework
        // calls TearDown once more after the test, so the three release calls must bear being
        // repeated.
        TearDown();
    }
    EXPECT_EQ(tables[0], tables[1]);
}

TEST_F(LevelsXmlParserTest, TheFixedTablesAndMissingPartsAreLoggedAndSkipped)
{
    std::string states;
    // Makes 41 states, s0 to s40, with the one at index 1 left nameless. Forty fit, so s39 is the
    // last one kept and s40 is the one reported.
    for (int i = 0; i < 41; ++i)
        states += i == 1 ? "<s/>" : "<s n=\"s" + std::to_string(i) + "\"/>";
    // Both strings are longer than their fields: the name has 70 characters and the path has 8 +
    // 160 = 168.
    std::string objects = "<o n=\"" + std::string(70, 'k') + "\"><st>" + states + "</st><c n=\"s0\"/>" +
                          "<sc n=\"scripts/" + std::string(160, 'x') + "\"/></o>" +
                          // An object without a name, and one without its states.
                          "<o><st><s n=\"a\"/></st><c n=\"a\"/><sc n=\"a.lua\"/></o>" + "<o n=\"bare\"/>";
    // Three objects are already in the text, so the 148 added here bring the total to 151 with
    // indices 0 to 150. Only o150 falls outside the 150 places.
    for (int i = 3; i < 151; ++i)
        objects += "<o n=\"o" + std::to_string(i) + "\"><st><s n=\"a\"/></st><c n=\"a\"/><sc n=\"a.lua\"/></o>";
    // The second entry has a name but no file, so it is skipped and the level count stays at 1.
    fs_.write("episode01/locations/locationslist.xml",
              "<locations_list><l n=\"only\" f=\"levels/big.xml\"/><l n=\"no file\"/></locations_list>");
    fs_.write("levels/big.xml", "<level><bg/>" + objects + "</level>");
    start();

    // Attributes are counted from 1 in the log, so attribute 2 is the file path. The path is
    // logged with capitals although the sandbox file was written in lower case.
    EXPECT_TRUE(log_.contains("TLevelsXmlParser: <l> in \"Episode01/Locations/locationsList.xml\" has no attribute 2; "
                              "skipped",
                              3));
    EXPECT_EQ(TLevelsManager::GetLevelsQuantity(), 1);

    const TInteractiveObjectModel& first = object(0, 0);
    // Overlong text is cut and the object is kept: 70 characters become 59 here, and the script
    // path goes from 168 to 149.
    EXPECT_EQ(std::strlen(first.GetName()), 59u);
    EXPECT_EQ(std::strlen(first.GetScriptPath()), 149u);
    // The unnamed state keeps its index; the 41st state is skipped.
    EXPECT_STREQ(first.GetStateName(1), "");
    EXPECT_STREQ(first.GetStateName(2), "s2");
    EXPECT_STREQ(first.GetStateName(39), "s39");
    EXPECT_TRUE(log_.contains("has more than 40 states; <s> and those after it are skipped", 3));

    // A skipped object still uses up its index. That is why "bare" is found at 2 and o149 at 149,
    // not one place earlier.
    EXPECT_STREQ(object(0, 1).GetName(), "");
    EXPECT_TRUE(log_.contains("TLevelsXmlParser: <o> in \"only\" has no attribute 1; skipped", 3));
    // The name is stored before the missing states are noticed, so it remains although the rest of
    // the object is skipped.
    EXPECT_STREQ(object(0, 2).GetName(), "bare");
    EXPECT_TRUE(log_.contains("TLevelsXmlParser: <o> in \"only\" has no child 1; skipped", 3));
    EXPECT_STREQ(object(0, 149).GetName(), "o149");
    EXPECT_TRUE(log_.contains("\"only\" has more than 150 objects; <o> and those after it are skipped", 3));
}

TEST_F(LevelsXmlParserTest, ALevelFileThatCannotBeReadEndsTheListAndTheLevelsBeforeItStay)
{
    LevelFiles::writeSample(fs_, LevelFiles::kUsualNames);
    // The middle entry names a file that does not exist. The cellar after it has a valid entry,
    // yet the count of 1 shows that reading ends at the failure and does not step over it.
    fs_.write("episode01/locations/locationslist.xml",
              "<locations_list><l n=\"hall\" f=\"episode01/locations/hall.xml\"/>"
              "<l n=\"attic\" f=\"episode01/locations/attic.xml\"/>"
              "<l n=\"cellar\" f=\"episode01/locations/cellar.xml\"/></locations_list>");
    start();
    EXPECT_TRUE(log_.contains("TLevelsXmlParser: could not open file \"episode01/locations/attic.xml\"", 3));
    EXPECT_EQ(TLevelsManager::GetLevelsQuantity(), 1);
    EXPECT_STREQ(TLevelsXmlParser::GetLevelName(0), "hall");
    EXPECT_STREQ(object(0, 0).GetName(), "key");
}

TEST_F(LevelsXmlParserTest, BrokenListsAndLevelTextsAreLoggedAndWhatWasReadStays)
{
    const std::string list = "Episode01/Locations/locationsList.xml";
    // A null list means that no list file is written for the case. A null level leaves a.xml
    // unwritten, and the cases that use it come before the first one that writes the file.
    struct Case {
        const char* list;
        const char* level;
        std::string line;
        // A level file that opens but does not parse still counts as a level, unlike one that
        // cannot be opened. Hence 1 for the last three cases.
        int32_t levels;
    };
    const Case cases[] = {
        {nullptr, nullptr, "TLevelsXmlParser: could not open file \"" + list + "\"", 0},
        {"<locations_list><l n=\"a\" f=\"a.xml\"/>", nullptr, "TLevelsXmlParser: could not parse file \"" + list + "\": ",
         0},
        {"<levels/>", nullptr,
         "TLevelsXmlParser: could not parse file \"" + list + "\": TiXmlExt::ElementException caught", 0},
        {"<locations_list><l n=\"a\" f=\"a.xml\"/></locations_list>", "<level><bg/><o n=\"x\">",
         "TLevelsXmlParser: could not parse file \"a\": ", 1},
        {"<locations_list><l n=\"a\" f=\"a.xml\"/></locations_list>", "<room/>",
         "TLevelsXmlParser: could not parse file \"a\": TiXmlExt::ElementException caught", 1},
        // A number that does not read stops the level there; the object
        // before it stays.
        {"<locations_list><l n=\"a\" f=\"a.xml\"/></locations_list>",
         "<level><bg/><o n=\"x\"><st><s n=\"a\"/></st><c n=\"a\"/><sc n=\"x.lua\"/></o>"
         "<o n=\"y\"><st/><c n=\"a\"/><position x=\"ten\" y=\"0\" z=\"0\"/><sc n=\"y.lua\"/></o></level>",
         "TLevelsXmlParser: could not parse file \"a\": TiXmlExt::ValueException caught", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log_.clear();
        // The list of the previous case would otherwise still be there for a case without one.
        // a.xml needs no removal, since each later case overwrites it.
        fs_.remove("episode01/locations/locationslist.xml");
        if (c.list)
            fs_.write("episode01/locations/locationslist.xml", c.list);
        if (c.level)
            fs_.write("a.xml", c.level);
        start();
        // Some expected lines stop after the colon, which leaves the wording of the XML library's
        // own message open.
        EXPECT_TRUE(log_.contains(c.line, 3));
        EXPECT_EQ(TLevelsManager::GetLevelsQuantity(), c.levels);
        TearDown();
    }
    // After the release the name of level 0 reads as an empty string, not as the name left by the
    // last case.
    EXPECT_STREQ(TLevelsXmlParser::GetLevelName(0), "");
}

TEST_F(LevelsXmlParserTest, TheBackgroundGoesToTheBackgroundViewUpToThirtyLayers)
{
    std::string layers;
    for (int i = 0; i < 31; ++i)
        layers += "<layer t=\"bg.png\"><p x=\"0\" y=\"0\" z=\"" + std::to_string(i) + "\"/></layer>";
    fs_.write("episode01/locations/locationslist.xml",
              "<locations_list><l n=\"a\" f=\"a.xml\"/></locations_list>");
    // The bg element has 32 children: one without a position and 31 layers with z from 0 to 30.
    fs_.write("a.xml", "<level><bg><nopos t=\"x.png\"/>" + layers + "</bg></level>");
    start();
    // The fixture's TearDown does not touch the background view, so layers of an earlier test are
    // dropped here.
    TLevelBackgroundView::ClearLayers();
    TLevelsXmlParser::InitializeLevelBackgroundViewFromXml(0);
    EXPECT_TRUE(log_.contains("TLevelsXmlParser: <nopos> in \"a\" has no child 1; skipped", 3));
    // The element without a position takes one of the thirty places.
    EXPECT_EQ(TLevelBackgroundView::GetLayersQuantity(), 29);
    EXPECT_STREQ(TLevelBackgroundView::GetLayerTexturePath(28), "bg.png");
    EXPECT_TRUE(log_.contains("\"a\" has more than 30 background layers; <layer> and those after it are skipped", 3));
}

TEST_F(LevelsXmlParserTest, TheShippedEpisodeReadsCleanlyAndItsWispsStartHidden)
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The last argument appends the content folder to the search path, so a sandbox file of the
    // same name would be found first. PHYSFS_mount returns zero on failure.
    ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
    start();
    // Groups are static as well and are not released by TearDown, so they are cleared before use
    // and again at the end.
    TGroupsXmlParser::ClearGroups();
    TGroupsXmlParser::InitializeGroupsFromXml();
    // Comes after start() and after the groups are read, because it works on objects that must
    // already be in the table.
    TGroupsXmlParser::HideFlaggedObjects();
    TLevelsXmlParser::InitializeLevelBackgroundViewFromXml(0);
    TLevelsXmlParser::InitializeLevelBackgroundViewFromXml(1);
    EXPECT_EQ(TLevelsManager::GetLevelsQuantity(), 3);
    EXPECT_EQ(TLevelsManager::GetLevelIndex("cellar"), 1);
    EXPECT_EQ(TLevelsManager::GetLevelIndex("ep1_restful_pines"), 2);
    const TInteractiveObjectModel* door = TInteractiveObjectsModel::GetInteractiveObjectModel("door");
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->GetScriptPath(), "episode01/scripts/door.lua");
    // The two wisps are hidden, while the bell, checked below, stays visible. This shows that only
    // some objects are affected.
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("wisp_left")->IsVisible(), 0);
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("wisp_right")->IsVisible(), 0);
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("bell")->IsVisible(), 1);
    EXPECT_STREQ(TInteractiveObjectsModel::GetObject(1, 0)->GetName(), "barrel");
    // The search text leaves out the start of the class name, so it matches lines of the levels
    // parser and would match "TGroupsXmlParser:" too.
    for (const LoggedLine& line : log_.lines())
        EXPECT_EQ(line.text.find("XmlParser:"), std::string::npos) << line.text;
    TGroupsXmlParser::ClearGroups();
}

}  // namespace
