/*
 * Files subsets as index pairs into one list of renderables and later draws them through their
 * materials. Registration fills the list and the groups, render() fetches a matrix for each
 * renderable before it walks the groups, and clear() empties the lists for the next collection.
 * The batched and the sorted path both end in renderEntry(), which relies on the matrices fetched
 * at the start of render().
 */
#include "engine/render_queue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/material.h"
#include "engine/renderable_component.h"
#include "engine/scene_camera.h"
#include "engine/view.h"
#include "logger/logger.h"

namespace {

Material* subsetMaterial(RenderableComponent* renderable, uint32_t subset)
{
    MaterialInst* inst = renderable->getSubsetMaterial(subset);
    return inst ? inst->getMaterial() : nullptr;
}

}  // namespace

void RenderQueue::registerRenderTarget(RenderableComponent* renderable)
{
    // Entries store this position rather than a pointer, so renderables_ may only grow until
    // clear() drops it together with the entries.
    const uint32_t index = static_cast<uint32_t>(renderables_.size());
    // The matrix stays null until render() fills it in.
    renderables_.emplace_back(renderable, nullptr);
    const uint32_t numSubsets = renderable->getNumSubsets();
    for (uint32_t i = 0; i < numSubsets; ++i) {
        Material* material = subsetMaterial(renderable, i);
        // A subset without a material cannot be drawn.
        DEBUG_CHECK(material);
        if (!material)
            continue;
        switch (material->getRenderGroup()) {
        case 0:
            materialGroup0_[material].emplace_back(index, i);
            break;
        case 1:
            materialGroup1_[material].emplace_back(index, i);
            break;
        case 2:
            sortedGroup_.emplace_back(index, i);
            break;
        case 3:
            materialGroup3_[material].emplace_back(index, i);
            break;
        default:
            DEBUG_NOENTRY;
            break;
        }
    }
}

void RenderQueue::render(View* view)
{
    // All updates finish before the first draw, because one renderable's subsets may be spread
    // over several groups that share its matrix.
    for (auto& entry : renderables_)
        entry.second = entry.first->viewSpecificUpdate(view);
    renderMaterialGroup(view, materialGroup0_);
    renderMaterialGroup(view, materialGroup1_);
    renderSortedGroup(view);
    renderMaterialGroup(view, materialGroup3_);
}

void RenderQueue::renderEntry(View* view, Material* material, const Entry& entry)
{
    RenderableComponent* renderable = renderables_[entry.first].first;
    RenderContext context;
    context.view = view;
    context.renderable = renderable;
    context.subset = static_cast<int32_t>(entry.second);
    context.params = renderable->getSubsetMaterial(entry.second);
    // This may be null: the default viewSpecificUpdate() returns null for a renderable without a
    // parent.
    context.world = renderables_[entry.first].second;
    material->individualProcess(context);
    const uint32_t passes = material->getNumPasses();
    for (uint32_t p = 0; p < passes; ++p)
        material->renderPass(p, context);
}

void RenderQueue::renderMaterialGroup(View* view, MaterialGroup& group)
{
    for (auto& item : group) {
        // clear() keeps the material keys, so a material unused this time has an empty list;
        // skipping it avoids a begin/end pair and leaves the old pointer untouched.
        if (item.second.empty())
            continue;
        Material* material = item.first;
        material->beginRender(view);
        for (const Entry& entry : item.second)
            renderEntry(view, material, entry);
        material->endRender(view);
    }
}

void RenderQueue::renderSortedGroup(View* view)
{
    if (sortedGroup_.empty())
        return;
    SceneCamera* camera = view->getCamera();
    // Without a camera, distances are measured from the world origin.
    const Vector3 c = camera ? camera->getWorldPosition() : Vector3(0.0f);
    const bool alongAxis = view->getSortAlongAxis();
    const Vector3& axis = view->getAxis();
    sortKeys_.clear();
    for (uint32_t k = 0; k < sortedGroup_.size(); ++k) {
        const Vector3 d = renderables_[sortedGroup_[k].first].first->getSortingWorldPivot() - c;
        // Along the axis the key is a signed depth; otherwise it is the squared distance, which
        // orders like the distance without a square root. An offset of (3, 0, 4) gives 25, or 4
        // along the axis (0, 0, 1).
        float key = alongAxis ? glm::dot(d, axis) : glm::dot(d, d);
        // A position that is not a number would break the ordering; such a
        // subset is drawn last.
        if (std::isnan(key))
            key = -std::numeric_limits<float>::infinity();
        sortKeys_.emplace_back(k, key);
    }
    // Farthest first; equal keys keep registration order.  Ordering by the
    // entry index as well makes the order total, so the sort is stable
    // without the scratch buffer a stable sort would allocate every frame.
    std::sort(sortKeys_.begin(), sortKeys_.end(),
              [](const std::pair<uint32_t, float>& a, const std::pair<uint32_t, float>& b) {
                  // Keys 4, 25, 4 for entries 0, 1, 2 give the order 1, 0, 2.
                  if (a.second != b.second)
                      return a.second > b.second;
                  return a.first < b.first;
              });
    for (const auto& key : sortKeys_) {
        // The first half of a sort key indexes sortedGroup_, not renderables_.
        const Entry& entry = sortedGroup_[key.first];
        // Registration left out subsets without a material; the material is looked up again here,
        // so it must still be set when render() runs.
        Material* material = subsetMaterial(renderables_[entry.first].first, entry.second);
        material->beginRender(view);
        renderEntry(view, material, entry);
        material->endRender(view);
    }
}

void RenderQueue::clear()
{
    for (MaterialGroup* group : {&materialGroup0_, &materialGroup1_, &materialGroup3_})
        for (auto& item : *group)
            item.second.clear();
    sortedGroup_.clear();
    sortKeys_.clear();
    renderables_.clear();
}

// Accepts 0, 1 and 3; the sorted group 2 has a list of its own type and its own getter.
const RenderQueue::MaterialGroup& RenderQueue::getMaterialGroup(uint32_t group) const
{
    switch (group) {
    case 0:
        return materialGroup0_;
    case 1:
        return materialGroup1_;
    default:
        DEBUG_CHECK(group == 3);
        return materialGroup3_;
    }
}
