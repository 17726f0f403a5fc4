#pragma once
// A scene: one tree of nodes under the root "WORLD", its per-frame update,
// the immediate update of changed world transforms, two per-frame lists read
// by the drawing code, and the debug renderer on the root.
//
// The root's own transform is never applied: nodes attached directly under
// it take their local values as world values.
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/mesh.h"
#include "engine/scene_node.h"

class DebugRendererComponent;

// A node that weights renderables while it is registered with its scene for
// the frame.
class SceneSource : public SceneNode {
public:
    // The weight of the source on a renderable with that world box.
    virtual float getInfluence(const Aabb& worldAabb) = 0;
    virtual void* getPrimaryHandle() = 0;
    virtual void* getSecondaryHandle() = 0;

    Vector3 getIntensity() const { return Vector3(c0_, c1_, c2_); }
    void setIntensity(const Vector3& intensity)
    {
        c0_ = intensity.x;
        c1_ = intensity.y;
        c2_ = intensity.z;
    }

protected:
    SceneSource(Scene* scene, const Name<SceneNode>& name) : SceneNode(scene, name) {}
    SceneSource(Scene* scene, const SceneSource& source)
        : SceneNode(scene, source), c0_(source.c0_), c1_(source.c1_), c2_(source.c2_)
    {
    }

private:
    float c0_ = 0.0f;
    float c1_ = 0.0f;
    float c2_ = 0.0f;
};

// Called at the start of each view render while registered for the frame.
class ScenePreRenderHook {
public:
    virtual ~ScenePreRenderHook() = default;
    virtual void beforeViewRender() = 0;
};

class Scene {
public:
    explicit Scene(const std::string& name);
    // A copy of the whole tree (with fresh node instance numbers) and a new
    // debug renderer; the per-frame lists start empty.
    Scene(const Scene& other);
    Scene& operator=(const Scene&) = delete;
    // Deletes the tree, components included.
    virtual ~Scene();

    Scene* clone() const { return new Scene(*this); }

    SceneNode* getRoot() const { return world_; }
    const std::string& getName() const { return name_; }
    DebugRendererComponent* getDebugRenderer() const { return debugRenderer_; }

    // Deferred deletions, the per-frame lists cleared, animation additions
    // reset everywhere, then every enabled node in pre-order.
    void update(double dt);
    // Brings the changed world transforms up to date at once: the given
    // node's dirty ancestors and the dirty parts of its subtree (the whole
    // tree when null), with dt 0.
    void updateTransforms(SceneNode* node = nullptr);

    // Both lists are cleared by every update; entries must be registered
    // again each frame, during the update pass.  Not owned.
    void addSource(SceneSource* source) { sources_.push_back(source); }
    void addPreRenderHook(ScenePreRenderHook* hook) { preRenderHooks_.push_back(hook); }
    size_t getNumSources() const { return sources_.size(); }
    SceneSource* getSource(size_t index) const;
    size_t getNumPreRenderHooks() const { return preRenderHooks_.size(); }
    ScenePreRenderHook* getPreRenderHook(size_t index) const;

private:
    friend class SceneNode;

    void deletePending(SceneNode* node);
    static void updatePass(SceneNode* node, double dt);
    static void updateDirtySubtree(SceneNode* node);
    // Visits a node's children in list order while the visits may move,
    // detach or delete nodes anywhere: the walk never reads a node that left
    // the list.  It goes on after the visited child while that is listed here,
    // else at the sibling that followed it.
    template <class Visit>
    static void forEachChild(SceneNode* node, Visit visit);
    // Told by nodes as they leave a child list, join one and are destroyed,
    // so that the open walks step around them.
    static void nodeLeavingList(SceneNode* node);
    static void nodeJoinedList(SceneNode* node, SceneNode* parent);
    static void nodeDestroyed(SceneNode* node);

    // Watches a node across calls that may destroy it (an update that runs a
    // script, a component that deletes its own node): once destroyed() says
    // so, the caller must not touch the node again.  Main thread only.
    class NodeWatch {
    public:
        explicit NodeWatch(const SceneNode* node);
        ~NodeWatch();
        NodeWatch(const NodeWatch&) = delete;
        NodeWatch& operator=(const NodeWatch&) = delete;
        bool destroyed() const { return node_ == nullptr; }

    private:
        friend class Scene;
        // The open watches, innermost first.
        static NodeWatch* open_;
        const SceneNode* node_;
        NodeWatch* outer_;
    };

    std::string name_;
    SceneNode* world_ = nullptr;
    std::vector<SceneSource*> sources_;
    std::vector<ScenePreRenderHook*> preRenderHooks_;
    DebugRendererComponent* debugRenderer_ = nullptr;
};
