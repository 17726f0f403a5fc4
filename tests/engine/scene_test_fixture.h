#pragma once
// A render system whose meshes have no platform mesh, a material manager with
// a default material, and nodes and components that record what happens to
// them: the setting the scene-graph tests run in.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/scene.h"
#include "engine/scene_node.h"
#include "engine/scene_node_component.h"
#include "test_support/test_render_system.h"

class SceneTestRenderSystem : public TestRenderSystem {
public:
    StaticMesh* createStaticMesh(MeshPrimitiveType type) override { return new StaticMesh(type); }
    DynamicMesh* createDynamicMesh(MeshPrimitiveType type) override
    {
        ++dynamicMeshesMade;
        return new DynamicMesh(type);
    }
    int dynamicMeshesMade = 0;
};

struct SceneTestMaterial : Material {
    explicit SceneTestMaterial(const char* name) : Material(Name<Material>(name)) {}
    uint32_t getRenderGroup() const override { return 0; }
    uint32_t getNumPasses() const override { return 1; }
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installing the render system starts the managers it owns; the
        // material manager is started here when it does not.
        RenderSystem::setInstance(&renderSystem_);
        if (!MaterialMan::existing()) {
            MaterialMan::initialize();
            ownsMaterialMan_ = true;
        }
        defaultMaterial_ = new SceneTestMaterial("engine/materials/default");
        MaterialMan::instance()->setDefaultResource(defaultMaterial_);
    }
    // The render system stays installed until the next test installs its own;
    // its destructor stops the managers it started.
    void TearDown() override
    {
        if (ownsMaterialMan_)
            MaterialMan::shutdown();
    }

    SceneTestRenderSystem renderSystem_;
    Material* defaultMaterial_ = nullptr;
    bool ownsMaterialMan_ = false;
};

// The order of the things recorded by the nodes and components below.
inline std::vector<std::string>& sceneEvents()
{
    static std::vector<std::string> events;
    return events;
}

// A node that records its updates, transform recomputations, detaches and
// deletion under its group name.
class RecordingNode : public SceneNode {
public:
    static RecordingNode* make(Scene* scene, const char* name)
    {
        auto* node = new RecordingNode(scene, Name<SceneNode>(name));
        node->onCreated();
        return node;
    }
    ~RecordingNode() override { record("delete"); }

    SceneNode* clone(Scene* scene) const override { return new RecordingNode(scene, *this); }
    void onTransformUpdated() override
    {
        ++transformUpdates;
        record("transform");
    }
    void onDetached() override
    {
        SceneNode::onDetached();
        record("detached");
    }
    void resolveClonedReferences(const SceneNodeCloneTable& table) override
    {
        resolvedWith = table;
        record("resolve");
    }

    // Run at the start of the node's update, like an animation writing values.
    std::function<void(RecordingNode&)> onUpdate;
    // Run as its update ends, like a script a finished animation calls: it
    // may delete the node.
    std::function<void(RecordingNode&)> afterUpdate;
    int updates = 0;
    int transformUpdates = 0;
    double lastDt = -1.0;
    SceneNodeCloneTable resolvedWith;

protected:
    RecordingNode(Scene* scene, const Name<SceneNode>& name) : SceneNode(scene, name) {}
    RecordingNode(Scene* scene, const RecordingNode& source) : SceneNode(scene, source), onUpdate(source.onUpdate) {}

    void update(double dt) override
    {
        ++updates;
        lastDt = dt;
        record("update");
        if (onUpdate)
            onUpdate(*this);
        SceneNode::update(dt);
        if (afterUpdate)
            afterUpdate(*this);
    }

private:
    void record(const char* what) { sceneEvents().push_back(std::string(what) + " " + getName().getGroupName()); }
};

// A component that records its calls and can ask for its own removal.
class RecordingComponent : public SceneNodeComponent {
public:
    explicit RecordingComponent(std::string label) : label_(std::move(label)) {}
    ~RecordingComponent() override { sceneEvents().push_back("component delete " + label_); }

    SceneNodeComponent* clone() const override { return new RecordingComponent(*this); }
    void update(double dt) override
    {
        sceneEvents().push_back("component update " + label_);
        if (removeInUpdate)
            setRemovePending();
        if (onUpdate)
            onUpdate(*this);
    }
    void updateAabb() override { ++aabbUpdates; }
    void onDetached() override
    {
        SceneNodeComponent::onDetached();
        sceneEvents().push_back("component detached " + label_);
    }

    const std::string& label() const { return label_; }
    bool removeInUpdate = false;
    // Run last in its update; may delete the component's node.
    std::function<void(RecordingComponent&)> onUpdate;
    int aabbUpdates = 0;

private:
    RecordingComponent(const RecordingComponent& other)
        : SceneNodeComponent(other), removeInUpdate(other.removeInUpdate), onUpdate(other.onUpdate),
          label_(other.label_ + " copy")
    {
    }
    std::string label_;
};

// A scene made before each test and deleted after it, with nodes added to it
// that record what happens to them.
class SceneWithNodesFixture : public SceneFixture {
protected:
    explicit SceneWithNodesFixture(const char* sceneName) : sceneName_(sceneName) {}

    void SetUp() override
    {
        SceneFixture::SetUp();
        sceneEvents().clear();
        scene_ = new Scene(sceneName_);
    }
    void TearDown() override
    {
        delete scene_;
        SceneFixture::TearDown();
    }

    RecordingNode* add(const char* name, SceneNode* parent = nullptr)
    {
        RecordingNode* node = RecordingNode::make(scene_, name);
        (parent ? parent : scene_->getRoot())->attachChild(node);
        return node;
    }

    Scene* scene_ = nullptr;

private:
    const char* sceneName_;
};

inline void expectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << "z";
}
