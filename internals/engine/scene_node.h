#pragma once
// Scene nodes: a tree of transforms with owned components and an animation
// controller, belonging to one Scene.
//
// A node's world transform is scale, then rotation, then translation.  The
// local values (rotation, position, uniform scale) combine with the
// animation additions written each frame; the parent's world values compose
// on top, except that the scene's root node is ignored: nodes attached
// directly under it take their local values as world values.
//
// Deletion is deferred: destroy() marks an attached node, and the next
// Scene::update deletes it before anything else is updated.
//
// Main thread only.

#include <list>
#include <string>
#include <utility>
#include <vector>

#include <boost/intrusive/list.hpp>

#include "animation/animation_controller.h"
#include "math/math_types.h"
#include "name/name.h"

class Scene;
class SceneNode;
class SceneNodeComponent;

struct SceneNodeListHookTag;
using SceneNodeListHook =
    boost::intrusive::list_base_hook<boost::intrusive::tag<SceneNodeListHookTag>,
                                     boost::intrusive::link_mode<boost::intrusive::auto_unlink>>;

// The (source node, copy) pairs of a freshly cloned subtree, in pre-order.
using SceneNodeCloneTable = std::vector<std::pair<const SceneNode*, SceneNode*>>;

// What a Scene calls on its nodes each frame.
class SceneNodeAccess4Scene {
public:
    virtual ~SceneNodeAccess4Scene() = default;
    virtual void update(double dt) = 0;
    virtual void updateComponents(double dt) = 0;
    virtual void postUpdate(double dt) = 0;
    virtual bool isTransformDirty() const = 0;
};

class SceneNode : public SceneNodeAccess4Scene, public SceneNodeListHook {
public:
    using ChildList =
        boost::intrusive::list<SceneNode, boost::intrusive::base_hook<SceneNodeListHook>,
                               boost::intrusive::constant_time_size<false>>;
    using Controller = AnimationController<SceneNode>;

    // A plain, unattached node.
    static SceneNode* create(Scene* scene, const Name<SceneNode>& name);

    // Deletes the children (last first), leaves the parent, then deletes the
    // components (last first).
    ~SceneNode() override;

    bool isTransformDirty() const override { return transformDirty_; }

    // A new node of the same class copied from this one, in the given scene,
    // not attached, without children.
    virtual SceneNode* clone(Scene* scene) const;
    // Called on every node of a freshly cloned subtree.
    virtual void resolveClonedReferences(const SceneNodeCloneTable& table) {}
    // Called at the end of every world-transform recomputation.
    virtual void onTransformUpdated() {}
    virtual void onAttached(SceneNode* parent) { parent_ = parent; }
    virtual void onDetached() { parent_ = nullptr; }
    virtual void onCreated() {}
    // Neutral additions, and alpha additions of 1 on the renderables.
    virtual void resetAnimAdditions();

    // This node and all its descendants copied into the scene; the copy is
    // not attached.
    SceneNode* cloneSubtree(Scene* scene) const;

    // Tree.
    SceneNode* attachChild(SceneNode* child);
    SceneNode* detach();
    SceneNode* getParent() const { return parent_; }
    Scene* getScene() const { return scene_; }
    const Name<SceneNode>& getName() const { return name_; }
    void setName(const Name<SceneNode>& name) { name_ = name; }
    ChildList& getChildren() { return children_; }
    const ChildList& getChildren() const { return children_; }
    bool isDescendantOf(const SceneNode* node, bool includeSelf) const;
    // Pre-order, this node first.
    SceneNode* findByName(const Name<SceneNode>& name);
    void findAllByName(const Name<SceneNode>& name, std::vector<SceneNode*>& found);
    void findAllByName(const Name<SceneNode>& name, std::list<SceneNode*>& found);
    int countSubtreeNodes() const;

    // Transform.
    void setPosition(const Vector3& position);
    void setPosition(float x, float y, float z) { setPosition(Vector3(x, y, z)); }
    void setRotation(const Quaternion& rotation);
    // The scale and the addition setters mark the transform dirty only when
    // the value changes (compared exactly, NaN always a change); position and
    // rotation always mark it.
    void setScale(float scale);
    void setPositionAddition(const Vector3& addition);
    void setRotationAddition(const Quaternion& addition);
    void setScaleAddition(float addition);
    const Vector3& getPosition() const { return position_; }
    const Quaternion& getRotation() const { return rotation_; }
    float getScale() const { return scale_; }
    const Vector3& getPositionAddition() const { return positionAddition_; }
    const Quaternion& getRotationAddition() const { return rotationAddition_; }
    float getScaleAddition() const { return scaleAddition_; }
    // As of the last recomputation.
    const Vector3& getWorldPosition() const { return worldPosition_; }
    const Quaternion& getWorldRotation() const { return worldRotation_; }
    float getWorldScale() const { return worldScale_; }
    const Matrix44& getWorldMatrix() const { return worldMatrix_; }
    void markTransformDirty() { transformDirty_ = true; }
    void resetAnimAdditionsRecursive();

    // Flags.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isDeletePending() const { return deletePending_; }
    // Marks the node for deletion by the next Scene::update; a node without a
    // parent that is not its scene's root is deleted at once.
    void destroy();

    // Components; the node owns the attached ones.
    SceneNodeComponent* attachComponent(SceneNodeComponent* component);
    // Hands the component back to the caller; null when it is not attached here.
    SceneNodeComponent* detachComponent(SceneNodeComponent* component);
    SceneNodeComponent* getComponent(size_t index) const;
    size_t getNumComponents() const { return components_.size(); }

    void setOpacityRecursive(float opacity);
    void setOpacityAdditionRecursive(float opacity);

    // Animation sets by name over the subtree, pre-order.
    Controller& getAnimationController() { return animationController_; }
    const Controller& getAnimationController() const { return animationController_; }
    int playAnimationSetRecursive(const std::string& setName, std::optional<bool> looped, bool forward);
    int stopAnimationSetRecursive(const std::string& setName);
    int setAnimationSetTimeRecursive(const std::string& setName, double time);
    bool isAnimationSetPlayingRecursive(const std::string& setName) const;
    void setAnimationSetAliasRecursive(const std::string& setName, const std::string& alias);
    double getAnimationSetLengthRecursive(const std::string& setName) const;
    void setAnimationsEnabledRecursive(bool enabled);

protected:
    SceneNode(Scene* scene, const Name<SceneNode>& name);
    // The copy made by clone(): see clone().
    SceneNode(Scene* scene, const SceneNode& source);
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // Animation step, then the world transform when it is dirty.
    void update(double dt) override;
    // Updates the components, then deletes those pending removal (last first).
    void updateComponents(double dt) override;
    void postUpdate(double dt) override {}

private:
    friend class Scene;

    void composeWorldTransform();
    // Unlinks the node from the child list it is in, telling the open update walks.
    void leaveList();
    SceneNode* cloneRecursive(Scene* scene, SceneNodeCloneTable& table) const;
    int playAnimationSetImpl(const Name<AnimationSetTag>& name, std::optional<bool> looped, bool forward);
    int stopAnimationSetImpl(const Name<AnimationSetTag>& name);
    int setAnimationSetTimeImpl(const Name<AnimationSetTag>& name, double time);
    bool isAnimationSetPlayingImpl(const Name<AnimationSetTag>& name) const;
    void setAnimationSetAliasImpl(const Name<AnimationSetTag>& name, const Name<AnimationSetTag>& alias);
    void getAnimationSetLengthImpl(const Name<AnimationSetTag>& name, double& length) const;

    Scene* scene_;
    SceneNode* parent_ = nullptr;
    Quaternion rotation_ = quaternionIdentity();
    Quaternion rotationAddition_ = quaternionIdentity();
    Vector3 position_{0.0f, 0.0f, 0.0f};
    Vector3 positionAddition_{0.0f, 0.0f, 0.0f};
    float scale_ = 1.0f;
    float scaleAddition_ = 1.0f;
    Quaternion worldRotation_ = quaternionIdentity();
    Vector3 worldPosition_{0.0f, 0.0f, 0.0f};
    float worldScale_ = 1.0f;
    Matrix44 worldMatrix_ = matrixIdentity();
    bool transformDirty_ = true;
    bool enabled_ = true;
    bool deletePending_ = false;
    Name<SceneNode> name_;
    ChildList children_;
    std::vector<SceneNodeComponent*> components_;
    Controller animationController_;
};
