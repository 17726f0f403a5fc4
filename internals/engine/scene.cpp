#include "engine/scene.h"

#include <iterator>

#include "engine/debug_renderer_component.h"
#include "logger/logger.h"
#include "profiler/profiler.h"

namespace {

// A walk over one node's children, open while its visits run.
struct ChildWalk {
    SceneNode* parent;
    SceneNode* current;   // the child being visited; null once it left the list
    SceneNode* departed;  // the visited child after it left, until it is destroyed
    SceneNode* next;      // the child that followed the visited one, kept listed
    ChildWalk* outer;
};

// The open walks, innermost first (main thread only).
ChildWalk* openWalks = nullptr;

SceneNode* following(SceneNode::ChildList& children, SceneNode* child)
{
    auto it = std::next(children.iterator_to(*child));
    return it != children.end() ? &*it : nullptr;
}

}  // namespace

template <class Visit>
void Scene::forEachChild(SceneNode* node, Visit visit)
{
    SceneNode::ChildList& children = node->children_;
    if (children.empty())
        return;
    ChildWalk walk{node, &children.front(), nullptr, nullptr, openWalks};
    openWalks = &walk;
    struct Close {
        ChildWalk& walk;
        ~Close() { openWalks = walk.outer; }
    } close{walk};
    while (SceneNode* child = walk.current) {
        walk.next = following(children, child);
        visit(child);
        // A current child is still in this node's list, so the node lives;
        // otherwise only the kept next sibling is read.
        walk.current = walk.current ? following(children, walk.current) : walk.next;
        walk.departed = nullptr;
    }
}

void Scene::nodeLeavingList(SceneNode* node)
{
    for (ChildWalk* walk = openWalks; walk; walk = walk->outer) {
        if (walk->next == node)
            walk->next = following(walk->parent->children_, node);
        if (walk->current == node) {
            walk->current = nullptr;
            walk->departed = node;
        }
    }
}

void Scene::nodeJoinedList(SceneNode* node, SceneNode* parent)
{
    // The visited child put back into the walked list: the walk goes on after it.
    for (ChildWalk* walk = openWalks; walk; walk = walk->outer) {
        if (walk->departed == node && walk->parent == parent) {
            walk->current = node;
            walk->departed = nullptr;
        }
    }
}

void Scene::nodeDestroyed(SceneNode* node)
{
    for (ChildWalk* walk = openWalks; walk; walk = walk->outer)
        if (walk->departed == node)
            walk->departed = nullptr;
    for (NodeWatch* watch = NodeWatch::open_; watch; watch = watch->outer_)
        if (watch->node_ == node)
            watch->node_ = nullptr;
}

Scene::NodeWatch* Scene::NodeWatch::open_ = nullptr;

Scene::NodeWatch::NodeWatch(const SceneNode* node) : node_(node), outer_(open_)
{
    open_ = this;
}

Scene::NodeWatch::~NodeWatch()
{
    open_ = outer_;
}

Scene::Scene(const std::string& name) : name_(name)
{
    world_ = SceneNode::create(this, Name<SceneNode>(Name<SceneNode>::getGroup("WORLD").index, -1));
    debugRenderer_ = new DebugRendererComponent();
    world_->attachComponent(debugRenderer_);
}

Scene::Scene(const Scene& other) : name_(other.name_)
{
    world_ = other.world_->cloneSubtree(this);
    debugRenderer_ = new DebugRendererComponent();
    world_->attachComponent(debugRenderer_);
}

Scene::~Scene()
{
    DEBUG_CHECK(world_);
    delete world_;
    world_ = nullptr;
    debugRenderer_ = nullptr;
}

SceneSource* Scene::getSource(size_t index) const
{
    DEBUG_CHECK(index < sources_.size());
    return index < sources_.size() ? sources_[index] : nullptr;
}

ScenePreRenderHook* Scene::getPreRenderHook(size_t index) const
{
    DEBUG_CHECK(index < preRenderHooks_.size());
    return index < preRenderHooks_.size() ? preRenderHooks_[index] : nullptr;
}

void Scene::update(double dt)
{
    static const Name<Profile> function("Scene::update");
    ProfilerScope scope(Profiler::getCounter(function, Name<Profile>(name_)));

    deletePending(world_);
    sources_.clear();
    preRenderHooks_.clear();
    world_->resetAnimAdditionsRecursive();
    updatePass(world_, dt);
}

void Scene::deletePending(SceneNode* node)
{
    // The root is never deleted here: it lives as long as the scene.
    if (node->deletePending_ && node != world_) {
        delete node;
        return;
    }
    auto& children = node->children_;
    for (auto it = children.begin(); it != children.end();) {
        SceneNode* child = &*it;
        ++it;
        deletePending(child);
    }
}

void Scene::updatePass(SceneNode* node, double dt)
{
    if (!node->enabled_)
        return;
    SceneNodeAccess4Scene* access = node;
    // Each step may destroy the node (or the whole scene) through a script.
    const NodeWatch watch(node);
    access->update(dt);
    if (watch.destroyed())
        return;
    access->updateComponents(dt);
    if (watch.destroyed())
        return;
    access->postUpdate(dt);
    if (watch.destroyed())
        return;
    forEachChild(node, [dt](SceneNode* child) { updatePass(child, dt); });
}

void Scene::updateDirtySubtree(SceneNode* node)
{
    if (node->isTransformDirty()) {
        updatePass(node, 0.0);
        return;
    }
    forEachChild(node, [](SceneNode* child) { updateDirtySubtree(child); });
}

void Scene::updateTransforms(SceneNode* node)
{
    if (node) {
        std::vector<SceneNode*> ancestors;
        for (SceneNode* a = node->getParent(); a; a = a->getParent())
            ancestors.push_back(a);
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
            if ((*it)->isTransformDirty())
                updatePass(*it, 0.0);
        if (node->isTransformDirty())
            updatePass(node, 0.0);
    } else {
        node = world_;
    }
    updateDirtySubtree(node);
}
