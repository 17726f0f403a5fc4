#pragma once
// The scene root's line drawer: lines queued during a frame are turned into a
// line-list mesh and drawn, then forgotten, by the first view that draws the
// scene.  A line's colour travels in the vertices' one texture channel.

#include <vector>

#include "engine/mesh_component.h"
#include "math/math_types.h"

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Vector3 color;  // red, green, blue in 0..1
};

class DebugRendererComponent : public MeshComponent {
public:
    // A dynamic line-list mesh from the render system, drawn with the
    // material "engine/materials/debug_renderer_top".
    DebugRendererComponent();

    void addLine(const Vector3& from, const Vector3& to, const Vector3& color);
    const std::vector<DebugLine>& getLines() const { return lines_; }

    // Writes the queued lines into the mesh, empties the queue and draws.
    void renderSubset(uint32_t subsetIndex) override;

private:
    std::vector<DebugLine> lines_;
};
