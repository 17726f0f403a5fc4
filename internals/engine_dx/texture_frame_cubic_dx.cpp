#include "engine_dx/texture_frame_cubic_dx.h"

#include "engine_dx/render_system_dx.h"
#include "engine_dx/texture_frame_plain_dx.h"
#include "logger/logger.h"

namespace {

IDirect3DDevice9* currentDevice()
{
    RenderSystemDX* system = RenderSystemDX::instance();
    return system ? system->getDevice() : nullptr;
}

}  // namespace

TextureFrameCubicDX::TextureFrameCubicDX(const std::string& groupName)
    : TextureFrameCubic(groupName)
{
}

TextureFrameCubicDX::~TextureFrameCubicDX()
{
    if (cubeTexture_)
        cubeTexture_->Release();
    cubeTexture_ = nullptr;
    if (depthStencil_)
        depthStencil_->Release();
    depthStencil_ = nullptr;
}

void TextureFrameCubicDX::bind(uint32_t stage)
{
    if (IDirect3DDevice9* device = currentDevice())
        device->SetTexture(stage, cubeTexture_);
}

bool TextureFrameCubicDX::updateRenderTargetImpl(int32_t edge, TextureFormat format)
{
    const D3DFORMAT d3dFormat = TextureFramePlainDX::toD3DFormat(format);
    if (cubeTexture_) {
        cubeTexture_->Release();
        cubeTexture_ = nullptr;
    }
    IDirect3DDevice9* device = currentDevice();
    if (!device || edge <= 0 ||
        FAILED(device->CreateCubeTexture(UINT(edge), 1, D3DUSAGE_RENDERTARGET, d3dFormat,
                                         D3DPOOL_DEFAULT, &cubeTexture_, nullptr))) {
        cubeTexture_ = nullptr;
        LOG_MESSAGE(3, "Error while creating cubic render target \"%s\" (side %d)",
                    name_.getFullName().c_str(), edge);
        return false;
    }
    if (depthStencil_) {
        depthStencil_->Release();
        depthStencil_ = nullptr;
    }
    if (FAILED(device->CreateDepthStencilSurface(UINT(edge), UINT(edge), D3DFMT_D16,
                                                 D3DMULTISAMPLE_NONE, 0, TRUE, &depthStencil_,
                                                 nullptr))) {
        depthStencil_ = nullptr;
        LOG_MESSAGE(3,
                    "Error while creating depth stencil buffer for cubic render target \"%s\" "
                    "(side %d)",
                    name_.getFullName().c_str(), edge);
        cubeTexture_->Release();
        cubeTexture_ = nullptr;
        return false;
    }
    renderTarget_ = true;
    return true;
}
