/*
 * Draws the debug lines queued with addLine. The constructor makes a line-list mesh and its
 * material instance; renderSubset copies the queue into the mesh, clears the queue and lets
 * MeshComponent draw. The mesh keeps the lines only until the next call rewrites it.
 */
#include "engine/debug_renderer_component.h"

#include "engine/material.h"
#include "engine/render_system.h"
#include "logger/logger.h"

namespace {

constexpr size_t kLineRoom = 100;
const char* const kMaterialName = "engine/materials/debug_renderer_top";

// The line mesh, without a platform mesh when no render system makes one.
IntrusivePtr<Mesh> createLineMesh()
{
    Mesh* mesh = nullptr;
    if (RenderSystem* renderSystem = RenderSystem::instance())
        mesh = renderSystem->createDynamicMesh(MPT_LineList);
    if (!mesh)
        mesh = new DynamicMesh(MPT_LineList);
    return IntrusivePtr<Mesh>(mesh);
}

IntrusivePtr<MaterialInst> createLineMaterialInst()
{
    MaterialMan* man = MaterialMan::instance();
    // Without a manager or a material the instance is null, and the mesh instance is created with
    // a null material.
    Material* material = man ? man->loadResource(kMaterialName) : nullptr;
    return IntrusivePtr<MaterialInst>(material ? material->createInst() : nullptr);
}

MeshInst* createLineMeshInst()
{
    IntrusivePtr<Mesh> mesh = createLineMesh();
    IntrusivePtr<MaterialInst> material = createLineMaterialInst();
    MeshInst* inst = mesh->createInst(material.get());
    // Sets up one texture channel of three floats, which carries red, green and blue.
    if (MeshVertexData* vertices = mesh->lockVertices(MLM_Write)) {
        vertices->setNumTexChannels(1);
        vertices->setTexChannelDimensions(0, 3);
        mesh->unlockVertices();
    }
    return inst;
}

}  // namespace

DebugRendererComponent::DebugRendererComponent() : MeshComponent(createLineMeshInst())
{
    lines_.reserve(kLineRoom);
}

void DebugRendererComponent::addLine(const Vector3& from, const Vector3& to, const Vector3& color)
{
    lines_.push_back(DebugLine{from, to, color});
}

void DebugRendererComponent::renderSubset(uint32_t subsetIndex)
{
    DEBUG_CHECK(subsetIndex == 0);
    Mesh* mesh = getMeshInst() ? getMeshInst()->getMesh() : nullptr;
    if (mesh) {
        if (MeshVertexData* vertices = mesh->lockVertices(MLM_Write)) {
            const uint32_t numLines = static_cast<uint32_t>(lines_.size());
            // Two vertices a line, sized before the array pointers are taken so that they cover
            // the new vertices.
            vertices->setNumVertices(numLines * 2);
            if (vertices->getNumTexChannels() < 1)
                vertices->setNumTexChannels(1);
            if (vertices->getTexChannelDimensions(0) != 3)
                vertices->setTexChannelDimensions(0, 3);
            Vector3* positions = vertices->getPositions();
            float* colors = vertices->getTexChannelCoords(0);
            for (uint32_t i = 0; i < numLines; ++i) {
                const DebugLine& line = lines_[i];
                positions[2 * i] = line.from;
                positions[2 * i + 1] = line.to;
                for (uint32_t v = 2 * i; v < 2 * i + 2; ++v) {
                    colors[3 * v] = line.color.x;
                    colors[3 * v + 1] = line.color.y;
                    colors[3 * v + 2] = line.color.z;
                }
            }
            mesh->unlockVertices();
        }
    }
    // Cleared even when there is no mesh to write, so the queue can't grow from frame to frame.
    lines_.clear();
    MeshComponent::renderSubset(0);
}
