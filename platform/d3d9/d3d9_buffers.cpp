// Vertex and index buffers: a memory copy that Lock hands out, mirrored in an
// OpenGL buffer object that Unlock refreshes, and the draw calls that read
// from them.

#include "platform/d3d9/d3d9_buffers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9_impl.h"

// Adds up the bytes of one vertex in the format's fixed field order. XYZ with a normal and one 2D
// texture set gives 12 + 12 + 8 = 32. Returns 0 for an unknown position type or too many texture
// sets, and also for an empty format.
UINT D3D9VertexSizeOfFVF(DWORD fvf)
{
    UINT size = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: size = 12; break;
    case D3DFVF_XYZRHW: size = 16; break;
    // Each blend weight adds one float to the 12 bytes of the position.
    case D3DFVF_XYZB1: size = 16; break;
    case D3DFVF_XYZB2: size = 20; break;
    case D3DFVF_XYZB3: size = 24; break;
    case D3DFVF_XYZB4: size = 28; break;
    case 0: size = 0; break;
    default: return 0;
    }
    if (fvf & D3DFVF_NORMAL)
        size += 12;
    if (fvf & D3DFVF_PSIZE)
        size += 4;
    if (fvf & D3DFVF_DIFFUSE)
        size += 4;
    if (fvf & D3DFVF_SPECULAR)
        size += 4;
    const DWORD sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The count field has four bits and could say 15, but the size codes in bits 16 to 31 cover
    // just 8 sets.
    if (sets > 8)
        return 0;
    // Floats per set, indexed by the two-bit size code: code 0 is two floats and code 3 is one.
    static const UINT kFloats[4] = {2, 3, 4, 1};
    for (DWORD i = 0; i < sets; ++i)
        size += 4 * kFloats[(fvf >> (16 + 2 * i)) & 3];
    return size;
}

namespace d3d9impl {

// What vertex and index buffers share: the bytes, the GL object, the lock and
// the reference counts.
class BufferStore {
public:
    // Makes the zero-filled memory copy and registers its size and pool with the device; the GL
    // buffer waits for allocate(). The destructor undoes both registrations, so the totals also
    // balance when allocate() fails. The reference count starts at 0, and the creator must take
    // the first reference.
    BufferStore(Device* device, GLenum target, UINT size, DWORD usage, D3DPOOL pool)
        : device_(device), target_(target), usage_(usage), pool_(pool), bytes_(size)
    {
        device_->countMemory(&d3d9test::DeviceMemory::buffers, ptrdiff_t(size));
        if (pool_ == D3DPOOL_DEFAULT) {
            device_->addDefaultPoolObject();
            countsAsDefaultPool_ = true;
        }
    }
    BufferStore(const BufferStore&) = delete;
    BufferStore& operator=(const BufferStore&) = delete;

    bool allocate()
    {
        device_->makeCurrent();
        // Empties errors left by earlier GL calls, so the check below judges this upload alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        device_->gl().GenBuffers(1, &id_);
        device_->glState().bindBuffer(target_, id_);
        device_->gl().BufferData(target_, GLsizeiptr(bytes_.size()), bytes_.data(), glUsage());
        return id_ != 0 && glGetError() == GL_NO_ERROR;
    }

    // Hands out a pointer into the memory copy without touching GL; the upload waits for unlock().
    // One lock at a time, and size 0 means up to the end: in a 100-byte buffer, offset 40 with
    // size 0 locks 60 bytes, while size 61 is refused.
    HRESULT lock(UINT offset, UINT size, void** data, DWORD flags)
    {
        if (!data)
            return D3DERR_INVALIDCALL;
        *data = nullptr;
        const UINT total = UINT(bytes_.size());
        if (locked_ || offset > total)
            return D3DERR_INVALIDCALL;
        if (size == 0)
            size = total - offset;
        // Written as a subtraction because offset + size could wrap around in 32 bits; the check
        // above keeps total - offset from going below zero.
        if (size > total - offset)
            return D3DERR_INVALIDCALL;
        locked_ = true;
        lockOffset_ = offset;
        lockSize_ = size;
        lockFlags_ = flags;
        // Only notes that the GL store may be replaced. The memory copy keeps its old bytes, so
        // data outside the locked range survives the discard.
        if ((flags & D3DLOCK_DISCARD) && (usage_ & D3DUSAGE_DYNAMIC))
            discarded_ = true;
        *data = bytes_.data() + offset;
        return D3D_OK;
    }

    HRESULT unlock()
    {
        if (!locked_)
            return D3DERR_INVALIDCALL;
        locked_ = false;
        if (lockFlags_ & D3DLOCK_READONLY)
            return D3D_OK;
        device_->makeCurrent();
        const GlFunctions& gl = device_->gl();
        device_->glState().bindBuffer(target_, id_);
        if (discarded_) {
            // A fresh store, so the GPU need not finish with the old one.
            gl.BufferData(target_, GLsizeiptr(bytes_.size()), bytes_.data(), glUsage());
            discarded_ = false;
        } else if (lockSize_ > 0) {
            // Just the locked range is sent, so writes outside it would stay in the memory copy
            // and never show in GL draws.
            gl.BufferSubData(target_, GLintptr(lockOffset_), GLsizeiptr(lockSize_),
                             bytes_.data() + lockOffset_);
        }
        return D3D_OK;
    }

    // All references to the buffer together hold a single one on the device, taken with the first
    // and given back with the last.
    ULONG addRef()
    {
        if (refs_++ == 0)
            device_->AddRef();
        return refs_;
    }

    ULONG release()
    {
        if (refs_ == 0)
            return 0;
        const ULONG left = --refs_;
        if (left == 0) {
            // Kept in a local because destroy() deletes this object. The device is released last:
            // the destructor still needs it for GL and for the counters, and this reference may be
            // the one keeping it alive.
            Device* device = device_;
            device->forgetBuffer(this);
            destroy();
            device->Release();
        }
        return left;
    }

    HRESULT getDevice(IDirect3DDevice9** device)
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    GLuint glName() const { return id_; }
    UINT size() const { return UINT(bytes_.size()); }
    const uint8_t* bytes() const { return bytes_.data(); }

protected:
    virtual ~BufferStore()
    {
        if (id_) {
            device_->makeCurrent();
            device_->gl().DeleteBuffers(1, &id_);
            // GL may give a deleted name to a new buffer, so the cached binding must go too, or
            // that new buffer could pass for already bound.
            device_->glState().forgetBuffer(id_);
        }
        if (countsAsDefaultPool_)
            device_->removeDefaultPoolObject();
        device_->countMemory(&d3d9test::DeviceMemory::buffers, -ptrdiff_t(bytes_.size()));
    }
    // Left to the final classes, which delete themselves as their full type.
    virtual void destroy() = 0;

    GLenum glUsage() const { return (usage_ & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW; }

    Device* device_;
    GLenum target_;
    DWORD usage_;
    D3DPOOL pool_;
    // Stays for the buffer's whole life at a fixed size, so locked pointers remain valid. Index
    // checks and drawMoved() read from it, which spares reading back from GL.
    std::vector<uint8_t> bytes_;
    GLuint id_ = 0;
    ULONG refs_ = 0;
    bool countsAsDefaultPool_ = false;
    bool locked_ = false;
    // Carries a discard from lock() to the unlock() that uploads, which then replaces the whole
    // store.
    bool discarded_ = false;
    UINT lockOffset_ = 0;
    UINT lockSize_ = 0;
    DWORD lockFlags_ = 0;
};

class VertexBuffer final : public IDirect3DVertexBuffer9, public BufferStore {
public:
    VertexBuffer(Device* device, UINT size, DWORD usage, DWORD fvf, D3DPOOL pool)
        : BufferStore(device, GL_ARRAY_BUFFER, size, usage, pool), fvf_(fvf)
    {
    }

    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return getDevice(device); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage_, pool_, size(), fvf_};
        return D3D_OK;
    }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
    {
        return lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return unlock(); }

private:
    void destroy() override { delete this; }
    DWORD fvf_;
};

class IndexBuffer final : public IDirect3DIndexBuffer9, public BufferStore {
public:
    IndexBuffer(Device* device, UINT size, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : BufferStore(device, GL_ELEMENT_ARRAY_BUFFER, size, usage, pool), format_(format)
    {
    }

    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return getDevice(device); }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        *desc = {format_, D3DRTYPE_INDEXBUFFER, usage_, pool_, size()};
        return D3D_OK;
    }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
    {
        return lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return unlock(); }

    UINT indexSize() const { return format_ == D3DFMT_INDEX32 ? 4 : 2; }
    GLenum glType() const { return format_ == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT; }
    // The largest of count indices from first on.
    uint32_t maxIndex(UINT first, UINT count) const
    {
        // Reads the memory copy, so the cost grows with count on every indexed draw. The caller
        // must have checked that the range lies inside the buffer, and first counts indices, not
        // bytes.
        uint32_t result = 0;
        if (format_ == D3DFMT_INDEX32) {
            const auto* p = reinterpret_cast<const uint32_t*>(bytes()) + first;
            for (UINT i = 0; i < count; ++i)
                result = std::max(result, p[i]);
        } else {
            const auto* p = reinterpret_cast<const uint16_t*>(bytes()) + first;
            for (UINT i = 0; i < count; ++i)
                result = std::max<uint32_t>(result, p[i]);
        }
        return result;
    }

private:
    void destroy() override { delete this; }
    D3DFORMAT format_;
};

// ---------------------------------------------------------------------------
// Device: creation, bindings, drawing

namespace {

bool validPool(D3DPOOL pool, DWORD usage)
{
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED)
        return false;
    // Dynamic buffers live in the default pool only.
    return !(usage & D3DUSAGE_DYNAMIC) || pool == D3DPOOL_DEFAULT;
}

}  // namespace

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, void*)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || !validPool(pool, usage) ||
        (usage & ~(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC)))
        return D3DERR_INVALIDCALL;
    // A buffer with a known format must hold at least one vertex; format 0 leaves the layout open.
    if (fvf != 0 && length < D3D9VertexSizeOfFVF(fvf))
        return D3DERR_INVALIDCALL;
    auto* result = new VertexBuffer(this, length, usage, fvf, pool);
    // Taken before allocate() so that the failure path can simply Release, which destroys the
    // object and undoes its registrations.
    result->AddRef();
    if (!result->allocate()) {
        result->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *buffer = result;
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, void*)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // Admitting just the two index formats lets indexSize() and glType() treat whatever is not
    // 32-bit as 16-bit.
    if (length == 0 || !validPool(pool, usage) ||
        (usage & ~(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC)) ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    auto* result = new IndexBuffer(this, length, usage, format, pool);
    result->AddRef();
    if (!result->allocate()) {
        result->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *buffer = result;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                UINT stride)
{
    if (stream != 0)
        return D3DERR_INVALIDCALL;  // one stream: vertices are interleaved
    // Stored without a reference: a buffer released while bound is unbound by forgetBuffer(). Null
    // unbinds, and the stride is checked when drawing.
    streamSource_ = static_cast<VertexBuffer*>(buffer);
    streamOffset_ = offset;
    streamStride_ = stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    indices_ = static_cast<IndexBuffer*>(buffer);
    return D3D_OK;
}

// Called by BufferStore::release() before the object dies, so no dangling pointer stays bound. The
// cast matters: BufferStore is the second base, so its address can differ from the VertexBuffer's
// or IndexBuffer's, and the caller passes the BufferStore address.
void Device::forgetBuffer(const void* buffer)
{
    if (streamSource_ && static_cast<const BufferStore*>(streamSource_) == buffer)
        streamSource_ = nullptr;
    if (indices_ && static_cast<const BufferStore*>(indices_) == buffer)
        indices_ = nullptr;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    if (!inScene_ || !streamSource_ || streamStride_ == 0)
        return D3DERR_INVALIDCALL;
    const UINT n = verticesOf(type, primitiveCount);
    // Zero primitives is a successful draw of nothing; no vertices for a nonzero count is an
    // error.
    if (n == 0)
        return primitiveCount == 0 ? D3D_OK : D3DERR_INVALIDCALL;
    // Computed in 64 bits so that large arguments cannot wrap past the check. Start 4, 6 vertices
    // and stride 32 at offset 0 end at byte 320.
    const uint64_t end = uint64_t(streamOffset_) + (uint64_t(startVertex) + n) * streamStride_;
    if (end > streamSource_->size())
        return D3DERR_INVALIDCALL;
    // Tested after the arguments, so a bad call still fails on a lost device, while a valid one
    // succeeds and draws nothing.
    if (isLost() || !renderTarget_)
        return D3D_OK;
    const uint8_t* vertices = streamSource_->bytes() + streamOffset_ + size_t(startVertex) * streamStride_;
    // When prepareDraw() returns true, the draw goes through drawMoved() with vertices from the
    // memory copy, and the GL buffer is not used.
    if (prepareDraw(vertices, streamStride_, n, n)) {
        drawMoved(type, vertices, streamStride_, n);
        return D3D_OK;
    }
    cache_.bindBuffer(GL_ARRAY_BUFFER, streamSource_->glName());
    // With a buffer bound, GL takes this pointer as a byte offset into it. The start vertex is
    // left out here because glDrawArrays gets it.
    enableVertexArrays(reinterpret_cast<const uint8_t*>(uintptr_t(streamOffset_)), streamStride_);
    glDrawArrays(glPrimitiveOf(type), GLint(startVertex), GLsizei(n));
    return D3D_OK;
}

// Ignores the caller's minimum index and uses the vertex count only to refuse 0; the range really
// reached is measured from the indices.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT,
                                     UINT numVertices, UINT startIndex, UINT primitiveCount)
{
    if (!inScene_ || !streamSource_ || !indices_ || streamStride_ == 0)
        return D3DERR_INVALIDCALL;
    const UINT n = verticesOf(type, primitiveCount);
    if (n == 0)
        return primitiveCount == 0 ? D3D_OK : D3DERR_INVALIDCALL;
    const UINT indexSize = indices_->indexSize();
    // Must come before maxIndex(), which reads these indices without a check of its own.
    if ((uint64_t(startIndex) + n) * indexSize > indices_->size())
        return D3DERR_INVALIDCALL;
    // Every vertex the indices reach must lie inside the stream.
    const int64_t base = int64_t(streamOffset_) + int64_t(baseVertexIndex) * streamStride_;
    // Highest index plus one gives the vertices needed from base on. With stride 32, base vertex
    // 10 and highest index 3, base is 320 and the stream must hold 320 + 4 * 32 = 448 bytes.
    const uint64_t reach = uint64_t(indices_->maxIndex(startIndex, n)) + 1;
    if (base < 0 || uint64_t(base) + reach * streamStride_ > streamSource_->size() ||
        numVertices == 0)
        return D3DERR_INVALIDCALL;
    if (isLost() || !renderTarget_)
        return D3D_OK;
    const uint8_t* vertices = streamSource_->bytes() + base;
    if (prepareDraw(vertices, streamStride_, UINT(reach), n)) {
        drawMoved(type, vertices, streamStride_, n, indices_->bytes() + size_t(startIndex) * indexSize, indexSize);
        return D3D_OK;
    }
    cache_.bindBuffer(GL_ARRAY_BUFFER, streamSource_->glName());
    cache_.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_->glName());
    // The base vertex is already part of this offset, so the indices go to GL unchanged.
    enableVertexArrays(reinterpret_cast<const uint8_t*>(uintptr_t(base)), streamStride_);
    // The last argument is a byte offset into the bound index buffer: start index 6 with 16-bit
    // indices gives 12.
    glDrawElements(glPrimitiveOf(type), GLsizei(n), indices_->glType(),
                   reinterpret_cast<const void*>(uintptr_t(startIndex) * indexSize));
    return D3D_OK;
}

}  // namespace d3d9impl
