#pragma once
// What a view draws in one render: the renderables registered while the view
// walked its scene, and their subsets in four render groups chosen by each
// subset's material.  Groups 0, 1 and 3 are batched per material (one begin
// and end per material); group 2 is sorted back to front, each subset with
// its own begin and end.  The per-material entries and every list's capacity
// persist between renders, so a steady scene draws without allocating.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "math/math_types.h"

class Material;
class RenderableComponent;
class View;

class RenderQueue {
public:
    // (renderable index, subset index)
    using Entry = std::pair<uint32_t, uint32_t>;
    using EntryList = std::vector<Entry>;
    // Materials ordered by address: arbitrary between materials, but fixed
    // while they live.
    using MaterialGroup = std::map<Material*, EntryList>;

    RenderQueue() = default;
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // Lists the renderable and files each subset under its material's group.
    void registerRenderTarget(RenderableComponent* renderable);
    // View-specific updates of every renderable, then groups 0 and 1, the
    // sorted group, and group 3.
    void render(View* view);
    // Empties every list; the material entries and capacities stay.
    void clear();

    size_t getNumRenderables() const { return renderables_.size(); }
    const MaterialGroup& getMaterialGroup(uint32_t group) const;
    const EntryList& getSortedGroup() const { return sortedGroup_; }

private:
    void renderMaterialGroup(View* view, MaterialGroup& group);
    void renderSortedGroup(View* view);
    void renderEntry(View* view, Material* material, const Entry& entry);

    std::vector<std::pair<RenderableComponent*, const Matrix44*>> renderables_;
    MaterialGroup materialGroup0_;
    EntryList sortedGroup_;
    std::vector<std::pair<uint32_t, float>> sortKeys_;
    MaterialGroup materialGroup1_;
    MaterialGroup materialGroup3_;
};
