// Animation sets on scene nodes: appliers and priorities through the
// controller, set instances and their callbacks, and set files with their
// replacements, reloads and failures.
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/material.h"
#include "engine/mesh_component.h"
#include "engine/scene_object2d.h"
#include "engine/scene_object2d_appliers.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/scene_test_fixture.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

using Set = AnimationSet<SceneNode>;
using SetInst = AnimationSetInst<SceneNode>;

// Records the notices of one instance.
struct Recorder : AnimationSetCallback<SceneNode> {
    // Counts before calling the hook, because the hook may remove the very instance that sends the
    // notice. The hook is optional, and calling an empty std::function would throw.
    void onAnimationFinished(SetInst&) override
    {
        ++finished;
        if (onFinished)
            onFinished();
    }
    void onAnimationInterrupted(SetInst&) override { ++interrupted; }
    int finished = 0;
    int interrupted = 0;
    // Lets a test act from inside the finish notice, in the middle of the controller's update.
    std::function<void()> onFinished;
};

// The returned pointer owns the animation. Callers pass its raw pointer on within the same
// expression, at whose end the temporary gives up its reference.
IntrusivePtr<Animation> constant(float value)
{
    return IntrusivePtr<Animation>(new AnimationConstant<float>(value));
}

// Two keys with a straight line between them: ramp(1, 2, 1.0) gives 1.5 at time 0.5 and ends at
// time 1.
IntrusivePtr<Animation> ramp(float from, float to, double length)
{
    IntrusivePtr<AnimationKeys<float>> keys(new AnimationKeys<float>());
    keys->setInterpolator<AnimationKeysInterpolatorLinear<float>>();
    keys->appendKey(from, 0.0);
    keys->appendKey(to, length);
    return keys;
}

// Provides a scene whose nodes can play sets built in code or loaded from files. The animation
// manager starts before the set manager, as set files refer to animations by path, and everything
// is taken down in reverse: first the scene, whose nodes hold set instances, then the sets, then
// the animations.
class AnimationSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        RenderSystem::setInstance(&system_);
        MaterialMan::instance()->setDefaultResource(new SceneTestMaterial("engine/materials/default"));
        AnimationMan::initialize();
        AnimationSetMan::initialize();
        scene_ = new Scene2d(1024, 768, "sets", true);
    }
    void TearDown() override
    {
        delete scene_;
        AnimationSetMan::shutdown();
        AnimationMan::shutdown();
    }

    // Attached to the root so that updating the scene reaches the node and its animation
    // controller.
    SceneObject2d* sprite(const char* name)
    {
        SceneObject2d* s = SceneObject2d::create(scene_, Name<SceneNode>(name));
        scene_->getRoot()->attachChild(s);
        return s;
    }
    static IntrusivePtr<Set> set(const char* name) { return IntrusivePtr<Set>(new Set(Name<AnimationSetTag>(name))); }
    // Adds an instance of the set to the node and plays it.
    static SetInst* play(SceneNode* node, Set* s, bool looped = false, Recorder* recorder = nullptr)
    {
        // A new instance is made on each call, so playing the same set twice on a node gives two
        // entries. The test of removals and the one of clearing in a notice depend on this.
        SetInst* inst = s->createInst(recorder, false);
        node->getAnimationController().addAnimationSet(inst, 1.0f);
        inst->play(looped, true);
        return inst;
    }
    // Returns null when the set file cannot be loaded. The path goes to the manager without its
    // extension, so an animation and a set may share a base name, as grow does below.
    Set* loadSet(const std::string& name, const std::string& text)
    {
        fs_.write("anims/" + name + ".animset", text);
        return AnimationSetMan::instance()->findOrLoadResource(("anims/" + name).c_str());
    }

    PhysFsSandbox fs_;
    MeshFrameRenderSystem system_;
    Scene2d* scene_ = nullptr;
};

TEST_F(AnimationSetTest, PrioritiesSetPropertiesAndCombineAdditions)
{
    SceneObject2d* s = sprite("s");
    // Priority 0 sets the base value, while priorities 1 and 2 are relative and go into a separate
    // addition: the base alpha stays 0.8 and the addition becomes 0.5 * 0.5 = 0.25.
    IntrusivePtr<Set> fade = set("fade");
    fade->addAnimation(0.0, 0, 1.0f, &SceneObject2dAlphaApplier::instance(), constant(0.8f).get(), false);
    fade->addAnimation(0.0, 1, 1.0f, &SceneObject2dAlphaApplier::instance(), constant(0.5f).get(), false);
    fade->addAnimation(0.0, 2, 1.0f, &SceneObject2dAlphaApplier::instance(), constant(0.5f).get(), false);
    fade->addAnimation(0.0, 0, 1.0f, &SceneObject2dRotationApplier::instance(), constant(90.0f).get(), false);
    fade->addAnimation(0.0, 0, 1.0f, &SceneObject2dScaleApplier::instance(), constant(0.0f).get(), false);
    fade->addAnimation(0.0, 0, 3.0f, &SceneObject2dScaleApplier::instance(), constant(1.0f).get(), false);
    play(s, fade.get());
    // No time passes, yet the update still applies the values at time zero, which is all that
    // constants need.
    scene_->update(0.0);
    EXPECT_FLOAT_EQ(s->getAlphaBase(), 0.8f);
    // Two relative alpha values multiply.
    EXPECT_FLOAT_EQ(s->getAlphaAddition(), 0.25f);
    // The rotation is a quaternion, whose z part is the sine of half the angle: 90 degrees gives
    // sin(45 degrees), written here as a quarter of pi.
    EXPECT_NEAR(s->getRotation().z, std::sin(0.25f * 3.14159265f), 1e-6f);
    // Both scale animations have priority 0, so they blend by weight. The value 0 with weight 1
    // and the value 1 with weight 3 are expected to give 1 / (1 + 3) = 0.25.
    EXPECT_FLOAT_EQ(s->getScale(), 0.25f);

    // Two relative alpha3d values: the higher priority replaces the lower.
    SceneObject2d* t = sprite("t");
    IntrusivePtr<Set> glow = set("glow");
    // The higher priority is added first on purpose. If the order of adding decided, the result
    // would be 0.6, and if the two multiplied as alpha does, it would be 0.18.
    glow->addAnimation(0.0, 2, 1.0f, &SceneNodeRenderableOpacityAnimationApplier::instance(), constant(0.3f).get(),
                       false);
    glow->addAnimation(0.0, 1, 1.0f, &SceneNodeRenderableOpacityAnimationApplier::instance(), constant(0.6f).get(),
                       false);
    play(t, glow.get());
    scene_->update(0.0);
    EXPECT_FLOAT_EQ(t->getMeshComponent()->getAlphaAddition(), 0.3f);
}

TEST_F(AnimationSetTest, PicturesDoNotBlendAndWrongNodesAreSkippedOnce)
{
    IntrusivePtr<Texture> red(new Texture("red"));
    IntrusivePtr<Texture> blue(new Texture("blue"));
    AnimationPicture heavy(red->createInst());
    AnimationPicture light(blue->createInst());
    IntrusivePtr<Set> pictures = set("pictures");
    // Both pictures have priority 0, and the one with the greater weight comes first. The expected
    // result is the second one, so the weight does not choose the picture.
    pictures->addAnimation(0.0, 0, 2.0f, &SceneObject2dPictureApplier::instance(),
                           IntrusivePtr<Animation>(new AnimationConstant<AnimationPicture>(heavy)).get(), false);
    pictures->addAnimation(0.0, 0, 1.0f, &SceneObject2dPictureApplier::instance(),
                           IntrusivePtr<Animation>(new AnimationConstant<AnimationPicture>(light)).get(), false);
    SceneObject2d* s = sprite("s");
    play(s, pictures.get());
    LogCapture log;
    scene_->update(0.0);
    ASSERT_TRUE(s->hasTexture());
    EXPECT_EQ(s->getTexture(), light.get());
    // Counts the lines about the attempted blend over a single update; exactly one is expected.
    size_t noentry = 0;
    for (const auto& line : log.lines())
        noentry += line.text.find("noentry") != std::string::npos;
    EXPECT_EQ(noentry, 1u);

    // A picture on a text and a field of view on a sprite are skipped, one
    // line per node and applier however many frames.
    SceneText* text = SceneText::create(scene_, Name<SceneNode>("label"));
    scene_->getRoot()->attachChild(text);
    play(text, pictures.get());
    IntrusivePtr<Set> fov = set("fov");
    fov->addAnimation(0.0, 0, 1.0f, &SceneCameraFovApplier::instance(), constant(800.0f).get(), false);
    play(s, fov.get());
    // Drops the lines of the first part, so that the count below covers only the three frames that
    // follow.
    log.clear();
    for (int frame = 0; frame < 3; ++frame)
        scene_->update(0.1);
    // One line for the text with the picture applier and one for the sprite with the field of view
    // applier. A line on every frame would give at least six.
    size_t skipped = 0;
    for (const auto& line : log.lines())
        skipped += line.level == 3 && line.text.find("skips node") != std::string::npos;
    EXPECT_EQ(skipped, 2u);
}

TEST_F(AnimationSetTest, InstancesTellTheirEndOnceAndTheirInterruption)
{
    IntrusivePtr<Set> once = set("once");
    once->addAnimation(0.0, 0, 1.0f, &SceneObject2dScaleApplier::instance(), ramp(1.0f, 2.0f, 1.0).get(), false);
    SceneObject2d* s = sprite("s");
    Recorder recorder;
    // Built by hand and not through play(), because this part starts the set through the
    // controller, which finds the entry by its set and answers whether there was one.
    SetInst* inst = once->createInst(&recorder, false);
    s->getAnimationController().addAnimationSet(inst, 1.0f);
    EXPECT_TRUE(s->getAnimationController().playAnimationSet(once.get(), std::nullopt, true));
    scene_->update(0.6);
    // The ramp lasts 1 second and 0.6 + 0.6 = 1.2 passes its end. In this update the instance
    // stops and leaves the scale at its last value, 2; the finish notice follows only with the
    // next update.
    scene_->update(0.6);
    EXPECT_FALSE(inst->isPlaying());
    EXPECT_EQ(recorder.finished, 0);
    EXPECT_FLOAT_EQ(s->getScale(), 2.0f);
    scene_->update(0.1);
    EXPECT_EQ(recorder.finished, 1);
    // A further update must not repeat the notice.
    scene_->update(0.1);
    EXPECT_EQ(recorder.finished, 1);

    // Removed while playing: interrupted.  Removed in its stop frame: neither.
    Recorder playing;
    // The finished entry from above is still on the node, so this adds a second entry of the same
    // set. Each removal takes out one entry, the older first, which is why two calls are needed to
    // reach the playing one.
    play(s, once.get(), false, &playing);
    s->getAnimationController().update(0.0);
    s->getAnimationController().removeAnimationSet(once.get());  // the first entry, stopped
    s->getAnimationController().removeAnimationSet(once.get());
    EXPECT_EQ(playing.interrupted, 1);
    Recorder stopping;
    play(s, once.get(), false, &stopping);
    // Runs past the end at 1 second, so the instance has stopped but its finish notice is still
    // due. Removal at this point cancels that notice and is no interruption either, so the sum of
    // both counts stays 0.
    s->getAnimationController().update(5.0);
    s->getAnimationController().removeAnimationSet(once.get());
    scene_->update(0.1);
    EXPECT_EQ(stopping.finished + stopping.interrupted, 0);

    // A set never added answers false and changes nothing.
    IntrusivePtr<Set> other = set("other");
    EXPECT_FALSE(s->getAnimationController().playAnimationSet(other.get(), true, true));

    // A finish notice that removes every set ends the walk.
    SceneObject2d* u = sprite("u");
    Recorder clearing;
    // Removes the entry that is sending the notice together with the second one, while the
    // controller is still walking its entries. The walk must not touch them afterwards.
    clearing.onFinished = [u] { u->getAnimationController().removeAllAnimationSets(); };
    play(u, once.get(), false, &clearing);
    play(u, once.get(), false);
    // Both instances pass their end here. The following short update sends the first notice, and
    // the second instance is gone before its turn, so only one finish is counted.
    scene_->update(2.0);
    scene_->update(0.1);
    EXPECT_EQ(clearing.finished, 1);
    EXPECT_EQ(u->getAnimationController().getNumEntries(), 0u);
}

TEST_F(AnimationSetTest, SetFilesReplacementsAndFailures)
{
    // A constant float that the set files below refer to as grow. It suits scale, but not
    // position, whose applier takes another type of value.
    fs_.write("anims/grow.anim", "<animation type=\"const\"><const type=\"float\">2</const></animation>");
    LogCapture log;
    Set* loaded = loadSet("grow", R"(<animation_set looped="1">
        <animation applier="Position" priority="0" weight="1" start="0" looped="0" src="grow"/>
        <animation applier="scale" priority="0" weight="1" start="0.5" looped="0" src="grow"/>
        <animation applier="position" priority="0" weight="1" start="0" looped="0" src="grow"/>
        <animation applier="alpha" priority="1" weight="1" start="0" looped="1" type="keys">
            <keys type="float"><float><key time="0">0</key><key time="1">1</key></float></keys>
        </animation>
    </animation_set>)");
    ASSERT_NE(loaded, nullptr);
    // Both position entries are dropped and the set still loads with the other two, so scale moves
    // up to index 0. The length of 1 comes from the alpha keys, which end at 1, later than the
    // scale entry's start at 0.5.
    EXPECT_EQ(loaded->getNumAnimations(), 2u);
    EXPECT_TRUE(loaded->isLooped());
    EXPECT_DOUBLE_EQ(loaded->getLength(), 1.0);
    EXPECT_EQ(loaded->getAnimationApplier(0), &SceneObject2dScaleApplier::instance());
    EXPECT_TRUE(log.contains("gives values of another type", 3));

    // A template: A becomes B, then B becomes C; an empty "src" is skipped.
    fs_.write("anims/glint.replace", R"(<replacements>
        <replace src="" dest="x"/>
        <replace src="AAA" dest="BBB"/>
        <replace src="BBB" dest="scale"/>
    </replacements>)");
    // Both entries must end up as scale. AAA gets there only because each replacement works on the
    // result of the one before it; in a single pass it would stay BBB.
    Set* replaced = loadSet("glint", R"(<replacement src="glint.replace"/>
        <animation_set><animation applier="AAA" priority="0" weight="1" start="0" looped="0" src="grow"/>
        <animation applier="BBB" priority="0" weight="1" start="0" looped="0" src="grow"/></animation_set>)");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->getNumAnimations(), 2u);
    EXPECT_TRUE(log.contains("empty \"src\"", 3));

    // Unlike an entry with an unsuitable applier, which is merely left out, each of these makes
    // the whole set fail: an animation that does not exist, a missing or unreadable attribute, or
    // text that is not complete XML.
    struct Case {
        const char* name;
        const char* text;
    } failing[] = {
        {"missing", R"(<animation_set><animation applier="scale" priority="0" weight="1" start="0" looped="1" src="none"/></animation_set>)"},
        {"nopriority", R"(<animation_set><animation applier="scale" weight="1" start="0" looped="0" src="grow"/></animation_set>)"},
        {"badweight", R"(<animation_set><animation applier="scale" priority="0" weight="much" start="0" looped="0" src="grow"/></animation_set>)"},
        {"badpriority", R"(<animation_set><animation applier="scale" priority="-x" weight="1" start="0" looped="0" src="grow"/></animation_set>)"},
        {"notxml", "<animation_set"},
    };
    for (const Case& c : failing)
        EXPECT_EQ(loadSet(c.name, c.text), nullptr) << c.name;
    // For the same broken set loadResource answers with the default set, where findOrLoadResource
    // answers null, so callers of the two must check differently.
    EXPECT_EQ(AnimationSetMan::instance()->loadResource("anims/missing"),
              AnimationSetMan::instance()->getDefaultResource());
}

TEST_F(AnimationSetTest, APlayingSetSavedBrokenShowsTheDefaultSet)
{
    fs_.write("anims/grow.anim", "<animation type=\"const\"><const type=\"float\">2</const></animation>");
    Set* grow = loadSet("pulse", R"(<animation_set><animation applier="scale" priority="0" weight="1" start="0" looped="0" src="grow"/></animation_set>)");
    ASSERT_NE(grow, nullptr);
    SceneObject2d* s = sprite("s");
    // Looped, so that the instance is still playing when the file changes below.
    SetInst* inst = play(s, grow, true);
    scene_->update(0.1);
    EXPECT_FLOAT_EQ(s->getScale(), 2.0f);

    // The entry keeps only its applier, and without the other attributes the file fails to load.
    fs_.write("anims/pulse.animset", "<animation_set><animation applier=\"scale\"/></animation_set>");
    AnimationSetMan::instance()->resourceChanged("/anims/pulse.animset");
    // The object keeps its address and its registered path, so pointers to it remain valid, but
    // its content and name become those of the default set, which has no animations. Loaded
    // animations behave differently: a changed file leaves them as they were.
    EXPECT_EQ(AnimationSetMan::instance()->findResource("/anims/pulse"), grow);
    EXPECT_EQ(grow->getNumAnimations(), 0u);
    EXPECT_EQ(grow->getName(), Name<AnimationSetTag>("default"));
    // Set by hand because the node still carries the 2 from the animation. If the instance were
    // still applying its old animation, the next update would bring the 2 back.
    s->setScale(1.0f);
    scene_->update(0.1);
    // The instance on the node has followed the change of its set and dropped its own animation
    // instances, without being removed or played again.
    EXPECT_EQ(inst->getNumAnimationInsts(), 0u);
    EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
}

}  // namespace
