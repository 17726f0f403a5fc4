// Interactive object views without a device: objects filled through the
// reader's slot operations, fed pointer input through the input setters,
// their events read back from a recording script; drags, masks, fades,
// hover looks, pending inventory use and particle effects.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/InteractiveObjects/interactive_object_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "test_support/log_capture.h"
#include "test_support/source_file.h"
#include "test_support/sprite_fixture.h"

namespace {

namespace View = TInteractiveObjectsView;

constexpr uint32_t kOpaque = 0xFF20A040;

class ObjectsViewTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SpriteFixture::SetUp());
        picture("obj/box", 100, 100);
        picture("obj/box_over", 100, 100);
        picture("obj/box_down", 100, 100);
        picture("obj/mask", 40, 40);
        fs_.write("scripts/recorder.lua", sourceFile("tests/CorvelView/lua/object_recorder.lua"));
        fs_.write("fx/sparks.psysl", sourceFile("content/particles/sparks.psysl"));
        LuaFsmMan::initialize();
        TInteractiveObjectsModel::Allocate(1);
        View::SetCurrentLevel(0);
        View::Initialize();
    }
    void TearDown() override
    {
        View::Shutdown();
        TInteractiveObjectsModel::Free();
        LuaFsmMan::shutdown();
        SpriteFixture::TearDown();
    }

    void picture(const std::string& name, uint32_t w, uint32_t h)
    {
        std::filesystem::create_directories(std::filesystem::path(fs_.real(name)).parent_path());
        ASSERT_TRUE(writeImageFile(fs_.real(name + ".png"), IL_PNG, w, h, [](uint32_t, uint32_t) { return kOpaque; }));
    }

    // Object `slot` of level 0, named, at (x, y), with the states "idle" and
    // "open", each with a normal 100 x 100 look; the recording script.
    TInteractiveObjectModel* object(int32_t slot, const char* name, int32_t x, int32_t y, int32_t draggable = 0,
                                    double fadeIn = 0.0, double fadeOut = 0.0)
    {
        TInteractiveObjectModel* model = TInteractiveObjectsModel::GetObject(0, slot);
        model->SetName(name);
        model->SetScriptPath("scripts/recorder");
        model->SetStateName(0, "idle");
        model->SetStateName(1, "open");
        model->SetCurrentState("idle");
        model->ResetStateChanged();
        model->SetPosition(x, y, 0);
        View::AttachObject(slot, model);
        TInteractiveObjectLook look;
        std::strcpy(look.texturePath, "obj/box");
        look.draggable = draggable;
        look.fadeIn = fadeIn;
        look.fadeOut = fadeOut;
        View::SetObjectLook(slot, 0, 0, look);
        View::SetObjectLook(slot, 1, 0, look);
        return model;
    }

    // One frame: the pointer at (x, y), then the view's update.
    void frame(double dt = 0.05, int32_t x = 0, int32_t y = 0)
    {
        View::SetMousePosition(x, y);
        View::SetHover(x, y, 0);
        View::Update(dt, true);
    }
    void release(int32_t x, int32_t y)
    {
        View::SetMousePosition(x, y);
        View::SetLeftClick(x, y);
        View::Update(0.05, true);
    }
    void press(int32_t x, int32_t y, double dt = 0.05)
    {
        View::SetMousePosition(x, y);
        View::SetLeftButtonPressed();
        View::Update(dt, true);
    }
    // A press and its release at the point, a frame each.
    void click(int32_t x, int32_t y)
    {
        press(x, y);
        release(x, y);
    }

    // The events the recording scripts logged since the capture began.
    static std::vector<std::string> events(const LogCapture& log)
    {
        std::vector<std::string> found;
        const std::string head = "ShowLogWarning: \"";
        for (const LoggedLine& line : log.lines())
            if (line.text.rfind(head, 0) == 0)
                found.push_back(line.text.substr(head.size(), line.text.size() - head.size() - 1));
        return found;
    }

    static const TInteractiveObjectData& data(int32_t slot, int32_t state)
    {
        return View::GetSlot(slot).GetData(state);
    }
};

using Events = std::vector<std::string>;

TEST_F(ObjectsViewTest, EventsReachOnlyTheTopmostObjectWithTheirExactTexts)
{
    object(0, "lower", 100, 100);
    object(1, "upper", 150, 150);
    frame();
    LogCapture log;
    click(170, 170);  // both
    click(120, 120);  // the lower one only
    click(500, 500);  // nothing
    View::SetMousePosition(170, 170);
    View::SetRightClick(170, 170);
    View::SetInventoryApplied(120, 120, "rope");
    View::SetInventoryOver(170, 170, "it's");
    View::Update(0.05, true);
    EXPECT_EQ(events(log), (Events{"idle onLMouseUp [upper] [170] [170]", "idle onLMouseUp [lower] [120] [120]",
                                   "idle onInventoryOver [upper] [it's]", "idle onRMouseUp [upper] [170] [170]",
                                   "idle onInventoryApplied [lower] [rope]"}));
    EXPECT_TRUE(log.contains("CallLuaEventOnLMouseUp(upper, 170, 170) state \"idle\"", 3));

    // Input switched off drops the clicks, not the inventory use.
    log.clear();
    View::SetLeftClick(170, 170);
    View::SetInventoryApplied(170, 170, "rope");
    View::Update(0.05, false);
    EXPECT_EQ(events(log), (Events{"idle onInventoryApplied [upper] [rope]"}));
    EXPECT_STREQ(View::GetObjectNameAt(2147483647, 170, 170), "upper");
    // Positions count topmost first: slot 1 is position 148.
    EXPECT_STREQ(View::GetObjectNameAt(148, 170, 170), "lower");
    EXPECT_EQ(View::GetObjectNameAt(2147483647, 500, 500), nullptr);
}

// A click acts only on the object its press landed on: a press on one
// object let go on another, on the bare level or on the lower object beside
// the upper one, a press on nothing let go on an object, and a release whose
// press went to what lies in front, click nothing.
TEST_F(ObjectsViewTest, AClickActsOnlyOnTheObjectItsPressLandedOn)
{
    object(0, "lower", 100, 100);
    object(1, "upper", 150, 150);
    frame();
    LogCapture log;
    const std::pair<int, int> upper{170, 170};
    const std::pair<int, int> others[] = {{120, 120}, {500, 500}};
    for (const auto& [x, y] : others) {
        press(upper.first, upper.second);
        release(x, y);
        press(x, y);
        release(upper.first, upper.second);
    }
    View::SetMousePosition(170, 170);
    View::SetLeftButtonPressed();
    View::Update(0.05, false);
    release(170, 170);
    EXPECT_TRUE(events(log).empty()) << events(log).front();
    click(170, 170);
    EXPECT_EQ(events(log), (Events{"idle onLMouseUp [upper] [170] [170]"}));
}

TEST_F(ObjectsViewTest, DragStartsUnderCoverFollowsThePointerAndDrops)
{
    TInteractiveObjectModel* target = object(0, "target", 600, 100);
    TInteractiveObjectModel* feather = object(1, "feather", 100, 100, 1);
    object(2, "cover", 120, 120);  // not draggable, over the feather
    frame();
    LogCapture log;
    press(130, 130);
    EXPECT_EQ(events(log), (Events{"idle onDrag [feather]"}));
    EXPECT_FALSE(View::IsAnyObjectDragged()) << "a press only starts the drag";

    // A release within 0.3 s is a click for the topmost object; the feather
    // keeps following the pointer.
    log.clear();
    release(130, 130);
    EXPECT_EQ(events(log), (Events{"idle onLMouseUp [cover] [130] [130]"}));
    for (int i = 0; i < 8; ++i)
        frame(0.05, 300 + i, 400);
    EXPECT_EQ(feather->GetX(), 307);
    EXPECT_EQ(feather->GetY(), 400);
    EXPECT_TRUE(View::IsAnyObjectDragged());
    EXPECT_EQ(data(1, 0).GetSprite()->getPosition().x, 307.0f);

    // Dropped over the first object of the level, which is a target like
    // any other; the click that dropped it is then delivered like any click
    // (the feather's corner, its pivot, is under the pointer: not a hit).
    frame(0.05, 630, 130);
    log.clear();
    click(630, 130);
    EXPECT_EQ(events(log), (Events{"idle onDrop [feather] [target]", "idle onLMouseUp [target] [630] [130]"}));
    EXPECT_FALSE(View::IsAnyObjectDragged());
    EXPECT_EQ(feather->GetX(), 630) << "the pivot follows the pointer, no grab offset";

    // Dropped where nothing is hit: an empty second argument.
    frame();
    press(640, 140);
    EXPECT_EQ(target->GetX(), 600);
    for (int i = 0; i < 8; ++i)
        frame(0.05, 900, 700);
    log.clear();
    press(900, 700);
    EXPECT_EQ(events(log), (Events{"idle onDrop [feather] []"}));
}

TEST_F(ObjectsViewTest, MaskAloneDecidesHitsHiddenAndAfterAMove)
{
    TInteractiveObjectModel* model = object(0, "door", 100, 100);
    View::SetObjectMask(0, 400, 400, 0, "obj/mask", 3, 1);
    frame();
    EXPECT_TRUE(View::IsPointOutsideObject(0, 150, 150)) << "the picture outside the mask takes no hit";
    EXPECT_FALSE(View::IsPointOutsideObject(0, 420, 420));
    EXPECT_FALSE(data(0, 0).GetSprite() == nullptr);
    EXPECT_FALSE(View::GetSlot(0).GetMaskData().GetSprite()->isVisible());
    model->SetPosition(700, 700, 0);
    frame();
    EXPECT_FALSE(View::IsPointOutsideObject(0, 420, 420)) << "masks stay where they were put";
    EXPECT_TRUE(View::IsPointOutsideObject(0, 720, 720));

    View::SetMasksVisible(1);
    EXPECT_TRUE(View::GetSlot(0).GetMaskData().GetSprite()->isVisible());
    EXPECT_FLOAT_EQ(View::GetSlot(0).GetMaskData().GetSprite()->getAlphaBase(), 0.4f);
    View::SetMasksVisible(0);
    EXPECT_FALSE(View::GetSlot(0).GetMaskData().GetSprite()->isVisible());

    // The state's look has no cursor kind: the mask's answers (here as the
    // exports would set it); the object index wraps at 150.
    View::SetObjectMaskCursor(150, 5);
    EXPECT_EQ(View::GetSlot(0).GetCursorKind(), TInteractiveObjectLook::kNoCursor);
    EXPECT_EQ(View::GetSlot(0).GetMaskLook().cursorKind, 5);
}

TEST_F(ObjectsViewTest, HiddenOrInactiveObjectsIgnoreClicksAndStatesFadeTogether)
{
    TInteractiveObjectModel* chest = object(0, "chest", 100, 100, 0, 1.0, 0.5);
    frame(0.6);
    EXPECT_TRUE(data(0, 0).IsShown());
    EXPECT_FALSE(data(0, 0).IsFading());

    // Made not interactive, then invisible: no click at once; the sprite
    // hides with the next update.
    LogCapture log;
    chest->SetInteractive(0);
    click(150, 150);
    chest->SetInteractive(1);
    chest->SetVisible(0);
    click(150, 150);
    EXPECT_TRUE(events(log).empty());
    EXPECT_FALSE(data(0, 0).IsShown());
    EXPECT_FALSE(data(0, 0).GetSprite()->isVisible());
    chest->SetVisible(1);
    frame(0.6);

    // A state change: the old state disappears over "state_fade_in" (1 s)
    // while the new one appears over "state_fade_out" (0.5 s); the script
    // hears the new state; no click lands meanwhile.
    log.clear();
    chest->SetCurrentState("open");
    frame(0.25);
    EXPECT_EQ(events(log), (Events{"open onStateEnter [chest]"}));
    EXPECT_TRUE(data(0, 0).IsDisappearing());
    EXPECT_TRUE(data(0, 1).IsAppearing());
    EXPECT_TRUE(data(0, 0).GetSprite()->isVisible());
    EXPECT_TRUE(data(0, 1).GetSprite()->isVisible());
    EXPECT_NEAR(data(0, 0).GetAlpha(), 0.75f, 1e-4);
    EXPECT_NEAR(data(0, 1).GetAlpha(), 0.5f, 1e-4);
    click(150, 150);
    EXPECT_EQ(events(log).size(), 1u);
    frame(0.3);
    EXPECT_FALSE(data(0, 1).IsFading());
    EXPECT_TRUE(data(0, 0).IsDisappearing());
    // Made invisible during the old state's fade: that fade ends first.
    chest->SetVisible(0);
    frame(0.3);
    EXPECT_FALSE(data(0, 1).IsShown());
    EXPECT_TRUE(data(0, 0).IsShown());
    frame(0.3);
    frame(0.0);
    EXPECT_FALSE(data(0, 0).IsShown());
}

TEST_F(ObjectsViewTest, ReenteredStateWithoutAppearFadeIsOpaque)
{
    TInteractiveObjectModel* box = object(0, "box", 100, 100, 0, 0.5, 0.0);
    frame();
    box->SetCurrentState("open");
    frame(0.6);
    frame();
    EXPECT_FALSE(data(0, 0).IsShown());
    EXPECT_FLOAT_EQ(data(0, 0).GetAlpha(), 0.0f);
    box->SetCurrentState("idle");
    frame();
    EXPECT_TRUE(data(0, 0).IsShown());
    EXPECT_FLOAT_EQ(data(0, 0).GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(data(0, 0).GetSprite()->getAlphaBase(), 1.0f);

    // Back again before the fade-out ended: it comes back rather than
    // staying faded out.
    box->SetCurrentState("open");
    frame(0.1);
    box->SetCurrentState("idle");
    frame(0.1);
    frame(1.0);
    EXPECT_TRUE(data(0, 0).IsShown());
    EXPECT_FLOAT_EQ(data(0, 0).GetAlpha(), 1.0f);
}

TEST_F(ObjectsViewTest, InventoryUseWaitsForAnObjectToAppearThere)
{
    TInteractiveObjectModel* safe = object(0, "safe", 100, 100);
    safe->SetVisible(0);
    frame();
    LogCapture log;
    // 40 characters: the pending name keeps 29.
    View::SetInventoryApplied(150, 150, "a_very_long_inventory_item_name_of_forty");
    frame();
    frame();
    EXPECT_TRUE(events(log).empty());
    safe->SetVisible(1);
    frame();
    EXPECT_EQ(events(log), (Events{"idle onInventoryApplied [safe] [a_very_long_inventory_item_na]"}));
    frame();
    EXPECT_EQ(events(log).size(), 1u);
}

TEST_F(ObjectsViewTest, HoverLooksChangeTheTextureFromTheNextUpdate)
{
    object(0, "lamp", 100, 100);
    TInteractiveObjectLook over;
    std::strcpy(over.texturePath, "obj/box_over");
    over.cursorKind = 4;
    View::SetObjectLook(0, 0, 1, over);
    TInteractiveObjectLook down = over;
    std::strcpy(down.texturePath, "obj/box_down");
    View::SetObjectLook(0, 0, 2, down);
    frame();
    frame(0.05, 150, 150);
    EXPECT_EQ(View::GetSlot(0).GetLooks(0).current, 1);
    frame(0.05, 150, 150);
    auto texture = [] { return data(0, 0).GetSprite()->getTexture()->getTexture()->getName().getGroupName(); };
    EXPECT_EQ(texture(), "/obj/box_over");
    EXPECT_EQ(View::GetSlot(0).GetCursorKind(), 4);
    View::SetHover(150, 150, 1);
    View::Update(0.05, true);
    View::Update(0.05, true);
    EXPECT_EQ(texture(), "/obj/box_down");
    frame(0.05, 500, 500);
    frame(0.05, 500, 500);
    EXPECT_EQ(texture(), "/obj/box");
}

TEST_F(ObjectsViewTest, ModelWithoutUsableStateShowsNothingAndIsHitThroughItsMask)
{
    TInteractiveObjectModel* ghost = object(0, "ghost", 100, 100);
    View::SetObjectMask(0, 100, 100, 0, "obj/mask", 2, 0);
    ghost->SetCurrentState("nowhere");  // unknown: no change
    // A saved record may carry any index.
    for (int32_t index : {TInteractiveObjectModel::kNoState, 40, -3}) {
        std::memcpy(reinterpret_cast<char*>(ghost) + 36, &index, sizeof index);
        LogCapture log;
        frame(0.05, 110, 110);
        click(110, 110);
        EXPECT_FALSE(data(0, 0).IsShown()) << index;
        EXPECT_EQ(events(log), (Events{"idle onLMouseUp [ghost] [110] [110]"})) << index;
        EXPECT_TRUE(View::IsPointOutsideObject(0, 180, 180));
        EXPECT_EQ(View::GetSlot(0).GetCursorKind(), 2);
    }
}

TEST_F(ObjectsViewTest, ShutdownMidDragPutsTheObjectBack)
{
    TInteractiveObjectModel* key = object(0, "key", 100, 100, 1);
    frame();
    key->SavePosition();
    press(120, 120);
    frame(0.2, 500, 500);
    EXPECT_EQ(key->GetX(), 500);
    View::Shutdown();
    EXPECT_EQ(key->GetX(), 100);
    EXPECT_EQ(key->GetY(), 100);
    EXPECT_TRUE(TInteractiveObjectView::IsNoObjectDragged());
    View::Initialize();
}

TEST_F(ObjectsViewTest, EffectsFollowTheirStateAndImmediateStopLeavesNothingBehind)
{
    TInteractiveObjectModel* candle = object(0, "candle", 100, 100);
    TInteractiveObjectLook immediate;
    std::strcpy(immediate.texturePath, "obj/box");
    immediate.particlesImmediateStop = 1;
    View::SetObjectLook(0, 1, 0, immediate);
    View::AddObjectParticleEffect(0, 0, "fx/sparks.psysl", 0.0);
    View::AddObjectParticleEffect(0, 1, "fx/sparks.psysl", 0.0);
    View::AddObjectParticleEffect(0, 1, "fx/sparks.psysl", 1.0);
    auto generatorOn = [](int32_t state, int32_t effect) {
        return data(0, state).GetEffects().GetEffect(effect)->getEmitter()->getGenerator()->isEnabled();
    };
    auto onSprite = [](int32_t state) { return data(0, state).GetSprite()->getNumComponents(); };
    EXPECT_EQ(onSprite(1), 3u) << "the picture's mesh and two effects";
    frame();
    EXPECT_TRUE(generatorOn(0, 0));
    EXPECT_FALSE(generatorOn(1, 0));

    for (int pass = 0; pass < 2; ++pass) {
        candle->SetCurrentState("open");
        frame();
        EXPECT_FALSE(generatorOn(0, 0)) << "hidden: its effect stops";
        EXPECT_EQ(onSprite(0), 2u);
        EXPECT_TRUE(generatorOn(1, 0));
        EXPECT_TRUE(generatorOn(1, 1));
        EXPECT_EQ(onSprite(1), 3u);
        candle->SetCurrentState("idle");
        frame();
        // Taken off and deleted; fresh copies wait, switched off.
        EXPECT_EQ(onSprite(1), 1u);
        EXPECT_FALSE(data(0, 1).AreEffectsAttached());
        EXPECT_EQ(data(0, 1).GetEffects().GetEffectsQuantity(), 2);
        EXPECT_FALSE(generatorOn(1, 1));
        EXPECT_EQ(data(0, 1).GetEffects().GetStartOffset(1), 1.0);
    }
}

}  // namespace
