/*
 * Keeps a tree of nodes whose world transforms are derived on demand from local values, animation
 * additions and the parent. Transform setters only store and mark; update() steps the animations,
 * recomposes a dirty node and marks its direct children, so parents must be updated before their
 * children for a change to reach the whole subtree in one pass. A node owns its children and
 * components and deletes both. Joining and leaving a child list is reported to Scene, so both have
 * to go through attachChild, detach or the destructor.
 */
#include "engine/scene_node.h"

#include <algorithm>

#include "engine/renderable_component.h"
#include "engine/scene.h"
#include "engine/scene_node_component.h"
#include "logger/logger.h"
#include "math/math.h"

SceneNode* SceneNode::create(Scene* scene, const Name<SceneNode>& name)
{
    SceneNode* node = new SceneNode(scene, name);
    node->onCreated();
    return node;
}

SceneNode::SceneNode(Scene* scene, const Name<SceneNode>& name) : scene_(scene), name_(name) {}

// The world matrix is not copied: it stays identity until the first update, which the dirty flag
// makes recompose it. Parent and children are left out, and onCreated is not called for a copy.
SceneNode::SceneNode(Scene* scene, const SceneNode& source)
    : SceneNodeAccess4Scene(),
      SceneNodeListHook(),
      scene_(scene),
      rotation_(source.rotation_),
      rotationAddition_(source.rotationAddition_),
      position_(source.position_),
      positionAddition_(source.positionAddition_),
      scale_(source.scale_),
      scaleAddition_(source.scaleAddition_),
      worldRotation_(source.worldRotation_),
      worldPosition_(source.worldPosition_),
      worldScale_(source.worldScale_),
      transformDirty_(true),
      enabled_(source.enabled_),
      deletePending_(false),
      name_(source.name_.createUniqueName())
{
    animationController_.copyFrom(source.animationController_);
    components_.reserve(source.components_.size());
    for (SceneNodeComponent* component : source.components_) {
        SceneNodeComponent* copy = component->clone();
        components_.push_back(copy);
        // A cloned component starts detached, so its owner is set here, once this node already
        // lists it.
        static_cast<SceneNodeComponentAccess4SceneNode*>(copy)->onAttached(this);
    }
}

SceneNode::~SceneNode()
{
    while (!children_.empty()) {
        // Detached before it is deleted, so the child's destructor finds neither a parent nor a
        // list link, and this list shrinks by one on each pass.
        SceneNode* child = &children_.back();
        child->detach();
        delete child;
    }
    if (parent_)
        detach();
    else if (is_linked())
        leaveList();
    Scene::nodeDestroyed(this);
    while (!components_.empty()) {
        SceneNodeComponent* component = components_.back();
        // Taken off the list and told of it before deletion: with node_ cleared by the base
        // onDetached, the component's destructor does not call detachComponent for an entry that
        // is already gone.
        components_.pop_back();
        static_cast<SceneNodeComponentAccess4SceneNode*>(component)->onDetached();
        delete component;
    }
}

SceneNode* SceneNode::clone(Scene* scene) const
{
    return new SceneNode(scene, *this);
}

// Works in two passes because a reference may point to a node that is copied later. For A with
// children B and D, and C under B, the table holds A, B, C, D before the copy of A resolves
// anything.
SceneNode* SceneNode::cloneSubtree(Scene* scene) const
{
    SceneNodeCloneTable table;
    table.reserve(static_cast<size_t>(countSubtreeNodes()));
    SceneNode* root = cloneRecursive(scene, table);
    // The table lists the copies in pre-order.
    for (const auto& pair : table) {
        SceneNode* copy = pair.second;
        copy->resolveClonedReferences(table);
        for (SceneNodeComponent* component : copy->components_)
            component->resolveClonedReferences(table);
    }
    return root;
}

SceneNode* SceneNode::cloneRecursive(Scene* scene, SceneNodeCloneTable& table) const
{
    SceneNode* copy = clone(scene);
    // Entered before the children are cloned, which is what puts the table in pre-order.
    table.emplace_back(this, copy);
    for (const SceneNode& child : children_)
        copy->attachChild(child.cloneRecursive(scene, table));
    return copy;
}

// Tree

SceneNode* SceneNode::attachChild(SceneNode* childNode)
{
    SceneNode& child = *childNode;
    // The child must belong to the same scene and have no parent; to move a node, detach it first.
    DEBUG_CHECK(child.scene_ == scene_);
    DEBUG_CHECK(!child.parent_);
    // A child still listed under another parent leaves that list first: a
    // node is in one list at a time.
    if (child.is_linked())
        child.leaveList();
    children_.push_back(child);
    // The child is linked by now but has no parent yet: the base onAttached sets parent_, so an
    // override has to call it.
    Scene::nodeJoinedList(&child, this);
    child.onAttached(this);
    return childNode;
}

void SceneNode::leaveList()
{
    // Told while the node is still linked, because its neighbours in the list can no longer be
    // reached from it after the unlink.
    Scene::nodeLeavingList(this);
    SceneNodeListHook::unlink();
}

// Nothing is deleted here; the caller now owns the returned node and its subtree.
SceneNode* SceneNode::detach()
{
    DEBUG_CHECK(parent_);
    if (is_linked())
        leaveList();
    // Cleared before the hook runs, so an override of onDetached already sees no parent.
    parent_ = nullptr;
    onDetached();
    return this;
}

// Climbs the parents, so the cost depends on the depth, not on the size of the tree. A null node
// gives false.
bool SceneNode::isDescendantOf(const SceneNode* node, bool includeSelf) const
{
    for (const SceneNode* n = includeSelf ? this : parent_; n; n = n->parent_)
        if (n == node)
            return true;
    return false;
}

SceneNode* SceneNode::findByName(const Name<SceneNode>& name)
{
    if (name_ == name)
        return this;
    for (SceneNode& child : children_)
        if (SceneNode* found = child.findByName(name))
            return found;
    return nullptr;
}

// Appends without clearing, so several calls can gather their matches in one container. The search
// continues below a match.
void SceneNode::findAllByName(const Name<SceneNode>& name, std::vector<SceneNode*>& found)
{
    if (name_ == name)
        found.push_back(this);
    for (SceneNode& child : children_)
        child.findAllByName(name, found);
}

void SceneNode::findAllByName(const Name<SceneNode>& name, std::list<SceneNode*>& found)
{
    if (name_ == name)
        found.push_back(this);
    for (SceneNode& child : children_)
        child.findAllByName(name, found);
}

int SceneNode::countSubtreeNodes() const
{
    int count = 1;
    for (const SceneNode& child : children_)
        count += child.countSubtreeNodes();
    return count;
}

// Transform

void SceneNode::setPosition(const Vector3& position)
{
    position_ = position;
    transformDirty_ = true;
}

void SceneNode::setRotation(const Quaternion& rotation)
{
    rotation_ = rotation;
    transformDirty_ = true;
}

void SceneNode::setScale(float scale)
{
    // Compared exactly; NaN always counts as a change.
    if (scale != scale_) {
        scale_ = scale;
        transformDirty_ = true;
    }
}

void SceneNode::setPositionAddition(const Vector3& addition)
{
    if (addition != positionAddition_) {
        positionAddition_ = addition;
        transformDirty_ = true;
    }
}

void SceneNode::setRotationAddition(const Quaternion& addition)
{
    if (addition != rotationAddition_) {
        rotationAddition_ = addition;
        transformDirty_ = true;
    }
}

void SceneNode::setScaleAddition(float addition)
{
    if (addition != scaleAddition_) {
        scaleAddition_ = addition;
        transformDirty_ = true;
    }
}

// Writes the fields directly and does not mark the transform dirty, so the world values change
// only at the next recomputation.
void SceneNode::resetAnimAdditions()
{
    rotationAddition_ = quaternionIdentity();
    positionAddition_ = Vector3(0.0f, 0.0f, 0.0f);
    scaleAddition_ = 1.0f;
    for (SceneNodeComponent* component : components_) {
        DEBUG_CHECK(component);
        if (!component)
            continue;
        if (RenderableComponent* renderable = component->getRenderable())
            renderable->setAlphaAddition(1.0f);
    }
}

void SceneNode::resetAnimAdditionsRecursive()
{
    resetAnimAdditions();
    for (SceneNode& child : children_)
        child.resetAnimAdditionsRecursive();
}

void SceneNode::update(double dt)
{
    // Animations go before the dirty test, so additions they change through the setters are in
    // this frame's world transform.
    animationController_.update(dt);
    animationController_.applyAnimations(*this);
    if (!transformDirty_)
        return;
    composeWorldTransform();
}

// Reads the parent's world values as they stand, so the parent must be current. With a parent at
// (10, 0, 0), unrotated and of world scale 2, a child at (3, 0, 0) with scale 0.5 lands at 10 + 3
// * 2 = 16 on x, with world scale 1.
void SceneNode::composeWorldTransform()
{
    const SceneNode* parent = parent_;
    // Moving or scaling the scene's root therefore has no effect on the nodes below it.
    if (parent && scene_ && parent == scene_->getRoot())
        parent = nullptr;
    // Quaternion products do not commute: the order is addition, own rotation, then parent
    // rotation. The position addition is a sum and the scale addition a factor, so scale 2 with
    // addition 1.5 gives 3.
    const Quaternion localRotation = quatMul(rotationAddition_, rotation_);
    const Vector3 localPosition = position_ + positionAddition_;
    const float localScale = scaleAddition_ * scale_;
    if (parent) {
        worldRotation_ = quatMul(localRotation, parent->worldRotation_);
        worldPosition_ =
            parent->worldPosition_ + rotateVector(localPosition * parent->worldScale_, parent->worldRotation_);
        worldScale_ = localScale * parent->worldScale_;
    } else {
        worldRotation_ = localRotation;
        worldPosition_ = localPosition;
        worldScale_ = localScale;
    }

    // Row i of the rotation block is the image of axis i; the uniform scale
    // scales the three rows and leaves the translation row alone.
    worldMatrix_ = matrixRotation(worldRotation_);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            worldMatrix_[r][c] *= worldScale_;
    worldMatrix_[3][0] = worldPosition_.x;
    worldMatrix_[3][1] = worldPosition_.y;
    worldMatrix_[3][2] = worldPosition_.z;
    worldMatrix_[3][3] = 1.0f;

    // Runs once the world matrix is complete, so components can derive their bounds from it;
    // onTransformUpdated follows and finds those bounds updated.
    for (size_t i = 0; i < components_.size(); ++i)
        static_cast<SceneNodeComponentAccess4SceneNode*>(components_[i])->updateAabb();
    onTransformUpdated();
    // Only one level is marked; each child marks its own children when it recomposes.
    for (SceneNode& child : children_)
        child.transformDirty_ = true;
    // Cleared last, so a mark set on this node during the calls above is dropped as well.
    transformDirty_ = false;
}

void SceneNode::updateComponents(double dt)
{
    // Components attached during the walk wait for the next frame.  A
    // component may delete this node; nothing of it is touched after that.
    const Scene::NodeWatch watch(this);
    // The count is fixed up front, and the second test covers a list that shrinks. With three
    // components, a fourth attached by the first is not updated in this walk.
    const size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        static_cast<SceneNodeComponentAccess4SceneNode*>(components_[i])->update(dt);
        // The watch lives on the stack, so it can still be asked after the node is gone.
        if (watch.destroyed())
            return;
    }
    // Backwards, so an erase shifts only entries already checked. The decrement inside the test
    // keeps the unsigned index from wrapping, also for an empty list.
    for (size_t i = components_.size(); i-- > 0;) {
        SceneNodeComponent* component = components_[i];
        if (!component->isRemovePending())
            continue;
        components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
        static_cast<SceneNodeComponentAccess4SceneNode*>(component)->onDetached();
        delete component;
    }
}

// Flags

void SceneNode::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Makes the next update recompose this node from its parent's current values and mark its
    // children; disabling keeps the last world values.
    if (enabled)
        transformDirty_ = true;
}

// May delete the node before returning, so a caller must not touch a parentless node afterwards.
void SceneNode::destroy()
{
    deletePending_ = true;
    if (parent_)
        return;
    // A scene's root lives as long as its scene.
    if (scene_ && scene_->getRoot() == this)
        return;
    delete this;
}

// Components

SceneNodeComponent* SceneNode::attachComponent(SceneNodeComponent* component)
{
    // The node deletes each entry once, so a component must not be attached twice or to two nodes.
    components_.push_back(component);
    static_cast<SceneNodeComponentAccess4SceneNode*>(component)->onAttached(this);
    return component;
}

// Also reached from the destructor of a component that is still attached. An unknown component
// leaves the list unchanged.
SceneNodeComponent* SceneNode::detachComponent(SceneNodeComponent* component)
{
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) {
        DEBUG_NOENTRY;
        return nullptr;
    }
    components_.erase(it);
    static_cast<SceneNodeComponentAccess4SceneNode*>(component)->onDetached();
    return component;
}

SceneNodeComponent* SceneNode::getComponent(size_t index) const
{
    DEBUG_CHECK(index < components_.size());
    return index < components_.size() ? components_[index] : nullptr;
}

// Sets the base alpha, which resetAnimAdditions leaves alone.
void SceneNode::setOpacityRecursive(float opacity)
{
    for (SceneNodeComponent* component : components_)
        if (RenderableComponent* renderable = component->getRenderable())
            renderable->setAlphaBase(opacity);
    for (SceneNode& child : children_)
        child.setOpacityRecursive(opacity);
}

// Sets the alpha addition, which resetAnimAdditions puts back to 1.
void SceneNode::setOpacityAdditionRecursive(float opacity)
{
    for (SceneNodeComponent* component : components_)
        if (RenderableComponent* renderable = component->getRenderable())
            renderable->setAlphaAddition(opacity);
    for (SceneNode& child : children_)
        child.setOpacityAdditionRecursive(opacity);
}

// Animation sets by name

int SceneNode::playAnimationSetRecursive(const std::string& setName, std::optional<bool> looped, bool forward)
{
    return playAnimationSetImpl(Name<AnimationSetTag>(setName), looped, forward);
}

// Returns how many nodes accepted the call: 2 when two controllers in a subtree of five do, 0 when
// none does.
int SceneNode::playAnimationSetImpl(const Name<AnimationSetTag>& name, std::optional<bool> looped, bool forward)
{
    int count = animationController_.play(name, looped, forward) ? 1 : 0;
    for (SceneNode& child : children_)
        count += child.playAnimationSetImpl(name, looped, forward);
    return count;
}

int SceneNode::stopAnimationSetRecursive(const std::string& setName)
{
    return stopAnimationSetImpl(Name<AnimationSetTag>(setName));
}

int SceneNode::stopAnimationSetImpl(const Name<AnimationSetTag>& name)
{
    int count = animationController_.stop(name) ? 1 : 0;
    for (SceneNode& child : children_)
        count += child.stopAnimationSetImpl(name);
    return count;
}

int SceneNode::setAnimationSetTimeRecursive(const std::string& setName, double time)
{
    return setAnimationSetTimeImpl(Name<AnimationSetTag>(setName), time);
}

int SceneNode::setAnimationSetTimeImpl(const Name<AnimationSetTag>& name, double time)
{
    int count = 0;
    if (animationController_.setTime(name, time)) {
        // Forces a recomposition at the next update, even if the additions come out unchanged.
        transformDirty_ = true;
        count = 1;
    }
    for (SceneNode& child : children_)
        count += child.setAnimationSetTimeImpl(name, time);
    return count;
}

bool SceneNode::isAnimationSetPlayingRecursive(const std::string& setName) const
{
    return isAnimationSetPlayingImpl(Name<AnimationSetTag>(setName));
}

// One playing node is enough; the walk stops there.
bool SceneNode::isAnimationSetPlayingImpl(const Name<AnimationSetTag>& name) const
{
    if (animationController_.isPlaying(name))
        return true;
    for (const SceneNode& child : children_)
        if (child.isAnimationSetPlayingImpl(name))
            return true;
    return false;
}

void SceneNode::setAnimationSetAliasRecursive(const std::string& setName, const std::string& alias)
{
    setAnimationSetAliasImpl(Name<AnimationSetTag>(setName), Name<AnimationSetTag>(alias));
}

void SceneNode::setAnimationSetAliasImpl(const Name<AnimationSetTag>& name, const Name<AnimationSetTag>& alias)
{
    animationController_.setAlias(name, alias);
    for (SceneNode& child : children_)
        child.setAnimationSetAliasImpl(name, alias);
}

double SceneNode::getAnimationSetLengthRecursive(const std::string& setName) const
{
    double length = 0.0;
    getAnimationSetLengthImpl(Name<AnimationSetTag>(setName), length);
    return length;
}

// Keeps the longest length found: 1.5 and 2.0 give 2.0. The caller starts at 0, which remains when
// no node has the set.
void SceneNode::getAnimationSetLengthImpl(const Name<AnimationSetTag>& name, double& length) const
{
    if (std::optional<double> own = animationController_.getAnimationSetLength(name))
        length = std::max(length, *own);
    for (const SceneNode& child : children_)
        child.getAnimationSetLengthImpl(name, length);
}

void SceneNode::setAnimationsEnabledRecursive(bool enabled)
{
    animationController_.setEnabled(enabled);
    for (SceneNode& child : children_)
        child.setAnimationsEnabledRecursive(enabled);
}
