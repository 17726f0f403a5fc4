/*
 * Supplies the defaults shared by drawable components: the source lists emptied on each update,
 * and the matrix and sorting position, both taken from the parent node.
 */
#include "engine/renderable_component.h"

#include <algorithm>

#include "logger/logger.h"

namespace {
// An initial capacity, not a limit.
constexpr size_t kSourceRoom = 3;
}

RenderableComponent::RenderableComponent()
{
    primarySources_.reserve(kSourceRoom);
    secondarySources_.reserve(kSourceRoom);
}

RenderableComponent::RenderableComponent(const RenderableComponent& other)
    : SceneNodeComponent(other),
      visible_(other.visible_),
      alphaBase_(other.alphaBase_),
      alphaAddition_(other.alphaAddition_)
{
    primarySources_.reserve(kSourceRoom);
    secondarySources_.reserve(kSourceRoom);
}

void RenderableComponent::update(double dt)
{
    // Clearing keeps the capacity, so refilling up to it does not allocate.
    primarySources_.clear();
    secondarySources_.clear();
}

const Matrix44* RenderableComponent::viewSpecificUpdate(View* view)
{
    DEBUG_CHECK(getParent());
    if (!getParent())
        return nullptr;
    // Points at the node's matrix; a render queue holds it until its draws are done, so the node
    // must outlive them.
    return &getParent()->getWorldMatrix();
}

void RenderableComponent::sortSources()
{
    // Weights 0.2, 0.7, 0.5 become 0.7, 0.5, 0.2; equal weights end in no particular order.
    const auto byWeight = [](const RenderableSource& a, const RenderableSource& b) { return a.weight > b.weight; };
    std::sort(primarySources_.begin(), primarySources_.end(), byWeight);
    std::sort(secondarySources_.begin(), secondarySources_.end(), byWeight);
}

Vector3 RenderableComponent::getSortingWorldPivot() const
{
    DEBUG_CHECK(getParent());
    if (!getParent())
        return Vector3(0.0f);
    return getParent()->getWorldPosition();
}

void RenderableComponent::renderAllSubsets()
{
    for (uint32_t i = 0; i < getNumSubsets(); ++i)
        renderSubset(i);
}
