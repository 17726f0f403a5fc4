#pragma once
// Components that a view's render queue draws: visible or not, with two alpha
// factors (the base set by game code, the addition set by animations, reset
// to 1 before every scene update), subsets with their material instances,
// and the sources that weighted them in the current frame.

#include <cstdint>
#include <vector>

#include "engine/mesh.h"
#include "engine/scene_node_component.h"
#include "math/math_types.h"

class MaterialInst;
class View;

// A source's handle and its weight on a renderable.
struct RenderableSource {
    void* handle = nullptr;
    float weight = 0.0f;
};

class RenderableComponent : public SceneNodeComponent {
public:
    using SourceList = std::vector<RenderableSource>;

    RenderableComponent();

    RenderableComponent* getRenderable() override { return this; }
    // Empties both source lists.
    void update(double dt) override;

    // Once per frame and view before anything is drawn: the matrix to draw
    // with, the node's world matrix by default.
    virtual const Matrix44* viewSpecificUpdate(View* view);
    virtual void renderSubset(uint32_t subsetIndex) = 0;
    virtual uint32_t getNumSubsets() const = 0;
    virtual MaterialInst* getSubsetMaterial(uint32_t subsetIndex) const = 0;
    virtual Aabb getWorldAabb() const = 0;
    virtual BoundingSphere getWorldSphere() const = 0;

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    float getAlphaBase() const { return alphaBase_; }
    void setAlphaBase(float alpha) { alphaBase_ = alpha; }
    float getAlphaAddition() const { return alphaAddition_; }
    void setAlphaAddition(float alpha) { alphaAddition_ = alpha; }
    // The alpha drawn.
    float getAlpha() const { return alphaBase_ * alphaAddition_; }

    SourceList& getPrimarySources() { return primarySources_; }
    SourceList& getSecondarySources() { return secondarySources_; }
    const SourceList& getPrimarySources() const { return primarySources_; }
    const SourceList& getSecondarySources() const { return secondarySources_; }
    // Each list by weight, greatest first.
    void sortSources();

    // The owning node's world position.
    Vector3 getSortingWorldPivot() const;
    void renderAllSubsets();

protected:
    // Copies the flag and the alpha factors; the source lists start empty.
    RenderableComponent(const RenderableComponent& other);

private:
    bool visible_ = true;
    float alphaBase_ = 1.0f;
    float alphaAddition_ = 1.0f;
    SourceList primarySources_;
    SourceList secondarySources_;
};
