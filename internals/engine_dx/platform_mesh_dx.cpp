/*
 * Packs a mesh's separate vertex streams and its indices into Direct3D 9 buffers and draws from
 * them. The vertex update takes the FVF code and stride from layoutOf, keeps or replaces the
 * buffer, then interleaves the streams in exactly the order layoutOf counted them; the index
 * update follows the same pattern with 16- or 32-bit elements. Both remember the mesh in
 * ownerMesh_, a plain pointer that the device-reset handler uses to refill what was released
 * before the reset. Drawing binds whatever the updates left behind and does nothing while there is
 * no vertex buffer.
 */
#include "engine_dx/platform_mesh_dx.h"

#include <algorithm>
#include <cstring>

#include "logger/logger.h"

namespace {

// Releases a Direct3D object and nulls its pointer.
template <class T>
void releaseObject(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// The FVF code keeps two bits per texture set, starting at bit 16, so the set number decides the
// shift: three components in set 1 set bit 18. Two components are coded as zero bits.
DWORD texCoordSize(uint32_t set, uint32_t dimensions)
{
    const int s = static_cast<int>(set);
    switch (dimensions) {
    case 1: return D3DFVF_TEXCOORDSIZE1(s);
    case 3: return D3DFVF_TEXCOORDSIZE3(s);
    case 4: return D3DFVF_TEXCOORDSIZE4(s);
    default: return D3DFVF_TEXCOORDSIZE2(s);  // 2, and any count the format cannot declare
    }
}

// An unknown type is reported by the debug check and then drawn as a triangle list.
D3DPRIMITIVETYPE d3dPrimitive(uint32_t type)
{
    switch (type) {
    case MPT_TriangleList: return D3DPT_TRIANGLELIST;
    case MPT_TriangleStrip: return D3DPT_TRIANGLESTRIP;
    case MPT_LineList: return D3DPT_LINELIST;
    case MPT_LineStrip: return D3DPT_LINESTRIP;
    case MPT_PointList: return D3DPT_POINTLIST;
    default: DEBUG_NOENTRY; return D3DPT_TRIANGLELIST;
    }
}

// The device, or null once the render system or its window is gone.
IDirect3DDevice9* currentDevice()
{
    RenderSystemDX* system = RenderSystemDX::instance();
    return system ? system->getDevice() : nullptr;
}

// Without a texture channel the tangent streams are left out even if the format flag is set.
// layoutOf and the fill loop both ask here, so stride and written bytes agree.
bool hasTangentFrame(const MeshVertexData& data)
{
    return (data.getFormat() & MVF_TangentFrame) && data.getNumTexChannels() > 0;
}

// Returns the position just past the value. The advance is sizeof(T), so an argument of another
// width would shift every later field of the vertex.
template <class T>
uint8_t* put(uint8_t* out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    return out + sizeof(T);
}

}  // namespace

// Without a render system the mesh still constructs, but it gets no reset notices.
PlatformMeshDX::PlatformMeshDX()
{
    if (RenderSystemDX* system = RenderSystemDX::instance())
        system->attachCallback(this, false);
}

PlatformMeshDX::~PlatformMeshDX() { releaseBuffers(); }

// Nulling the pointers makes a repeated call harmless and tells the update methods to create new
// buffers.
void PlatformMeshDX::releaseBuffers()
{
    releaseObject(vertexBuffer_);
    releaseObject(indexBuffer_);
}

// Default-pool buffers must be gone or the device's Reset fails. Managed ones would survive it,
// but they are released and rebuilt too, so one path serves both kinds.
void PlatformMeshDX::beforeDeviceReset() { releaseBuffers(); }

// A mesh that was never filled has no owner yet and nothing to rebuild.
void PlatformMeshDX::afterDeviceReset()
{
    if (ownerMesh_) {
        updateVertexBuffer(ownerMesh_);
        updateIndexBuffer(ownerMesh_);
    }
}

// Adds up the fields in FVF order. Position, normal and one two-component channel give 12 + 12 + 8
// = 32 bytes.
void PlatformMeshDX::layoutOf(const MeshVertexData& data, uint32_t& fvf, uint32_t& stride)
{
    const uint32_t format = data.getFormat();
    const uint32_t weights = data.getNumBlendWeights();
    const bool skinning = (format & MVF_Skinning) != 0;
    stride = 12;
    // Bone indices travel as one more beta, four bytes packed into one slot. Three weights with
    // skinning make 4 betas and 12 + 12 + 4 = 28 bytes with the position.
    const uint32_t betas = weights + (skinning ? 1 : 0);
    if (betas == 0) {
        fvf = D3DFVF_XYZ;
    } else {
        // The XYZB codes lie 2 apart, so 4 betas give D3DFVF_XYZB1 + 6, which is D3DFVF_XYZB4.
        fvf = D3DFVF_XYZB1 + 2 * (std::min<uint32_t>(betas, 4) - 1);
        if (skinning)
            fvf |= D3DFVF_LASTBETA_UBYTE4;
    }
    stride += 4 * weights + (skinning ? 4 : 0);
    if (format & MVF_Normals) {
        fvf |= D3DFVF_NORMAL;
        stride += 12;
    }
    if (format & MVF_Colors) {
        fvf |= D3DFVF_DIFFUSE;
        stride += 4;
    }
    const uint32_t channels = data.getNumTexChannels();
    uint32_t sets = 0;
    for (uint32_t c = 0; c < channels; ++c, ++sets) {
        const uint32_t dimensions = data.getTexChannelDimensions(c);
        fvf |= texCoordSize(sets, dimensions);
        stride += 4 * dimensions;
    }
    // Tangent, binormal and normal follow as three more texture sets of three floats. With one
    // ordinary channel they take sets 1 to 3 and add 36 bytes.
    if (hasTangentFrame(data)) {
        for (int i = 0; i < 3; ++i, ++sets) {
            fvf |= texCoordSize(sets, 3);
            stride += 12;
        }
    }
    fvf |= std::min<uint32_t>(sets, 8) << D3DFVF_TEXCOUNT_SHIFT;
}

// The factor is at least 1, so the result never drops below cap while it fits 32 bits; the
// fraction is cut off, and a reserve of 0 returns cap itself.
uint32_t PlatformMeshDX::reservedCount(uint32_t cap, uint32_t reservePercent)
{
    // The percentage step is the single-precision 0.01, so capacity 400 with a
    // reserve of 20 gives 479.
    const double factor = 1.0 + static_cast<double>(reservePercent) * static_cast<double>(0.01f);
    return static_cast<uint32_t>(factor * static_cast<double>(cap));
}

void PlatformMeshDX::updateVertexBuffer(Mesh* mesh)
{
    // Stored before any step can fail, so a later device reset tries the fill again.
    ownerMesh_ = mesh;
    fvf_ = 0;
    vertexStride_ = 0;
    DynamicMesh* dynamicMesh = mesh->asDynamic();
    const Mesh* constMesh = mesh;
    // Once this lock succeeds, each way out of the method has to unlock the vertices.
    const MeshVertexData* vertexData = constMesh->lockVertices(MLM_ReadOnly);
    DEBUG_CHECK(vertexData);
    if (!vertexData)
        return;

    const uint32_t n = vertexData->getNumVertices();
    uint32_t count = n;
    if (dynamicMesh) {
        // The capacity only grows here: a mesh that shrinks keeps its earlier capacity, and a
        // replacement buffer is sized from it.
        const uint32_t cap = std::max(n, dynamicMesh->getVertexCapacity());
        dynamicMesh->setVertexCapacity(cap);
        count = reservedCount(cap, dynamicMesh->getVertexReservePercent());
    }
    layoutOf(*vertexData, fvf_, vertexStride_);
    // The product is taken in 64 bits, since count times stride can pass 32 bits.
    const uint64_t needed = uint64_t(n) * vertexStride_;

    if (vertexBuffer_) {
        D3DVERTEXBUFFER_DESC desc{};
        vertexBuffer_->GetDesc(&desc);
        // A dynamic buffer may be larger than needed, a static one must match exactly. For 100
        // vertices of 32 bytes, a 4800-byte buffer is kept by a dynamic mesh and replaced for a
        // static one.
        const bool keep = dynamicMesh ? desc.Size >= needed : desc.Size == needed;
        if (!keep)
            releaseObject(vertexBuffer_);
    }
    IDirect3DDevice9* device = currentDevice();
    if (!vertexBuffer_) {
        const uint64_t bytes = uint64_t(vertexStride_) * count;
        // Direct3D creates no empty buffers. The pointer stays null, and render then draws
        // nothing.
        if (bytes == 0 || !device) {
            constMesh->unlockVertices();
            return;
        }
        const DWORD usage = dynamicMesh ? (D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC) : D3DUSAGE_WRITEONLY;
        // Direct3D does not allow dynamic usage in the managed pool, so dynamic buffers go to the
        // default pool and depend on the reset notices.
        const D3DPOOL pool = dynamicMesh ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
        if (bytes > 0xFFFFFFFFu ||
            FAILED(device->CreateVertexBuffer(UINT(bytes), usage, fvf_, pool, &vertexBuffer_, nullptr))) {
            vertexBuffer_ = nullptr;
            LOG_MESSAGE(3, "PlatformMeshDX: error while creating vertex buffer");
            constMesh->unlockVertices();
            return;
        }
    }

    void* locked = nullptr;
    const DWORD lockFlags = dynamicMesh ? (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE) : 0;
    // A size of 0 locks the whole buffer. That happens when a dynamic mesh has lost all its
    // vertices but kept its buffer; the loop below then writes nothing.
    if (FAILED(vertexBuffer_->Lock(0, UINT(needed), &locked, lockFlags))) {
        LOG_MESSAGE(3, "PlatformMeshDX: error while locking vertex buffer before fill");
        constMesh->unlockVertices();
        return;
    }

    const uint32_t format = vertexData->getFormat();
    const uint32_t weights = vertexData->getNumBlendWeights();
    const Vector3* positions = vertexData->getPositions();
    const float* blendWeights = vertexData->getBlendWeights();
    const uint32_t* blendIndices = vertexData->getBlendIndices();
    const Vector3* normals = vertexData->getNormals();
    const uint32_t* colors = vertexData->getColors();
    const bool tangentFrame = hasTangentFrame(*vertexData);
    const Vector3* frame[3] = {vertexData->getTangents(), vertexData->getBinormals(),
                               vertexData->getTangentNormals()};
    const uint32_t channels = vertexData->getNumTexChannels();
    const Vector3 zero(0.0f);

    auto* out = static_cast<uint8_t*>(locked);
    // The stride already counts each declared field, so a missing stream is written as zeros
    // instead of being skipped; otherwise the following fields would move. Weights and coordinates
    // are flat arrays: with 3 weights, vertex 2 reads floats 6 to 8.
    for (uint32_t v = 0; v < n; ++v) {
        out = put(out, positions ? positions[v] : zero);
        for (uint32_t w = 0; w < weights; ++w)
            out = put(out, blendWeights ? blendWeights[size_t(v) * weights + w] : 0.0f);
        if (format & MVF_Skinning)
            out = put(out, blendIndices ? blendIndices[v] : 0u);
        if (format & MVF_Normals)
            out = put(out, normals ? normals[v] : zero);
        if (format & MVF_Colors)
            out = put(out, colors ? colors[v] : 0u);
        for (uint32_t c = 0; c < channels; ++c) {
            const uint32_t dimensions = vertexData->getTexChannelDimensions(c);
            const float* coords = vertexData->getTexChannelCoords(c);
            for (uint32_t d = 0; d < dimensions; ++d)
                out = put(out, coords ? coords[size_t(v) * dimensions + d] : 0.0f);
        }
        if (tangentFrame)
            for (const Vector3* stream : frame)
                out = put(out, stream ? stream[v] : zero);
    }
    vertexBuffer_->Unlock();
    constMesh->unlockVertices();
}

void PlatformMeshDX::updateIndexBuffer(Mesh* mesh)
{
    ownerMesh_ = mesh;
    DynamicMesh* dynamicMesh = mesh->asDynamic();
    const Mesh* constMesh = mesh;
    const MeshIndexData* indexData = constMesh->lockIndices(MLM_ReadOnly);
    // A mesh without index data drops its old buffer, which sends render to the non-indexed draw.
    if (!indexData) {
        releaseObject(indexBuffer_);
        return;
    }
    const uint32_t m = indexData->getNumIndices();
    uint32_t count = m;
    if (dynamicMesh) {
        const uint32_t cap = std::max(m, dynamicMesh->getIndexCapacity());
        dynamicMesh->setIndexCapacity(cap);
        count = reservedCount(cap, dynamicMesh->getIndexReservePercent());
    }

    // Only the vertex count is needed, to choose the index width, so this lock ends at once.
    const MeshVertexData* vertexData = constMesh->lockVertices(MLM_ReadOnly);
    DEBUG_CHECK(vertexData);
    const uint32_t numVertices = vertexData ? vertexData->getNumVertices() : mesh->getVertexData().getNumVertices();
    if (vertexData)
        constMesh->unlockVertices();
    // 65535 vertices have a highest index of 65534 and stay at 16 bits; one more vertex switches
    // to 32.
    const bool wide = numVertices >= 65536;
    const uint32_t indexSize = wide ? 4 : 2;
    const uint64_t needed = uint64_t(m) * indexSize;

    if (indexBuffer_) {
        D3DINDEXBUFFER_DESC desc{};
        indexBuffer_->GetDesc(&desc);
        // The width follows the vertex count both ways: a 16-bit buffer cannot
        // hold the indices of 65536 or more vertices, and a 32-bit one sized for
        // 16-bit indices would be filled past its end.
        const bool sameWidth = (desc.Format == D3DFMT_INDEX32) == wide;
        const bool keep = sameWidth && (dynamicMesh ? desc.Size >= needed : desc.Size == needed);
        if (!keep)
            releaseObject(indexBuffer_);
    }
    IDirect3DDevice9* device = currentDevice();
    if (!indexBuffer_) {
        const uint64_t bytes = uint64_t(indexSize) * count;
        if (bytes == 0 || !device) {
            constMesh->unlockIndices();
            return;
        }
        const DWORD usage = dynamicMesh ? (D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC) : D3DUSAGE_WRITEONLY;
        const D3DPOOL pool = dynamicMesh ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
        if (bytes > 0xFFFFFFFFu ||
            FAILED(device->CreateIndexBuffer(UINT(bytes), usage, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                             pool, &indexBuffer_, nullptr))) {
            indexBuffer_ = nullptr;
            LOG_MESSAGE(3, "PlatformMeshDX: error while creating index buffer");
            constMesh->unlockIndices();
            return;
        }
    }

    void* locked = nullptr;
    // Offset and size 0 lock the whole buffer, reserve included, though only m indices are
    // written.
    if (FAILED(indexBuffer_->Lock(0, 0, &locked, 0))) {
        LOG_MESSAGE(3, "PlatformMeshDX: error while locking index buffer before fill");
        constMesh->unlockIndices();
        return;
    }
    D3DINDEXBUFFER_DESC desc{};
    indexBuffer_->GetDesc(&desc);
    const uint32_t* indices = indexData->getIndices();
    // The copy follows the buffer's real format, so the element width always suits the memory
    // being filled.
    if (desc.Format == D3DFMT_INDEX32) {
        if (m > 0)
            std::memcpy(locked, indices, size_t(m) * 4);
    } else {
        auto* out = static_cast<uint16_t*>(locked);
        // Narrowing loses nothing for valid indices, because a 16-bit buffer is used only below
        // 65536 vertices.
        for (uint32_t i = 0; i < m; ++i)
            out[i] = static_cast<uint16_t>(indices[i] & 0xFFFFu);
    }
    indexBuffer_->Unlock();
    constMesh->unlockIndices();
}

// The update methods must have run first: they supply the buffers, the FVF code and the stride
// used here.
void PlatformMeshDX::render(Mesh* mesh)
{
    const D3DPRIMITIVETYPE type = d3dPrimitive(mesh->getPrimitiveType());
    if (!vertexBuffer_)
        return;
    const Mesh* constMesh = mesh;
    const MeshVertexData* vertexData = constMesh->lockVertices(MLM_ReadOnly);
    DEBUG_CHECK(vertexData);
    IDirect3DDevice9* device = currentDevice();
    if (!device) {
        if (vertexData)
            constMesh->unlockVertices();
        return;
    }
    const uint32_t numVertices = mesh->getVertexData().getNumVertices();
    // Format and stream are device-wide state, so they are bound again for each draw.
    device->SetFVF(fvf_);
    device->SetStreamSource(0, vertexBuffer_, 0, vertexStride_);
    const uint32_t polygons = mesh->getNumPolygons();
    if (polygons > 0) {
        // A dynamic mesh keeps its index buffer when its indices drop to none;
        // its polygons then come from the vertices alone.
        if (indexBuffer_ && mesh->hasIndices()) {
            device->SetIndices(indexBuffer_);
            // An indexed draw needs a non-empty vertex range, so it is skipped when the mesh
            // reports no vertices.
            if (numVertices != 0)
                device->DrawIndexedPrimitive(type, 0, 0, numVertices, 0, polygons);
        } else {
            device->DrawPrimitive(type, 0, polygons);
        }
    }
    if (vertexData)
        constMesh->unlockVertices();
}
