/*
 * Creates, binds and rebuilds a cube texture together with one depth surface of the same edge.
 * updateRenderTargetImpl makes both and records the edge and format; beforeDeviceReset drops them,
 * and afterDeviceReset sends the recorded values through updateRenderTargetImpl again. The device
 * is looked up through the render system at each use and may be null.
 */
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

// Nulling the pointer lets the reset path and the destructor both run over the same member without
// releasing it twice.
template <class T>
void releaseAndNull(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

TextureFrameCubicDX::TextureFrameCubicDX(const std::string& groupName)
    : TextureFrameCubic(groupName)
{
    if (RenderSystemDX* system = RenderSystemDX::instance())
        system->attachCallback(this, false);
}

TextureFrameCubicDX::~TextureFrameCubicDX() { releaseSurfaces(); }

void TextureFrameCubicDX::releaseSurfaces()
{
    releaseAndNull(cubeTexture_);
    releaseAndNull(depthStencil_);
}

void TextureFrameCubicDX::beforeDeviceReset()
{
    if (renderTarget_)
        releaseSurfaces();
}

void TextureFrameCubicDX::afterDeviceReset()
{
    if (!renderTarget_)
        return;
    DEBUG_CHECK(format_);
    if (format_)
        updateRenderTargetImpl(edge_, *format_);
}

void TextureFrameCubicDX::bind(uint32_t stage)
{
    if (IDirect3DDevice9* device = currentDevice())
        device->SetTexture(stage, cubeTexture_);
}

bool TextureFrameCubicDX::updateRenderTargetImpl(int32_t edge, TextureFormat format)
{
    // Recorded before anything can fail, so that a re-creation after a reset asks for the latest
    // request.
    edge_ = edge;
    format_ = format;
    const D3DFORMAT d3dFormat = TextureFramePlainDX::toD3DFormat(format);
    releaseAndNull(cubeTexture_);
    IDirect3DDevice9* device = currentDevice();
    if (!device || edge <= 0 ||
        FAILED(device->CreateCubeTexture(UINT(edge), 1, D3DUSAGE_RENDERTARGET, d3dFormat,
                                         D3DPOOL_DEFAULT, &cubeTexture_, nullptr))) {
        cubeTexture_ = nullptr;
        LOG_MESSAGE(3, "Error while creating cubic render target \"%s\" (side %d)",
                    name_.getFullName().c_str(), edge);
        return false;
    }
    releaseAndNull(depthStencil_);
    if (FAILED(device->CreateDepthStencilSurface(UINT(edge), UINT(edge), D3DFMT_D16,
                                                 D3DMULTISAMPLE_NONE, 0, TRUE, &depthStencil_,
                                                 nullptr))) {
        depthStencil_ = nullptr;
        LOG_MESSAGE(3,
                    "Error while creating depth stencil buffer for cubic render target \"%s\" "
                    "(side %d)",
                    name_.getFullName().c_str(), edge);
        // A cube without depth is not kept, so getTexture gives null after either failure.
        // renderTarget_ keeps its earlier value: a frame that once succeeded tries again after the
        // next reset.
        releaseAndNull(cubeTexture_);
        return false;
    }
    renderTarget_ = true;
    return true;
}
