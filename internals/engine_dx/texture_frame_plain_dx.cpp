/*
 * Fills one texture slot in three ways: from a loaded image, as a render target, or as a dynamic
 * texture written by the CPU. The last two share updateRenderTarget, which differs between them
 * only by usage_ and also makes a depth surface. That method leaves size, format and usage in the
 * members, and afterDeviceReset feeds them back into it; a reset thus restores the shape of a
 * texture but not its pixels. renderTarget_ tells the reset callbacks whether there is anything to
 * drop and rebuild.
 */
#include "engine_dx/texture_frame_plain_dx.h"

#include <IL/il.h>

#include <cstring>

#include "logger/logger.h"

namespace {

IDirect3DDevice9* currentDevice()
{
    RenderSystemDX* system = RenderSystemDX::instance();
    return system ? system->getDevice() : nullptr;
}

template <class T>
void releaseAndNull(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

TextureFramePlainDX::TextureFramePlainDX(const std::string& groupName)
    : TextureFramePlain(groupName)
{
    if (RenderSystemDX* system = RenderSystemDX::instance())
        system->attachCallback(this, false);
}

TextureFramePlainDX::~TextureFramePlainDX()
{
    releaseTexture();
    releaseDepthStencil();
    format_.reset();
}

void TextureFramePlainDX::releaseTexture() { releaseAndNull(d3dTexture_); }

void TextureFramePlainDX::releaseDepthStencil() { releaseAndNull(depthStencil_); }

D3DFORMAT TextureFramePlainDX::toD3DFormat(TextureFormat format)
{
    switch (format) {
    case L8: return D3DFMT_L8;
    case X8R8G8B8: return D3DFMT_X8R8G8B8;
    case A8R8G8B8: return D3DFMT_A8R8G8B8;
    case R16F: return D3DFMT_R16F;
    case A16B16G16R16F: return D3DFMT_A16B16G16R16F;
    case R32F: return D3DFMT_R32F;
    case A32B32G32R32F: return D3DFMT_A32B32G32R32F;
    }
    DEBUG_NOENTRY;
    return D3DFMT_UNKNOWN;
}

void TextureFramePlainDX::bind(uint32_t stage)
{
    // With no texture, this passes null, which unbinds whatever the stage held before.
    if (IDirect3DDevice9* device = currentDevice())
        device->SetTexture(stage, d3dTexture_);
}

void TextureFramePlainDX::update(uint32_t image)
{
    releaseTexture();
    releaseDepthStencil();

    // The image has to be the current one, because the ilGetInteger calls below read the size of
    // the bound image.
    ilBindImage(image);
    IDirect3DTexture9* texture = nullptr;
    IDirect3DDevice9* device = currentDevice();
    if (device && SUCCEEDED(D3D9CreateTextureFromImage(device, image, &texture)) && texture) {
        d3dTexture_ = texture;
        width_ = ilGetInteger(IL_IMAGE_WIDTH);
        height_ = ilGetInteger(IL_IMAGE_HEIGHT);
    } else {
        LOG_MESSAGE(3, "DX Texture '%s' wasn't loaded for a some reason",
                    name_.getGroupName().c_str());
    }
    // Takes the frame out of the reset callbacks: an image texture has no recorded request from
    // which it could be rebuilt.
    renderTarget_ = false;
}

void TextureFramePlainDX::updateRenderTarget(int32_t width, int32_t height, TextureFormat format)
{
    format_ = format;
    const D3DFORMAT d3dFormat = toD3DFormat(format);

    if (d3dTexture_) {
        // Keep a texture that already is what is asked for.  The usage counts
        // too: an image texture or a plain target of the same size must not
        // stand in for a dynamic texture, nor the other way round.
        D3DSURFACE_DESC desc{};
        // A negative size turns into a huge UINT here and matches no level, so the old texture
        // goes and the size check below refuses the request.
        if (FAILED(d3dTexture_->GetLevelDesc(0, &desc)) || desc.Width != UINT(width) ||
            desc.Height != UINT(height) || desc.Format != d3dFormat || desc.Usage != usage_ ||
            desc.Pool != D3DPOOL_DEFAULT)
            releaseTexture();
    }

    IDirect3DDevice9* device = currentDevice();
    if (!d3dTexture_) {
        if (!device || width <= 0 || height <= 0 ||
            FAILED(device->CreateTexture(UINT(width), UINT(height), 1, usage_, d3dFormat,
                                         D3DPOOL_DEFAULT, &d3dTexture_, nullptr))) {
            d3dTexture_ = nullptr;
            LOG_MESSAGE(3, "Error while creating render target \"%s\" (%d x %d)",
                        name_.getFullName().c_str(), width, height);
            return;
        }
    }
    // Set only once a texture of this size exists, as afterDeviceReset and updateFromBuffer rely
    // on these values.
    width_ = width;
    height_ = height;

    // The depth surface is rebuilt even when the texture was kept.
    releaseDepthStencil();
    if (!device || FAILED(device->CreateDepthStencilSurface(UINT(width), UINT(height), D3DFMT_D24X8,
                                                 D3DMULTISAMPLE_NONE, 0, TRUE, &depthStencil_,
                                                 nullptr))) {
        depthStencil_ = nullptr;
        LOG_MESSAGE(3, "Error while creating depth stencil buffer for render target \"%s\" (%d x %d)",
                    name_.getFullName().c_str(), width, height);
        releaseTexture();
    }
    renderTarget_ = true;
}

void TextureFramePlainDX::createDynamic(int32_t width, int32_t height)
{
    // Must precede updateRenderTarget, which compares and creates with usage_. It stays set, so
    // the rebuild after a device reset gives a dynamic texture again, which the discard locks
    // need.
    usage_ = D3DUSAGE_DYNAMIC;
    updateRenderTarget(width, height, X8R8G8B8);
    if (!d3dTexture_)
        return;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(d3dTexture_->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK))) {
        // Clears whole pitches, padding included: 50 rows with a pitch of 512 make 25600 bytes,
        // even if a row of 100 pixels uses only 400 of each 512.
        std::memset(locked.pBits, 0, size_t(height_) * size_t(locked.Pitch));
        d3dTexture_->UnlockRect(0);
    }
}

void TextureFramePlainDX::updateFromBuffer(const void* pixels)
{
    if (!d3dTexture_ || !pixels)
        return;
    // The rows are width_ x 4 bytes: only a 32-bit level at least that large
    // can take them.
    D3DSURFACE_DESC desc{};
    if (FAILED(d3dTexture_->GetLevelDesc(0, &desc)) || desc.Width < UINT(width_) ||
        desc.Height < UINT(height_) ||
        (desc.Format != D3DFMT_X8R8G8B8 && desc.Format != D3DFMT_A8R8G8B8))
        return;
    D3DLOCKED_RECT locked{};
    if (FAILED(d3dTexture_->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD)))
        return;
    const auto* source = static_cast<const uint8_t*>(pixels);
    auto* target = static_cast<uint8_t*>(locked.pBits);
    // The source rows are packed without gaps while the target rows lie a pitch apart, so they are
    // copied one by one. With a width of 100 and a pitch of 512, row 2 is read at byte 800 and
    // written at byte 1024. The buffer must hold width_ x height_ x 4 bytes.
    const size_t rowBytes = size_t(width_) * 4;
    for (int32_t y = 0; y < height_; ++y) {
        std::memcpy(target + size_t(y) * size_t(locked.Pitch), source, rowBytes);
        source += rowBytes;
    }
    d3dTexture_->UnlockRect(0);
}

void TextureFramePlainDX::beforeDeviceReset()
{
    // Dynamic textures pass this test too, since updateRenderTarget set the flag for them.
    if (!renderTarget_)
        return;
    releaseTexture();
    releaseDepthStencil();
}

void TextureFramePlainDX::afterDeviceReset()
{
    if (!renderTarget_)
        return;
    DEBUG_CHECK(format_);
    if (format_)
        updateRenderTarget(width_, height_, *format_);
}
