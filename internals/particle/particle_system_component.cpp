/*
 * Steps a particle emitter once per frame and turns its particles into a mesh separately for each
 * view. update() places the emitter at the parent node, works off pending pre-simulation and
 * refreshes the bounds; viewSpecificUpdate() locks the dynamic mesh, lets the modifier chain fill
 * it and picks the matrix to draw with. The bounds are thus taken from the mesh as it stood before
 * the next view rebuilds it.
 */
#include "particle/particle_system_component.h"

#include <cmath>

#include "engine/material.h"
#include "engine/render_system.h"
#include "engine/scene_node.h"
#include "engine/scene_node_component.h"
#include "logger/logger.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"

namespace ParticleMesh {

// Without a render system there is no mesh, yet a MeshInst is still made so that the material
// stays reachable; updateAabb() and viewSpecificUpdate() test getMesh() for null.
Component::Component(ParticleEmitter* emitter, MaterialInst* materialInst)
    : DeleteListenable<Component>(this), emitter_(emitter)
{
    RenderSystem* renderSystem = RenderSystem::instance();
    Mesh* mesh = renderSystem ? renderSystem->createDynamicMesh(MPT_TriangleList) : nullptr;
    IntrusivePtr<Mesh> meshRef(mesh);
    if (mesh)
        meshInst_ = IntrusivePtr<MeshInst>(mesh->createInst(materialInst));
    else
        meshInst_ = IntrusivePtr<MeshInst>(new MeshInst(nullptr, materialInst));
}

// emitter_ stays null: it is an owning raw pointer, and copying it would make two destructors
// delete one emitter.
Component::Component(const Component& other) : RenderableComponent(other), DeleteListenable<Component>(this)
{
    DEBUG_NOENTRY;
}

// The resets fix the order: members are otherwise destroyed after this body, so the modifiers
// would outlive the emitter.
Component::~Component()
{
    presimulationTime_.reset();
    meshModifiers_.clear();
    meshInst_.reset();
    delete emitter_;
    emitter_ = nullptr;
}

SceneNodeComponent* Component::clone() const
{
    return new Component(*this);
}

// Modifiers run in the order added. Null must not be passed, as viewSpecificUpdate() calls through
// each entry unchecked.
void Component::addModifier(Modifier* modifier)
{
    meshModifiers_.emplace_back(modifier);
}

void Component::presimulate(double seconds)
{
    // Each pending second costs ten emitter steps at the next update: an
    // effect settles long before the bound, which keeps a wild start offset
    // from stalling the frame.
    if (!std::isfinite(seconds) || seconds < 0.0) {
        LOG_MESSAGE(3, "ParticleMesh: pre-simulation of %g seconds ignored", seconds);
        return;
    }
    // Calls add up until the next update: 50 s pending plus 20 s gives 70, cut to 60.
    double total = presimulationTime_ ? *presimulationTime_ + seconds : seconds;
    if (total > kMaxPresimulation) {
        LOG_MESSAGE(3, "ParticleMesh: pre-simulation of %g seconds cut to %g", total, kMaxPresimulation);
        total = kMaxPresimulation;
    }
    presimulationTime_ = total;
}

void Component::update(double dt)
{
    RenderableComponent::update(dt);
    DEBUG_CHECK(getParent());
    if (!getParent() || !emitter_)
        return;
    // Set before the pre-simulation, so those steps already run at the node's current position.
    // Without a parent, the return above keeps the pending time for a later update.
    emitter_->setWorldPosition(getParent()->getWorldPosition());
    if (presimulationTime_) {
        // The last step takes the remainder: 0.25 s runs as 0.1, 0.1 and about 0.05.
        for (double left = *presimulationTime_; left > 0.0; left -= 0.1)
            emitter_->update(left > 0.1 ? 0.1 : left);
        presimulationTime_.reset();
    }
    emitter_->update(dt);
    updateAabb();
}

void Component::updateAabb()
{
    DEBUG_CHECK(getParent());
    // Emptied first, so the returns for a missing mesh, another primitive type or an empty mesh
    // leave an empty box.
    worldAabb_.reset(Aabb::RM_Empty);
    Mesh* mesh = meshInst_ ? meshInst_->getMesh() : nullptr;
    if (!getParent() || !mesh || !emitter_)
        return;
    const uint32_t type = mesh->getPrimitiveType();
    if (type != MPT_TriangleList && type != MPT_TriangleStrip)
        return;
    if (emitter_->isWorldEmitting()) {
        worldAabb_ = mesh->getAabb();
        worldSphere_ = mesh->getBoundingSphere();
        return;
    }
    // An empty mesh has no box to move.
    if (!mesh->getAabb().isValid())
        return;
    const Matrix44& world = getParent()->getWorldMatrix();
    worldAabb_.transform(world, mesh->getAabb());
    worldSphere_.centre = transformPoint(mesh->getBoundingSphere().centre, world);
    worldSphere_.radius = mesh->getBoundingSphere().radius;
}

const Matrix44* Component::viewSpecificUpdate(View* view)
{
    DEBUG_CHECK(getParent());
    if (!getParent() || !emitter_)
        return &identityTransform_;
    Mesh* mesh = meshInst_ ? meshInst_->getMesh() : nullptr;
    if (mesh) {
        MeshVertexData* vd = mesh->lockVertices(MLM_Write);
        MeshIndexData* id = mesh->lockIndices(MLM_Write);
        DEBUG_CHECK(vd && id);
        if (vd && id) {
            const ModifyMeshContext context{this, view, emitter_, meshInst_.get(), vd, id};
            for (auto& modifier : meshModifiers_)
                modifier->modifyMesh(context);
        }
        // Each buffer is unlocked by its own test, since one lock may succeed when the other
        // fails.
        if (vd)
            mesh->unlockVertices();
        if (id)
            mesh->unlockIndices();
    }
    return emitter_->isWorldEmitting() ? &identityTransform_ : &getParent()->getWorldMatrix();
}

void Component::renderSubset(uint32_t)
{
    if (meshInst_)
        meshInst_->render();
}

MaterialInst* Component::getSubsetMaterial(uint32_t) const
{
    return meshInst_ ? meshInst_->getMaterialInst() : nullptr;
}

// A component without an emitter or generator is skipped, but the walk still goes on to the
// children.
void setGeneratorsEnabled(SceneNode* node, bool enabled)
{
    if (!node)
        return;
    for (size_t i = 0; i < node->getNumComponents(); ++i) {
        auto* component = dynamic_cast<Component*>(node->getComponent(i));
        if (!component || !component->getEmitter())
            continue;
        if (ParticleGenerator* generator = component->getEmitter()->getGenerator())
            generator->setEnabled(enabled);
    }
    for (SceneNode& child : node->getChildren())
        setGeneratorsEnabled(&child, enabled);
}

}  // namespace ParticleMesh
