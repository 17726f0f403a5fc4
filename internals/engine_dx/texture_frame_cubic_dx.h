#pragma once
// A cube-map render target on the Direct3D device.  It keeps its default-pool
// cube texture across device resets (nothing in the game makes one).

#include <cstdint>
#include <string>

#include "engine/texture.h"
#include "platform/d3d9/d3d9.h"

class TextureFrameCubicDX : public TextureFrameCubic {
public:
    explicit TextureFrameCubicDX(const std::string& groupName);
    ~TextureFrameCubicDX() override;

    void bind(uint32_t stage) override;
    bool updateRenderTargetImpl(int32_t edge, TextureFormat format) override;

    IDirect3DCubeTexture9* getTexture() const { return cubeTexture_; }
    IDirect3DSurface9* getDepthStencil() const { return depthStencil_; }

private:
    IDirect3DCubeTexture9* cubeTexture_ = nullptr;
    IDirect3DSurface9* depthStencil_ = nullptr;
};
