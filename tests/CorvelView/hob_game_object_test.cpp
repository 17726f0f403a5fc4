// Hidden-object game objects on the device, with the sample attic's pictures,
// fonts, strings, found effect and recording script: labels, hit tests, the
// fx fades and found effects, drags, script events, the rebuild after a
// scene leave, parts out of range, and what the window shows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "engine/font_man.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine_dx/scene2d_render_fixture.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "test_support/log_capture.h"

namespace {

const char* const kAttic = "episode01/hiddenobjects/attic/";
const char* const kFound = "episode01/hiddenobjects/attic/found.psysl";
const char* const kSparks = "particles/sparks.psysl";
// The label fonts' colours in the sample font table.
constexpr uint32_t kFoundColour = 0xFF8A8270u;
constexpr uint32_t kNotFoundColour = 0xFFFFE9A8u;

std::string attic(const char* file)
{
    return std::string(kAttic) + file;
}

// Whether the effect's generator makes new particles.
bool playing(ParticleMesh::Component* effect)
{
    return effect && effect->getEmitter() && effect->getEmitter()->getGenerator() &&
           effect->getEmitter()->getGenerator()->isEnabled();
}

// Whether every effect of the group plays (true) or none does (false); a
// group with a mix answers neither.
std::optional<bool> groupPlaying(TParticleEffectsGroup* group)
{
    std::optional<bool> all;
    for (int32_t k = 0; k < group->GetEffectsQuantity(); ++k) {
        const bool on = playing(group->GetEffect(k));
        if (all && *all != on)
            return std::nullopt;
        all = on;
    }
    return all;
}

class HobGameObjectTest : public Scene2dRenderFixture {
protected:
    void SetUp() override
    {
        Scene2dRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        FontMan::initialize();
        LuaFsmMan::initialize();
        StringBase::initialize();
        TFonts::Initialize();
        THiddenObjectsManager::SetLabelFonts("hob_found", "hob_not_found");
    }
    void TearDown() override
    {
        for (THobGameObject* object : {&coins_, &vase_})
            object->Release();
        THiddenObjectsManager::Shutdown();
        // The scene's texts hold fonts: it goes before the font manager.
        if (window_)
            window_->clearRenderStages();
        delete scene_;
        scene_ = nullptr;
        TFonts::Shutdown();
        StringBase::shutdown();
        LuaFsmMan::shutdown();
        FontMan::shutdown();
        Scene2dRenderFixture::TearDown();
        ResetPlaceholderLog();
    }

    // Three coins at (100, 100), (110, 100) and (400, 300), each with its
    // gold ring centred on it; every coin's found effect is the attic's
    // burst and its own effect (unless left out) the candle's sparks.
    void fillCoins(double fadeOut = 0.5, bool ownEffects = true)
    {
        coins_.SetName("hob_attic/coin");
        coins_.SetInstanceCount(3);
        const int at[3][2] = {{100, 100}, {110, 100}, {400, 300}};
        for (int32_t i = 0; i < 3; ++i) {
            coins_.SetPartName(i, ("p" + std::to_string(i)).c_str());
            coins_.GetItemSprite(i)->Set(attic("coin.png").c_str(), at[i][0], at[i][1], 0);
            coins_.GetFxSprite(i)->Set(attic("coin_fx.png").c_str(), at[i][0] - 8, at[i][1] - 8, -1);
            coins_.AddFoundEffectName(i, kFound);
            if (ownEffects)
                coins_.AddOwnEffectName(i, kSparks);
        }
        coins_.SetFxFadeOutTime(fadeOut);
    }
    // The vase: part 0 its drop target (a mask only) at (300, 100), two
    // shards resting at (600, 500) and (700, 500), each with its placed
    // picture on the target and the gold disc that follows the cursor.
    void fillVase()
    {
        vase_.SetName("hob_attic/vase");
        vase_.SetInstanceCount(3);
        vase_.SetDraggable(true);
        vase_.SetPartName(0, "target");
        vase_.GetMaskSprite(0)->Set(attic("vase_mask.png").c_str(), 300, 100, 0);
        vase_.AddOwnEffectName(0, kSparks);
        for (int32_t i = 1; i < 3; ++i) {
            const std::string n = std::to_string(i - 1);
            vase_.SetPartName(i, ("shard" + n).c_str());
            vase_.GetItemSprite(i)->Set(attic(("shard_" + n + ".png").c_str()).c_str(), 500 + 100 * i, 500, 0);
            vase_.GetCollectorSprite(i)->Set(attic(("shard_" + n + "_placed.png").c_str()).c_str(), 300, 100, 1);
            vase_.GetFxSprite(i)->Set(attic("shard_fx.png").c_str(), 516 + 100 * i, 526, -1);
            vase_.AddFoundEffectName(i, kFound);
        }
        vase_.SetFxFadeOutTime(0.5);
    }
    // A scene step: sizes follow the textures, destroyed nodes go.
    void step(double dt = 0.0) { scene_->update(dt); }
    // Sends updates of `dt` for `seconds`, stepping the scene as a frame does.
    void run(THobGameObject& object, double seconds, double dt = 0.05)
    {
        for (int n = static_cast<int>(std::lround(seconds / dt)); n > 0; --n) {
            object.Update(dt);
            step(dt);
        }
    }
    std::string labelText(const THobGameObject& object) const
    {
        const auto& text = object.GetLabel()->getUtf8Text();
        return text ? *text : std::string("<none>");
    }
    // The texts the attic's script logged, in order.
    std::vector<std::string> recorded(const LogCapture& log) const
    {
        std::vector<std::string> out;
        const std::string head = "ShowLogWarning: \"";
        for (const LoggedLine& line : log.lines())
            if (line.text.compare(0, head.size(), head) == 0)
                out.push_back(line.text.substr(head.size(), line.text.size() - head.size() - 1));
        return out;
    }
    THobGameObject coins_;
    THobGameObject vase_;
};

TEST_F(HobGameObjectTest, LabelsCountThePartsLeftInTheFontsColours)
{
    THobGameObject single;
    single.SetName("hob_attic/coin");
    single.SetInstanceCount(1);
    single.GetItemSprite(0)->Set(attic("coin.png").c_str(), 10, 10, 0);
    single.Create(*scene_);
    ASSERT_NE(single.GetLabel(), nullptr);
    EXPECT_EQ(labelText(single), "Copper coins");
    EXPECT_EQ(single.GetLabel()->getColor(), kNotFoundColour);
    EXPECT_EQ(single.GetLabel()->getFont(), FontMan::instance()->loadResource("fonts/dejavu_sans_16"));
    EXPECT_EQ(single.GetLabel()->getPosition(), Vector3(0.0f, -100.0f, 0.0f));
    EXPECT_EQ(single.GetLabel()->getParent(), scene_->getRoot());
    single.SetFound(0, 1);
    EXPECT_EQ(labelText(single), "Copper coins");
    EXPECT_EQ(single.GetLabel()->getColor(), kFoundColour);
    single.ReleaseSprites();
    single.Release();

    fillCoins();
    coins_.Create(*scene_);
    EXPECT_EQ(labelText(coins_), "Copper coins (3)");
    coins_.SetFound(1, 1);
    EXPECT_EQ(labelText(coins_), "Copper coins (2)");
    EXPECT_EQ(coins_.GetLabel()->getColor(), kNotFoundColour);
    EXPECT_FALSE(coins_.IsComplete());
    coins_.SetFound(0, 1);
    coins_.SetFound(2, 1);
    EXPECT_TRUE(coins_.IsComplete());
    EXPECT_EQ(labelText(coins_), "Copper coins");
    EXPECT_EQ(coins_.GetLabel()->getColor(), kFoundColour);
    coins_.ClearFoundFlags();
    EXPECT_FALSE(coins_.IsComplete());
    EXPECT_FALSE(coins_.IsFound(1));
}

TEST_F(HobGameObjectTest, ADraggableObjectIsCompleteWhenEveryPieceIsPlaced)
{
    fillVase();
    vase_.Create(*scene_);
    step();
    EXPECT_EQ(labelText(vase_), "Broken vase (2)");
    // The target, a mask only, is never what a hint points at.
    EXPECT_TRUE(vase_.IsFoundForHint(0));
    EXPECT_FALSE(vase_.IsFound(0));
    EXPECT_FALSE(vase_.IsFoundForHint(1));

    // A piece on the cursor: its picture hidden, the gold disc shown at the
    // piece's centre, the found effect playing until the fade-out time ran.
    SceneObject2d* item = vase_.GetItemSprite(1)->object;
    SceneObject2d* fx = vase_.GetFxSprite(1)->object;
    EXPECT_FALSE(fx->isVisible());
    vase_.SetDragState(1, 1);
    EXPECT_FALSE(item->isVisible());
    EXPECT_TRUE(fx->isVisible());
    EXPECT_EQ(groupPlaying(vase_.GetFoundEffects(1)), true);
    run(vase_, 0.1);
    EXPECT_EQ(fx->getPivot(), Vector2(24.0f, 24.0f));
    EXPECT_EQ(fx->getPosition(), Vector3(640.0f, 550.0f, -1.0f));
    // The scene moves it with the cursor; Update leaves it there.
    vase_.SetFxPosition(1, Vector3(200.0f, 200.0f, -1.0f));
    run(vase_, 0.5);
    EXPECT_EQ(vase_.GetFxPosition(1), Vector3(200.0f, 200.0f, -1.0f));
    EXPECT_EQ(groupPlaying(vase_.GetFoundEffects(1)), false);

    // A miss puts it back; a drop on the target places it.
    vase_.SetDragState(1, 0);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(fx->isVisible());
    vase_.SetDragState(1, 1);
    vase_.SetDragState(1, 0);
    vase_.SetFound(1, 1);
    vase_.ShowCollector(1);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(fx->isVisible());
    EXPECT_TRUE(vase_.GetCollectorSprite(1)->object->isVisible());
    EXPECT_FALSE(vase_.GetCollectorSprite(2)->object->isVisible());
    EXPECT_EQ(labelText(vase_), "Broken vase (1)");
    EXPECT_FALSE(vase_.IsComplete());
    vase_.SetFound(2, 1);
    EXPECT_TRUE(vase_.IsComplete());
    EXPECT_EQ(labelText(vase_), "Broken vase");
    EXPECT_EQ(vase_.GetLabel()->getColor(), kFoundColour);

    // Back in the scene later: placed pieces show their collectors at once.
    vase_.ReleaseSprites();
    vase_.Create(*scene_);
    vase_.HideFoundItems();
    step();
    EXPECT_TRUE(vase_.GetCollectorSprite(1)->object->isVisible());
    EXPECT_FALSE(vase_.GetItemSprite(2)->object->isEnabled());
}

TEST_F(HobGameObjectTest, AFoundPartsRingFadesInThenOutWhileItsEffectPlays)
{
    fillCoins(0.5);
    coins_.Create(*scene_);
    step();
    SceneObject2d* fx = coins_.GetFxSprite(2)->object;
    TParticleEffectsGroup* effect = coins_.GetFoundEffects(2);
    ASSERT_EQ(effect->GetEffectsQuantity(), 1);
    EXPECT_FALSE(fx->isVisible());
    EXPECT_EQ(groupPlaying(effect), false);

    coins_.SetFound(2, 1);
    EXPECT_FALSE(coins_.GetItemSprite(2)->object->isEnabled());
    EXPECT_TRUE(fx->isVisible());
    EXPECT_EQ(fx->getAlphaBase(), 0.0f);
    EXPECT_EQ(groupPlaying(effect), true);
    run(coins_, 0.1);
    EXPECT_NEAR(fx->getAlphaBase(), 0.5f, 1e-4);
    // Centred on the place it was created.
    EXPECT_EQ(fx->getPivot(), Vector2(24.0f, 24.0f));
    EXPECT_EQ(fx->getPosition(), Vector3(416.0f, 316.0f, -1.0f));
    run(coins_, 0.1);
    EXPECT_EQ(fx->getAlphaBase(), 1.0f);
    EXPECT_EQ(groupPlaying(effect), true);

    run(coins_, 0.25);
    EXPECT_NEAR(fx->getAlphaBase(), 0.5f, 1e-3);
    run(coins_, 0.25);
    EXPECT_EQ(fx->getAlphaBase(), 0.0f);
    EXPECT_EQ(groupPlaying(effect), false);
    EXPECT_TRUE(fx->isEnabled());
    run(coins_, 0.05);
    EXPECT_FALSE(fx->isEnabled());

    // Found again after a round reset: the ring shows again.
    coins_.ClearFoundFlags();
    coins_.SetFound(2, 1);
    EXPECT_TRUE(fx->isEnabled());
    run(coins_, 0.2);
    EXPECT_EQ(fx->getAlphaBase(), 1.0f);

    // A finished round silences every found effect.
    coins_.SetDragState(0, 1);
    EXPECT_EQ(groupPlaying(coins_.GetFoundEffects(0)), true);
    THiddenObjectsManager::SetHOBFinished();
    coins_.Update(0.0);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(groupPlaying(coins_.GetFoundEffects(i)), false) << i;
}

TEST_F(HobGameObjectTest, AFadeOutTimeOfZeroOrLessEndsTheRingAtOnce)
{
    for (double fadeOut : {0.0, -1.0}) {
        THobGameObject coins;
        coins.SetName("hob_attic/coin");
        coins.SetInstanceCount(1);
        coins.GetItemSprite(0)->Set(attic("coin.png").c_str(), 400, 300, 0);
        coins.GetFxSprite(0)->Set(attic("coin_fx.png").c_str(), 392, 292, -1);
        coins.AddFoundEffectName(0, kFound);
        coins.SetFxFadeOutTime(fadeOut);
        coins.Create(*scene_);
        step();
        SceneObject2d* fx = coins.GetFxSprite(0)->object;
        coins.SetFound(0, 1);
        run(coins, 0.2);
        EXPECT_EQ(fx->getAlphaBase(), 1.0f) << fadeOut;
        run(coins, 0.05);
        EXPECT_EQ(fx->getAlphaBase(), 0.0f) << fadeOut;
        EXPECT_EQ(groupPlaying(coins.GetFoundEffects(0)), false) << fadeOut;
        run(coins, 0.05);
        EXPECT_FALSE(fx->isEnabled()) << fadeOut;
        coins.ReleaseSprites();
        coins.Release();
    }
}

TEST_F(HobGameObjectTest, HitTestsSkipFoundPartsAndPreferTheLowerPart)
{
    fillCoins();
    coins_.SetInstanceCount(5);
    // Part 3 is clicked through its mask, part 4 has no picture at all.
    coins_.GetMaskSprite(3)->Set(attic("vase_mask.png").c_str(), 700, 100, 0);
    coins_.Create(*scene_);
    step();
    EXPECT_EQ(coins_.HitTest(120, 115), 0) << "both coins lie here";
    EXPECT_EQ(coins_.HitTest(135, 115), 1);
    EXPECT_EQ(coins_.HitTest(101, 101), THobGameObject::kNoPart) << "a clear corner of the picture";
    EXPECT_EQ(coins_.HitTest(739, 166), 3) << "the hidden mask";
    EXPECT_FALSE(coins_.GetMaskSprite(3)->object->isVisible());
    EXPECT_EQ(coins_.HitTest(10, 10), THobGameObject::kNoPart);
    coins_.SetFound(0, 1);
    EXPECT_EQ(coins_.HitTest(120, 115), 1);
    coins_.SetFound(3, 1);
    EXPECT_EQ(coins_.HitTest(739, 166), THobGameObject::kNoPart);
    // Centres as the hint points at them, and the homes.
    EXPECT_EQ(coins_.GetItemCenter(2), Vector3(416.0f, 316.0f, 0.0f));
    EXPECT_EQ(coins_.GetItemHome(2), Vector3(400.0f, 300.0f, 0.0f));
    coins_.SetItemPosition(2, Vector3(11.0f, 21.0f, 0.0f));
    EXPECT_EQ(coins_.GetItemCenter(2), Vector3(27.0f, 37.0f, 0.0f));
    EXPECT_EQ(coins_.GetItemHome(2), Vector3(400.0f, 300.0f, 0.0f));
}

TEST_F(HobGameObjectTest, EachEffectHangsOnOneNodeAndComesBackAfterTheSceneIsLeft)
{
    fillCoins();
    coins_.AddOwnEffectName(0, kFound);
    fillVase();
    coins_.Create(*scene_);
    vase_.Create(*scene_);
    step();
    // A sprite's first component is its quad; the effects follow.
    SceneObject2d* item = coins_.GetItemSprite(0)->object;
    ASSERT_EQ(item->getNumComponents(), 3u);
    EXPECT_EQ(item->getComponent(1), coins_.GetOwnEffects(0)->GetEffect(0));
    EXPECT_EQ(item->getComponent(2), coins_.GetOwnEffects(0)->GetEffect(1));
    EXPECT_EQ(groupPlaying(coins_.GetOwnEffects(0)), true);
    EXPECT_EQ(coins_.GetFxSprite(0)->object->getNumComponents(), 2u);
    EXPECT_EQ(vase_.GetMaskSprite(0)->object->getNumComponents(), 2u) << "the target has no item picture";
    EXPECT_EQ(groupPlaying(vase_.GetOwnEffects(0)), true);

    coins_.ReleaseSprites();
    EXPECT_FALSE(coins_.GetItemSprite(0)->IsCreated());
    EXPECT_TRUE(coins_.GetItemSprite(0)->IsDefined());
    EXPECT_EQ(coins_.GetLabel(), nullptr);
    EXPECT_EQ(coins_.GetOwnEffects(0)->GetEffectsQuantity(), 0);
    EXPECT_EQ(coins_.GetOwnEffects(0)->GetFileName(0), "");
    step();
    coins_.Create(*scene_);
    step();
    TParticleEffectsGroup* own = coins_.GetOwnEffects(0);
    ASSERT_EQ(own->GetEffectsQuantity(), 2);
    EXPECT_EQ(own->GetFileName(0), kSparks);
    EXPECT_EQ(own->GetFileName(1), kFound);
    EXPECT_EQ(coins_.GetItemSprite(0)->object->getComponent(2), own->GetEffect(1));
    EXPECT_EQ(coins_.GetFoundEffects(1)->GetFileName(0), kFound);
    EXPECT_EQ(coins_.GetFxSprite(1)->object->getComponent(1), coins_.GetFoundEffects(1)->GetEffect(0));
    EXPECT_NE(coins_.GetLabel(), nullptr);
}

TEST_F(HobGameObjectTest, ScriptEventsCarryTheirValuesAsQuotedText)
{
    LogCapture log;
    fillCoins();
    coins_.Create(*scene_);
    // Without a script nothing goes anywhere.
    coins_.OnClick();
    coins_.OnMissCollector(0);
    coins_.CreateStateMachine(attic("attic").c_str());
    coins_.SetStateMachineState("idle");
    for (int32_t part : {0, 0, 2})
        coins_.AddMiss(part);
    EXPECT_EQ(coins_.GetMisses(0), 2);
    coins_.OnMissCollector(0);
    coins_.CountClick();
    coins_.CountClick();
    coins_.OnClick();
    coins_.ResetMisses(0);
    coins_.OnMissCollector(2);
    // A name that would end a literal or a line arrives as it is.
    coins_.SetPartName(1, "it's a \\ and\nmore");
    coins_.AddMiss(1);
    coins_.OnMissCollector(1);
    EXPECT_EQ(recorded(log), (std::vector<std::string>{"onMissCollector 'p0', '2', '3'", "onLMouseDown '2'",
                                                       "onMissCollector 'p2', '1', '1'",
                                                       "onMissCollector 'it's a \\ and\nmore', '1', '2'"}));
    // Entering the scene again starts counting misses afresh.
    coins_.ReleaseSprites();
    coins_.Create(*scene_);
    EXPECT_EQ(coins_.GetMisses(2), 0);
    EXPECT_EQ(coins_.GetClickCounter(), 2);
}

TEST_F(HobGameObjectTest, PartsOutsideTheObjectChangeNothing)
{
    LogCapture log;
    fillCoins();
    coins_.CreateStateMachine(attic("attic").c_str());
    coins_.SetStateMachineState("idle");
    coins_.Create(*scene_);
    step();
    for (int32_t part : {-1, 3, 9, 10, THobGameObject::kNoPart}) {
        coins_.SetFound(part, 1);
        coins_.SetDragState(part, 1);
        coins_.AddMiss(part);
        coins_.ResetMisses(part);
        coins_.ShowCollector(part);
        coins_.StopFoundEffect(part);
        coins_.SetItemPosition(part, Vector3(1.0f, 2.0f, 3.0f));
        coins_.SetFxPosition(part, Vector3(1.0f, 2.0f, 3.0f));
        coins_.OnMissCollector(part);
        EXPECT_FALSE(coins_.IsFound(part));
        EXPECT_FALSE(coins_.IsFoundForHint(part));
        EXPECT_FALSE(coins_.IsDragged(part));
        EXPECT_EQ(coins_.GetMisses(part), 0);
        EXPECT_EQ(coins_.GetItemCenter(part), Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(coins_.GetFxPosition(part), Vector3(0.0f, 0.0f, 0.0f));
    }
    coins_.Update(0.1);
    EXPECT_EQ(labelText(coins_), "Copper coins (3)");
    EXPECT_TRUE(recorded(log).empty());
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(coins_.GetItemSprite(i)->object->isEnabled());
        EXPECT_FALSE(coins_.GetFxSprite(i)->object->isVisible());
    }
    // The reader's tables have ten rows, whatever the object uses.
    EXPECT_EQ(coins_.GetItemSprite(10), nullptr);
    EXPECT_EQ(coins_.GetFxSprite(-1), nullptr);
    EXPECT_EQ(coins_.GetPartName(THobGameObject::kNoPart), "");
    coins_.SetInstanceCount(11);
    EXPECT_EQ(coins_.GetInstanceCount(), 10);
}

TEST_F(HobGameObjectTest, TheWindowShowsTheCoinThenItsRingOnceFound)
{
    // No sparks over the pixels read back; the found burst only adds light.
    fillCoins(0.5, false);
    coins_.Create(*scene_);
    auto rose = [](uint32_t c) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > 150 && g < 100 && b > 70;
    };
    auto gold = [](uint32_t c) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF;
        return r > 200 && g > 170;
    };
    d3d9test::Image image = frame("hob_coin");
    EXPECT_TRUE(rose(image.pixel(415, 315))) << std::hex << image.pixel(415, 315);
    EXPECT_FALSE(gold(image.pixel(431, 315))) << std::hex << image.pixel(431, 315);

    coins_.SetFound(2, 1);
    run(coins_, 0.2);
    image = frame("hob_coin_found");
    EXPECT_FALSE(rose(image.pixel(415, 315))) << std::hex << image.pixel(415, 315);
    EXPECT_TRUE(gold(image.pixel(431, 315))) << std::hex << image.pixel(431, 315);
    EXPECT_TRUE(gold(image.pixel(399, 315))) << std::hex << image.pixel(399, 315);
    // The other coins stay.
    EXPECT_TRUE(rose(image.pixel(130, 115))) << std::hex << image.pixel(130, 115);
}

}  // namespace
