#pragma once
// Textures of the Direct3D 9 shaped device: 2D and cube textures in the
// managed and default pools, lockable levels with a pitch, level surfaces
// usable as render targets, and the step that turns a decoded DevIL image
// into a managed texture.
//
// Storage follows the device's row order: row 0 of every level is the top row,
// so texture coordinates (0, 0) address the top-left texel.
//
// Lifetime: AddRef / Release count the caller's references, each texture holds
// a reference on its device while it has any, and a texture set on a stage is
// kept alive by that binding until the stage changes.  A default-pool texture
// stops counting against Reset as soon as its last reference goes.

#include "platform/d3d9/d3d9.h"

class IDirect3DBaseTexture9 : public ID3D9Unknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
    virtual DWORD GetLevelCount() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    // The level as a surface (a render target when the texture is one).
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
    // Managed textures and dynamic default-pool textures are lockable.
    // Without D3DLOCK_DISCARD the locked bytes hold the level's contents;
    // unlocking uploads them unless the lock was D3DLOCK_READONLY.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                             DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level,
                                      IDirect3DSurface9** surface) = 0;
};

// Makes a managed A8R8G8B8 texture of one level from a decoded DevIL image
// (any format DevIL can convert; the image's top row becomes row 0 whatever
// its origin).  The image and DevIL's bound image are left as they were.
// D3DERR_INVALIDCALL for a missing device, output or image.
HRESULT D3D9CreateTextureFromImage(IDirect3DDevice9* device, uint32_t image,
                                   IDirect3DTexture9** texture);
