#pragma once
// Vertex and index buffers of the Direct3D 9 shaped device.
//
// A buffer keeps its bytes in memory and mirrors them in an OpenGL buffer
// object; Lock hands out the memory copy and Unlock uploads the locked range.
// Buffers in the managed pool survive a Reset; those in the default pool must
// be released before Reset succeeds.  Dynamic buffers (D3DUSAGE_DYNAMIC, default
// pool only) may be locked with D3DLOCK_DISCARD, which gives a fresh store and
// leaves the contents undefined, or D3DLOCK_NOOVERWRITE.
//
// Lifetime: AddRef / Release count the caller's references and each buffer
// holds a reference on its device while it has any.  Setting a buffer as the
// stream source or the indices takes no reference: a buffer that goes away
// while set is simply no longer set.

#include "platform/d3d9/d3d9.h"

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;  // D3DFMT_VERTEXDATA
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    DWORD FVF;
};

struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;  // D3DFMT_INDEX16 or D3DFMT_INDEX32
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
};

constexpr D3DFORMAT D3DFMT_VERTEXDATA = static_cast<D3DFORMAT>(100);

class IDirect3DVertexBuffer9 : public ID3D9Unknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
    // size 0 locks from offset to the end.  One lock at a time.
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

class IDirect3DIndexBuffer9 : public ID3D9Unknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
    virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

// Bytes of one vertex of a flexible vertex format (0 for an invalid one).
UINT D3D9VertexSizeOfFVF(DWORD fvf);
