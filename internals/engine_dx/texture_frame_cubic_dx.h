#pragma once
// A cube-map render target on the Direct3D device.  Its cube texture and
// depth surface live in the default pool: they are released before a device
// reset (which the device refuses while they exist) and made again after it,
// of the same edge and format.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/texture.h"
#include "engine_dx/render_system_dx.h"
#include "platform/d3d9/d3d9.h"

class TextureFrameCubicDX : public TextureFrameCubic, public RenderSystemDXCallback {
public:
    // Attaches itself to the render system's reset notices.
    explicit TextureFrameCubicDX(const std::string& groupName);
    ~TextureFrameCubicDX() override;

    void bind(uint32_t stage) override;
    // Replaces the cube texture and its depth surface; false (logged) when
    // either cannot be made, leaving the frame without a cube texture.
    bool updateRenderTargetImpl(int32_t edge, TextureFormat format) override;

    void beforeDeviceReset() override;
    void afterDeviceReset() override;

    IDirect3DCubeTexture9* getTexture() const { return cubeTexture_; }
    IDirect3DSurface9* getDepthStencil() const { return depthStencil_; }

private:
    void releaseSurfaces();

    IDirect3DCubeTexture9* cubeTexture_ = nullptr;
    IDirect3DSurface9* depthStencil_ = nullptr;
    // Edge and format of the last request, for the re-creation after a reset.
    int32_t edge_ = 0;
    std::optional<TextureFormat> format_;
};
