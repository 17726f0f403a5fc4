/*
 * Places one mesh instance in the scene: it carries the mesh's local bounds into world space,
 * passes drawing and material queries to the instance, and can outline the world box for
 * debugging. updateAabb fills the box that update reads, so the outline shows the bounds as of the
 * last updateAabb. The instance is held by intrusive pointer and may be null; then nothing is
 * drawn and updateAabb leaves the box empty.
 */
#include "engine/mesh_component.h"

#include "engine/debug_renderer_component.h"
#include "engine/render_settings.h"
#include "engine/scene.h"
#include "logger/logger.h"

MeshComponent::MeshComponent(MeshInst* meshInst) : meshInst_(meshInst) {}

// The world bounds are not copied: the copy starts with an empty box and a zero sphere until its
// own updateAabb runs.
MeshComponent::MeshComponent(const MeshComponent& other) : RenderableComponent(other), meshInst_(other.meshInst_)
{
}

MeshComponent::~MeshComponent() = default;

SceneNodeComponent* MeshComponent::clone() const
{
    return new MeshComponent(*this);
}

void MeshComponent::makeMeshInstUnique()
{
    if (meshInst_)
        meshInst_ = IntrusivePtr<MeshInst>(meshInst_->clone());
}

void MeshComponent::update(double dt)
{
    RenderableComponent::update(dt);
    if (!RenderSettings::instance().drawBoundingBoxes || !worldAabb_.isValid())
        return;
    SceneNode* node = getParent();
    Scene* scene = node ? node->getScene() : nullptr;
    DebugRendererComponent* debug = scene ? scene->getDebugRenderer() : nullptr;
    if (!debug)
        return;
    const Vector3 blue(0.0f, 0.0f, 1.0f);
    const Vector3& a = worldAabb_.min;
    const Vector3& b = worldAabb_.max;
    const Vector3 corners[8] = {
        {a.x, a.y, a.z}, {b.x, a.y, a.z}, {a.x, b.y, a.z}, {b.x, b.y, a.z},
        {a.x, a.y, b.z}, {b.x, a.y, b.z}, {a.x, b.y, b.z}, {b.x, b.y, b.z},
    };
    // Corner i has bit 0 for x, bit 1 for y, bit 2 for z at the maximum; an
    // edge joins two corners that differ in one bit.
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    // For example, edge {1, 3} joins (b.x, a.y, a.z) and (b.x, b.y, a.z), which differ only in y.
    for (const auto& edge : edges)
        debug->addLine(corners[edge[0]], corners[edge[1]], blue);
}

void MeshComponent::updateAabb()
{
    DEBUG_CHECK(getParent());
    SceneNode* node = getParent();
    // Reset before the early returns, so that a missing mesh or an unsuitable primitive type
    // leaves no stale box. It is also needed because transform only extends the box it is called
    // on.
    worldAabb_.reset(Aabb::RM_Empty);
    Mesh* mesh = meshInst_ ? meshInst_->getMesh() : nullptr;
    if (!node || !mesh)
        return;
    const uint32_t type = mesh->getPrimitiveType();
    if (type != MPT_TriangleList && type != MPT_TriangleStrip)
        return;
    // A mesh without vertices has no box to move; its corners would spread
    // over the whole float range.
    if (!mesh->getAabb().isValid())
        return;
    const Matrix44& world = node->getWorldMatrix();
    worldAabb_.transform(world, mesh->getAabb());
    worldSphere_.centre = transformPoint(mesh->getBoundingSphere().centre, world);
    worldSphere_.radius = mesh->getBoundingSphere().radius;
}

void MeshComponent::renderSubset(uint32_t subsetIndex)
{
    DEBUG_CHECK(subsetIndex == 0);
    if (meshInst_)
        meshInst_->render();
}

MaterialInst* MeshComponent::getSubsetMaterial(uint32_t subsetIndex) const
{
    DEBUG_CHECK(subsetIndex == 0);
    return meshInst_ ? meshInst_->getMaterialInst() : nullptr;
}
