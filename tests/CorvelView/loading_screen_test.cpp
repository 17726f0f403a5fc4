// The loading screen: its two lists read by position, the decision whether a
// move preloads, the texture queue with its progress pictures, the textures
// of sub-folders loaded on enter, and the screen drawn on the device.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CorvelView/GameStates/LoadingScreen/loading_screen_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/LoadingXmlParser/loading_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/texture_man.h"
#include "game_state_render_fixture.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"

namespace {

// Plays level changes through the loading screen and checks what it queues, loads, logs and draws.
// SetUp writes a list of four levels, writeLists supplies the groups and folders, enter() requests
// a level and initialises the view, and run() updates it until it asks for the Level state. The
// view remembers across entries which group it preloaded last, so a test that wants a fresh
// preload calls Reset first. The constant below is the largest int32_t, which the loading parser
// answers for a level that belongs to no group.
constexpr int32_t kNone = 2147483647;
// The values are positions in the locations list that SetUp writes, so the two orders must be
// changed together.
enum Level : int32_t { Hall, Cellar, Attic, Yard };

// Element names play no part in the lists: these differ from the sample's.
const char* const kGroups =
    "<loading_groups><g1><x n=\"hall\"/><y m=\"attic\"/></g1><g2><z k=\"cellar\"/></g2></loading_groups>";
// Covers the different kinds of level: hall has two folders, attic and cellar are listed without
// any, and yard appears neither here nor in the groups.
const char* const kScreens =
    "<loading_screens><a q=\"attic\"/><b w=\"hall\"><f p=\"rooms/hall\"/><f p=\"rooms/hall_more\"/></b>"
    "<b w=\"cellar\"/></loading_screens>";

class LoadingScreenTest : public GameStateRenderFixture {
protected:
    LoadingScreenTest() : GameStateRenderFixture(GameState::LoadingScreen) {}

    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this test
        // the rest would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        TSystemSettings::SetCurrentEpisode(1);
        fs_.write("episode01/locations/locationslist.xml",
                  "<locations_list><l n=\"hall\" f=\"lv/hall.xml\"/><l n=\"cellar\" f=\"lv/cellar.xml\"/>"
                  "<l n=\"attic\" f=\"lv/attic.xml\"/><l n=\"yard\" f=\"lv/yard.xml\"/></locations_list>");
        // Every listed file has to exist, because the level list ends at the first one that cannot
        // be opened and the later indices would be lost.
        for (const char* level : {"hall", "cellar", "attic", "yard"})
            fs_.write(std::string("lv/") + level + ".xml", "<level><bg/></level>");
        TLevelsXmlParser::Initialize();
        TLevelsManager::Initialize();
        // Forgets the group preloaded by an earlier test, which could otherwise make the first
        // enter() load nothing.
        TLoadingScreenView::Reset();
    }
    void TearDown() override
    {
        TLoadingScreenView::Shutdown();
        TLoadingXmlParser::Shutdown();
        TLevelsXmlParser::FreeLocationsXmlFileTexts();
        TLevelsManager::Shutdown();
        GameStateRenderFixture::TearDown();
    }

    void writeLists(const std::string& groups, const std::string& screens)
    {
        fs_.write("episode01/loading/loadinggroups.xml", groups);
        fs_.write("episode01/loading/loadingscreens.xml", screens);
        // Initialize reads the files, so calling it here is what makes newly written lists take
        // effect in the middle of a test.
        TLoadingXmlParser::Initialize();
    }
    // `count` files in a folder, named so that they sort in order.
    void writeTextures(const std::string& folder, int count)
    {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/t_%04d.png", i);
            // The content is plain text, since the queue goes by file names. Tests that use these
            // files check counts, progress and log lines, not the loaded pictures.
            fs_.write(folder + name, "not a picture");
        }
    }

    // The screen entered for a move to the level.
    void enter(int32_t level)
    {
        TLoadingScreenView::Shutdown();
        park();
        // The request comes before Initialize, which needs the target level to decide whether
        // anything has to be preloaded.
        TLevelsManager::RequestLevel(level);
        TLoadingScreenView::Initialize(model(), game().GetView());
    }
    // Updates until the screen requests the level (at most `limit`); the
    // progress picture of each update that loaded a texture.
    std::vector<int32_t> run(int limit = 2000)
    {
        std::vector<int32_t> frames;
        // The limit keeps a screen that does not finish from hanging the test; the checks that
        // follow would then fail.
        for (int i = 0; i < limit && model().GetRequestedState() != GameState::Level; ++i) {
            TLoadingScreenView::Update(model(), game().GetView(), 0.02);
            // The update that requests the level loads no texture and is left out. The result
            // therefore has one entry for each texture, and is empty when nothing was queued.
            if (model().GetRequestedState() != GameState::Level)
                frames.push_back(TLoadingScreenView::GetProgressFrame());
        }
        return frames;
    }

    LogCapture log_;
};

TEST_F(LoadingScreenTest, ListsAreReadByPositionWhateverTheirNames)
{
    writeLists(kGroups, kScreens);
    struct Same {
        int32_t a, b;
        bool same;
    };
    // Two equal arguments count as the same group even for yard, which is in no group, and for the
    // no-group value. Yard and hall differ, so lacking a group does not match a level that has
    // one.
    for (const Same& c : {Same{Hall, Attic, true}, Same{Attic, Hall, true}, Same{Hall, Cellar, false},
                          Same{Yard, Yard, true}, Same{kNone, kNone, true}, Same{Hall, kNone, false},
                          Same{Yard, Hall, false}})
        EXPECT_EQ(TLoadingXmlParser::AreLocationsInSameGroup(c.a, c.b), c.same) << c.a << " " << c.b;

    // Attic is answered with hall, the first member of its group, whose folders then serve the
    // whole group. Cellar is alone in its group and gets itself.
    EXPECT_EQ(TLoadingXmlParser::GetCorrectLevel(Attic), Hall);
    EXPECT_EQ(TLoadingXmlParser::GetCorrectLevel(Cellar), Cellar);
    EXPECT_EQ(TLoadingXmlParser::GetCorrectLevel(Yard), kNone);
    EXPECT_EQ(TLoadingXmlParser::GetCorrectLevel(kNone), kNone);

    EXPECT_EQ(TLoadingXmlParser::GetPathsToLoadQuantity(Hall), 2);
    // Attic is listed without folders and yard is not listed at all; both simply give 0.
    EXPECT_EQ(TLoadingXmlParser::GetPathsToLoadQuantity(Attic), 0);
    EXPECT_EQ(TLoadingXmlParser::GetPathsToLoadQuantity(Yard), 0);
    EXPECT_EQ(TLoadingXmlParser::GetPathsToLoadQuantity(kNone), 0);
    ASSERT_NE(TLoadingXmlParser::GetPathToLoad(Hall, 1), nullptr);
    EXPECT_STREQ(TLoadingXmlParser::GetPathToLoad(Hall, 1), "rooms/hall_more");
    // Valid indices for hall are 0 and 1. One past the end, a negative index and a level without
    // folders all give null.
    EXPECT_EQ(TLoadingXmlParser::GetPathToLoad(Hall, 2), nullptr);
    EXPECT_EQ(TLoadingXmlParser::GetPathToLoad(Hall, -1), nullptr);
    EXPECT_EQ(TLoadingXmlParser::GetPathToLoad(Cellar, 0), nullptr);
}

TEST_F(LoadingScreenTest, UnreadableListsAreLoggedAndAnswerNothing)
{
    // The sample content has no lists for the second episode.  Without the
    // screens list the groups list is not read at all.
    TSystemSettings::SetCurrentEpisode(2);
    // Only the groups file is written. It is valid, so its failure to parse below comes from its
    // text not having been read, not from its content.
    fs_.write("episode02/loading/loadinggroups.xml", kGroups);
    TLoadingXmlParser::Initialize();
    EXPECT_TRUE(log_.contains("TLoadingXmlParser: could not open file \"Episode02/Loading/LoadingScreens.xml\"", 3));
    EXPECT_FALSE(log_.contains("could not open file \"Episode02/Loading/LoadingGroups.xml\""));
    EXPECT_FALSE(TLoadingXmlParser::AreLocationsInSameGroup(Hall, Attic));
    EXPECT_EQ(TLoadingXmlParser::GetPathsToLoadQuantity(Hall), 0);
    EXPECT_TRUE(log_.contains("TLoadingXmlParser: could not parse file \"Episode02/Loading/LoadingGroups.xml\": ", 3));
    EXPECT_TRUE(log_.contains("TLoadingXmlParser: could not parse file \"Episode02/Loading/LoadingScreens.xml\": ", 3));

    // A list without its element.
    fs_.write("episode02/loading/loadinggroups.xml", "<groups/>");
    fs_.write("episode02/loading/loadingscreens.xml", "<loading_screens><b w=\"hall\"><f p=\"x\"/></b></loading_screens>");
    TLoadingXmlParser::Initialize();
    // The two lists fail separately: with the groups unusable no level has a group, while the
    // screens list still gives hall its one folder.
    EXPECT_EQ(TLoadingXmlParser::GetCorrectLevel(Hall), kNone);
    EXPECT_TRUE(log_.contains("TLoadingXmlParser: could not parse file \"Episode02/Loading/LoadingGroups.xml\": "
                              "TiXmlExt::ElementException caught",
                              3));
    EXPECT_EQ(TLoadingXmlParser::GetPathsToLoadQuantity(Hall), 1);
}

TEST_F(LoadingScreenTest, AMoveInsideTheGroupShowsAndLoadsNothing)
{
    writeLists(kGroups, kScreens);
    writeTextures("rooms/hall", 3);
    enter(Hall);
    EXPECT_TRUE(TLoadingScreenView::IsShown());
    EXPECT_EQ(window_->getNumRenderStages(), 1u);
    // Three updates for the three files in rooms/hall. The second listed folder, rooms/hall_more,
    // does not exist here and adds nothing.
    EXPECT_EQ(run().size(), 3u);
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), Hall);

    // Cleared so that the checks below, above all those for absent lines, speak only of the move
    // to the attic.
    log_.clear();
    enter(Attic);
    EXPECT_FALSE(TLoadingScreenView::IsShown());
    EXPECT_EQ(window_->getNumRenderStages(), 0u);
    // Nothing is queued, so the very first update already requests the level.
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(model().GetRequestedState(), GameState::Level);
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), Attic);
    // Shut down before the log is read, so that lines written when the screen closes are included.
    TLoadingScreenView::Shutdown();
    EXPECT_TRUE(log_.contains("[MEM_04] memory used ", 3));
    EXPECT_TRUE(log_.contains("[MEM_06] memory used ", 3));
    EXPECT_FALSE(log_.contains("[MEM_05]"));
    EXPECT_FALSE(log_.contains("Loading texture"));

    // After a reset the group is preloaded again.
    TLoadingScreenView::Reset();
    enter(Attic);
    EXPECT_TRUE(TLoadingScreenView::IsShown());
    // Attic lists no folders of its own. The three textures are hall's, reached through the group
    // they share.
    EXPECT_EQ(TLoadingScreenView::GetQueuedCount(), 3);
}

TEST_F(LoadingScreenTest, ALevelWithoutFoldersOrGroupLoadsNothingAndKeepsTheGroup)
{
    writeLists(kGroups, kScreens);
    writeTextures("rooms/hall", 1);
    enter(Hall);
    run();
    // Cellar has a group but no folders, and yard has no group. Neither may replace the remembered
    // group, or the attic at the end would be preloaded again.
    for (int32_t level : {Cellar, Yard}) {
        enter(level);
        EXPECT_FALSE(TLoadingScreenView::IsShown()) << level;
        EXPECT_TRUE(run().empty());
        EXPECT_EQ(TLevelsManager::GetCurrentLevel(), level);
    }
    // The hall's group is still the one preloaded last.
    enter(Attic);
    EXPECT_FALSE(TLoadingScreenView::IsShown());
}

TEST_F(LoadingScreenTest, TheProgressPictureFollowsTheQueue)
{
    struct Case {
        int textures;
        std::vector<int32_t> frames;
    };
    // The rows fit ten times the textures already done divided by the total, with halves rounded
    // up, and 10 for the last one. With 5 textures that gives 0, 2, 4, 6 and then 10 in place of
    // 8; with 20, the second gives 0.5 and shows 1.
    const Case cases[] = {
        {1, {10}},
        {5, {0, 2, 4, 6, 10}},
        {20, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10}},
    };
    for (const Case& c : cases) {
        // Each case has its own folder, so files of the previous round are not counted again.
        const std::string folder = "rooms/q" + std::to_string(c.textures);
        writeTextures(folder, c.textures);
        writeLists(kGroups, "<loading_screens><b w=\"hall\"><f p=\"" + folder + "\"/></b></loading_screens>");
        // Hall's group was preloaded in the previous round, and without the reset enter() would
        // queue nothing.
        TLoadingScreenView::Reset();
        enter(Hall);
        EXPECT_EQ(run(), c.frames) << c.textures << " textures";
        // The log counts from 1 and the file names from 0, so texture 20 of 20 is t_0019.
        EXPECT_TRUE(log_.contains("Loading texture " + std::to_string(c.textures) + " of " +
                                      std::to_string(c.textures) + " \"" + folder + "/t_" +
                                      (c.textures > 10 ? "0019" : c.textures == 5 ? "0004" : "0000") + ".png\"",
                                  3));
        EXPECT_TRUE(log_.contains("[MEM_05] memory used ", 3));
    }
}

TEST_F(LoadingScreenTest, SubFolderTexturesLoadOnEnterAndNamesAreTestedForAnExtensionAnywhere)
{
    writeLists(kGroups, kScreens);
    fs_.write("rooms/hall/old.png.bak", "x");
    fs_.write("rooms/hall/notes.txt", "x");
    fs_.write("rooms/hall/grass.jpg", "x");
    // Two levels down: loaded on enter, not queued.
    fs_.write("rooms/hall/props/deep/sky.png", "x");
    enter(Hall);
    // The two are old.png.bak and grass.jpg. The first qualifies because ".png" may stand anywhere
    // in the name; notes.txt has no picture extension, and sky.png lies in a sub-folder.
    EXPECT_EQ(TLoadingScreenView::GetQueuedCount(), 2);
    EXPECT_TRUE(log_.contains("UNLOAD UNUSED   TLoadingScreenView::Initialize()", 3));
    run();
    EXPECT_TRUE(log_.contains("\"rooms/hall/old.png.bak\""));
    EXPECT_FALSE(log_.contains("notes.txt"));
}

TEST_F(LoadingScreenTest, TexturesWhoseFilesHaveCapitalsArePreloadedUnderTheirLowerCaseNames)
{
    writeLists(kGroups, kScreens);
    // The listed folder and its pictures keep their capitals on disk.
    TextureMan& textures = *TextureMan::instance();
    const auto picture = [&](const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(fs_.real(path)).parent_path());
        // Real 4 by 4 PNG data, because this test asks whether the textures have become resources
        // and not just whether a load was logged.
        EXPECT_TRUE(writeImageFile(fs_.real(path), IL_PNG, 4, 4, [](uint32_t, uint32_t) { return 0xFF336699u; }));
    };
    picture("Rooms/Hall/Bottle.PNG");
    picture("Rooms/Hall/Props/Lamp.png");
    enter(Hall);
    // The lamp lies in a sub-folder, so it is there right after entering, before any update.
    // Resources are looked up by the lower-case path without its extension.
    EXPECT_TRUE(textures.hasResource("rooms/hall/props/lamp"));
    // Only the bottle, directly in the listed folder, waits in the queue.
    EXPECT_EQ(TLoadingScreenView::GetQueuedCount(), 1);
    run();
    EXPECT_TRUE(log_.contains("Loading texture 1 of 1 \"rooms/hall/bottle.png\"", 3));
    EXPECT_TRUE(textures.hasResource("rooms/hall/bottle"));
}

TEST_F(LoadingScreenTest, TheSampleHallPreloadsItsPropsAtOnceAndShowsItsProgress)
{
    // The sample lists and textures under content/.
    fs_.write("episode01/locations/locationslist.xml",
              "<locations_list><l n=\"hall\" f=\"lv/hall.xml\"/><l n=\"cellar\" f=\"lv/cellar.xml\"/></locations_list>");
    // SetUp has already read its list of four levels. It is released before the shorter list is
    // read, and the list again comes before the manager that counts it.
    TLevelsXmlParser::FreeLocationsXmlFileTexts();
    TLevelsManager::Shutdown();
    TLevelsXmlParser::Initialize();
    TLevelsManager::Initialize();
    // No lists are written by this test, so the sample ones from the content folder are read.
    TLoadingXmlParser::Initialize();
    TextureMan& textures = *TextureMan::instance();
    // The hall and the cellar share a group: both their folders load for it.
    const char* const lamp = "episode01/locations/textures/hall/props/lamp";
    const char* const rack = "episode01/locations/textures/cellar/props/racks/rack";
    // Checked before entering, so that finding the lamp afterwards proves that enter() loaded it.
    EXPECT_FALSE(textures.hasResource(lamp));
    enter(Hall);
    EXPECT_TRUE(textures.hasResource(lamp));
    EXPECT_TRUE(textures.hasResource(rack));
    EXPECT_EQ(TLoadingScreenView::GetQueuedCount(), 70);

    // The wine-red sky, the empty amber bar of "000".
    TLoadingScreenView::Update(model(), game().GetView(), 0.02);
    const d3d9test::Image first = frame("loading_screen_first");
    const uint32_t sky = first.pixel(5, 5);
    // Pixels are read as 0xAARRGGBB. Red and blue both above green is enough for wine red, without
    // tying the test to an exact colour.
    EXPECT_GT((sky >> 16) & 0xFF, (sky >> 8) & 0xFF) << std::hex << sky;
    EXPECT_GT(sky & 0xFF, (sky >> 8) & 0xFF) << std::hex << sky;
    // Amber means strong red, fairly strong green and little blue. The same point of the bar is
    // tested at the start and at the end, so only the filling can change the answer.
    const auto amber = [](uint32_t c) { return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 140 && (c & 0xFF) < 90; };
    EXPECT_FALSE(amber(first.pixel(675 + 150, 380)));
    // The last texture loads under "100", the full bar.
    for (int i = 0; i < 69; ++i)
        TLoadingScreenView::Update(model(), game().GetView(), 0.02);
    EXPECT_EQ(TLoadingScreenView::GetProgressFrame(), 10);
    const d3d9test::Image last = frame("loading_screen_last");
    EXPECT_TRUE(amber(last.pixel(675 + 150, 380))) << std::hex << last.pixel(675 + 150, 380);
    // The background stays the same while the bar fills.
    EXPECT_EQ(last.pixel(5, 5), sky);
    TLoadingScreenView::Update(model(), game().GetView(), 0.02);
    EXPECT_EQ(model().GetRequestedState(), GameState::Level);
    TLoadingScreenView::Shutdown();
    EXPECT_EQ(window_->getNumRenderStages(), 0u);
}

TEST_F(LoadingScreenTest, TheQueueHoldsAThousandPathsShorterThan260)
{
    // One more file than the queue holds. This folder fills it alone, so nothing from rooms/long
    // gets in on the first entry and the length limit needs a second one.
    writeTextures("rooms/hall", 1001);
    const std::string folder = "rooms/long";
    // "rooms/long/" is 11 characters: the two names make paths of 259 and 260.
    fs_.write(folder + "/" + std::string(244, 'a') + ".png", "x");
    fs_.write(folder + "/" + std::string(245, 'b') + ".png", "x");
    writeLists(kGroups,
               "<loading_screens><b w=\"hall\"><f p=\"rooms/hall\"/><f p=\"rooms/long\"/></b></loading_screens>");
    enter(Hall);
    EXPECT_EQ(TLoadingScreenView::GetQueuedCount(), 1000);
    // Forgets hall's group, so that the second entry builds a new queue from rooms/long only.
    TLoadingScreenView::Reset();
    writeLists(kGroups, "<loading_screens><b w=\"hall\"><f p=\"rooms/long\"/></b></loading_screens>");
    enter(Hall);
    // With the 4 characters of ".png" the paths have 11 + 244 + 4 = 259 and 11 + 245 + 4 = 260
    // characters. The first is queued and the second is left out.
    EXPECT_EQ(TLoadingScreenView::GetQueuedCount(), 1);
    run();
    EXPECT_TRUE(log_.contains("Loading texture 1 of 1 \"rooms/long/" + std::string(244, 'a') + ".png\"", 3));
    // The log is not cleared in this test, so this covers both entries.
    EXPECT_FALSE(log_.contains(std::string(245, 'b')));
}

}  // namespace
