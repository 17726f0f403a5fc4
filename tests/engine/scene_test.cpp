/*
 * Runs a scene of recording nodes and components and compares the shared event list with the order
 * the scene should produce. Most tests build a small tree with add(), hang callbacks on its nodes,
 * call update() once or twice and then read the events. The hardest cases let those callbacks
 * move, delete or replace what the update walk is standing on. Others cover delayed destruction,
 * frozen scenes, transform refreshes outside the update, per-frame sources and hooks, and copying.
 * The event list outlives a single update, so a test clears it when earlier events would get in
 * the way.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include "engine/debug_renderer_component.h"
#include "engine/mesh_component.h"
#include "scene_test_fixture.h"
#include "test_support/log_capture.h"

namespace {

class SceneTest : public SceneWithNodesFixture {
protected:
    SceneTest() : SceneWithNodesFixture("scene test") {}

    // Deletes every node under the root at once.
    void clearLevel()
    {
        SceneNode::ChildList& children = scene_->getRoot()->getChildren();
        // Takes the first child anew each time, because deleting a node removes it from this list;
        // a stored iterator would be left pointing at a deleted node.
        while (!children.empty())
            delete &children.front();
    }

    // Matches only at the start of an event, so "update" finds node updates but not "component
    // update ...". The recorded order is kept.
    std::vector<std::string> eventsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& e : sceneEvents())
            if (e.compare(0, prefix.size(), prefix) == 0)
                out.push_back(e);
        return out;
    }
};

// The smallest source that can be registered: constant influence and itself as the primary handle.
class TestSource : public SceneSource {
public:
    TestSource(Scene* scene) : SceneSource(scene, Name<SceneNode>("source")) {}
    float getInfluence(const Aabb&) override { return 1.0f; }
    void* getPrimaryHandle() override { return this; }
    void* getSecondaryHandle() override { return nullptr; }
};

struct TestHook : ScenePreRenderHook {
    void beforeViewRender() override {}
};

TEST_F(SceneTest, NewSceneHasTheWorldRootWithTheDebugRenderer)
{
    SceneNode* root = scene_->getRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName().getGroupName(), "WORLD");
    EXPECT_EQ(root->getName().getInstance(), -1);
    EXPECT_EQ(root->getScene(), scene_);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(scene_->getName(), "scene test");
    ASSERT_EQ(root->getNumComponents(), 1u);
    EXPECT_EQ(root->getComponent(0), scene_->getDebugRenderer());
    EXPECT_EQ(scene_->getDebugRenderer()->getParent(), root);
    // The render system is new for each test, so the one dynamic mesh counted here was made while
    // the scene was created.
    EXPECT_EQ(renderSystem_.dynamicMeshesMade, 1);
}

// A disabled node is skipped along with everything below it, even when the nodes below are enabled
// themselves.
TEST_F(SceneTest, NodesUpdateInPreOrderSkippingDisabledSubtrees)
{
    RecordingNode* a = add("a");
    RecordingNode* a1 = add("a1", a);
    add("a2", a);
    RecordingNode* b = add("b");
    add("b1", b);
    RecordingNode* off = add("off", a1);
    add("under off", off);
    off->setEnabled(false);
    b->setEnabled(false);

    scene_->update(0.25);
    const std::vector<std::string> expected = {"update a", "update a1", "update a2"};
    EXPECT_EQ(eventsStartingWith("update"), expected);
    EXPECT_DOUBLE_EQ(a->lastDt, 0.25);
}

TEST_F(SceneTest, DestroyedNodesLiveThroughTheFrameAndGoBeforeTheNextUpdate)
{
    RecordingNode* first = add("first");
    RecordingNode* victim = add("victim");
    add("victim child", victim);
    add("last");
    // This runs before the victim's turn in the same walk, so it shows that destroy() on an
    // attached node only marks it.
    first->onUpdate = [victim](RecordingNode&) { victim->destroy(); };

    scene_->update(0.0);
    EXPECT_EQ(victim->updates, 1) << "still updated in the frame it was destroyed";
    // The callback holds a pointer to the victim, which the next update deletes before it reaches
    // this node; left in place, it would call into freed memory.
    first->onUpdate = nullptr;
    sceneEvents().clear();

    scene_->update(0.0);
    // The victim's own line comes before its child's because its destructor body runs before the
    // base class takes the children down. It has no detached line: the recording override is out
    // of reach once that body has run.
    const std::vector<std::string> expected = {
        "delete victim", "detached victim child", "delete victim child", "update first", "update last",
    };
    std::vector<std::string> got;
    for (const auto& e : sceneEvents())
        if (e.rfind("transform", 0) != 0)
            got.push_back(e);
    EXPECT_EQ(got, expected);
}

TEST_F(SceneTest, TheUpdateWalkSurvivesNodesMovedOrDeletedByAnUpdate)
{
    RecordingNode* mover = add("mover");
    RecordingNode* doomed = add("doomed");
    RecordingNode* wanderer = add("wanderer");
    RecordingNode* after = add("after wanderer");
    RecordingNode* home = RecordingNode::make(scene_, "home");
    // Disabled because it stands last under the root: if enabled, it would be walked later in this
    // update, and the wanderer moved under it would be updated twice.
    home->setEnabled(false);
    scene_->getRoot()->attachChild(home);
    // Takes the next sibling out and deletes it at once.
    mover->onUpdate = [doomed](RecordingNode&) {
        doomed->detach();
        // With no parent left, destroy() deletes at once instead of waiting for the next update.
        doomed->destroy();
    };
    // Moves itself elsewhere.
    wanderer->onUpdate = [home](RecordingNode& self) {
        self.detach();
        home->attachChild(&self);
    };

    scene_->update(0.0);
    EXPECT_EQ(eventsStartingWith("update"),
              (std::vector<std::string>{"update mover", "update wanderer", "update after wanderer"}));
    EXPECT_EQ(wanderer->getParent(), home);
    EXPECT_EQ(after->updates, 1);
}

// The visited node is no longer in the walked list, so the walk must go on
// at the sibling that followed it; that sibling is deleted meanwhile (the
// address sanitizer catches a read of it), so the walk goes on after it.
TEST_F(SceneTest, TheUpdateWalkSurvivesANodeThatMovesItselfAndDeletesItsNextSibling)
{
    RecordingNode* first = add("first");
    RecordingNode* doomed = add("doomed");
    add("doomed child", doomed);
    RecordingNode* last = add("last");
    RecordingNode* home = RecordingNode::make(scene_, "home");
    home->setEnabled(false);
    scene_->getRoot()->attachChild(home);
    first->onUpdate = [doomed, home](RecordingNode& self) {
        self.detach();
        home->attachChild(&self);
        doomed->detach();
        doomed->destroy();
    };
    // Put back into the walked list, at its end: not visited a second time.
    RecordingNode* back = add("back", last);
    add("after back", last);
    back->onUpdate = [last](RecordingNode& self) {
        self.detach();
        last->attachChild(&self);
    };

    scene_->update(0.0);
    const auto updates = eventsStartingWith("update");
    // Keeps the iterator range below inside the vector. Only three entries are compared, so it
    // stays open whether "after back" is still reached once "back" has moved behind it.
    ASSERT_GE(updates.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(updates.begin(), updates.begin() + 3),
              (std::vector<std::string>{"update first", "update last", "update back"}));
    EXPECT_EQ(back->updates, 1);
    EXPECT_EQ(eventsStartingWith("delete"), (std::vector<std::string>{"delete doomed", "delete doomed child"}));
    EXPECT_EQ(first->getParent(), home);
}

// Scripts run by an update delete nodes at once; the walk never touches a
// deleted node again (the address sanitizer catches a read of one) and goes
// on with the nodes that are left.
TEST_F(SceneTest, TheUpdateWalkSurvivesUpdatesThatDeleteTheirOwnNodeOrMore)
{
    // One way of deleting nodes in mid-walk: arm() sets the trap on a fresh tree, and updated
    // lists the node updates that must still happen, in order.
    struct Case {
        const char* what;
        std::function<void(RecordingNode* parent, RecordingNode* actor)> arm;
        std::vector<std::string> updated;
    };
    const Case cases[] = {
        {"a node deletes itself",
         [](RecordingNode*, RecordingNode* actor) {
             // Done in afterUpdate, the last step of the node's update. From onUpdate it would not
             // work, as the base class update still runs on the node after that.
             actor->afterUpdate = [](RecordingNode& self) { delete &self; };
         },
         {"update parent", "update actor", "update after actor", "update after parent"}},
        {"a node deletes its parent",
         [](RecordingNode* parent, RecordingNode* actor) {
             actor->afterUpdate = [parent](RecordingNode&) { delete parent; };
         },
         {"update parent", "update actor", "update after parent"}},
        {"a component deletes its node",
         [](RecordingNode*, RecordingNode* actor) {
             auto* component = new RecordingComponent("killer");
             actor->attachComponent(component);
             // A recording component calls this as its last step, so it touches nothing of its own
             // after the node has taken it along.
             component->onUpdate = [actor](RecordingComponent&) { delete actor; };
         },
         {"update parent", "update actor", "update after actor", "update after parent"}},
        {"a script clears the level",
         [this](RecordingNode*, RecordingNode* actor) {
             actor->afterUpdate = [this](RecordingNode&) {
                 // Takes the parent and its later siblings too, so nothing is left to update after
                 // the actor.
                 clearLevel();
             };
         },
         {"update parent", "update actor"}},
        {"a script deletes the scene",
         [this](RecordingNode*, RecordingNode* actor) {
             actor->afterUpdate = [this](RecordingNode&) {
                 // The lambda goes with the scene: nothing of it is read after.
                 Scene* doomed = scene_;
                 // Emptied before the deletion so that neither the next round nor TearDown uses
                 // the dead scene.
                 scene_ = nullptr;
                 delete doomed;
             };
         },
         {"update parent", "update actor"}},
    };
    for (const Case& c : cases) {
        // A case that deletes the scene leaves scene_ null and the round after it needs a new one.
        // After the final case it stays null, which TearDown can delete without effect.
        if (!scene_)
            scene_ = new Scene("scene test");
        clearLevel();
        RecordingNode* parent = add("parent");
        RecordingNode* actor = add("actor", parent);
        add("actor child", actor);
        add("after actor", parent);
        add("after parent");
        c.arm(parent, actor);
        // Attached after arm(), so it stands behind the killer component. Components have their
        // turn after the node's own update, so in every case the actor is gone before this one
        // would be updated.
        actor->attachComponent(new RecordingComponent("after actor"));
        // Drops the deletions recorded by clearLevel(), leaving only what this update does.
        sceneEvents().clear();
        scene_->update(0.0);
        EXPECT_EQ(eventsStartingWith("update"), c.updated) << c.what;
        EXPECT_TRUE(eventsStartingWith("component update after").empty()) << c.what;
    }
}

TEST_F(SceneTest, APendingNodeUnderAPendingAncestorGoesWithIt)
{
    RecordingNode* top = add("pending top");
    RecordingNode* inner = add("pending inner", top);
    add("after");
    // The inner node is marked first, yet it must not be deleted first or twice: the ancestor
    // goes, and takes it along.
    inner->destroy();
    top->destroy();
    scene_->update(0.0);
    // Deleted once, with its ancestor (a double deletion would be caught by
    // the address sanitizer).
    EXPECT_EQ(eventsStartingWith("delete"), (std::vector<std::string>{"delete pending top", "delete pending inner"}));
    // The count includes the root: root and "after".
    EXPECT_EQ(scene_->getRoot()->countSubtreeNodes(), 2);
}

TEST_F(SceneTest, ADisabledRootFreezesTheSceneButAdditionsStillReset)
{
    RecordingNode* node = add("frozen");
    // Has no mesh; only its alpha values matter here.
    MeshComponent* renderable = new MeshComponent(nullptr);
    node->attachComponent(renderable);
    scene_->getRoot()->setEnabled(false);

    node->setPositionAddition(Vector3(1.0f, 2.0f, 3.0f));
    node->setScaleAddition(4.0f);
    renderable->setAlphaAddition(0.5f);
    renderable->setAlphaBase(0.75f);
    scene_->update(0.1);

    EXPECT_EQ(node->updates, 0);
    // Additions go back to their neutral values, 0 for position and 1 for scale and alpha, even
    // though no node is updated. The base alpha is kept.
    EXPECT_EQ(node->getPositionAddition(), Vector3(0.0f));
    EXPECT_FLOAT_EQ(node->getScaleAddition(), 1.0f);
    EXPECT_FLOAT_EQ(renderable->getAlphaAddition(), 1.0f);
    EXPECT_FLOAT_EQ(renderable->getAlphaBase(), 0.75f);
}

TEST_F(SceneTest, UpdateTransformsTouchesOnlyDirtyNodes)
{
    RecordingNode* a = add("ut a");
    RecordingNode* b = add("ut b", a);
    RecordingNode* c = add("ut c");
    scene_->update(0.1);
    sceneEvents().clear();

    scene_->updateTransforms();
    EXPECT_TRUE(sceneEvents().empty()) << "nothing dirty, nothing updated";

    // Moved after the update, before drawing: drawn at the new place.
    a->setPosition(3.0f, 0.0f, 0.0f);
    scene_->updateTransforms();
    // b has no offset of its own, so its world position is exactly that of a, and it must be
    // refreshed although only a was moved.
    EXPECT_EQ(b->getWorldPosition(), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(eventsStartingWith("update"), (std::vector<std::string>{"update ut a", "update ut b"}));
    // A refresh is an ordinary node update with a time step of 0, so no time passes for the nodes
    // it touches.
    EXPECT_DOUBLE_EQ(a->lastDt, 0.0);
    EXPECT_EQ(c->updates, 1);

    // With a node: its dirty ancestors first, from the top.
    sceneEvents().clear();
    a->setPosition(5.0f, 0.0f, 0.0f);
    // b's world position builds on a's, so asking for b alone still has to update a before it.
    scene_->updateTransforms(b);
    EXPECT_EQ(b->getWorldPosition(), Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(eventsStartingWith("update"), (std::vector<std::string>{"update ut a", "update ut b"}));
    EXPECT_FALSE(a->isTransformDirty());
    EXPECT_FALSE(b->isTransformDirty());
}

TEST_F(SceneTest, SourcesAndHooksLastOneFrame)
{
    TestSource source(scene_);
    TestHook hook;
    scene_->addSource(&source);
    scene_->addPreRenderHook(&hook);
    EXPECT_EQ(scene_->getNumSources(), 1u);
    EXPECT_EQ(scene_->getSource(0), &source);
    EXPECT_EQ(scene_->getPreRenderHook(0), &hook);

    // Registered during the update pass: kept for the frame.
    RecordingNode* registrar = add("registrar");
    // A value no real count gives here, so the 0 expected below also proves that the callback ran.
    size_t seenByThePass = 99;
    registrar->onUpdate = [&](RecordingNode&) {
        seenByThePass = scene_->getNumSources() + scene_->getNumPreRenderHooks();
        scene_->addSource(&source);
    };
    scene_->update(0.0);
    EXPECT_EQ(seenByThePass, 0u) << "earlier entries are gone when the update pass starts";
    EXPECT_EQ(scene_->getNumSources(), 1u);
    EXPECT_EQ(scene_->getNumPreRenderHooks(), 0u);

    registrar->onUpdate = nullptr;
    scene_->update(0.0);
    // The scene holds plain pointers to source and hook, which live on this test's stack; this
    // last update has dropped them before they go out of scope.
    EXPECT_EQ(scene_->getNumSources(), 0u);

    source.setIntensity(Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(source.getIntensity(), Vector3(0.1f, 0.2f, 0.3f));
}

TEST_F(SceneTest, CopiedSceneHasItsOwnTreeAndDebugRenderer)
{
    RecordingNode* a = add("copied a");
    a->setPosition(1.0f, 2.0f, 3.0f);
    add("copied b", a);
    scene_->update(0.0);

    // The caller owns the copy and deletes it at the end of the test.
    Scene* copy = scene_->clone();
    SceneNode* root = copy->getRoot();
    EXPECT_EQ(copy->getName(), "scene test");
    EXPECT_NE(root, scene_->getRoot());
    EXPECT_EQ(root->getName().getGroupName(), "WORLD");
    EXPECT_EQ(root->countSubtreeNodes(), 3);
    SceneNode& copiedA = root->getChildren().front();
    EXPECT_EQ(copiedA.getScene(), copy);
    EXPECT_EQ(copiedA.getPosition(), Vector3(1.0f, 2.0f, 3.0f));
    // Copied nodes keep their group name but get a new instance number, so the two can be told
    // apart.
    EXPECT_NE(copiedA.getName().getInstance(), a->getName().getInstance());

    // The copied debug renderer is a plain mesh component; the new one comes last.
    ASSERT_EQ(root->getNumComponents(), 2u);
    EXPECT_EQ(dynamic_cast<DebugRendererComponent*>(root->getComponent(0)), nullptr);
    EXPECT_NE(root->getComponent(0)->getMeshComponent(), nullptr);
    EXPECT_EQ(root->getComponent(1), copy->getDebugRenderer());
    EXPECT_EQ(copy->getNumSources(), 0u);

    copy->update(0.0);
    delete copy;
    // The source scene is untouched.
    EXPECT_EQ(scene_->getRoot()->countSubtreeNodes(), 3);
}

}  // namespace
