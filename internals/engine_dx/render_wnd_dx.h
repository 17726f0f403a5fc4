#pragma once
// The game's render window: a Win32 window that owns the Direct3D device.
// It brackets every frame with scene begin/end and present, starts each frame
// on a cleared picture, waits for the GPU once per frame, resets a lost device (also for screen-mode switches), and
// letterboxes the picture where the back buffer does not have its shape (the
// wide-screen ratio in full screen, or a back buffer of another size than the
// logical screen), mapping the mouse into it.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/render_wnd.h"
#include "engine_win32/render_wnd_win32.h"
#include "platform/d3d9/d3d9.h"

class RenderSystemDX;

class RenderWndDX : public RenderWndWin32 {
public:
    // Throws DeviceCreationError when the window or its device cannot be made.
    RenderWndDX(RenderSystemDX* renderSystem, const std::wstring& title, int32_t x, int32_t y,
                int32_t width, int32_t height);
    ~RenderWndDX() override;

    // Resets the device for a back buffer of the size, windowed or full
    // screen; false when the device refused.
    bool resetDevice(ScreenSize size, bool fullscreen);

    bool beforeRenderStages() override;
    void afterRenderStages() override;
    void setWindowRenderTarget() override;
    void setAspectRatio(float ratio) override;
    void resetAspectRatio() override;
    // The logical size stays as created.
    void onSize(uint32_t width, uint32_t height) override {}
    uint32_t clientToLogicalX(uint32_t x) override;
    uint32_t clientToLogicalY(uint32_t y) override;
    // Places the cursor at a point of the logical screen, inside the
    // letterboxed picture when there is one.
    void setCursorPosition(int32_t x, int32_t y) override;

    IDirect3DDevice9* getDevice() const { return d3dDevice_; }
    const D3DVIEWPORT9& getViewport() const { return viewport_; }
    bool isLetterboxed() const { return letterbox_; }
    bool isDeviceLost() const { return deviceLost_; }
    float getAspectRatio() const { return aspectRatio_; }
    const std::optional<ScreenSize>& getFullscreenSize() const { return fullscreenSize_; }
    const D3DPRESENT_PARAMETERS& getPresentParameters() const { return presentParams_; }

    // Longest wait for the GPU at the end of a frame.
    static constexpr double kFrameWaitLimitSeconds = 0.5;

private:
    void fillPresentParameters(ScreenSize size, bool fullscreen);
    void acquireWindowSurfaces();
    void releaseWindowSurfaces();
    void initQuery();
    void updateViewport();
    void clearLetterboxBars();
    // Clears the viewport's colour to black and its depth to 1 at the start
    // of a frame.
    void clearPicture();
    void waitForFrame();

    IDirect3DDevice9* d3dDevice_ = nullptr;
    D3DPRESENT_PARAMETERS presentParams_{};
    IDirect3DSurface9* backBuffer_ = nullptr;
    IDirect3DSurface9* depthStencil_ = nullptr;
    std::optional<ScreenSize> fullscreenSize_;
    bool deviceLost_ = false;
    // The frame wait's query: an event query (a GPU fence) where the device
    // has one, else an occlusion query begun with the scene; null: no wait.
    IDirect3DQuery9* query_ = nullptr;
    D3DVIEWPORT9 viewport_{};
    float aspectRatio_ = 0.0f;
    bool letterbox_ = false;
    bool viewportDirty_ = false;
};
