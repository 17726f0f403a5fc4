#pragma once
// Process-wide switches of the renderer, made on first use.

class RenderSettings {
public:
    static RenderSettings& instance();

    // Mesh components queue their world boxes on the scene's debug renderer.
    bool drawBoundingBoxes = false;
    // Sources weighing less than this on a renderable are not listed on it.
    float sourceWeightThreshold = 0.01f;
};
