// The hidden-object scene (game state 26) played through the game-state
// machine on the device, with the sample test HOB "hob_ghoul_candy": entry
// from a level script, the labels, finding, dragging, the miss penalty, the
// custom mask, the exit sign, completion, the cheats, broken round slots
// and HOB files, and what the window shows.  The overlays around the scene
// are stand-ins (hidden_objects_scene_doubles.h).

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "CorvelController/GameStates/HiddenObjectsScene/hidden_objects_scene_controller.h"
#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_view.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/game_globals.h"
#include "engine/scene_object2d.h"
#include "engine/scene_text.h"
#include "engine_win32/render_wnd_win32.h"
#include "math/random.h"
#include "physfs_ext/physfs_ext.h"
#include "platform/win32/win32.h"
#include "scene_doubles_fixture.h"
#include "test_support/log_capture.h"

namespace M = THiddenObjectsManager;
namespace V = THiddenObjectsSceneView;

namespace {

const char kList[] = "episode01/hiddenobjects/hob_list.xml";
const char kCandyHob[] = "episode01/hiddenobjects/ghoul_candy/ghoul_candy.xml";

// Where to press on the test HOB's pictures (opaque texels).
Point candy(int32_t i) { return {116 + 100 * i, 116}; }
// A shard let go here is placed; pressed with nothing carried, the same spot does nothing.
constexpr Point kJarTarget{340, 366};
constexpr Point kShard0{620, 516};
constexpr Point kShard1{780, 516};
constexpr Point kCustomMask{140, 466};
constexpr Point kExitSign{960, 30};
// Bare scene with no object under it, so a press here counts as a miss.
constexpr Point kFloor{50, 600};

// Object indexes in the file.
constexpr int32_t kWrapper = 5;
// One object with three instances: 0 is the drop target and 1 and 2 are the shards, which are what
// has to be found.
constexpr int32_t kJar = 6;
// Not among the six objects of round 0, yet its script still answers presses while that round is
// played.
constexpr int32_t kCustomMaskObject = 7;

// Compared exactly with what a label reports, while the screen checks use the channel ranges
// below. This colour has red 255, green 233 and blue 168, which passes both gold and paleYellow,
// so a pixel check has to look where labels and rings do not overlap. The found colour, with red
// 138, passes neither.
constexpr uint32_t kNotFoundColour = 0xFFFFE9A8u;
constexpr uint32_t kFoundColour = 0xFF8A8270u;

// The gold of the found rings and of the hint circle's lights.
bool gold(uint32_t argb) { return channel(argb, 16) > 200 && channel(argb, 8) > 150 && channel(argb, 0) < 170; }
// The labels' pale yellow (still to find).
bool paleYellow(uint32_t argb) { return channel(argb, 16) > 180 && channel(argb, 8) > 160 && channel(argb, 0) > 90; }

// Drives the scene from outside. SetUp loads the HOB, a test may then change the round's slots,
// and enter() goes in through a script; slot changes have to come before enter(), which builds the
// round from them. The input helpers report events to the listener, frame() lets the game act on
// them, and the outcome is read from the objects, the log, the model's requested state and
// Doubles().
class HiddenObjectsSceneViewTest : public SceneDoublesFixture {
protected:
    HiddenObjectsSceneViewTest() : SceneDoublesFixture(GameState::HiddenObjectsScene) {}

    void SetUp() override
    {
        SceneDoublesFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the loading would go on with a half-built fixture.
        if (HasFatalFailure())
            return;
        gIsWindowInactive = false;
        // Makes level 1 one that a test can request; TearDown puts the quantity back to 0.
        TLevelsManager::SetLevelsQuantity(3);
        load(kCandyHob);
    }
    // Undoes SetUp in reverse. The keys go first because the input listener is a singleton and a
    // held key would reach the next test. The state is left before the manager shuts down, while
    // the HOB objects the scene works with still exist, and the base comes last.
    void TearDown() override
    {
        releaseKeys();
        leaveState();
        M::Shutdown();
        M::SetHobCount(0);
        TLevelsManager::SetLevelsQuantity(0);
        SceneDoublesFixture::TearDown();
    }

    // The episode's HOB list naming one HOB file, read as at start-up.
    void load(const std::string& path)
    {
        // The name stays hob_ghoul_candy whatever the path, so enter() and the checks by name also
        // work for an altered file. The list must be on disk before the parser below reads it.
        // SetUp has already loaded once, so a test that loads again calls M::Shutdown() first.
        fs_.write(kList, "<hob_list><hob name=\"hob_ghoul_candy\" path=\"" + path + "\" /></hob_list>");
        THiddenObjectsXmlParser::Initialize();
        M::Initialize();
    }
    // A level's script calls GoToHob; the next frame enters the scene.
    void enter(const char* round = "round0")
    {
        // The round name is pasted between single quotes in the script, so it must not contain
        // one. The first line names the state that setState selects below.
        fs_.write("test/level.lua",
                  "---idle\nfunction onLMouseDown(a) GoToHob('hob_ghoul_candy', '" + std::string(round) + "') end\n");
        std::unique_ptr<LuaFsmInst> level(LuaFsmMan::instance()->loadResource("test/level")->createInst());
        level->setState("idle");
        level->executeEvent("onLMouseDown", "'1'");
        frame();
        // A failure here ends only enter(), and the calling test carries on.
        ASSERT_EQ(model().GetCurrentState(), GameState::HiddenObjectsScene);
    }
    // One frame of the game with what the window reported since the last.
    void frame(double seconds = 0.05) { game().Update(seconds); }
    // Runs frames until the total is covered. The small margin absorbs rounding: ten steps of 0.1
    // add up to just under 1.0, which without it would run an eleventh frame.
    void frames(double total, double seconds = 0.1)
    {
        for (double t = 0.0; t < total - 1e-9; t += seconds)
            frame(seconds);
    }
    // Runs no frame, so a test calls frame() before it checks what the pointer's new place causes.
    void moveTo(Point p) { window_->notifyMouseMove(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y)); }
    // A press in one frame, the release in the next.
    void press(Point p)
    {
        // The move goes first so that the pointer already stands where the button goes down.
        moveTo(p);
        TInputListener::Instance().onLeftButtonDown(*window_, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
        frame();
    }
    void release(Point p)
    {
        moveTo(p);
        TInputListener::Instance().onLeftButtonUp(*window_, static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y));
        frame();
    }
    void click(Point p)
    {
        press(p);
        release(p);
    }
    // The key stays down over the following frames until releaseKeys(), which is what the held-key
    // cheat test relies on.
    void holdKey(uint32_t key) { TInputListener::Instance().onKeyDown(*window_, static_cast<int32_t>(key)); }
    void releaseKeys()
    {
        // The virtual key codes of F1 and F3, the only keys these tests hold.
        for (uint32_t key : {112u, 114u})
            TInputListener::Instance().onKeyUp(*window_, static_cast<int32_t>(key));
    }
    // Every candy of round 0 found and both shards carried onto the jar.
    void findEverything()
    {
        // Each click and each drag takes two frames, so the whole round takes fourteen: ten for
        // the candies and four for the shards. The last release is the one that completes it.
        for (int32_t i = 0; i < 5; ++i)
            click(candy(i));
        for (Point shard : {kShard0, kShard1}) {
            press(shard);
            release(kJarTarget);
        }
    }

    // The list names a single HOB, so its index is 0.
    static THobGameObject* object(int32_t index) { return M::GetObject(0, index); }
    int count(const std::string& sound) const
    {
        int n = 0;
        for (const std::string& s : Doubles().sounds)
            n += s == sound;
        return n;
    }
    int reports(const std::string& text) const
    {
        int n = 0;
        // Compares the whole line, with the prefix and quotes that a script's warning gets in the
        // log, so a text that merely contains the wanted one is not counted.
        for (const LoggedLine& line : log_.lines())
            n += line.text == "ShowLogWarning: \"" + text + "\"";
        return n;
    }
    // The pointer in the window's client pixels.
    Point pointer() const
    {
        // Reads the system's own pointer, not the game's cursor, to see whether the scene really
        // moved it. Pending events are handled first, and since GetCursorPos answers in screen
        // coordinates, the window's top left corner is taken off.
        SDL_PumpEvents();
        POINT p{};
        RECT r{};
        EXPECT_TRUE(GetCursorPos(&p));
        EXPECT_TRUE(GetWindowRect(dynamic_cast<RenderWndWin32*>(window_)->getHwnd(), &r));
        return {static_cast<int32_t>(p.x - r.left), static_cast<int32_t>(p.y - r.top)};
    }

    LogCapture log_;
};

TEST_F(HiddenObjectsSceneViewTest, ALevelScriptEntersTheRoundWithItsLabelsInThreeColumns)
{
    enter();
    EXPECT_EQ(reports("ghoul_candy round0 onEnter"), 1);
    EXPECT_TRUE(log_.contains("[01] THiddenObjectsSceneView: game objects quantity 6", 3));
    EXPECT_TRUE(log_.contains("[02] THiddenObjectsSceneView: game object 6 name hob_ghoul_candy/jar", 3));
    ASSERT_EQ(V::GetCurrentObjectIndex(), 6);
    // Slots fill row by row, with columns 195 apart and rows 23 apart. Slot 4 is column 4 % 3 = 1
    // and row 4 / 3 = 1, which gives x 430 and y 708.
    const Vector3 expected[6] = {{235, 685, -100}, {430, 685, -100}, {625, 685, -100},
                                 {235, 708, -100}, {430, 708, -100}, {625, 708, -100}};
    for (int32_t slot = 0; slot < 6; ++slot) {
        const Vector3 at = V::GetSlotObject(slot)->GetLabel()->getPosition();
        EXPECT_EQ(at.x, expected[slot].x) << "slot " << slot;
        EXPECT_EQ(at.y, expected[slot].y) << "slot " << slot;
        EXPECT_EQ(at.z, expected[slot].z) << "slot " << slot;
    }
    // Objects outside the round keep their labels at y -100, above the top edge of the window,
    // where they cannot be seen.
    for (int32_t index : {kWrapper, kCustomMaskObject}) {
        const Vector3 at = object(index)->GetLabel()->getPosition();
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, -100.0f);
    }
    EXPECT_FALSE(object(kWrapper)->GetItemSprite(0)->object->isEnabled()) << "a pool object the round did not pick";
}

TEST_F(HiddenObjectsSceneViewTest, APlainObjectIsFoundWithItsSoundFxAndLabel)
{
    enter();
    THobGameObject* candy2 = object(2);
    EXPECT_EQ(candy2->GetLabel()->getColor(), kNotFoundColour);
    // The find happens on the button going down; no release is needed.
    press(candy(2));
    EXPECT_TRUE(candy2->IsFound(0));
    EXPECT_EQ(Doubles().sounds, std::vector<std::string>{"SFX/sfx_hob_obj_found"});
    // The cursor is candy(2), with x = 116 + 100 * 2 = 316.
    EXPECT_TRUE(log_.contains("[08] HOBController: not dragable object found: name hob_ghoul_candy/candy2 "
                              "instanceIndex 0, cursor: X = 316, Y = 116", 3));
    EXPECT_FALSE(candy2->GetItemSprite(0)->object->isEnabled());
    EXPECT_TRUE(candy2->GetFxSprite(0)->object->isVisible());
    EXPECT_EQ(candy2->GetLabel()->getColor(), kFoundColour);
    // A second press there finds nothing more: it is a miss.
    press(candy(2));
    EXPECT_EQ(count("SFX/sfx_click_idle"), 1);

    // A frame whose pointer input the HUD took reaches no object.
    Doubles().hudTookInput = true;
    frame();
    press(candy(3));
    EXPECT_FALSE(object(3)->IsFound(0));
    // Still the one miss from before: a press the HUD took counts neither as a find nor as a miss.
    EXPECT_EQ(count("SFX/sfx_click_idle"), 1);
}

TEST_F(HiddenObjectsSceneViewTest, ADraggedPieceIsPlacedOnTheTargetOrGoesHome)
{
    enter();
    THobGameObject* jar = object(kJar);
    press(kJarTarget);
    release(kJarTarget);
    EXPECT_TRUE(Doubles().sounds.empty()) << "the target itself does nothing";
    EXPECT_FALSE(jar->IsDragged(0));

    press(kShard0);
    EXPECT_TRUE(jar->IsDragged(1));
    // Picking a piece up plays the same sound as finding a plain object, though the piece is not
    // found until it is dropped on the target.
    EXPECT_EQ(Doubles().sounds, std::vector<std::string>{"SFX/sfx_hob_obj_found"});
    EXPECT_EQ(reports("onLMouseDown '1'"), 1);
    EXPECT_TRUE(log_.contains("[09] HOBController: dragable object on cursor: name hob_ghoul_candy/jar instanceIndex 1", 3));
    moveTo({200, 600});
    frame();
    EXPECT_EQ(jar->GetFxPosition(1).x, 200.0f) << "the carried piece follows the pointer";
    EXPECT_EQ(jar->GetFxPosition(1).y, 600.0f);

    release({200, 600});
    EXPECT_FALSE(jar->IsDragged(1));
    EXPECT_FALSE(jar->IsFound(1));
    EXPECT_EQ(reports("onMissCollector 'shard0', '1', '1'"), 1);
    // With no target under the drop, the log carries the largest int32 in place of an instance.
    // The successful drop further down logs 0, the target's instance, not the shard's.
    EXPECT_TRUE(log_.contains("[11] HOBController: dragable object is miss: name hob_ghoul_candy/jar instanceIndex "
                              "2147483647, cursor: X = 200, Y = 600", 3));
    // The piece's home is x 600; kShard0 presses it 20 pixels further in.
    EXPECT_EQ(jar->GetItemSprite(1)->object->getPosition().x, 600.0f) << "back home";
    EXPECT_EQ(count("SFX/sfx_click_idle"), 0) << "a missed drop is not a miss of the round";

    press(kShard0);
    release(kJarTarget);
    EXPECT_TRUE(jar->IsFound(1));
    // The earlier stray drop leaves no miss on a piece once it is placed.
    EXPECT_EQ(jar->GetMisses(1), 0);
    EXPECT_EQ(count("SFX/sfx_item_drop"), 1);
    EXPECT_TRUE(jar->GetCollectorSprite(1)->object->isVisible());
    EXPECT_TRUE(log_.contains("[10] HOBController: dragable object is found: name hob_ghoul_candy/jar instanceIndex 0, "
                              "cursor: X = 340, Y = 366", 3));
}

// A piece a press picks up shows the pointer of what can be taken; its
// drop target, a piece already placed, the floor and a piece behind the HUD
// do not.
TEST_F(HiddenObjectsSceneViewTest, APieceAPressPicksUpShowsTheTakingPointer)
{
    enter();
    const int32_t idle = 0, interact = 1;
    // These four only rest the pointer, with no button down, so every piece is still at home while
    // the table is walked.
    const struct {
        Point at;
        int32_t kind;
        const char* what;
    } resting[] = {{kShard0, interact, "the first shard"},
                   {kShard1, interact, "the second shard"},
                   {kJarTarget, idle, "the jar's outline"},
                   {kFloor, idle, "the floor"}};
    for (const auto& c : resting) {
        moveTo(c.at);
        frame();
        EXPECT_EQ(V::GetCursorKind(), c.kind) << c.what;
    }
    moveTo(kShard0);
    frame();
    Doubles().cursorOverHud = 1;
    // No frame runs between setting the flag and asking, so the kind is worked out at the call and
    // not kept from the last frame.
    EXPECT_EQ(V::GetCursorKind(), idle) << "the HUD is in the way";
    Doubles().cursorOverHud = 0;

    press(kShard0);
    ASSERT_TRUE(object(kJar)->IsDragged(1));
    release(kJarTarget);
    ASSERT_TRUE(object(kJar)->IsFound(1));
    // The spot the shard was taken from, now empty.
    moveTo(kShard0);
    frame();
    EXPECT_EQ(V::GetCursorKind(), idle) << "the placed shard";
    moveTo(kShard1);
    frame();
    EXPECT_EQ(V::GetCursorKind(), interact) << "the shard still to carry";
}

TEST_F(HiddenObjectsSceneViewTest, FiveQuickMissesLockClicksAndHoldThePointerForThreeSeconds)
{
    enter();
    for (int i = 0; i < 5; ++i) {
        // Each miss lands 10 pixels further right, so the last is at x = 50 + 40 = 90, and the
        // pointer checks below can tell it from the first four.
        press({kFloor.x + 10 * i, kFloor.y});
        // Input has to stay on after the first four misses; the fifth is exempt because it is the
        // one that locks it.
        EXPECT_TRUE(V::IsInputEnabled() || i == 4) << "miss " << i;
    }
    EXPECT_EQ(count("SFX/sfx_click_idle"), 5);
    EXPECT_EQ(count("SFX/sfx_hob_penalty"), 1);
    EXPECT_FALSE(V::IsInputEnabled());
    EXPECT_EQ(V::GetCursorKind(), 15) << "Wait";

    // The player moves away and presses a candy: nothing, and the pointer
    // goes back to the last miss.
    press(candy(0));
    EXPECT_FALSE(object(0)->IsFound(0));
    const Point held = pointer();
    EXPECT_EQ(held.x, kFloor.x + 40);
    EXPECT_EQ(held.y, kFloor.y);
    EXPECT_EQ(TCursorView::GetX(), kFloor.x + 40) << "the game cursor stays on the miss too";
    EXPECT_EQ(TCursorView::GetY(), kFloor.y);
    EXPECT_EQ(TCursorView::GetKind(), 15);

    // A tutorial over the scene shows the plain pointer, and the scene's own
    // kind returns with it gone.
    Doubles().tutorial = true;
    frame();
    EXPECT_EQ(TCursorView::GetKind(), 0) << "Idle";
    Doubles().tutorial = false;
    frame();
    EXPECT_EQ(TCursorView::GetKind(), 15);

    // Three frames of 0.05 have run since the fifth miss, so this reaches about 2.85 seconds,
    // still inside the lock. The next 0.3 takes it past three.
    frames(2.7);
    EXPECT_FALSE(V::IsInputEnabled());
    frames(0.3);
    EXPECT_TRUE(V::IsInputEnabled());
    EXPECT_EQ(count("SFX/sfx_hob_penalty"), 1);
    press(candy(0));
    EXPECT_TRUE(object(0)->IsFound(0));
}

TEST_F(HiddenObjectsSceneViewTest, MissesOutsideTheWindowStartNothingUntilAFind)
{
    enter();
    // One short of the penalty. After the pause these no longer count, so the two misses that
    // follow stay far from five.
    for (int i = 0; i < 4; ++i)
        press(kFloor);
    frames(3.0);
    press(kFloor);
    press(kFloor);
    EXPECT_EQ(count("SFX/sfx_hob_penalty"), 0) << "four, a pause, two more";
    EXPECT_TRUE(V::IsInputEnabled());

    press(candy(1));
    ASSERT_TRUE(object(1)->IsFound(0));
    // A full five again, since the find has cleared what was counted before it.
    for (int i = 0; i < 5; ++i)
        press(kFloor);
    EXPECT_EQ(count("SFX/sfx_hob_penalty"), 1) << "a find starts the count afresh";
}

TEST_F(HiddenObjectsSceneViewTest, TheCustomMaskAnswersItsScriptAndTheExitSignLeaves)
{
    enter();
    // As many presses as would bring the penalty if they were misses.
    for (int i = 0; i < 5; ++i)
        press(kCustomMask);
    // The argument is the instance index: 0 for this single mask, where the first shard of the jar
    // reports '1'.
    EXPECT_EQ(reports("onLMouseDown '0'"), 5);
    EXPECT_EQ(count("SFX/sfx_click_idle"), 0);
    EXPECT_EQ(count("SFX/sfx_hob_penalty"), 0);
    EXPECT_EQ(V::GetCursorKind(), 2) << "View over the custom mask";

    moveTo({600, 300});
    frame();
    EXPECT_EQ(V::GetCursorKind(), 0);
    moveTo(kExitSign);
    frame();
    EXPECT_EQ(V::GetCursorKind(), 4) << "GoDown over the exit sign";
    Doubles().cursorOverHud = 1;
    EXPECT_EQ(V::GetCursorKind(), 0) << "the HUD is in the way";
    Doubles().cursorOverHud = 0;
    Doubles().options = 1;
    // The options panel blocks the sign even though the point itself is right.
    EXPECT_FALSE(V::IsExitClicked(kExitSign.x, kExitSign.y));
    Doubles().options = 0;

    press(kExitSign);
    EXPECT_EQ(count("SFX/sfx_click_idle"), 0) << "a press on the sign is no miss";
    // The requested state is still the scene's own, so the button going down has not left yet; the
    // release below does.
    EXPECT_EQ(model().GetRequestedState(), GameState::HiddenObjectsScene);
    moveTo(kExitSign);
    TInputListener::Instance().onLeftButtonUp(*window_, kExitSign.x, kExitSign.y);
    frame();
    EXPECT_EQ(reports("ghoul_candy round0 onExit"), 1);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
    // Leaving by the sign asks for no reload, unlike a level change requested by a script.
    EXPECT_EQ(model().IsReloadRequested(), 0);
}

// The exit sign leaves on a click pressed and let go on it: a press on the
// bare scene (a miss) let go over the sign, or on the sign let go on the
// scene, stays in the round.
TEST_F(HiddenObjectsSceneViewTest, TheExitSignTakesOnlyAClickPressedOnIt)
{
    enter();
    const struct {
        const char* what;
        Point from, to;
    } strays[] = {{"a miss let go over the sign", kFloor, kExitSign},
                  {"a press on the sign let go on the scene", kExitSign, kFloor}};
    // Both strays run in the same round, which works because neither may leave it. The first also
    // counts as a miss, well short of a penalty.
    for (const auto& stray : strays) {
        press(stray.from);
        moveTo(stray.to);
        // A frame with the button still down at the new place, so the release is not the first the
        // scene sees of the move.
        frame();
        release(stray.to);
        EXPECT_EQ(model().GetRequestedState(), GameState::HiddenObjectsScene) << stray.what;
        EXPECT_EQ(reports("ghoul_candy round0 onExit"), 0) << stray.what;
    }
    // The same round still leaves on a proper click, so the strays did not simply disable the
    // sign.
    click(kExitSign);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen) << "a click on the sign did not leave";
}

TEST_F(HiddenObjectsSceneViewTest, CompletionAnnouncesTheRoundOnceAndTheBoxCloseLeaves)
{
    enter();
    findEverything();
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 1);
    EXPECT_EQ(Doubles().boxes, std::vector<std::string>{"hob_round_done"});
    EXPECT_TRUE(M::IsHobFinished("hob_ghoul_candy", "round0"));
    // A further frame with the round still complete must not announce it again, and the open box
    // keeps the scene from leaving.
    frame();
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 1);
    EXPECT_EQ(model().GetRequestedState(), GameState::HiddenObjectsScene);

    // Closing a box takes both steps here: the shown flag goes down, and the result becomes
    // something other than the 2147483647 it starts with.
    Doubles().messageBox = false;
    Doubles().lastResult = 0;
    frame();
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
    EXPECT_EQ(model().IsReloadRequested(), 0);
}

TEST_F(HiddenObjectsSceneViewTest, ARoundCompletedUnderABoxIsRecordedSilently)
{
    enter();
    // The box is up before the last object is found, which is what keeps the announcement and the
    // round's own box away.
    Doubles().messageBox = true;
    for (int32_t i = 0; i < 5; ++i)
        object(i)->SetFound(0, 1);
    // Only the two shards need marking; instance 0 is the target and is never found itself.
    object(kJar)->SetFound(1, 1);
    object(kJar)->SetFound(2, 1);
    // Leaves only the lines of the next frame, the one in which the scene notices that the round
    // is complete.
    log_.clear();
    frame();
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 0);
    EXPECT_TRUE(Doubles().boxes.empty());
    EXPECT_TRUE(log_.contains("HOB 0 round 0 is finished", 3));
}

TEST_F(HiddenObjectsSceneViewTest, AScriptsLevelChangeLeavesWithReload)
{
    enter();
    // Makes the request directly, in place of a script.
    TLevelsManager::RequestLevel(1);
    frame();
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
    EXPECT_EQ(model().IsReloadRequested(), 1);
}

TEST_F(HiddenObjectsSceneViewTest, WithoutCheatsTheFunctionKeysDoNothing)
{
    enter();
    holdKey(112);
    holdKey(114);
    frame();
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 0);
    // The one report is from enter(), so F3 restarted nothing.
    EXPECT_EQ(reports("ghoul_candy round0 onEnter"), 1);
}

// The same fixture with cheats switched on in the settings. Deriving from it shares the helpers
// only; the tests of the base fixture are not run again under this name.
class HiddenObjectsSceneCheatsTest : public HiddenObjectsSceneViewTest {
protected:
    std::string settings() const override
    {
        return "<game_settings><current_episode value=\"1\"/><use_cheats value=\"1\"/></game_settings>";
    }
};

TEST_F(HiddenObjectsSceneCheatsTest, F1FinishesTheRoundAndF3HeldRestartsItEveryFrame)
{
    enter();
    // F1 stays down through the second frame too, so the single report shows that holding it does
    // not repeat the completion.
    holdKey(112);
    frame();
    EXPECT_TRUE(M::IsHobFinished("hob_ghoul_candy", "round0"));
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 1);
    EXPECT_EQ(Doubles().boxes, std::vector<std::string>{"hob_round_done"});
    frame();
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 1) << "F1 is taken once";

    // Also takes down the box that the completion raised and leaves no result behind, so the scene
    // neither waits on a box nor leaves.
    Doubles() = SceneDoubles();
    press(candy(0));
    ASSERT_TRUE(object(0)->IsFound(0));
    holdKey(114);
    frame();
    frame();
    // One from enter() and one for each of the two frames with F3 held.
    EXPECT_EQ(reports("ghoul_candy round0 onEnter"), 3);
    EXPECT_FALSE(object(0)->IsFound(0));
    EXPECT_TRUE(object(0)->GetItemSprite(0)->object->isEnabled()) << "the round's objects are built anew";
    releaseKeys();
    frame();
    EXPECT_EQ(reports("ghoul_candy round0 onEnter"), 3);
    press(candy(3));
    EXPECT_TRUE(object(3)->IsFound(0)) << "the rebuilt round plays";
}

TEST_F(HiddenObjectsSceneViewTest, EmptyAndForeignSlotsAreSkipped)
{
    // Slot 1 empty, slot 2 past the table, slot 3 past the HOB's objects:
    // the round is candy 0, candy 4 and the jar.
    M::SetCurrentHob(0);
    // Written before enter(), which reads the slots as it builds the round.
    M::SetRoundSlot(0, 1, -1);
    M::SetRoundSlot(0, 2, 150);
    M::SetRoundSlot(0, 3, 60);
    enter();
    EXPECT_EQ(V::GetSlotObject(1), nullptr);
    EXPECT_EQ(V::GetSlotObject(2), nullptr);
    EXPECT_EQ(V::GetSlotObject(3), nullptr);
    // Candy 4 keeps the place of slot 4, the second column of the second row; labels do not close
    // up over skipped slots.
    EXPECT_EQ(object(4)->GetLabel()->getPosition().x, 430.0f);
    EXPECT_EQ(object(4)->GetLabel()->getPosition().y, 708.0f);
    click(candy(0));
    click(candy(4));
    // The jar is still open, and the skipped slots must not keep the round from completing once
    // both shards are placed.
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 0);
    for (Point shard : {kShard0, kShard1}) {
        press(shard);
        release(kJarTarget);
    }
    EXPECT_EQ(reports("ghoul_candy round0 onComplete"), 1);
}

TEST_F(HiddenObjectsSceneViewTest, AHobWithoutItsExitSignHasNoExit)
{
    // The test HOB with its second extra sprite left out.
    std::string text = "<sprites><sprite><texture path=\"episode01/hiddenobjects/attic/attic.png\" />"
                       "<position x=\"0\" y=\"0\" z=\"10\" /></sprite></sprites>";
    // Works on a copy of the text, so the sample file stays as it is for the other tests.
    std::unique_ptr<char[]> file(PhysFsExt::stringFromFile(kCandyHob));
    ASSERT_NE(file, nullptr);
    std::string hob(file.get());
    const size_t from = hob.find("<sprites>");
    const size_t to = hob.find("</sprites>");
    ASSERT_NE(to, std::string::npos);
    // The 10 is the length of the closing tag, which has to go as well because the replacement
    // brings its own.
    hob.replace(from, to + 10 - from, text);
    fs_.write("test/no_exit.xml", hob);
    // Drops the HOB that SetUp loaded before the altered one takes its place.
    M::Shutdown();
    load("test/no_exit.xml");
    enter();
    EXPECT_FALSE(V::IsExitClicked(kExitSign.x, kExitSign.y));
    moveTo(kExitSign);
    frame();
    EXPECT_EQ(V::GetCursorKind(), 0);
    click(kExitSign);
    EXPECT_EQ(reports("ghoul_candy round0 onExit"), 0);
    EXPECT_EQ(model().GetRequestedState(), GameState::HiddenObjectsScene);
}

// What the window shows: the picture, the labels, a found candy's ring and
// the hint circle.
TEST_F(HiddenObjectsSceneViewTest, TheWindowShowsLabelsAFoundRingAndTheHintCircle)
{
    enter();
    press(candy(2));
    // Six frames, to give the ring time to appear before the hint is asked for.
    frames(0.3, 0.05);
    V::ShowHint(700.0f, 300.0f, 0.0f);
    frames(0.3, 0.05);
    // Runs the engine once with no time passing, so the picture read back is that of the last
    // frame.
    system_->update(0.0);
    d3d9test::Image image;
    ASSERT_TRUE(d3d9test::readBackBuffer(system_->getDevice(), image));
    // The picture is written out only when the variable is set; the checks do not depend on it.
    if (const char* bin = std::getenv("CORVEL_BINARY_DIR"))
        d3d9test::writePng(std::string(bin) + "/tests/hidden_objects_scene.png", image);

    // True as soon as one pixel in the rectangle passes; the right and bottom edges are not
    // included.
    auto anyIn = [&](int x0, int y0, int x1, int y1, bool (*test)(uint32_t)) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(image.pixel(x, y)))
                    return true;
        return false;
    };
    const uint32_t floor = image.pixel(512, 600);
    EXPECT_GT(channel(floor, 16), channel(floor, 0)) << "the attic's brown floor " << std::hex << floor;
    EXPECT_TRUE(anyIn(235, 665, 400, 708, paleYellow)) << "slot 0's label";
    EXPECT_TRUE(anyIn(625, 690, 760, 750, paleYellow)) << "slot 5's label";
    // The corner nearest to where labels outside the round are kept, at x 0 and y -100.
    EXPECT_FALSE(anyIn(0, 0, 200, 60, paleYellow)) << "no label of an object outside the round";
    // Reaches 24 pixels to each side of candy(2), which is at 316, 116.
    EXPECT_TRUE(anyIn(292, 92, 340, 140, gold)) << "candy 2's ring";
    EXPECT_FALSE(anyIn(170, 92, 215, 140, gold)) << "no ring where candy 1 still lies";
    // Reaches 60 pixels around the point given to ShowHint, 700, 300.
    EXPECT_TRUE(anyIn(640, 240, 760, 360, gold)) << "the hint circle";
}

// The HUD's full bottle in the scene circles an object still to be found
// and is empty afterwards.
TEST_F(HiddenObjectsSceneViewTest, TheFullBottleCirclesAnObjectStillToFind)
{
    enter();
    // The hint picks among the objects left by a random draw: always the first.
    const RandomSource previous = setRandomSource([] { return int32_t(0); });
    // Starts off the screen, so the point is a usable one only if the manager fills it in.
    Vector3 at(-1.0f, -1.0f, -1.0f);
    EXPECT_TRUE(M::GetHintPosition(at));
    // Looks at every second pixel of a square 120 wide around the target. The bounds are tested
    // before the pixel is read, because a target near an edge puts part of the square outside the
    // 1024 by 768 picture.
    const auto goldAroundTarget = [&] {
        system_->update(0.0);
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(system_->getDevice(), image));
        for (int y = int(at.y) - 60; y < int(at.y) + 60; y += 2)
            for (int x = int(at.x) - 60; x < int(at.x) + 60; x += 2)
                if (x >= 0 && y >= 0 && x < 1024 && y < 768 && gold(image.pixel(x, y)))
                    return true;
        return false;
    };
    frames(0.3, 0.05);
    // Checked first so that gold found later can come only from the hint.
    EXPECT_FALSE(goldAroundTarget()) << "gold around the target before the bottle";
    // The bottle has to be full for the click to give a hint; the timer at 0 afterwards shows that
    // it was used up.
    THudView::ResetHintBottle();
    THudView::OnBottleHintClickForHiddenObjects();
    EXPECT_EQ(THudView::GetBottleTimer(), 0.0);
    EXPECT_EQ(count("SFX/sfx_m_button_click"), 1);
    frames(0.3, 0.05);
    EXPECT_TRUE(goldAroundTarget()) << "no hint circle at (" << at.x << ", " << at.y << ")";
    // The bottle and the random source outlive the test, so both are put back. The checks above
    // are non-fatal, so these lines are reached even when one fails.
    THudView::ResetHintBottle();
    setRandomSource(previous);
}

TEST_F(HiddenObjectsSceneViewTest, AHintWithoutTargetShowsNothing)
{
    // A round of the custom mask alone: a mask-only part counts as found
    // for the hint, so the hint has no target.
    M::SetCurrentHob(0);
    // Cuts the round to its first slot, which the next line gives to the custom mask.
    M::SetRoundObjectCount(0, 1);
    M::SetRoundSlot(0, 0, kCustomMaskObject);
    enter();
    Vector3 at(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(M::GetHintPosition(at));
    V::ShowHint(at.x, at.y, at.z);
    // The same point shows a circle in a round with objects left to find, so the missing target is
    // what keeps it away, not the position.
    V::ShowHint(700.0f, 300.0f, 0.0f);
    frames(0.3, 0.05);
    system_->update(0.0);
    d3d9test::Image image;
    ASSERT_TRUE(d3d9test::readBackBuffer(system_->getDevice(), image));
    // The square in which the window test finds the circle's gold, sampled at every second pixel.
    for (int y = 240; y < 360; y += 2)
        for (int x = 640; x < 760; x += 2)
            ASSERT_FALSE(gold(image.pixel(x, y))) << x << ", " << y;
}

}  // namespace
