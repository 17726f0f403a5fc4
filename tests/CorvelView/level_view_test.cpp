// The level being played: entering it (checkpoint, script, background,
// objects), the order of one update, cut scenes, level changes and the
// menu flags; the level controller's clicks, item uses and debug keys; and
// the script exports acting on the level's modules.  The HUD, the options
// panel and the cut-scene player are test doubles (level_overlay_doubles).

#include <gtest/gtest.h>

#include <IL/il.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/level_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/Level/level_background_view.h"
#include "CorvelView/GameStates/Level/level_view.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/InteractiveObjects/interactive_object_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/game_globals.h"
#include "engine/material.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "level_overlay_doubles.h"
#include "save_folder.h"
#include "script_state.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "test_support/quiet_render_wnd.h"
#include "test_support/source_file.h"

namespace {

using Lines = std::vector<std::string>;

// The least a Material must supply to be created here. SetUp installs one as the material
// manager's default resource, so the tests need no material files.
struct PlainMaterial : Material {
    explicit PlainMaterial(const char* name) : Material(Name<Material>(name)) {}
    uint32_t getRenderGroup() const override { return 2; }
    uint32_t getNumPasses() const override { return 1; }
};

// An object of the hall: a state "idle" showing `picture` at (x, y) and an
// empty state "open", with the recording script or the one given.
std::string object(const char* name, const char* picture, int x, int y,
                   const char* script = "scripts/recorder.lua")
{
    // The values are pasted in without escaping, so a quote or an ampersand in a name would break
    // the XML. The depth is the same for each object, which leaves the order in the file to tell
    // them apart.
    return std::string("<object name=\"") + name + "\"><states><state name=\"idle\"><state_texture path=\"" +
           picture + "\"/></state><state name=\"open\"/></states><start state=\"idle\"/><position x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" z=\"1\"/><script path=\"" + script + "\"/></object>";
}

// The level script: each event is logged with the level's name; "onUpdate"
// goes to the level held by the game parameter "goto" when it is set.
constexpr const char* kLevelScript = R"(---hall
function onLevelEnter() ShowLogWarning('hall onLevelEnter visits ' .. GetCurrentLevelVisitsQuantity()) end
function onUpdate(dt)
  ShowLogWarning('hall onUpdate ' .. dt)
  local target = GetParameter('goto')
  if target ~= 'none' then GoToLocation(target) end
end
function onShowMenu() ShowLogWarning('hall onShowMenu') end
function onBloodDetect() ShowLogWarning('hall onBloodDetect') end
---cellar
function onLevelEnter() ShowLogWarning('cellar onLevelEnter') end
)";

class LevelViewTest : public ::testing::Test {
protected:
    // The order matters: the files must be in the sandbox before the parsers read them, the level
    // list must be read before the models are allocated for its length, and the groups and models
    // must be filled before a level is requested. The view itself is not initialized here, so that
    // each test can first change the settings or the answers.
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        // The answers are shared by the whole process, so a flag set by an earlier test would
        // otherwise leak into this one.
        OverlayDoubles::answers() = OverlayDoubles::Answers();
        RenderSystem::setInstance(&system_);
        MaterialMan::instance()->setDefaultResource(new PlainMaterial("engine/materials/default"));
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        window_->onSize(1024, 768);
        gRenderWnd = window_.get();
        gIsEngineRunning = false;
        TInputListener::ResetFrameInput();
        // The picture sizes decide which points hit an object: "box" at (100, 100) with a 100
        // pixel picture covers 100 to 200 on both axes, so the click at (150, 160) lands on it.
        picture("levels/sky", 32);
        picture("obj/box", 100);
        picture("obj/dot", 10);
        fs_.write("fx/dust.psysl", sourceFile("content/particles/dust.psysl"));
        fs_.write("scripts/recorder.lua", sourceFile("tests/CorvelView/lua/object_recorder.lua"));
        // This script defines no onStateEnter and logs nothing, so "sign" does not appear in the
        // event lists although it is an object of the hall like the others.
        fs_.write("scripts/sign.lua", "---idle\nfunction onLMouseUp(a, b, c) GoToLocationByName('cellar') end\n");
        fs_.write("episode01/locations/levels.lua", kLevelScript);
        fs_.write("episode01/timers.lua", "---Timers\nfunction ping() ShowLogWarning('timer ping') end\n");
        fs_.write("episode01/locations/locationslist.xml",
                  "<locations_list><location name=\"hall\" file=\"episode01/locations/hall.xml\"/>"
                  "<location name=\"cellar\" file=\"episode01/locations/cellar.xml\"/></locations_list>");
        // a and b overlap between grid points only; c and d also at (16, 16).
        fs_.write("episode01/locations/hall.xml",
                  "<level><background><layer texture=\"levels/sky\"><position x=\"0\" y=\"0\" z=\"-10\"/>"
                  "<particles><effect file=\"fx/dust.psysl\" start=\"1\"/></particles></layer>"
                  "<layer texture=\"levels/sky\"><position x=\"32\" y=\"0\" z=\"-9\"/></layer></background>" +
                      object("box", "obj/box", 100, 100) + object("a", "obj/dot", 1, 1) +
                      object("b", "obj/dot", 4, 4) + object("c", "obj/dot", 10, 10) +
                      object("d", "obj/dot", 12, 12) + object("sign", "obj/box", 600, 400, "scripts/sign.lua") +
                      "</level>");
        fs_.write("episode01/locations/cellar.xml",
                  "<level><background><layer texture=\"levels/sky\"><position x=\"0\" y=\"0\" z=\"0\"/></layer>"
                  "</background></level>");
        fs_.write("episode01/locations/gruppz.xml",
                  "<le_gruppz_lyo_spisok_na><group name=\"dots\" hidden_at_start=\"no\"><object name=\"a\"/>"
                  "<object name=\"b\"/>"
                  "</group></le_gruppz_lyo_spisok_na>");
        fs_.write("inventory/_items.xml", "<inventory_items><key texture=\"key.png\" tooltip=\"k\"/></inventory_items>");
        LuaFsmMan::initialize();
        TGameParameters::Clear();
        TInventoryModel::Initialize();
        TLuaTimers::Initialize();
        TLevelsXmlParser::Initialize();
        TLevelsManager::Initialize();
        // Needs the number of levels, hence after TLevelsManager::Initialize(); for this list it
        // is 2.
        TInteractiveObjectsModel::Allocate(TLevelsManager::GetLevelsQuantity());
        TGroupsXmlParser::ClearGroups();
        TGroupsXmlParser::Initialize();
        TGroupsXmlParser::InitializeGroupsFromXml();
        TLevelsXmlParser::InitializeLevelModels();
        // Starts each test in level 0 with the Level state requested. A later LoadingScreen
        // request can then only come from what the test did.
        TLevelsManager::RequestLevel(0);
        TLevelsManager::ApplyRequestedLevel();
        model().RequestState(GameState::Level, 0);
    }
    // The view goes first, while the models, timers and scripts it worked with still exist; the
    // script machinery goes after its users. A test may already have shut the view down, so
    // TLevelView::Shutdown() can run a second time here.
    void TearDown() override
    {
        TLevelView::Shutdown();
        TGroupsXmlParser::ClearGroups();
        TInteractiveObjectsModel::Free();
        TLevelsXmlParser::FreeLocationsXmlFileTexts();
        TLevelsManager::Shutdown();
        TLuaTimers::Shutdown();
        TInventoryModel::Shutdown();
        TGameParameters::Free();
        LuaFsmMan::shutdown();
        TextureMan::instance()->detachILLoadCallback(TextureMaskMan::instance());
        // The global is a plain pointer to the window owned by the fixture, so it is cleared
        // before the fixture releases that window.
        gRenderWnd = nullptr;
        gIsEngineRunning = false;
    }

    // The file gets the ".png" ending while the level XML names the picture without it. A failed
    // ASSERT_TRUE returns from this helper only: the failure is recorded, but SetUp goes on.
    void picture(const std::string& name, uint32_t size)
    {
        std::filesystem::create_directories(std::filesystem::path(fs_.real(name)).parent_path());
        ASSERT_TRUE(
            writeImageFile(fs_.real(name + ".png"), IL_PNG, size, size, [](uint32_t, uint32_t) { return 0xFF20A040u; }));
    }

    // The game is a single instance for the whole process, so the requested state outlives a test
    // and SetUp has to request Level anew.
    static TCorvelModel& model() { return TCorvelGame::Instance().GetModel(); }

    // The scripts' lines ("ShowLogWarning") and the doubles' ("double: ")
    // since the capture began, in order; the objects' "onStateEnter" of
    // their first update is left out unless asked for.
    Lines events(bool withStateEnter = false) const
    {
        Lines found;
        const std::string warning = "ShowLogWarning: \"";
        for (const LoggedLine& line : log_.lines()) {
            if (!withStateEnter && line.text.find(" onStateEnter ") != std::string::npos)
                continue;
            if (line.text.rfind(warning, 0) == 0)
                found.push_back(line.text.substr(warning.size(), line.text.size() - warning.size() - 1));
            else if (line.text.rfind("double: ", 0) == 0)
                found.push_back(line.text.substr(8));
        }
        return found;
    }
    // Whether the log holds these texts in this order (others between).
    bool loggedInOrder(const Lines& expected) const
    {
        // One pass with one index: a log line moves it on by at most one, and only when the whole
        // text is equal. An expected text that appears only before its predecessor is therefore
        // not matched, and an empty list is trivially in order.
        size_t at = 0;
        for (const LoggedLine& line : log_.lines())
            if (at < expected.size() && line.text == expected[at])
                ++at;
        return at == expected.size();
    }

    // One frame of play as the Level state runs it: the level controller
    // after the pointer moved to (x, y), then the view.
    void frame(int32_t x = 0, int32_t y = 0)
    {
        // The pointer is moved first so that the controller sees the new position together with
        // any button event the test has queued. The input is reset before the view runs, so a
        // press or release counts for one frame only. The default (0, 0) lies just outside "a",
        // which starts at (1, 1).
        window_->notifyMouseMove(uint32_t(x), uint32_t(y));
        TLevelController::Update();
        TInputListener::ResetFrameInput();
        TLevelView::Update(0.1);
    }

    SaveFolder save_;
    PhysFsSandbox fs_;
    MeshFrameRenderSystem system_;
    // Holds the reference that keeps the window alive; gRenderWnd only borrows it.
    IntrusivePtr<QuietRenderWnd> window_{new QuietRenderWnd()};
    // Capturing begins before SetUp runs, so the lines of the setup are in it too. Tests that
    // compare whole event lists call clear() first.
    LogCapture log_;
};

TEST_F(LevelViewTest, EnteringSavesACheckpointFirstThenShowsTheLevel)
{
    // Initialize() alone does all that is checked here; no update is run. The checkpoint lines
    // must come in this order, with the timers and the options saved between its start and its
    // end.
    TLevelView::Initialize();
    EXPECT_TRUE(loggedInOrder({"checkpoint save", "TLuaTimers::SaveLuaTimers()", "checkpoint save options",
                               "double: TOptionsView::SaveOptions", "checkpoint end save"}));
    EXPECT_TRUE(std::filesystem::exists(save_.savePath()));
    // The file is read back because a checkpoint that exists but lacks the current level could not
    // be resumed from.
    EXPECT_NE(SaveFolder::read(save_.savePath()).find("TLevelsManager_CurrentLevel"), std::string::npos);

    EXPECT_EQ(TLevelBackgroundView::GetLayersQuantity(), 2);
    EXPECT_STREQ(TLevelBackgroundView::GetLayerTexturePath(1), "levels/sky");
    // Only the first layer of hall.xml has a "particles" element, so the second must report zero
    // effects rather than share the first one's.
    ASSERT_EQ(TLevelBackgroundView::GetLayerEffects(0).GetEffectsQuantity(), 1);
    EXPECT_NE(TLevelBackgroundView::GetLayerEffects(0).GetEffect(0), nullptr);
    EXPECT_EQ(TLevelBackgroundView::GetLayerEffects(1).GetEffectsQuantity(), 0);
    EXPECT_NE(TLevelBackgroundView::GetScene(), nullptr);
    EXPECT_EQ(TInteractiveObjectsView::GetSlot(0).GetModel(), TInteractiveObjectsModel::GetObject(0, 0));
    // The visit is counted on entering, before the first update, which is why the script's
    // onLevelEnter already reads 1.
    EXPECT_EQ(TLevelsManager::GetLevelVisits(0), 1);
    EXPECT_EQ(window_->getNumRenderStages(), 1u);

    TLevelView::Shutdown();
    // Entering adds one render stage to the window and leaving must take it away again, or each
    // level change would leave another behind.
    EXPECT_EQ(window_->getNumRenderStages(), 0u);
    EXPECT_EQ(TLevelBackgroundView::GetScene(), nullptr);
    EXPECT_EQ(TLevelView::GetFramesShown(), 0);
}

TEST_F(LevelViewTest, WithoutSavingThereIsNoCheckpoint)
{
    // With use_save at 0 the level must still load in full; the layer count at the end shows that
    // only the checkpoint is skipped.
    save_.useSettings("<game_settings><use_save value=\"0\"/><current_episode value=\"1\"/></game_settings>");
    TLevelView::Initialize();
    EXPECT_FALSE(log_.contains("checkpoint save", 3));
    EXPECT_FALSE(std::filesystem::exists(save_.savePath()));
    EXPECT_EQ(TLevelBackgroundView::GetLayersQuantity(), 2);
}

TEST_F(LevelViewTest, TheFirstUpdateEntersTheLevelAfterTheObjectsAndBeforeOnUpdate)
{
    TLevelView::Initialize();
    // Drops the lines from the setup and from entering, so that the list below holds the two
    // updates only.
    log_.clear();
    TLevelView::Update(0.1);
    TLevelView::Update(0.25);
    // The objects' first update enters their states, topmost slot first.
    EXPECT_EQ(events(true), (Lines{"idle onStateEnter [d]", "idle onStateEnter [c]", "idle onStateEnter [b]",
                                   "idle onStateEnter [a]", "idle onStateEnter [box]", "hall onLevelEnter visits 1",
                                   "hall onUpdate 0.100", "hall onUpdate 0.250"}));
    // Counts updates, not time: two calls give 2 although their steps differ.
    EXPECT_EQ(TLevelView::GetFramesShown(), 2);
}

TEST_F(LevelViewTest, WhileACutSceneShowsNothingButTheSceneMoves)
{
    // A timer that is already due and a request for level 1 are both put in place before the scene
    // starts. Each would show at once if the update went on past the cut scene.
    TLevelView::Initialize();
    TLuaTimers::CallLuaFunctionWithDelay("ping", 0.0);
    TLevelsManager::RequestLevel(1);
    OverlayDoubles::answers().cutSceneShown = true;
    log_.clear();
    TLevelView::Update(0.1);
    EXPECT_EQ(events(), (Lines{"TCutScenesRenderer::Update"}));
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 0);
    EXPECT_EQ(model().GetRequestedState(), GameState::Level);

    // Once the scene ends, the held work comes through in one update: the timer fires first, then
    // the level is entered and updated. The lines are still the hall's although level 1 was
    // requested, so the change is applied after the hall's scripts have run.
    OverlayDoubles::answers().cutSceneShown = false;
    TLevelView::Update(0.1);
    EXPECT_EQ(events(), (Lines{"TCutScenesRenderer::Update", "timer ping", "hall onLevelEnter visits 1",
                               "hall onUpdate 0.100"}));
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
}

TEST_F(LevelViewTest, OnlyAChangedLevelLeadsThroughTheLoadingScreen)
{
    struct Case {
        const char* target;
        int32_t current;
        int32_t changed;
        int32_t state;
    };
    // The script passes the target to GoToLocation during onUpdate. Level 0 is the one being
    // played, so nothing changes; 5 is past the list of two; only 1 differs from the current level
    // and is valid.
    const Case cases[] = {
        {"0", 0, 0, GameState::Level},
        // Outside the list: refused by the levels bookkeeping.
        {"5", 0, 0, GameState::Level},
        {"1", 1, 1, GameState::LoadingScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Returns to level 0 before each case, since a case may have moved on. The request for the
        // Level state wipes a LoadingScreen request left by an earlier case.
        TLevelsManager::RequestLevel(0);
        TLevelsManager::ApplyRequestedLevel();
        model().RequestState(GameState::Level, 0);
        TLevelView::Initialize();
        // The parameter keeps its value between cases, so it is overwritten each time before the
        // update in which the script reads it.
        TGameParameters::SetParameter("goto", c.target);
        TLevelView::Update(0.1);
        EXPECT_EQ(TLevelsManager::GetCurrentLevel(), c.current);
        EXPECT_EQ(TLevelsManager::ShouldChangeLevel(), c.changed);
        EXPECT_EQ(model().GetRequestedState(), c.state);
        TLevelView::Shutdown();
    }
    EXPECT_TRUE(log_.contains("Lua: GoToLocation: 5 is not a valid location index", 3));
}

TEST_F(LevelViewTest, MenuFlagsSendOnShowMenuOnceEachInOrder)
{
    TLevelView::Initialize();
    // The two click flags are cleared by their reset doubles, so each gives one onShowMenu in the
    // first update and none in the second. The blood detect answer has no reset and stays 1, so
    // onBloodDetect follows onUpdate both times.
    OverlayDoubles::answers().mapButtonClicked = true;
    OverlayDoubles::answers().optionsExitClicked = true;
    OverlayDoubles::answers().bloodDetect = 1;
    log_.clear();
    TLevelView::Update(0.1);
    TLevelView::Update(0.1);
    EXPECT_EQ(events(), (Lines{"hall onShowMenu", "THudView::ResetMapButtonClicked", "hall onShowMenu",
                               "TOptionsView::ResetExitClicked", "hall onLevelEnter visits 1", "hall onUpdate 0.100",
                               "hall onBloodDetect", "hall onUpdate 0.100", "hall onBloodDetect"}));
}

TEST_F(LevelViewTest, ALeftReleaseClicksOrAppliesTheDraggedItem)
{
    struct Case {
        bool dragged;
        Lines expected;
    };
    // Without an item the abilities are reset and the object gets the click with the pointer
    // position. With one, the item is dropped first and its name reaches the script afterwards, so
    // the name has to survive the drop.
    const Case cases[] = {
        {false, {"THudView::ResetAbilities", "idle onLMouseUp [box] [150] [160]"}},
        {true, {"THudView::DropDraggedItem", "idle onInventoryApplied [box] [key]"}},
    };
    TLevelView::Initialize();
    TLevelView::Update(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        // Both values are set again for each case because the double's drop clears the flag and
        // replaces the name with "freed".
        OverlayDoubles::answers().hasDraggedItem = c.dragged;
        OverlayDoubles::answers().draggedItem = "key";
        // The press before it, on the same object.
        TInputListener::Instance().onLeftButtonDown(*window_, 150, 160);
        // The press is played in a frame of its own, and the log is cleared after it, so only what
        // the release causes is compared.
        frame(150, 160);
        log_.clear();
        TInputListener::Instance().onLeftButtonUp(*window_, 150, 160);
        frame(150, 160);
        // frame() also updates the level, which logs an onUpdate line; those are filtered out
        // because the test is about the click alone.
        Lines seen;
        for (const std::string& line : events())
            if (line.find("onUpdate") == std::string::npos)
                seen.push_back(line);
        EXPECT_EQ(seen, c.expected);
    }
}

// A sign leading to another level leaves on a click pressed and let go on
// it: a press on the bare level let go over it, or on it let go on the bare
// level, stays.
TEST_F(LevelViewTest, ASignLeavesOnlyOnAClickPressedOnIt)
{
    TLevelView::Initialize();
    TLevelView::Update(0.1);
    // "sign" stands at (600, 400) with a 100 pixel picture, so (650, 450) is in its middle. The
    // point (900, 700) is outside each object of the hall.
    const std::pair<int32_t, int32_t> sign{650, 450}, bare{900, 700};
    const struct {
        const char* what;
        std::pair<int32_t, int32_t> from, to;
    } strays[] = {{"a press on the bare level let go over the sign", bare, sign},
                  {"a press on the sign let go on the bare level", sign, bare}};
    for (const auto& stray : strays) {
        TInputListener::Instance().onLeftButtonDown(*window_, stray.from.first, stray.from.second);
        frame(stray.from.first, stray.from.second);
        // The pointer travels with the button still held, so the release happens at the new place
        // in a later frame, as in a real drag.
        frame(stray.to.first, stray.to.second);
        TInputListener::Instance().onLeftButtonUp(*window_, stray.to.first, stray.to.second);
        frame(stray.to.first, stray.to.second);
        // A further frame without new input gives a level change time to go through, so that one
        // arriving late is still noticed.
        frame(stray.to.first, stray.to.second);
        EXPECT_EQ(model().GetRequestedState(), GameState::Level) << stray.what;
    }
    // Runs last because it is the case that leaves the level; the strays before it need the hall
    // to be still in play.
    TInputListener::Instance().onLeftButtonDown(*window_, sign.first, sign.second);
    frame(sign.first, sign.second);
    TInputListener::Instance().onLeftButtonUp(*window_, sign.first, sign.second);
    frame(sign.first, sign.second);
    frame(sign.first, sign.second);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen) << "a click on the sign did not leave";
}

TEST_F(LevelViewTest, F9WithCheatsOnReadsTheObjectsAgainEveryFrame)
{
    for (const char* cheats : {"0", "1"}) {
        SCOPED_TRACE(cheats);
        // Saving is off in both rounds, so entering the level writes no checkpoint and the cheat
        // setting is the only difference.
        save_.useSettings(std::string("<game_settings><use_save value=\"0\"/><current_episode value=\"1\"/>"
                                      "<use_cheats value=\"") + cheats + "\"/></game_settings>");
        TLevelView::Initialize();
        // The key with code 120 is F9. It goes down once and stays down for both frames, which
        // makes the second pass show that holding it is enough.
        TInputListener::Instance().onKeyDown(*window_, 120);
        for (int i = 0; i < 2; ++i) {
            // The state is changed by hand before each frame. If the objects are read again, "box"
            // is back at its start state "idle"; otherwise it stays "open". The model is looked up
            // by name each time, so no pointer is kept across the reading.
            TInteractiveObjectsModel::GetInteractiveObjectModel("box")->SetCurrentState("open");
            frame();
            EXPECT_STREQ(TInteractiveObjectsModel::GetInteractiveObjectModel("box")->GetCurrentStateName(),
                         cheats[0] == '1' ? "idle" : "open");
        }
        TInputListener::Instance().onKeyUp(*window_, 120);
        TLevelView::Shutdown();
    }
}

// Starts from a hall that is entered and has had one update, so the exports called by the tests
// find its objects loaded and their first states entered.
class LevelExportsTest : public LevelViewTest {
protected:
    void SetUp() override
    {
        LevelViewTest::SetUp();
        TLevelView::Initialize();
        TLevelView::Update(0.1);
    }
    // Finds the object's index in level 0 by comparing model pointers. The same index serves the
    // view's slots, which is how a test gets from a name to the object's view. The result is -1
    // when no slot matches, so callers check it before use.
    int32_t slot(const char* name) const
    {
        for (int32_t i = 0; i < 150; ++i)
            if (TInteractiveObjectsModel::GetObject(0, i) == TInteractiveObjectsModel::GetInteractiveObjectModel(name))
                return i;
        return -1;
    }
    ScriptState script_;
};

TEST_F(LevelExportsTest, VisitsAndIntersectionsFollowTheLevel)
{
    EXPECT_EQ(script_.eval("GetCurrentLevelVisitsQuantity()"), "1");
    // "a" covers 1 to 11 and "b" 4 to 14 on both axes: they share 4 to 11, which holds no grid
    // point. "c" covers 10 to 20 and "d" 12 to 22: they share 12 to 20, which holds 16.
    EXPECT_EQ(script_.eval("DetectIntersection('a', 'b')"), "false");
    EXPECT_EQ(script_.eval("DetectIntersection('c', 'd')"), "true");
    EXPECT_TRUE(log_.contains("Intersection Detected \"c\" \"d\"", 3));
}

TEST_F(LevelExportsTest, ObjectGroupAndLevelExportsActOnTheModules)
{
    const int32_t box = slot("box");
    ASSERT_GE(box, 0);
    // The three calls run as one script with no update after it, so what is checked below is their
    // direct effect.
    script_.run("SetGroupVisibility('dots', false); SetQuillblade('box', true); GoToLocationByName('cellar')");
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("a")->IsVisible(), 0);
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("b")->IsVisible(), 0);
    // "c" is not listed in the group "dots", so hiding the group must leave it visible.
    EXPECT_EQ(TInteractiveObjectsModel::GetInteractiveObjectModel("c")->IsVisible(), 1);
    EXPECT_TRUE(TInteractiveObjectsView::GetSlot(box).IsDraggable());
    EXPECT_EQ(TLevelsManager::GetRequestedLevel(), 1);
    // The export only records the request; the current level changes when the request is applied,
    // which an update of the view does.
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 0);
}

TEST_F(LevelExportsTest, AnItemTakenWhileTheEngineRunsReachesTheInventory)
{
    // SetUp leaves this flag false, so it is raised before the script runs; TearDown lowers it
    // again. The name "key" is the one item listed in inventory/_items.xml.
    gIsEngineRunning = true;
    script_.run("AddInventoryObject('key')");
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("key"));
}

}  // namespace
