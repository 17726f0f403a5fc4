// The image-to-texture step: a decoded DevIL image becomes a managed
// A8R8G8B8 texture of one level.

#include <IL/il.h>

#include <cstring>

#include "platform/d3d9/d3d9_texture.h"

namespace {

void drainIlErrors()
{
    for (int i = 0; i < 64 && ilGetError() != IL_NO_ERROR; ++i) {
    }
}

// Rebinds the caller's image when the step ends.
class BoundImageKeeper {
public:
    BoundImageKeeper() : previous_(ILuint(ilGetInteger(IL_CUR_IMAGE))) {}
    ~BoundImageKeeper()
    {
        ilBindImage(previous_);
        drainIlErrors();
    }
    BoundImageKeeper(const BoundImageKeeper&) = delete;
    BoundImageKeeper& operator=(const BoundImageKeeper&) = delete;

private:
    ILuint previous_;
};

}  // namespace

HRESULT D3D9CreateTextureFromImage(IDirect3DDevice9* device, uint32_t image,
                                   IDirect3DTexture9** texture)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    if (!device || image == 0 || !ilIsImage(image))
        return D3DERR_INVALIDCALL;

    BoundImageKeeper keeper;
    drainIlErrors();

    // Convert a copy, so the caller's image keeps its format.
    ILuint copy = ilGenImage();
    ilBindImage(copy);
    if (!ilCopyImage(image) || !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE)) {
        ilDeleteImage(copy);
        return D3DERR_INVALIDCALL;
    }
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const bool bottomUp = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    const ILubyte* pixels = ilGetData();
    if (width <= 0 || height <= 0 || !pixels) {
        ilDeleteImage(copy);
        return D3DERR_INVALIDCALL;
    }

    IDirect3DTexture9* result = nullptr;
    HRESULT hr = device->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8,
                                       D3DPOOL_MANAGED, &result, nullptr);
    if (SUCCEEDED(hr)) {
        D3DLOCKED_RECT locked;
        hr = result->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD);
        if (SUCCEEDED(hr)) {
            const size_t rowBytes = size_t(width) * 4;
            auto* out = static_cast<uint8_t*>(locked.pBits);
            for (ILint y = 0; y < height; ++y) {
                // Row 0 of the texture is the image's top row.
                const ILint source = bottomUp ? height - 1 - y : y;
                std::memcpy(out + size_t(y) * size_t(locked.Pitch),
                            pixels + size_t(source) * rowBytes, rowBytes);
            }
            hr = result->UnlockRect(0);
        }
        if (FAILED(hr)) {
            result->Release();
            result = nullptr;
        }
    }
    ilDeleteImage(copy);
    *texture = result;
    return hr;
}
