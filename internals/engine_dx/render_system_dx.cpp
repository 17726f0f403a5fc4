/*
 * Runs the Direct3D 9 side of rendering: it picks an adapter, lists the full-screen modes, makes
 * the window that owns the device, and serves render targets, clears, transforms and resource
 * creation through that device. The device is looked up through renderWnd_ on each use, so the
 * drawing calls quietly do nothing once the window is gone. Before a reset the window has the
 * callbacks release their resources, and after a successful one it has them rebuilt. initialize
 * must come before any use of the instance and shutdown last.
 */
#include "engine_dx/render_system_dx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/material.h"
#include "engine_dx/material_xml_dx.h"
#include "engine_dx/platform_mesh_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "engine_dx/texture_frame_cubic_dx.h"
#include "engine_dx/texture_frame_plain_dx.h"
#include "logger/logger.h"

RenderSystemDX* RenderSystemDX::renderSystemDX_ = nullptr;

namespace {

// Eight hexadecimal digits and the terminator take 9 of the 16 characters; D3DERR_NOTAVAILABLE
// reads 8876086A.
std::string resultText(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", static_cast<unsigned>(result));
    return text;
}

}  // namespace

// The code goes into the message for the log and is also kept as a number for callers that need to
// test it.
DeviceCreationError::DeviceCreationError(HRESULT result)
    : std::runtime_error("Can't create device (" + resultText(result) + ")"), result_(result)
{
}

// Refresh runs downwards on purpose: buildDisplayModes keeps the first mode of each size, which is
// then the fastest.
bool RenderSystemDX::displayModeLess(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    if (a.Width != b.Width)
        return a.Width < b.Width;
    if (a.Height != b.Height)
        return a.Height < b.Height;
    return a.RefreshRate > b.RefreshRate;
}

void RenderSystemDX::initialize(const std::wstring& title, int32_t x, int32_t y, int32_t width,
                                int32_t height)
{
    DEBUG_CHECK(!renderSystemDX_);
    // The static pointer is set only after the constructor returns, so instance() is still null
    // while the window and device are being made. If the constructor throws, the pointer stays
    // null.
    renderSystemDX_ = new RenderSystemDX(title, x, y, width, height);
    RenderSystem::setInstance(renderSystemDX_);
    MaterialMan* materials = MaterialMan::instance();
    // The loader has to be registered before the default material below is loaded.
    materials->registerLoader("mat", &MaterialXmlDX::create, nullptr);
    // The material handed out when a load fails; it replaces any earlier one.
    materials->setDefaultResource(materials->loadResource("engine/materials/default"));
}

void RenderSystemDX::shutdown()
{
    DEBUG_CHECK(renderSystemDX_);
    // Cleared first, so the window that goes with the system finds no half
    // destroyed system to report to.
    RenderSystemDX* system = renderSystemDX_;
    renderSystemDX_ = nullptr;
    delete system;
}

// Null before initialize has finished and from the start of shutdown, so callers test the result.
RenderSystemDX* RenderSystemDX::instance()
{
    DEBUG_CHECK(renderSystemDX_);
    return renderSystemDX_;
}

// Order matters: the adapter must be chosen before its modes are listed and before the window
// creates a device on it.
RenderSystemDX::RenderSystemDX(const std::wstring& title, int32_t x, int32_t y, int32_t width,
                               int32_t height)
{
    LOG_MESSAGE(6, "DirectX 9 render system");
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d_) {
        LOG_MESSAGE(3, "Can't create device");
        throw DeviceCreationError(D3DERR_NOTAVAILABLE);
    }
    for (UINT a = 0; a < d3d_->GetAdapterCount(); ++a) {
        D3DADAPTER_IDENTIFIER9 id;
        if (FAILED(d3d_->GetAdapterIdentifier(a, 0, &id)))
            continue;
        // This adapter belongs to a profiling tool, which works only with a device of the
        // reference type created on it. The first match ends the search; otherwise the default
        // adapter and the hardware type stay.
        if (std::strstr(id.Description, "PerfHUD")) {
            LOG_MESSAGE(6, "Starting directx9 with PerfHUD");
            adapter_ = a;
            deviceType_ = D3DDEVTYPE_REF;
            break;
        }
    }
    buildDisplayModes();
    // The destructor does not run for a constructor that throws, so the Direct3D object is
    // released by hand before the error goes on.
    try {
        createWindow(title, x, y, width, height);
    } catch (...) {
        d3d_->Release();
        d3d_ = nullptr;
        throw;
    }
}

void RenderSystemDX::buildDisplayModes()
{
    // The modes are listed for the same 32-bit format that the window requests as its full-screen
    // back buffer.
    const UINT count = d3d_->GetAdapterModeCount(adapter_, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode;
        if (SUCCEEDED(d3d_->EnumAdapterModes(adapter_, D3DFMT_X8R8G8B8, i, &mode)))
            displayModes_.push_back(mode);
    }
    std::sort(displayModes_.begin(), displayModes_.end(), displayModeLess);
    // unique removes only neighbours, so it relies on the sort. From 1024 x 768 at 75 and 60 Hz,
    // the 75 Hz entry comes first and stays.
    displayModes_.erase(std::unique(displayModes_.begin(), displayModes_.end(),
                                    [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                                        return a.Width == b.Width && a.Height == b.Height;
                                    }),
                        displayModes_.end());
    LOG_MESSAGE(6, "Supporting display modes:");
    for (const auto& m : displayModes_)
        LOG_MESSAGE(6, "  %d x %d (%dHz)", static_cast<int>(m.Width), static_cast<int>(m.Height),
                    static_cast<int>(m.RefreshRate));

    // Starts with the last mode, the widest one, or -1 when the list is empty. A mode of the
    // desktop's size replaces it below.
    defaultDisplayMode_ = static_cast<int32_t>(displayModes_.size()) - 1;
    D3DDISPLAYMODE desktop;
    if (SUCCEEDED(d3d_->GetAdapterDisplayMode(adapter_, &desktop))) {
        for (size_t i = 0; i < displayModes_.size(); ++i)
            if (displayModes_[i].Width == desktop.Width && displayModes_[i].Height == desktop.Height) {
                defaultDisplayMode_ = static_cast<int32_t>(i);
                break;
            }
    }
    if (displayModes_.empty())
        LOG_MESSAGE(3, "RenderSystemDX: no 32-bit display mode; full screen is not available");
}

// A Direct3D 9 device holds its own reference to the Direct3D object, so releasing ours before the
// window's device goes is allowed.
RenderSystemDX::~RenderSystemDX()
{
    if (d3d_) {
        d3d_->Release();
        d3d_ = nullptr;
    }
    // The window list of the base goes last and takes the device with it.
}

// Resolved anew at each call; callers should not keep the pointer beyond the window's life.
IDirect3DDevice9* RenderSystemDX::getDevice()
{
    DEBUG_CHECK(renderWnd_);
    return renderWnd_ ? renderWnd_->getDevice() : nullptr;
}

// The same callback must not be attached twice, which the check reports.
void RenderSystemDX::attachCallback(RenderSystemDXCallback* callback, bool managed)
{
    DEBUG_CHECK(!callbacks_.isAttached(callback));
    callbacks_.attach(callback, managed);
}

// A failed reset sends no matching after-notice, and the next attempt sends this one again.
// Callbacks must therefore cope with several in a row, as meshes do by nulling their buffers.
void RenderSystemDX::notifyBeforeDeviceReset()
{
    callbacks_.dispatch(&RenderSystemDXCallback::beforeDeviceReset);
}

// Sent only after Reset has succeeded, since new default-pool resources need a working device.
void RenderSystemDX::notifyAfterDeviceReset()
{
    callbacks_.dispatch(&RenderSystemDXCallback::afterDeviceReset);
}

// Static because a window can be destroyed while no system is registered: during shutdown, or when
// construction fails. Both pointers are cleared, as the same window may be in both roles.
void RenderSystemDX::windowDestroyed(RenderWndDX* window)
{
    if (!renderSystemDX_)
        return;
    if (renderSystemDX_->renderWnd_ == window)
        renderSystemDX_->renderWnd_ = nullptr;
    if (renderSystemDX_->fullscreenWnd_ == window)
        renderSystemDX_->fullscreenWnd_ = nullptr;
}

int32_t RenderSystemDX::getDefaultDisplayModeIndex() { return defaultDisplayMode_; }

int32_t RenderSystemDX::getNumDisplayModes() { return static_cast<int32_t>(displayModes_.size()); }

ScreenSize RenderSystemDX::getDisplayMode(int32_t index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    const bool valid = index >= 0 && static_cast<size_t>(index) < displayModes_.size();
    DEBUG_CHECK(valid);
    if (!valid)
        return ScreenSize{};
    return ScreenSize{displayModes_[static_cast<size_t>(index)].Width,
                      displayModes_[static_cast<size_t>(index)].Height};
}

RenderWnd* RenderSystemDX::getFullscreenWindow() { return fullscreenWnd_; }

// Draws into one face, at mip level 0. Nothing changes unless the frame is of the Direct3D kind,
// has a texture and a device exists.
void RenderSystemDX::setCubicRenderTarget(TextureFrameCubic* cubicFrame, uint32_t face)
{
    if (!cubicFrame)
        return;
    const TextureFrameCubic& frame = *cubicFrame;
    DEBUG_CHECK(frame.isRenderTarget());
    auto* cubic = dynamic_cast<TextureFrameCubicDX*>(cubicFrame);
    IDirect3DDevice9* device = getDevice();
    if (!cubic || !cubic->getTexture() || !device)
        return;
    // Faces run from 0 to 5; a higher number is reported and becomes face 0, positive X.
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z) {
        DEBUG_NOENTRY;
        face = D3DCUBEMAP_FACE_POSITIVE_X;
    }
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(cubic->getTexture()->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0,
                                                      &surface)))
        return;
    // The depth surface is switched only if the colour target was accepted, so a failure here does
    // not leave a mixed pair.
    if (SUCCEEDED(device->SetRenderTarget(0, surface)))
        device->SetDepthStencilSurface(cubic->getDepthStencil());
    // GetCubeMapSurface added a reference for us; the device holds its own while the surface is
    // bound.
    surface->Release();
}

void RenderSystemDX::setTextureRenderTarget(TextureFramePlain* frame)
{
    if (!frame)
        return;
    const TextureFramePlain& renderTarget = *frame;
    DEBUG_CHECK(renderTarget.isRenderTarget());
    auto* plain = dynamic_cast<TextureFramePlainDX*>(frame);
    IDirect3DDevice9* device = getDevice();
    if (!plain || !plain->getTexture() || !device)
        return;
    // The first failing call ends the sequence; the surface is released either way.
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(plain->getTexture()->GetSurfaceLevel(0, &surface)))
        return;
    const HRESULT hr = device->SetRenderTarget(0, surface);
    surface->Release();
    if (SUCCEEDED(hr))
        device->SetDepthStencilSurface(plain->getDepthStencil());
}

void RenderSystemDX::clear(uint32_t flags, uint32_t colour, float depth)
{
    IDirect3DDevice9* device = getDevice();
    if (!device)
        return;
    // Only the target bit (1) and the depth bit (2) pass, so flags of 7 act as 3. The window's
    // depth format has no stencil, and asking to clear one would fail the whole call.
    if (FAILED(device->Clear(0, nullptr, flags & 3, colour, depth, 0)))
        LOG_MESSAGE(3, "RenderSystemDX: can't clear");
}

// The window sets the view transform to identity after each reset, so any camera movement has to
// be part of the matrices given here and to setProjectionMatrix.
void RenderSystemDX::setWorldMatrix(const Matrix44& matrix)
{
    if (IDirect3DDevice9* device = getDevice())
        device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(matrixData(matrix)));
}

void RenderSystemDX::setProjectionMatrix(const Matrix44& matrix)
{
    if (IDirect3DDevice9* device = getDevice())
        device->SetTransform(D3DTS_PROJECTION,
                             reinterpret_cast<const D3DMATRIX*>(matrixData(matrix)));
}

// Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves, hence half a
// texel on each axis.
Vector2 RenderSystemDX::getTexelOffset() { return Vector2(0.5f, 0.5f); }

// The new PlatformMeshDX attaches itself to this system's reset notices, so meshes should be
// created after initialize has returned.
StaticMesh* RenderSystemDX::createStaticMesh(MeshPrimitiveType type)
{
    return new StaticMesh(type, new PlatformMeshDX());
}

DynamicMesh* RenderSystemDX::createDynamicMesh(MeshPrimitiveType type)
{
    return new DynamicMesh(type, new PlatformMeshDX());
}

TextureFramePlain* RenderSystemDX::createTextureFramePlain(const std::string& groupName)
{
    return new TextureFramePlainDX(groupName);
}

TextureFrameCubic* RenderSystemDX::createTextureFrameCubic(const std::string& groupName)
{
    return new TextureFrameCubicDX(groupName);
}

// Opens the scene that afterFrameStages closes.
void RenderSystemDX::beforeFrameStages()
{
    if (IDirect3DDevice9* device = getDevice())
        device->BeginScene();
}

void RenderSystemDX::afterFrameStages()
{
    if (IDirect3DDevice9* device = getDevice())
        device->EndScene();
}

RenderWnd* RenderSystemDX::createWindowImpl(const std::wstring& title, int32_t x, int32_t y,
                                            int32_t width, int32_t height)
{
    DEBUG_CHECK(!renderWnd_);
    // Assigned only once the window is complete; if its constructor throws, renderWnd_ stays null.
    // Until then getDevice has nothing to return.
    renderWnd_ = new RenderWndDX(this, title, x, y, width, height);
    return renderWnd_;
}

void RenderSystemDX::implTurnOnFullscreen(RenderWnd* window, ScreenSize size)
{
    // Asking again for the window that is already full screen changes nothing, not even its size.
    if (window == fullscreenWnd_)
        return;
    auto* wnd = dynamic_cast<RenderWndDX*>(window);
    if (!wnd || size.width == 0 || size.height == 0) {
        LOG_MESSAGE(3, "RenderSystemDX: no display mode to switch to full screen with");
        return;
    }
    fullscreenWnd_ = window;
    // The window is prepared before the device goes full screen; the way back runs in the opposite
    // order.
    wnd->prepareWindowForFullscreen(size);
    wnd->resetDevice(size, true);
    LOG_MESSAGE(6, "Changed to fullscreen (%d x %d)", static_cast<int>(size.width),
                static_cast<int>(size.height));
}

void RenderSystemDX::implTurnOffFullscreen(ScreenSize size)
{
    if (!fullscreenWnd_)
        return;
    auto* wnd = dynamic_cast<RenderWndDX*>(fullscreenWnd_);
    if (wnd) {
        // The device leaves full-screen mode first, and only then is the window put back.
        wnd->resetDevice(size, false);
        wnd->restoreFromFullscreen(size);
    }
    fullscreenWnd_ = nullptr;
    LOG_MESSAGE(6, "Changed to windowed");
}
