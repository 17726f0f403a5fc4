#pragma once
// Node components: what a scene node shows or does beyond its transform.
// A node owns its attached components, updates them every frame and tells
// them when its world transform changed.
//
// Main thread only.

#include "engine/scene_node.h"

class RenderableComponent;
class MeshComponent;

// What a node calls on its components.
class SceneNodeComponentAccess4SceneNode {
public:
    virtual ~SceneNodeComponentAccess4SceneNode() = default;
    virtual void update(double dt) = 0;
    virtual void onAttached(SceneNode* node) = 0;
    virtual void onDetached() = 0;
    virtual void updateAabb() = 0;
};

class SceneNodeComponent : public SceneNodeComponentAccess4SceneNode {
public:
    SceneNodeComponent() = default;
    SceneNodeComponent& operator=(const SceneNodeComponent&) = delete;

    void update(double dt) override {}
    void onAttached(SceneNode* node) override { node_ = node; }
    void onDetached() override { node_ = nullptr; }
    // After every recomputation of the node's world transform.
    void updateAabb() override {}
    // A component deleted while attached leaves its node first.
    ~SceneNodeComponent() override;
    virtual RenderableComponent* getRenderable() { return nullptr; }
    virtual MeshComponent* getMeshComponent() { return nullptr; }
    // A new, unattached copy.
    virtual SceneNodeComponent* clone() const = 0;
    virtual void resolveClonedReferences(const SceneNodeCloneTable& table) {}

    // The owning node; null while detached.
    SceneNode* getParent() const { return node_; }
    bool isRemovePending() const { return removePending_; }
    // The node deletes the component at the end of its next component update.
    void setRemovePending() { removePending_ = true; }

protected:
    // A copy starts detached and not pending removal.
    SceneNodeComponent(const SceneNodeComponent&) : SceneNodeComponentAccess4SceneNode() {}

private:
    SceneNode* node_ = nullptr;
    bool removePending_ = false;
};
