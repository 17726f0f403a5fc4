// Particle effect groups: loading into slots (broken files give empty
// slots), the remembered names across clears and reloads, switching the
// generators together, the full group, and the start offset.
#include <gtest/gtest.h>

#include <string>

#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "engine/mesh.h"
#include "engine/scene.h"
#include "engine/scene_node.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "test_support/source_file.h"
#include "test_support/test_render_system.h"

namespace {

// Runs TParticleEffectsGroup on layouts in a sandbox: two real ones, one that cannot be parsed and
// one that parses but throws. The tests that load real effects pass them to a scene node with
// adopt() before they clear, reload or end, and the node holds them from there on. The group is
// then read back slot by slot, while the generators' switches and the particle counts show whether
// switching and start offsets reached the effects.
class ParticleEffectsGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderSystem::setInstance(&system_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // sandbox that failed to set up.
        ASSERT_TRUE(sandbox_.ok());
        sandbox_.write("fx/sparks.psysl", sourceFile("content/particles/sparks.psysl"));
        sandbox_.write("fx/glow.psysl", sourceFile("content/particles/glow.psysl"));
        // Neither element is closed, so this one already fails as XML.
        sandbox_.write("fx/broken.psysl", "<particles_layout><parameters>");
        // Parses, but the layout lacks every required element: loading throws.
        sandbox_.write("fx/throws.psysl", "<particles_layout />");
        // The node hangs under the root so that scene_.update() reaches the effects given to it;
        // the start offset test depends on this.
        node_ = SceneNode::create(&scene_, Name<SceneNode>("effects"));
        scene_.getRoot()->attachChild(node_);
    }

    // Gives the group's loaded effects to the node, which owns them from then on.
    void adopt(const TParticleEffectsGroup& group)
    {
        // A slot whose file failed gives null and is passed over. Call this once after each load
        // or reload, since a second call would attach the same components again.
        for (int32_t i = 0; i < group.GetEffectsQuantity(); ++i)
            if (ParticleMesh::Component* effect = group.GetEffect(i))
                node_->attachComponent(effect);
    }

    // The effect must not be null, so ask only about slots whose file loaded.
    static bool generatorOn(ParticleMesh::Component* effect)
    {
        return effect->getEmitter()->getGenerator()->isEnabled();
    }

    // Declared before scene_ and therefore destroyed after it: the effects attached in the scene
    // go away while the render system still exists.
    struct System : TestRenderSystem {
        DynamicMesh* createDynamicMesh(MeshPrimitiveType type) override { return new DynamicMesh(type); }
    } system_;
    PhysFsSandbox sandbox_;
    Scene scene_{"effects"};
    SceneNode* node_ = nullptr;
};

TEST_F(ParticleEffectsGroupTest, BrokenFilesCountAsEmptySlots)
{
    TParticleEffectsGroup group;
    EXPECT_EQ(group.GetEffectsQuantity(), 0);
    EXPECT_EQ(group.GetEffect(0), nullptr);

    struct Case {
        const char* file;
        bool loads;
        // Null when no message is expected; the log is then not checked.
        const char* logged;
    } cases[] = {
        {"fx/sparks.psysl", true, nullptr},
        {"fx/missing.psysl", false, "could not open file \"fx/missing.psysl\""},
        {"fx/broken.psysl", false, "could not parse file \"fx/broken.psysl\""},
        {"fx/throws.psysl", false, "TParticleEffectsGroup: could not load \"fx/throws.psysl\": "},
    };
    int32_t slot = 0;
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged for an earlier file cannot satisfy this
        // one.
        LogCapture capture;
        // A failed load uses up a slot like a good one: sparks gets 0, missing 1, broken 2 and
        // throws 3.
        EXPECT_EQ(group.AddEffect(c.file, 0.0, 1), slot) << c.file;
        EXPECT_EQ(group.GetEffect(slot) != nullptr, c.loads) << c.file;
        if (c.logged) {
            EXPECT_TRUE(capture.contains(c.logged, 3)) << c.file;
        }
        ++slot;
    }
    EXPECT_EQ(group.GetEffectsQuantity(), 4);
    // Four slots are in use, so 4 is the first index past the end; it and -1 must give null.
    EXPECT_EQ(group.GetEffect(4), nullptr);
    EXPECT_EQ(group.GetEffect(-1), nullptr);
    adopt(group);

    // Switching skips the empty slots and reaches the loaded one.
    group.StopAll();
    // Off is checked before on, so whichever state loading left the generator in, at least one of
    // the two calls had to change it.
    EXPECT_FALSE(generatorOn(group.GetEffect(0)));
    group.StartAll();
    EXPECT_TRUE(generatorOn(group.GetEffect(0)));
}

TEST_F(ParticleEffectsGroupTest, RememberedNamesSurviveClearAndReloadInOrder)
{
    TParticleEffectsGroup group;
    group.AddEffect("fx/glow.psysl", 0.5, 0);
    EXPECT_EQ(group.GetFileName(0), "") << "remember 0 leaves the lists unchanged";
    EXPECT_EQ(group.GetStartOffset(0), 0.0);
    adopt(group);
    // Argument 0 drops the effects and keeps the remembered names; the call with 1 further down
    // forgets the names too.
    group.Clear(0);
    group.ReloadEffects();
    EXPECT_EQ(group.GetEffectsQuantity(), 0) << "nothing remembered, nothing reloaded";

    // The failing file sits between two good ones, so a reload that closed the gap would put glow
    // in slot 1 instead of 2.
    group.AddEffect("fx/sparks.psysl", 0.0, 1);
    group.AddEffect("fx/missing.psysl", 1.5, 1);
    group.AddEffect("fx/glow.psysl", 2.0, 1);
    adopt(group);
    // Two passes, because a reload that remembered its names again would give the right count once
    // and too many effects the second time.
    for (int pass = 0; pass < 2; ++pass) {
        group.Clear(0);
        EXPECT_EQ(group.GetEffectsQuantity(), 0);
        EXPECT_EQ(group.GetEffect(0), nullptr);
        group.ReloadEffects();
        ASSERT_EQ(group.GetEffectsQuantity(), 3);
        EXPECT_NE(group.GetEffect(0), nullptr);
        EXPECT_EQ(group.GetEffect(1), nullptr) << "the missing file stays in its slot";
        EXPECT_NE(group.GetEffect(2), nullptr);
        EXPECT_EQ(group.GetFileName(0), "fx/sparks.psysl");
        EXPECT_EQ(group.GetFileName(1), "fx/missing.psysl");
        EXPECT_EQ(group.GetFileName(2), "fx/glow.psysl");
        EXPECT_EQ(group.GetStartOffset(1), 1.5);
        EXPECT_EQ(group.GetStartOffset(2), 2.0);
        // No scene update has run yet, so the offset is still waiting on the effect; -1.0 stands
        // for no pending value.
        EXPECT_EQ(group.GetEffect(2)->getPendingPresimulation().value_or(-1.0), 2.0);
        adopt(group);
    }

    // Restart reloads the same effects, switched off.
    group.StartAll();
    // The old generators were switched on just before, so finding them off shows that Restart put
    // newly loaded effects in the slots.
    group.Restart();
    ASSERT_EQ(group.GetEffectsQuantity(), 3);
    EXPECT_FALSE(generatorOn(group.GetEffect(0)));
    EXPECT_FALSE(generatorOn(group.GetEffect(2)));
    adopt(group);

    group.Clear(1);
    EXPECT_EQ(group.GetEffectsQuantity(), 0);
    EXPECT_EQ(group.GetFileName(0), "");
    EXPECT_EQ(group.GetStartOffset(2), 0.0);
    group.Restart();
    EXPECT_EQ(group.GetEffectsQuantity(), 0);
}

TEST_F(ParticleEffectsGroupTest, FullGroupRefusesMore)
{
    TParticleEffectsGroup group;
    // Missing files fill the slots without creating effects, so this test has nothing to adopt.
    for (int32_t i = 0; i < TParticleEffectsGroup::kMaxEffects; ++i)
        EXPECT_EQ(group.AddEffect("fx/missing.psysl", i, 1), i);
    LogCapture capture;
    EXPECT_EQ(group.AddEffect("fx/sparks.psysl", 0.0, 1), -1);
    EXPECT_TRUE(capture.contains("TParticleEffectsGroup: group full, \"fx/sparks.psysl\" not added", 3));
    EXPECT_EQ(group.GetEffectsQuantity(), TParticleEffectsGroup::kMaxEffects);
    EXPECT_EQ(group.GetFileName(TParticleEffectsGroup::kMaxEffects - 1), "fx/missing.psysl");

    // Reloading into a group that still holds effects stops at the last slot.
    group.ReloadEffects();
    EXPECT_EQ(group.GetEffectsQuantity(), TParticleEffectsGroup::kMaxEffects);
    // Restart must come back to the same count, with the names neither lost nor added twice.
    group.Restart();
    EXPECT_EQ(group.GetEffectsQuantity(), TParticleEffectsGroup::kMaxEffects);
    // Every slot is empty here; the check is that both calls get through without touching a null
    // effect.
    group.StartAll();
    group.StopAll();
}

TEST_F(ParticleEffectsGroupTest, StartOffsetShowsThatMuchRunningInTheFirstFrame)
{
    TParticleEffectsGroup group;
    group.AddEffect("fx/glow.psysl", 2.0, 0);
    group.AddEffect("fx/glow.psysl", 0.0, 0);
    adopt(group);
    group.StartAll();
    // A step of zero adds no running time, so the particles of effect 0 come from its offset alone
    // and effect 1 has none.
    scene_.update(0.0);
    // Read before the loop below, which moves effect 0 on as well.
    const uint32_t ahead = group.GetEffect(0)->getEmitter()->getNumParticles();
    EXPECT_EQ(group.GetEffect(1)->getEmitter()->getNumParticles(), 0u);
    // With more than three particles, the tolerance of one at the end still tells a working offset
    // from none.
    EXPECT_GT(ahead, 3u);
    // The same effect run two seconds frame by frame.
    for (int i = 0; i < 20; ++i)
        scene_.update(0.1);
    const int32_t run = static_cast<int32_t>(group.GetEffect(1)->getEmitter()->getNumParticles());
    // 20 steps of 0.1 make the same 2.0 seconds; one particle of difference is allowed for the
    // different stepping.
    EXPECT_NEAR(static_cast<int32_t>(ahead), run, 1);
}

}  // namespace
