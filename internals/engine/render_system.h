#pragma once
// The back-end-neutral face of the renderer: the list of render windows, the
// frame step that draws them, removes closed windows and applies a requested
// screen-mode switch, and the operations every back end implements.
//
// One render system per process, reached through RenderSystem::instance.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render_stage.h"
#include "engine/render_wnd.h"
#include "math/math_types.h"

class TextureFrame;
class TextureFramePlain;
class TextureFrameCubic;
class StaticMesh;
class DynamicMesh;
enum MeshPrimitiveType : uint32_t;

// Flags of RenderSystem::clear.
constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearDepth = 2;

class RenderSystem {
public:
    // The render system; null (and a logged check) before one was set.
    static RenderSystem* instance();
    // Makes the system the process's one render system and starts the
    // resource managers that belong to it.
    static void setInstance(RenderSystem* renderSystem);

    RenderWnd* getWindow(size_t index) const;
    size_t getNumWindows() const { return renderWnds_.size(); }
    // Creates a window through the back end and lists it.
    RenderWnd* createWindow(const std::wstring& title, int32_t x, int32_t y, int32_t width,
                            int32_t height);
    void addWindow(RenderWnd* window);
    // Queues the window for removal at the end of the current or next update.
    void closeWindow(RenderWnd* window);
    void closeAllWindows();
    // Takes ownership of the stage.
    void addFrameRenderStage(FrameRenderStage* stage);

    // Request a screen-mode change for the next update; the last request wins.
    void turnOnFullscreen(RenderWnd* window, int32_t modeIndex);
    void turnOffFullscreen(uint32_t width, uint32_t height);
    bool hasPendingFullscreenChange() const { return pendingFullscreen_.has_value(); }

    // The largest listed mode that fits inside width x height; the largest
    // mode of all when none fits.
    int32_t getBestDisplayModeIndex(uint32_t width, uint32_t height);

    void setRenderTarget(TextureFramePlain* frame);
    TextureFramePlain* getRenderTarget() const { return renderTarget_; }

    // The frame step: frame stages, every window, closes, quit, mode switch.
    void update(double dt);

    virtual int32_t getDefaultDisplayModeIndex();
    virtual int32_t getNumDisplayModes() = 0;
    virtual ScreenSize getDisplayMode(int32_t index) = 0;
    virtual RenderWnd* getFullscreenWindow() = 0;
    virtual void setCubicRenderTarget(TextureFrameCubic* frame, uint32_t face) = 0;
    virtual void clear(uint32_t flags, uint32_t colour, float depth) = 0;
    virtual void setWorldMatrix(const Matrix44& matrix) = 0;
    virtual void setProjectionMatrix(const Matrix44& matrix) = 0;
    virtual Vector2 getTexelOffset() = 0;
    virtual StaticMesh* createStaticMesh(MeshPrimitiveType type) = 0;
    virtual DynamicMesh* createDynamicMesh(MeshPrimitiveType type) = 0;
    virtual TextureFramePlain* createTextureFramePlain(const std::string& groupName) = 0;
    virtual TextureFrameCubic* createTextureFrameCubic(const std::string& groupName) = 0;
    virtual void afterUpdate() {}
    virtual void beforeFrameStages() {}
    virtual void afterFrameStages() {}

protected:
    RenderSystem();
    // Not virtual: the concrete system is destroyed as its own type.
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    virtual RenderWnd* createWindowImpl(const std::wstring& title, int32_t x, int32_t y,
                                        int32_t width, int32_t height) = 0;
    virtual void setTextureRenderTarget(TextureFramePlain* frame) = 0;
    virtual void implTurnOnFullscreen(RenderWnd* window, ScreenSize size) = 0;
    virtual void implTurnOffFullscreen(ScreenSize size) = 0;

    const std::vector<RenderWndPtr>& getWindows() const { return renderWnds_; }

private:
    struct PendingFullscreen {
        uint32_t width;
        uint32_t height;
        RenderWnd* window;  // null: back to a window
    };

    // The resource managers owned by the render system (texture, material
    // and video-texture managers) start and stop here.
    static void initializeResourceManagers();
    static void shutdownResourceManagers();

    std::vector<RenderWndPtr> renderWnds_;
    std::vector<RenderWndPtr> wndsToClose_;
    TextureFramePlain* renderTarget_ = nullptr;
    std::optional<PendingFullscreen> pendingFullscreen_;
    std::vector<std::shared_ptr<FrameRenderStage>> frameRenderStages_;
};
