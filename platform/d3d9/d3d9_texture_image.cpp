// The image-to-texture step: a decoded DevIL image becomes a managed
// A8R8G8B8 texture of one level.

#include <IL/il.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9_impl.h"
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

// The GL pixel format that uploads an 8-bit image of the DevIL format as
// is, or 0 when DevIL has to convert it first.
GLenum uploadFormatOf(ILint format)
{
    switch (format) {
    case IL_RGBA: return GL_RGBA;
    case IL_BGRA: return GL_BGRA;
    case IL_RGB: return GL_RGB;
    case IL_BGR: return GL_BGR;
    case IL_LUMINANCE: return GL_LUMINANCE;
    case IL_LUMINANCE_ALPHA: return GL_LUMINANCE_ALPHA;
    default: return 0;
    }
}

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
    auto* impl = static_cast<d3d9impl::Device*>(device);

    // An 8-bit picture stored top row first goes to GL as it is: one upload,
    // no copy.
    ilBindImage(image);
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    if (width <= 0 || height <= 0)
        return D3DERR_INVALIDCALL;
    const GLenum direct = ilGetInteger(IL_IMAGE_TYPE) == IL_UNSIGNED_BYTE
                              ? uploadFormatOf(ilGetInteger(IL_IMAGE_FORMAT))
                              : 0;
    if (direct && ilGetInteger(IL_IMAGE_ORIGIN) != IL_ORIGIN_LOWER_LEFT && ilGetData())
        return impl->CreateFilledTexture(UINT(width), UINT(height), direct, ilGetData(), texture);

    // Anything else: DevIL converts a copy, so the caller's image keeps its
    // format, and a bottom-up picture is turned over on the way.
    ILuint copy = ilGenImage();
    ilBindImage(copy);
    if (!ilCopyImage(image) || !ilConvertImage(IL_BGRA, IL_UNSIGNED_BYTE)) {
        ilDeleteImage(copy);
        return D3DERR_INVALIDCALL;
    }
    const bool bottomUp = ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT;
    const ILubyte* pixels = ilGetData();
    if (!pixels) {
        ilDeleteImage(copy);
        return D3DERR_INVALIDCALL;
    }
    std::vector<uint8_t> turned;
    if (bottomUp) {
        const size_t rowBytes = size_t(width) * 4;
        turned.resize(rowBytes * size_t(height));
        for (ILint y = 0; y < height; ++y)
            std::memcpy(&turned[size_t(y) * rowBytes], pixels + size_t(height - 1 - y) * rowBytes, rowBytes);
        pixels = turned.data();
    }
    const HRESULT hr = impl->CreateFilledTexture(UINT(width), UINT(height), GL_BGRA, pixels, texture);
    ilDeleteImage(copy);
    return hr;
}
