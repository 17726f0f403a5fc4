#pragma once
// The Direct3D half of a mesh: one interleaved vertex buffer in a flexible
// vertex format derived from the mesh's streams, an index buffer of 16- or
// 32-bit indices, and the draw call.  Static meshes live in the managed pool;
// dynamic ones in the default pool with discard locking and a growth reserve.
// Buffers are released before a device reset and rebuilt from the owning
// mesh after it.

#include <cstdint>

#include "engine/mesh.h"
#include "engine_dx/render_system_dx.h"
#include "platform/d3d9/d3d9.h"

class PlatformMeshDX : public PlatformMesh, public RenderSystemDXCallback {
public:
    // Attaches itself to the render system's reset notices.
    PlatformMeshDX();
    ~PlatformMeshDX() override;

    void render(Mesh* mesh) override;
    void updateVertexBuffer(Mesh* mesh) override;
    void updateIndexBuffer(Mesh* mesh) override;

    void beforeDeviceReset() override;
    void afterDeviceReset() override;

    // The FVF code and interleaved vertex size of a vertex format.
    static void layoutOf(const MeshVertexData& data, uint32_t& fvf, uint32_t& stride);
    // Buffer elements for a count of n (capacity cap, reserve in percent).
    static uint32_t reservedCount(uint32_t cap, uint32_t reservePercent);

    IDirect3DVertexBuffer9* getVertexBuffer() const { return vertexBuffer_; }
    IDirect3DIndexBuffer9* getIndexBuffer() const { return indexBuffer_; }
    uint32_t getFvf() const { return fvf_; }
    uint32_t getVertexStride() const { return vertexStride_; }

private:
    void releaseBuffers();

    IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
    IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
    uint32_t fvf_ = 0;
    uint32_t vertexStride_ = 0;
    Mesh* ownerMesh_ = nullptr;
};
