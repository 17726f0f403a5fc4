#pragma once
// A plain texture frame on the Direct3D device: an image texture (managed
// pool), a render target or a CPU-written dynamic texture (default pool).
// Default-pool textures are released before a device reset and made again
// after it; image textures are left alone.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/texture.h"
#include "engine_dx/render_system_dx.h"
#include "platform/d3d9/d3d9.h"

class TextureFramePlainDX : public TextureFramePlain, public RenderSystemDXCallback {
public:
    explicit TextureFramePlainDX(const std::string& groupName);
    ~TextureFramePlainDX() override;

    void bind(uint32_t stage) override;
    void update(uint32_t image) override;
    void updateRenderTarget(int32_t width, int32_t height, TextureFormat format) override;
    void createDynamic(int32_t width, int32_t height) override;
    void updateFromBuffer(const void* pixels) override;

    void beforeDeviceReset() override;
    void afterDeviceReset() override;

    IDirect3DTexture9* getTexture() const { return d3dTexture_; }
    IDirect3DSurface9* getDepthStencil() const { return depthStencil_; }

    // The device format of a frame format; unknown values report and give
    // D3DFMT_UNKNOWN, which the device refuses.
    static D3DFORMAT toD3DFormat(TextureFormat format);

private:
    void releaseTexture();
    void releaseDepthStencil();

    IDirect3DTexture9* d3dTexture_ = nullptr;
    IDirect3DSurface9* depthStencil_ = nullptr;
    std::optional<TextureFormat> format_;
    uint32_t usage_ = D3DUSAGE_RENDERTARGET;
};
