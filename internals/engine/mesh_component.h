#pragma once
// A renderable that draws one mesh instance and keeps its world bounds.

#include "engine/mesh.h"
#include "engine/renderable_component.h"
#include "intrusive_ptr/intrusive_ptr.h"

class MeshComponent : public RenderableComponent {
public:
    explicit MeshComponent(MeshInst* meshInst);
    ~MeshComponent() override;

    MeshComponent* getMeshComponent() override { return this; }
    // A copy sharing this component's mesh instance.
    SceneNodeComponent* clone() const override;
    // Source lists emptied; with bounding boxes switched on, the world box is
    // queued on the scene's debug renderer.
    void update(double dt) override;
    // World box and sphere from the node's world matrix.  Line and point
    // meshes keep an empty box and their previous sphere.
    void updateAabb() override;

    void renderSubset(uint32_t subsetIndex) override;
    uint32_t getNumSubsets() const override { return 1; }
    MaterialInst* getSubsetMaterial(uint32_t subsetIndex) const override;
    Aabb getWorldAabb() const override { return worldAabb_; }
    BoundingSphere getWorldSphere() const override { return worldSphere_; }

    MeshInst* getMeshInst() const { return meshInst_.get(); }
    // Replaces the shared instance by a private copy.
    void makeMeshInstUnique();
    // Draws another mesh instance from now on.
    void setMeshInst(MeshInst* meshInst) { meshInst_ = IntrusivePtr<MeshInst>(meshInst); }

protected:
    MeshComponent(const MeshComponent& other);

private:
    IntrusivePtr<MeshInst> meshInst_;
    Aabb worldAabb_;
    BoundingSphere worldSphere_;
};
