/*
 * Pins down how scene nodes combine transforms, track changes and own their children and
 * components. Tests build small trees with the fixture's add, change local values or additions and
 * run an update, which recomputes world values for dirty nodes and what hangs below them, and then
 * deletes what was marked for removal. Recording nodes and components write to one shared event
 * list, so lifetime and update order can be compared as a whole; tests that compare it in full
 * clear it after building their tree. Nodes made by cloning or by RecordingNode::make start
 * without a parent, and the test must attach or delete them.
 */
#include "engine/scene_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>

#include "animation/animation_keys.h"
#include "engine/scene.h"
#include "engine/scene_object2d_appliers.h"
#include "engine/scene_node_component.h"
#include "math/math.h"
#include "scene_test_fixture.h"
#include "test_support/log_capture.h"

namespace {

const float kHalfPi = 1.5707963267948966f;

// Angles are in radians. A positive quarter turn takes x to y here, and y to z in aboutX; the
// expected values below follow from that.
Quaternion aboutZ(float angle)
{
    return glm::angleAxis(angle, Vector3(0.0f, 0.0f, 1.0f));
}

Quaternion aboutX(float angle)
{
    return glm::angleAxis(angle, Vector3(1.0f, 0.0f, 0.0f));
}

class SceneNodeTest : public SceneWithNodesFixture {
protected:
    SceneNodeTest() : SceneWithNodesFixture("node test") {}
};

TEST_F(SceneNodeTest, ChildOfTheRootKeepsItsLocalValuesAndGrandchildrenCompose)
{
    SceneNode* root = scene_->getRoot();
    // These values are large so that they would show at once if they leaked in: the parent still
    // ends at (10, 0, 0) with scale 2, because the root's own transform is left out of its
    // children's.
    root->setPosition(100.0f, 200.0f, 300.0f);
    root->setRotation(aboutX(1.0f));
    root->setScale(5.0f);

    RecordingNode* parent = add("parent");
    parent->setPosition(10.0f, 0.0f, 0.0f);
    parent->setRotation(aboutZ(kHalfPi));
    parent->setScale(2.0f);
    RecordingNode* child = add("child", parent);
    child->setPosition(1.0f, 0.0f, 0.0f);
    child->setRotation(aboutZ(kHalfPi));
    child->setScale(3.0f);

    scene_->update(0.1);

    expectNear(parent->getWorldPosition(), Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(parent->getWorldScale(), 2.0f);
    // (1, 0, 0) scaled by 2, turned by 90 degrees about z, moved by (10, 0, 0).
    expectNear(child->getWorldPosition(), Vector3(10.0f, 2.0f, 0.0f));
    // Scales multiply down the tree: 2 * 3 = 6.
    EXPECT_FLOAT_EQ(child->getWorldScale(), 6.0f);
    // Two quarter turns: x goes to -x.
    expectNear(rotateVector(Vector3(1.0f, 0.0f, 0.0f), child->getWorldRotation()), Vector3(-1.0f, 0.0f, 0.0f));

    // The matrix maps a point by scale, then rotation, then translation, the
    // translation in the fourth row.
    const Matrix44& m = child->getWorldMatrix();
    // The local point is scaled to (6, 0, 0), turned half round to (-6, 0, 0) and moved by (10, 2,
    // 0), which gives (4, 2, 0).
    expectNear(transformPoint(Vector3(1.0f, 0.0f, 0.0f), m), Vector3(10.0f - 6.0f, 2.0f, 0.0f));
    expectNear(transformPoint(Vector3(0.0f, 1.0f, 0.0f), m), Vector3(10.0f, 2.0f - 6.0f, 0.0f));
    EXPECT_FLOAT_EQ(m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(m[3][3], 1.0f);
    EXPECT_NEAR(m[0][0], -6.0f, 1e-4f);  // row 0: the image of the x axis, scaled
    EXPECT_NEAR(m[0][3], 0.0f, 1e-6f);
}

TEST_F(SceneNodeTest, QuarterTurnAboutZMapsXToY)
{
    RecordingNode* node = add("turned");
    node->setRotation(aboutZ(kHalfPi));
    node->setPosition(0.0f, 0.0f, 7.0f);
    scene_->update(0.0);
    const Matrix44& m = node->getWorldMatrix();
    // Each row is the image of one axis: row 0 is x turned to (0, 1, 0), row 1 is y turned to (-1,
    // 0, 0). A transposed matrix would swap the two signs, so this fixes the row convention as
    // well as the direction of the turn.
    EXPECT_NEAR(m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[0][1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[1][0], -1.0f, 1e-6f);
    expectNear(transformPoint(Vector3(1.0f, 0.0f, 0.0f), m), Vector3(0.0f, 1.0f, 7.0f));
}

TEST_F(SceneNodeTest, AdditionsApplyBeforeTheLocalValuesAndNeverAccumulate)
{
    RecordingNode* parent = add("animated parent");
    parent->setPosition(5.0f, 0.0f, 0.0f);
    RecordingNode* node = add("animated", parent);
    node->setPosition(1.0f, 0.0f, 0.0f);
    node->setScale(2.0f);
    node->setRotation(aboutZ(kHalfPi));
    // Each frame an "animation" adds to the additions it finds.
    node->onUpdate = [](RecordingNode& n) {
        // Builds on the value it finds, so it would reach 1, 2, 3 over the frames unless the
        // additions were reset between them.
        n.setPositionAddition(n.getPositionAddition() + Vector3(0.0f, 1.0f, 0.0f));
        n.setScaleAddition(n.getScaleAddition() * 3.0f);
        n.setRotationAddition(quatMul(n.getRotationAddition(), aboutX(kHalfPi)));
    };

    for (int frame = 0; frame < 3; ++frame) {
        scene_->update(0.02);
        // The sum is 5 from the parent, 1 local and the addition (0, 1, 0). The addition is not
        // turned by the node's own rotation, which would have made it (-1, 0, 0).
        expectNear(node->getWorldPosition(), Vector3(6.0f, 1.0f, 0.0f));
        // Local 2 times addition 3. Without the reset the second frame would give 18.
        EXPECT_FLOAT_EQ(node->getWorldScale(), 6.0f);
        // The addition (x quarter turn) first: y goes to z, which the z turn keeps.
        expectNear(rotateVector(Vector3(0.0f, 1.0f, 0.0f), node->getWorldRotation()), Vector3(0.0f, 0.0f, 1.0f));
    }
    EXPECT_EQ(node->transformUpdates, 3);  // the additions changed every frame
}

TEST_F(SceneNodeTest, MovingANodeRecomputesItsSubtreeOnly)
{
    RecordingNode* a = add("a");
    RecordingNode* b = add("b", a);
    RecordingNode* c = add("c", b);
    RecordingNode* other = add("other");
    // New nodes start dirty, so the first update computes each of them once.
    scene_->update(0.0);
    for (RecordingNode* n : {a, b, c, other})
        EXPECT_EQ(n->transformUpdates, 1);

    scene_->update(0.0);
    for (RecordingNode* n : {a, b, c, other})
        EXPECT_EQ(n->transformUpdates, 1) << "nothing changed";

    a->setPosition(1.0f, 2.0f, 3.0f);
    // The setter marks only the node it is called on. Descendants stay unmarked and are recomputed
    // because the walk passes the change down from a.
    EXPECT_TRUE(a->isTransformDirty());
    EXPECT_FALSE(b->isTransformDirty());
    scene_->update(0.0);
    EXPECT_EQ(a->transformUpdates, 2);
    EXPECT_EQ(b->transformUpdates, 2);
    EXPECT_EQ(c->transformUpdates, 2);
    EXPECT_EQ(other->transformUpdates, 1);
    // b and c have no offset of their own, so c ends up exactly where a is.
    expectNear(c->getWorldPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(SceneNodeTest, EnablingMarksDirtyOnlyOnAChange)
{
    RecordingNode* node = add("flag");
    scene_->update(0.0);
    ASSERT_FALSE(node->isTransformDirty());

    // Enabling a node that is already enabled does nothing.
    node->setEnabled(true);
    EXPECT_FALSE(node->isTransformDirty());
    node->setEnabled(false);
    EXPECT_FALSE(node->isEnabled());
    EXPECT_FALSE(node->isTransformDirty());
    // Disabling twice is harmless and leaves the flag alone; of these steps, only the one from
    // disabled to enabled marks the transform dirty.
    node->setEnabled(false);
    node->setEnabled(true);
    EXPECT_TRUE(node->isEnabled());
    EXPECT_TRUE(node->isTransformDirty());
}

// Position and rotation setters mark the node even when given the value it already has. The scale
// and addition setters compare first and skip equal values.
TEST_F(SceneNodeTest, SettersMarkTheTransformDirtyAsTheAnimationsExpect)
{
    RecordingNode* node = add("setters");
    struct Case {
        const char* what;
        std::function<void(SceneNode&)> set;
        bool dirty;
    };
    // NaN compares unequal to everything, itself included, so a setter that tests for change
    // always sees one.
    const float nan = std::nanf("");
    const Case cases[] = {
        {"same position", [](SceneNode& n) { n.setPosition(n.getPosition()); }, true},
        {"same rotation", [](SceneNode& n) { n.setRotation(n.getRotation()); }, true},
        {"same scale", [](SceneNode& n) { n.setScale(2.0f); }, false},
        {"new scale", [](SceneNode& n) { n.setScale(3.0f); }, true},
        {"NaN scale", [nan](SceneNode& n) { n.setScale(nan); }, true},
        {"same position addition", [](SceneNode& n) { n.setPositionAddition(n.getPositionAddition()); }, false},
        {"new position addition", [](SceneNode& n) { n.setPositionAddition(Vector3(0, 2, 0)); }, true},
        {"same rotation addition", [](SceneNode& n) { n.setRotationAddition(quaternionIdentity()); }, false},
        {"new rotation addition", [](SceneNode& n) { n.setRotationAddition(aboutZ(1.0f)); }, true},
        {"same scale addition", [](SceneNode& n) { n.setScaleAddition(1.0f); }, false},
        {"NaN scale addition", [nan](SceneNode& n) { n.setScaleAddition(nan); }, true},
    };
    for (const Case& c : cases) {
        // Each case needs the same start, since earlier ones leave NaN or altered additions
        // behind. The "same" cases depend on these exact values: scale 2, scale addition 1, zero
        // and identity.
        node->setPositionAddition(Vector3(0.0f));
        node->setScale(2.0f);
        node->setRotationAddition(quaternionIdentity());
        node->setScaleAddition(1.0f);
        // Clears the dirty flag that the resets above may have set, so the check after the case
        // sees the effect of one setter only.
        scene_->updateTransforms(node);
        ASSERT_FALSE(node->isTransformDirty()) << c.what;
        c.set(*node);
        EXPECT_EQ(node->isTransformDirty(), c.dirty) << c.what;
    }
}

TEST_F(SceneNodeTest, DeletingANodeDeletesChildrenLastFirstThenComponents)
{
    RecordingNode* parent = add("p");
    add("c1", parent);
    RecordingNode* c2 = add("c2", parent);
    add("g", c2);
    parent->attachComponent(new RecordingComponent("k1"));
    parent->attachComponent(new RecordingComponent("k2"));
    // Drops the records made while building the tree; the list compared below then starts with the
    // deletion.
    sceneEvents().clear();

    delete parent;
    // The node's own record comes first (its class is torn down before the
    // children go); children go last first, each after being detached.
    const std::vector<std::string> expected = {
        "delete p",          "detached c2",         "delete c2",           "detached g",
        "delete g",          "detached c1",         "delete c1",           "component detached k2",
        "component delete k2", "component detached k1", "component delete k1",
    };
    // The order is depth first: c2 takes its own child g with it before c1 is touched, and
    // components wait until the children are gone.
    EXPECT_EQ(sceneEvents(), expected);
    // The deleted node also took itself out of the root's list, so no dangling entry remains.
    EXPECT_TRUE(scene_->getRoot()->getChildren().empty());
}

TEST_F(SceneNodeTest, DestroyDefersAttachedNodesAndDeletesLooseOnesAtOnce)
{
    RecordingNode* attached = add("attached");
    // For an attached node this only sets a mark. It keeps its parent and stays usable until the
    // next update deletes it, so code in the middle of a walk does not lose the node under it.
    attached->destroy();
    EXPECT_TRUE(attached->isDeletePending());
    EXPECT_EQ(attached->getParent(), scene_->getRoot());
    EXPECT_TRUE(sceneEvents().empty());

    // A node without a parent would not be reached by that walk, so destroy deletes it immediately
    // and the pointer is dead after the call.
    RecordingNode* loose = RecordingNode::make(scene_, "loose");
    loose->destroy();
    EXPECT_EQ(sceneEvents(), std::vector<std::string>{"delete loose"});

    // The root is only marked; it lives as long as the scene.
    scene_->getRoot()->destroy();
    // This update carries out the pending deletion of the child, while the mark on the root has no
    // effect.
    scene_->update(0.0);
    EXPECT_TRUE(scene_->getRoot()->getChildren().empty());
    EXPECT_EQ(sceneEvents().back(), "delete attached");
    EXPECT_NE(scene_->getRoot(), nullptr);
    // The component left is the root's own debug renderer, which shows that destroy did not strip
    // the root either.
    EXPECT_EQ(scene_->getRoot()->getNumComponents(), 1u);
}

TEST_F(SceneNodeTest, CloneCopiesValuesAndComponentsWithAFreshInstanceNumber)
{
    RecordingNode* source = add("cloned");
    source->setPosition(4.0f, 5.0f, 6.0f);
    source->setScale(2.0f);
    source->setEnabled(false);
    source->attachComponent(new RecordingComponent("first"));
    source->attachComponent(new RecordingComponent("second"));
    add("kid", source);
    // Switching back on marks the node dirty, and the update that follows clears the mark. The
    // dirty flag found on the copy is therefore its own and not one taken from the source.
    source->setEnabled(true);
    scene_->update(0.0);

    // Copies the node alone: "kid" is not cloned and the copy has no parent. cloneSubtree is the
    // call that takes children along.
    SceneNode* copy = source->clone(scene_);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_TRUE(copy->getChildren().empty());
    EXPECT_EQ(copy->getScene(), scene_);
    // The copy keeps the name group and gets a new instance number, so it can still be found by
    // name yet be told apart from the source.
    EXPECT_EQ(copy->getName().getGroupIndex(), source->getName().getGroupIndex());
    EXPECT_GE(copy->getName().getInstance(), 0);
    EXPECT_NE(copy->getName().getInstance(), source->getName().getInstance());
    EXPECT_EQ(copy->getPosition(), source->getPosition());
    // World values are copied too, so they can be read before the copy's first update, though its
    // dirty flag means they will be recomputed then.
    EXPECT_EQ(copy->getWorldPosition(), source->getWorldPosition());
    EXPECT_FLOAT_EQ(copy->getWorldScale(), 2.0f);
    EXPECT_TRUE(copy->isTransformDirty());
    EXPECT_TRUE(copy->isEnabled());
    ASSERT_EQ(copy->getNumComponents(), 2u);
    auto* first = static_cast<RecordingComponent*>(copy->getComponent(0));
    EXPECT_EQ(first->label(), "first copy");
    EXPECT_EQ(first->getParent(), copy);
    EXPECT_EQ(static_cast<RecordingComponent*>(copy->getComponent(1))->label(), "second copy");

    SceneNode* another = source->clone(scene_);
    // Instance numbers within a group count up by one with each clone.
    EXPECT_EQ(another->getName().getInstance(), copy->getName().getInstance() + 1);
    // The copies were never attached, so the scene does not own them.
    delete another;
    delete copy;
}

TEST_F(SceneNodeTest, CloneSubtreeKeepsOrderAndResolvesInPreOrder)
{
    RecordingNode* top = add("top");
    RecordingNode* left = add("left", top);
    add("leftleaf", left);
    add("right", top);

    SceneNode* copy = top->cloneSubtree(scene_);
    // All four nodes are copied: top, left, leftleaf and right.
    ASSERT_EQ(copy->countSubtreeNodes(), 4);
    auto& kids = copy->getChildren();
    ASSERT_EQ(std::distance(kids.begin(), kids.end()), 2);
    EXPECT_EQ(kids.front().getName().getGroupName(), "left");
    EXPECT_EQ(kids.back().getName().getGroupName(), "right");
    EXPECT_EQ(kids.front().getChildren().front().getName().getGroupName(), "leftleaf");
    EXPECT_EQ(kids.front().getParent(), copy);

    // The table pairs each original with its copy in pre-order: a node, then its first child's
    // whole branch, then the next child. A node can use it to redirect pointers into the old
    // subtree to the new one.
    const auto& table = static_cast<RecordingNode*>(copy)->resolvedWith;
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].first, top);
    EXPECT_EQ(table[0].second, copy);
    EXPECT_EQ(table[1].first, left);
    EXPECT_EQ(table[2].first->getName().getGroupName(), "leftleaf");
    EXPECT_EQ(table[3].first->getName().getGroupName(), "right");
    // Every copy is resolved after the whole subtree exists.
    EXPECT_EQ(static_cast<RecordingNode&>(kids.back()).resolvedWith.size(), 4u);
    delete copy;
}

TEST_F(SceneNodeTest, ComponentsUpdateInOrderAndRemovalsHappenAfterTheWalk)
{
    RecordingNode* node = add("host");
    auto* first = new RecordingComponent("first");
    // Asks for removal while the node is still going through its components, which would upset the
    // iteration if it were done on the spot.
    first->removeInUpdate = true;
    node->attachComponent(first);
    node->attachComponent(new RecordingComponent("second"));
    sceneEvents().clear();

    scene_->update(0.0);
    const std::vector<std::string> expected = {
        "update host", "transform host", "component update first", "component update second",
        "component detached first", "component delete first",
    };
    // The transform is worked out after the node's update and before its components run, so
    // components see this frame's world values. "second" is still updated in the frame in which
    // "first" is removed.
    EXPECT_EQ(sceneEvents(), expected);
    ASSERT_EQ(node->getNumComponents(), 1u);
    auto* second = static_cast<RecordingComponent*>(node->getComponent(0));
    EXPECT_EQ(second->label(), "second");
    // The one transform change triggered one bounds update.
    EXPECT_EQ(second->aabbUpdates, 1);
}

TEST_F(SceneNodeTest, DetachingAndDeletingComponents)
{
    RecordingNode* node = add("owner");
    auto* component = new RecordingComponent("held");
    EXPECT_EQ(node->attachComponent(component), component);
    EXPECT_EQ(component->getParent(), node);

    // Detaching returns the component and leaves it alive, now owned by the caller.
    EXPECT_EQ(node->detachComponent(component), component);
    EXPECT_EQ(component->getParent(), nullptr);
    EXPECT_EQ(node->getNumComponents(), 0u);
    {
        LogCapture log;
        // A second attempt finds no such component: it returns null and logs the fact, leaving the
        // component untouched.
        EXPECT_EQ(node->detachComponent(component), nullptr);
        EXPECT_TRUE(log.contains("noentry", 1));
    }

    // Deleting an attached component takes it off its node first.
    node->attachComponent(component);
    delete component;
    EXPECT_EQ(node->getNumComponents(), 0u);
}

TEST_F(SceneNodeTest, TreeQueries)
{
    RecordingNode* a = add("query a");
    RecordingNode* b = add("query b", a);
    // Has the same group name as b but is a separate instance, which the name searches below
    // depend on.
    RecordingNode* b2 = RecordingNode::make(scene_, "query b");
    a->attachChild(b2);
    RecordingNode* c = add("query c", b);

    // The second argument says whether a node counts as its own descendant.
    EXPECT_TRUE(c->isDescendantOf(a, false));
    EXPECT_TRUE(c->isDescendantOf(c, true));
    EXPECT_FALSE(c->isDescendantOf(c, false));
    EXPECT_FALSE(a->isDescendantOf(c, true));
    EXPECT_EQ(a->countSubtreeNodes(), 4);

    // Instance -1 matches every instance of the group.
    EXPECT_EQ(scene_->getRoot()->findByName(Name<SceneNode>("query b")), b);
    // The search includes the node it starts from, and returns null when nothing matches. With
    // several matches the first in tree order wins, which is why the search from the root above
    // gives b and not b2.
    EXPECT_EQ(a->findByName(Name<SceneNode>("query a")), a);
    EXPECT_EQ(a->findByName(Name<SceneNode>("nowhere")), nullptr);
    std::vector<SceneNode*> all;
    a->findAllByName(Name<SceneNode>("query b"), all);
    // All matches are added in tree order; an overload fills a list instead of a vector.
    EXPECT_EQ(all, (std::vector<SceneNode*>{b, b2}));
    std::list<SceneNode*> listed;
    a->findAllByName(Name<SceneNode>("query c"), listed);
    EXPECT_EQ(listed, std::list<SceneNode*>{c});

    // Detached and attached elsewhere in the same scene.
    EXPECT_EQ(b->detach(), b);
    EXPECT_EQ(b->getParent(), nullptr);
    // Detaching b takes c along, so of four nodes only a and b2 remain. The branch stays intact
    // and can be attached again as a whole.
    EXPECT_EQ(a->countSubtreeNodes(), 2);
    b2->attachChild(b);
    EXPECT_TRUE(c->isDescendantOf(b2, false));
}

TEST_F(SceneNodeTest, AttachingAcrossScenesOrTwiceIsReportedAndKeepsTheListsSound)
{
    Scene other("other scene");
    RecordingNode* stranger = RecordingNode::make(&other, "stranger");
    RecordingNode* first = add("first parent");
    RecordingNode* second = add("second parent");
    // Already has a parent, which makes the later attach to the second parent a double one.
    RecordingNode* child = add("twice", first);
    {
        LogCapture log;
        scene_->getRoot()->attachChild(stranger);
        EXPECT_TRUE(log.contains("child.scene_ == scene_", 1));
        // Cleared so that the next check can match only what the second attach reports.
        log.clear();
        second->attachChild(child);
        EXPECT_TRUE(log.contains("!child.parent_", 1));
    }
    // The child moved: one list holds it.
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_EQ(child->getParent(), second);
    // Counts the second parent and the moved child. Were the child still linked in the first list,
    // two parents would later try to delete it.
    EXPECT_EQ(second->countSubtreeNodes(), 2);
    // Must go before the other scene, a local that is destroyed at the end of the test.
    delete stranger;
}

TEST_F(SceneNodeTest, AnimationSetOperationsOverTheSubtree)
{
    RecordingNode* a = add("anim a");
    RecordingNode* b = add("anim b", a);
    // No sets attached: nothing is found anywhere.
    EXPECT_EQ(a->playAnimationSetRecursive("walk", std::nullopt, true), 0);
    EXPECT_EQ(a->getAnimationController().getInstance(Name<AnimationSetTag>("walk")), nullptr);

    // A set of length 2 on both nodes.
    IntrusivePtr<AnimationKeys<float>> ramp(new AnimationKeys<float>());
    // The second key lies at time 2, which gives the set its length of 2.
    ramp->appendKey(1.0f, 0.0);
    ramp->appendKey(2.0f, 2.0);
    IntrusivePtr<AnimationSet<SceneNode>> walk(new AnimationSet<SceneNode>(Name<AnimationSetTag>("walk")));
    walk->addAnimation(0.0, 0, 1.0f, &SceneObject2dScaleApplier::instance(), ramp.get(), false);
    for (SceneNode* node : {static_cast<SceneNode*>(a), static_cast<SceneNode*>(b)})
        node->getAnimationController().addAnimationSet(walk->createInst(nullptr, false), 1.0f);
    EXPECT_EQ(a->playAnimationSetRecursive("walk", std::nullopt, true), 2);
    EXPECT_TRUE(a->isAnimationSetPlayingRecursive("walk"));
    EXPECT_DOUBLE_EQ(a->getAnimationSetLengthRecursive("walk"), 2.0);
    EXPECT_EQ(a->stopAnimationSetRecursive("walk"), 2);
    EXPECT_FALSE(a->isAnimationSetPlayingRecursive("walk"));
    // Time can be set while the set is stopped, and it reaches b as well as a.
    EXPECT_EQ(a->setAnimationSetTimeRecursive("walk", 1.5), 2);
    EXPECT_DOUBLE_EQ(b->getAnimationController().getInstance(Name<AnimationSetTag>("walk"))->getTime(), 1.5);
    // The alias replaces the name rather than adding to it: afterwards "stroll" finds both nodes
    // and "walk" finds none.
    a->setAnimationSetAliasRecursive("walk", "stroll");
    EXPECT_EQ(a->playAnimationSetRecursive("stroll", false, true), 2);
    EXPECT_EQ(a->playAnimationSetRecursive("walk", false, true), 0);

    // A clone gets fresh, stopped instances answering to the old name.
    SceneNode* playing = b->clone(scene_);
    auto* fresh = playing->getAnimationController().getInstance(Name<AnimationSetTag>("stroll"));
    ASSERT_NE(fresh, nullptr);
    // The source was started just above, so a stopped instance shows that play state is not
    // copied.
    EXPECT_FALSE(fresh->isPlaying());
    EXPECT_EQ(fresh->getTime(), 0.0);
    delete playing;

    // Reaches a and everything below it but not the root above.
    a->setAnimationsEnabledRecursive(false);
    EXPECT_FALSE(a->getAnimationController().isEnabled());
    EXPECT_FALSE(b->getAnimationController().isEnabled());
    EXPECT_TRUE(scene_->getRoot()->getAnimationController().isEnabled());
    // Unlike play state, the controller's enabled flag is carried over, so a clone of a node with
    // animations off starts with them off.
    SceneNode* copy = b->clone(scene_);
    EXPECT_FALSE(copy->getAnimationController().isEnabled());
    delete copy;
}

}  // namespace
