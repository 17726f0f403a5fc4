#include "engine_dx/render_wnd_dx.h"

#include <chrono>
#include <thread>

#include "engine_dx/render_system_dx.h"
#include "logger/logger.h"

namespace {

template <class T>
void releaseAndNull(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

void sleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

RenderWndDX::RenderWndDX(RenderSystemDX* renderSystem, const std::wstring& title, int32_t x,
                         int32_t y, int32_t width, int32_t height)
try : RenderWndWin32(title, x, y, width, height) {
    const ScreenSize size{static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    fillPresentParameters(size, false);
    const D3DPRESENT_PARAMETERS requested = presentParams_;
    IDirect3D9* d3d = renderSystem->getD3D();
    HRESULT hr = d3d->CreateDevice(renderSystem->getAdapter(), renderSystem->getDeviceType(),
                                   getHwnd(), D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                   &presentParams_, &d3dDevice_);
    if (FAILED(hr)) {
        LOG_MESSAGE(4, "Can't create hardware vp d3dDevice_-> Trying to create software.");
        presentParams_ = requested;
        hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, getHwnd(),
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &presentParams_, &d3dDevice_);
        if (FAILED(hr)) {
            d3dDevice_ = nullptr;
            LOG_MESSAGE(3, "Can't create device");
            throw DeviceCreationError(hr);
        }
    }
    // From here on the window owns the device, and a step that throws must not
    // leave it behind: no destructor runs for a constructor that throws.
    try {
        acquireWindowSurfaces();
        // Images become managed textures with no colour key; the layer's image
        // step has no further options to set.
        RenderWnd::onSize(size.width, size.height);
        initQuery();
    } catch (...) {
        releaseAndNull(query_);
        releaseWindowSurfaces();
        releaseAndNull(d3dDevice_);
        throw;
    }
} catch (const DeviceCreationError&) {
    throw;
} catch (const std::exception&) {
    // No window, or a step after the device failed (the device is released
    // above): either way the window has no device.
    LOG_MESSAGE(3, "Can't create device");
    throw DeviceCreationError(D3DERR_INVALIDCALL);
}

RenderWndDX::~RenderWndDX()
{
    RenderSystemDX::windowDestroyed(this);
    releaseAndNull(query_);
    releaseAndNull(backBuffer_);
    releaseAndNull(depthStencil_);
    releaseAndNull(d3dDevice_);
    fullscreenSize_.reset();
}

void RenderWndDX::fillPresentParameters(ScreenSize size, bool fullscreen)
{
    presentParams_ = D3DPRESENT_PARAMETERS{};
    presentParams_.hDeviceWindow = getHwnd();
    presentParams_.BackBufferWidth = size.width;
    presentParams_.BackBufferHeight = size.height;
    if (fullscreen) {
        presentParams_.BackBufferFormat = D3DFMT_X8R8G8B8;
        presentParams_.Windowed = FALSE;
        LOG_MESSAGE(6, "Filling present parameters with fullscreen %dx%d",
                    static_cast<int>(size.width), static_cast<int>(size.height));
    } else {
        presentParams_.BackBufferFormat = D3DFMT_UNKNOWN;
        presentParams_.Windowed = TRUE;
        LOG_MESSAGE(6, "Filling present parameters with windowed %dx%d",
                    static_cast<int>(size.width), static_cast<int>(size.height));
    }
    presentParams_.BackBufferCount = 1;
    presentParams_.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams_.EnableAutoDepthStencil = TRUE;
    presentParams_.AutoDepthStencilFormat = D3DFMT_D24X8;
    presentParams_.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    presentParams_.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParams_.Flags = 0;
    presentParams_.FullScreen_RefreshRateInHz = 0;
}

void RenderWndDX::acquireWindowSurfaces()
{
    if (FAILED(d3dDevice_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer_)))
        LOG_MESSAGE(3, "RenderWndDX: can't get back buffer");
    if (FAILED(d3dDevice_->GetDepthStencilSurface(&depthStencil_)))
        LOG_MESSAGE(3, "RenderWndDX: can't get depth stencil surface");
    d3dDevice_->SetRenderState(D3DRS_LIGHTING, FALSE);
    D3DMATRIX identity{};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    d3dDevice_->SetTransform(D3DTS_VIEW, &identity);
    d3dDevice_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0);
    updateViewport();
}

void RenderWndDX::releaseWindowSurfaces()
{
    releaseAndNull(backBuffer_);
    releaseAndNull(depthStencil_);
}

void RenderWndDX::initQuery()
{
    DEBUG_CHECK(!query_);
    // An event query waits for the same point, the GPU done with the frame,
    // without having the GPU count every sample of the frame meanwhile.
    for (const D3DQUERYTYPE type : {D3DQUERYTYPE_EVENT, D3DQUERYTYPE_OCCLUSION}) {
        if (d3dDevice_->CreateQuery(type, nullptr) == D3DERR_NOTAVAILABLE)
            continue;
        if (FAILED(d3dDevice_->CreateQuery(type, &query_)))
            query_ = nullptr;
        return;
    }
}

void RenderWndDX::updateViewport()
{
    const uint32_t bbWidth = presentParams_.BackBufferWidth;
    const uint32_t bbHeight = presentParams_.BackBufferHeight;
    const uint64_t logicalWidth = getWidth();
    const uint64_t logicalHeight = getHeight();
    letterbox_ = true;
    if (!presentParams_.Windowed && aspectRatio_ > 0.0f) {
        // Extended precision on float operands; the truncation decides the
        // last row or column (1024 x 768 at 4:3 gives 767 rows).
        const float w = static_cast<float>(bbWidth);
        const float h = static_cast<float>(bbHeight);
        const long double r = static_cast<long double>(w) / h;
        if (aspectRatio_ < r) {
            viewport_.Height = bbHeight;
            viewport_.Width = static_cast<DWORD>(static_cast<long double>(h) * aspectRatio_);
        } else {
            viewport_.Width = bbWidth;
            viewport_.Height = static_cast<DWORD>(static_cast<long double>(w) / aspectRatio_);
        }
    } else if ((bbWidth != logicalWidth || bbHeight != logicalHeight) && logicalWidth > 0 &&
               logicalHeight > 0 && bbWidth > 0 && bbHeight > 0) {
        // Without the wide-screen ratio, a back buffer of another size than
        // the logical screen (a desktop with no mode of the game's size)
        // still shows the picture in its own shape, so that the picture and
        // the pointer's mapping agree.  Exact integer sizes: 1920 x 1080
        // gives 1440 x 1080.
        if (uint64_t(bbWidth) * logicalHeight > uint64_t(bbHeight) * logicalWidth) {
            viewport_.Height = bbHeight;
            viewport_.Width = static_cast<DWORD>(bbHeight * logicalWidth / logicalHeight);
        } else {
            viewport_.Width = bbWidth;
            viewport_.Height = static_cast<DWORD>(bbWidth * logicalHeight / logicalWidth);
        }
    } else {
        viewport_.Width = bbWidth;
        viewport_.Height = bbHeight;
        letterbox_ = false;
    }
    viewport_.X = (bbWidth - viewport_.Width) / 2;
    viewport_.Y = (bbHeight - viewport_.Height) / 2;
    viewport_.MinZ = 0.0f;
    viewport_.MaxZ = 1.0f;
}

void RenderWndDX::clearLetterboxBars()
{
    const LONG bbWidth = static_cast<LONG>(presentParams_.BackBufferWidth);
    const LONG bbHeight = static_cast<LONG>(presentParams_.BackBufferHeight);
    const LONG x = static_cast<LONG>(viewport_.X);
    const LONG y = static_cast<LONG>(viewport_.Y);
    const LONG w = static_cast<LONG>(viewport_.Width);
    const LONG h = static_cast<LONG>(viewport_.Height);
    D3DRECT bars[2];
    if (w < bbWidth) {
        bars[0] = {0, 0, x, bbHeight};
        bars[1] = {x + w, 0, bbWidth, bbHeight};
    } else if (h < bbHeight) {
        bars[0] = {0, 0, bbWidth, y};
        bars[1] = {0, y + h, bbWidth, bbHeight};
    } else {
        return;
    }
    for (const D3DRECT& bar : bars)
        d3dDevice_->Clear(1, &bar, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0, 0, 0, 0), 1.0f, 0);
}

void RenderWndDX::clearPicture()
{
    // The swap leaves the back buffer's content undefined, and not every
    // screen covers the whole picture or clears depth before it draws: each
    // frame starts black, with the depth at its far end, wherever the
    // picture lies in the back buffer (the bars are cleared with the target).
    if (FAILED(d3dDevice_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(0xFF, 0, 0, 0),
                                 1.0f, 0)))
        LOG_MESSAGE(3, "RenderWndDX: can't clear the picture");
}

void RenderWndDX::setWindowRenderTarget()
{
    if (deviceLost_)
        return;
    if (FAILED(d3dDevice_->SetRenderTarget(0, backBuffer_)))
        LOG_MESSAGE(3, "RenderWndDX: can't set render target");
    if (FAILED(d3dDevice_->SetDepthStencilSurface(depthStencil_)))
        LOG_MESSAGE(3, "RenderWndDX: can't set depth stencil surface");
    if (viewportDirty_ || letterbox_) {
        clearLetterboxBars();
        d3dDevice_->SetViewport(&viewport_);
        viewportDirty_ = false;
    }
}

void RenderWndDX::setAspectRatio(float ratio)
{
    aspectRatio_ = ratio;
    updateViewport();
    viewportDirty_ = true;
}

void RenderWndDX::resetAspectRatio() { setAspectRatio(0.0f); }

uint32_t RenderWndDX::clientToLogicalX(uint32_t x)
{
    if (!letterbox_)
        return x;
    return (x - viewport_.X) * getWidth() / viewport_.Width;
}

uint32_t RenderWndDX::clientToLogicalY(uint32_t y)
{
    if (!letterbox_)
        return y;
    return (y - viewport_.Y) * getHeight() / viewport_.Height;
}

void RenderWndDX::setCursorPosition(int32_t x, int32_t y)
{
    if (letterbox_ && getWidth() > 0 && getHeight() > 0) {
        x = static_cast<int32_t>(viewport_.X) +
            static_cast<int32_t>(int64_t(x) * viewport_.Width / getWidth());
        y = static_cast<int32_t>(viewport_.Y) +
            static_cast<int32_t>(int64_t(y) * viewport_.Height / getHeight());
    }
    RenderWndWin32::setCursorPosition(x, y);
}

bool RenderWndDX::beforeRenderStages()
{
    RenderWndWin32::beforeRenderStages();
    const HRESULT hr = d3dDevice_->TestCooperativeLevel();
    if (hr == D3DERR_DEVICELOST) {
        deviceLost_ = true;
        sleepOneMillisecond();
    } else if (hr == D3DERR_DEVICENOTRESET) {
        if (fullscreenSize_)
            deviceLost_ = !resetDevice(*fullscreenSize_, true);
        else
            deviceLost_ = !resetDevice(ScreenSize{getWidth(), getHeight()}, false);
    }
    if (viewportDirty_ || letterbox_)
        setWindowRenderTarget();
    if (!deviceLost_) {
        if (query_ && query_->GetType() == D3DQUERYTYPE_OCCLUSION)
            query_->Issue(D3DISSUE_BEGIN);
        if (FAILED(d3dDevice_->BeginScene()))
            LOG_MESSAGE(3, "RenderWndDX: can't begin scene");
        clearPicture();
    }
    return !deviceLost_;
}

void RenderWndDX::afterRenderStages()
{
    if (deviceLost_) {
        sleepOneMillisecond();
    } else {
        if (FAILED(d3dDevice_->EndScene()))
            LOG_MESSAGE(3, "RenderWndDX: can't end scene");
        if (FAILED(d3dDevice_->Present(nullptr, nullptr, nullptr, nullptr)))
            LOG_MESSAGE(3, "RenderWndDX: can't present swap chain");
        waitForFrame();
    }
    RenderWndWin32::afterRenderStages();
}

void RenderWndDX::waitForFrame()
{
    if (!query_)
        return;
    query_->Issue(D3DISSUE_END);
    // Hold the CPU until the GPU has finished the frame, but never longer
    // than the limit: a query that never completes must not hang the game.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(kFrameWaitLimitSeconds);
    DWORD result = 0;  // the samples counted, or the event's BOOL
    while (query_->GetData(&result, sizeof(result), D3DGETDATA_FLUSH) == S_FALSE) {
        if (std::chrono::steady_clock::now() >= deadline) {
            LOG_MESSAGE(4, "RenderWndDX: the frame did not finish in time; not waiting longer");
            break;
        }
    }
}

bool RenderWndDX::resetDevice(ScreenSize size, bool fullscreen)
{
    LOG_MESSAGE(6, "RenderSystemDX: starting reset on lost... fullscreen = %s",
                fullscreen ? "true" : "false");
    releaseWindowSurfaces();
    fillPresentParameters(size, fullscreen);
    if (RenderSystemDX* system = RenderSystemDX::instance())
        system->notifyBeforeDeviceReset();
    releaseAndNull(query_);
    const HRESULT hr = d3dDevice_->Reset(&presentParams_);
    if (FAILED(hr)) {
        LOG_MESSAGE(4, "RenderSystemDX::resetDevice: failed to reset device (%08X)",
                    static_cast<unsigned>(hr));
        deviceLost_ = true;
        return false;
    }
    if (RenderSystemDX* system = RenderSystemDX::instance())
        system->notifyAfterDeviceReset();
    initQuery();
    acquireWindowSurfaces();
    if (fullscreen)
        fullscreenSize_ = size;
    else
        fullscreenSize_.reset();
    // A successful reset, from the frame or from a screen-mode switch, makes
    // the device usable again: frames must not stay skipped.
    deviceLost_ = false;
    viewportDirty_ = true;
    LOG_MESSAGE(6, "RenderSystemDX: finished reset on lost");
    return true;
}
