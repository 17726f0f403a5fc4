#include "engine/scene.h"

#include <iterator>

#include "engine/debug_renderer_component.h"
#include "logger/logger.h"
#include "profiler/profiler.h"

namespace {

// Visits the children in list order while the visits may move nodes: after a
// visit the walk goes on after the visited child when it is still listed
// here (so a later sibling may be detached or deleted meanwhile), else at the
// sibling that followed it.
template <class Visit>
void forEachChild(SceneNode* node, Visit visit)
{
    SceneNode::ChildList& children = node->getChildren();
    auto it = children.begin();
    while (it != children.end()) {
        SceneNode* child = &*it;
        auto following = std::next(it);
        SceneNode* next = following != children.end() ? &*following : nullptr;
        visit(child);
        if (child->getParent() == node && child->is_linked())
            it = std::next(children.iterator_to(*child));
        else if (next && next->getParent() == node && next->is_linked())
            it = children.iterator_to(*next);
        else
            break;
    }
}

}  // namespace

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
    access->update(dt);
    access->updateComponents(dt);
    access->postUpdate(dt);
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
