#pragma once
// Particle effects on scene nodes: a renderable component that owns one
// emitter, steps it every frame at its node's world position and draws the
// live particles as one dynamic triangle mesh, rebuilt for each view by its
// chain of mesh modifiers.  setGeneratorsEnabled starts and stops every
// effect under a node.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "callback/delete_listenable.h"
#include "engine/mesh.h"
#include "engine/renderable_component.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"

class MaterialInst;
class MeshVertexData;
class MeshIndexData;
class ParticleEmitter;
class SceneNode;
class View;

namespace ParticleMesh {

class Component;

// What a mesh modifier works on while a view draws the component.
struct ModifyMeshContext {
    Component* component;
    View* view;
    ParticleEmitter* emitter;
    MeshInst* meshInst;
    MeshVertexData* vertexData;
    MeshIndexData* indexData;
};

// One step of building the particles' mesh for a view.
class Modifier : public virtual IntrusivePtrBase {
public:
    virtual void modifyMesh(const ModifyMeshContext& context) = 0;
};

// Listeners attached through DeleteListenable are told when it is destroyed,
// after its emitter and mesh are gone.
class Component : public RenderableComponent, public DeleteListenable<Component> {
public:
    // Takes ownership of the emitter; the mesh is a new dynamic triangle list
    // drawn with the material instance.
    Component(ParticleEmitter* emitter, MaterialInst* materialInst);
    ~Component() override;

    // Not supported: the copy has neither emitter nor mesh.
    SceneNodeComponent* clone() const override;

    // Source lists emptied, pending pre-simulation run in steps of at most
    // 0.1 s, the emitter stepped at the node's world position, bounds.
    void update(double dt) override;
    // The world box of the mesh as last built.
    void updateAabb() override;
    // Rebuilds the mesh for the view; the matrix to draw with is the identity
    // for world-space particles, else the node's world matrix.
    const Matrix44* viewSpecificUpdate(View* view) override;
    void renderSubset(uint32_t subsetIndex) override;
    uint32_t getNumSubsets() const override { return 1; }
    MaterialInst* getSubsetMaterial(uint32_t subsetIndex) const override;
    Aabb getWorldAabb() const override { return worldAabb_; }
    BoundingSphere getWorldSphere() const override { return worldSphere_; }

    void addModifier(Modifier* modifier);
    // Adds to the pending pre-simulation, run at the next update.  The total
    // is bounded by kMaxPresimulation (longer is cut, logged); a negative or
    // non-finite time is ignored (logged).
    void presimulate(double seconds);
    static constexpr double kMaxPresimulation = 60.0;
    ParticleEmitter* getEmitter() const { return emitter_; }
    MeshInst* getMeshInst() const { return meshInst_.get(); }
    const std::vector<IntrusivePtr<Modifier>>& getMeshModifiers() const { return meshModifiers_; }
    const std::optional<double>& getPendingPresimulation() const { return presimulationTime_; }

private:
    Component(const Component& other);

    ParticleEmitter* emitter_ = nullptr;
    IntrusivePtr<MeshInst> meshInst_;
    std::vector<IntrusivePtr<Modifier>> meshModifiers_;
    Matrix44 identityTransform_ = matrixIdentity();
    std::optional<double> presimulationTime_;
    Aabb worldAabb_;
    BoundingSphere worldSphere_;
};

// Switches the generator of every particle component on the node and, depth
// first in child order, on all its descendants.
void setGeneratorsEnabled(SceneNode* node, bool enabled);

}  // namespace ParticleMesh
