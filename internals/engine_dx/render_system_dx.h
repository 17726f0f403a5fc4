#pragma once
// The Direct3D 9 render system: the Direct3D object, the adapter and the
// full-screen modes, the one render window with its device, screen-mode
// switches and the device-reset notices for resources of the default pool.
//
// One instance per process, made by initialize() and destroyed by
// shutdown().  Main thread only.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "callback/callback.h"
#include "engine/render_system.h"
#include "platform/d3d9/d3d9.h"

class RenderWndDX;

// Told before and after the device is reset: release everything held in the
// default pool, then build it again.
class RenderSystemDXCallback : public Callback<RenderSystemDXCallback> {
public:
    ~RenderSystemDXCallback() override = default;
    virtual void beforeDeviceReset() {}
    virtual void afterDeviceReset() {}
};

// Raised when no device can be created, even with software vertex processing.
class DeviceCreationError : public std::runtime_error {
public:
    explicit DeviceCreationError(HRESULT result);
    HRESULT getResult() const { return result_; }

private:
    HRESULT result_;
};

class RenderSystemDX final : public RenderSystem {
public:
    // Builds the system and its window (title, position, client size).
    // Throws DeviceCreationError when the window or its device cannot be made.
    static void initialize(const std::wstring& title, int32_t x, int32_t y, int32_t width,
                           int32_t height);
    static void shutdown();
    static RenderSystemDX* instance();

    // The device of the render window; null (and a logged check) when the
    // window is gone.
    IDirect3DDevice9* getDevice();
    IDirect3D9* getD3D() const { return d3d_; }
    uint32_t getAdapter() const { return adapter_; }
    D3DDEVTYPE getDeviceType() const { return deviceType_; }
    RenderWndDX* getRenderWnd() const { return renderWnd_; }
    const std::vector<D3DDISPLAYMODE>& getDisplayModes() const { return displayModes_; }

    // Attaches at the front: the callback attached last is told first.
    void attachCallback(RenderSystemDXCallback* callback, bool managed);
    void notifyBeforeDeviceReset();
    void notifyAfterDeviceReset();

    // The window tells the system that it is being destroyed.
    static void windowDestroyed(RenderWndDX* window);

    int32_t getDefaultDisplayModeIndex() override;
    int32_t getNumDisplayModes() override;
    ScreenSize getDisplayMode(int32_t index) override;
    RenderWnd* getFullscreenWindow() override;
    void setCubicRenderTarget(TextureFrameCubic* frame, uint32_t face) override;
    void clear(uint32_t flags, uint32_t colour, float depth) override;
    void setWorldMatrix(const Matrix44& matrix) override;
    void setProjectionMatrix(const Matrix44& matrix) override;
    Vector2 getTexelOffset() override;
    StaticMesh* createStaticMesh(MeshPrimitiveType type) override;
    DynamicMesh* createDynamicMesh(MeshPrimitiveType type) override;
    TextureFramePlain* createTextureFramePlain(const std::string& groupName) override;
    TextureFrameCubic* createTextureFrameCubic(const std::string& groupName) override;
    void afterUpdate() override {}
    void beforeFrameStages() override;
    void afterFrameStages() override;

    // Mode order: width, then height ascending, then the highest refresh first.
    static bool displayModeLess(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b);

protected:
    RenderWnd* createWindowImpl(const std::wstring& title, int32_t x, int32_t y, int32_t width,
                                int32_t height) override;
    void setTextureRenderTarget(TextureFramePlain* frame) override;
    void implTurnOnFullscreen(RenderWnd* window, ScreenSize size) override;
    void implTurnOffFullscreen(ScreenSize size) override;

private:
    RenderSystemDX(const std::wstring& title, int32_t x, int32_t y, int32_t width, int32_t height);
    ~RenderSystemDX();

    void buildDisplayModes();

    IDirect3D9* d3d_ = nullptr;
    uint32_t adapter_ = D3DADAPTER_DEFAULT;
    int32_t defaultDisplayMode_ = -1;
    D3DDEVTYPE deviceType_ = D3DDEVTYPE_HAL;
    std::vector<D3DDISPLAYMODE> displayModes_;
    RenderWnd* fullscreenWnd_ = nullptr;
    RenderWndDX* renderWnd_ = nullptr;
    CallbackSystem<RenderSystemDXCallback> callbacks_;

    static RenderSystemDX* renderSystemDX_;
};
