/*
 * Answers the render system's calls without a device: display modes come from a list the test
 * fills, windows from its factory, and drawing state is ignored. Frame steps, texture targets and
 * fullscreen switches leave a line in an optional log, in call order. The fullscreen hooks also
 * keep the window that `getFullscreenWindow` reports.
 */
#pragma once
// A render system for tests: a fixed list of display modes, windows made by
// a factory the test supplies, and a log of the back-end calls.

#include <functional>
#include <string>
#include <vector>

#include "engine/render_system.h"

class TestRenderSystem : public RenderSystem {
public:
    using WindowFactory =
        std::function<RenderWnd*(const std::wstring&, int32_t, int32_t, int32_t, int32_t)>;

    explicit TestRenderSystem(std::vector<std::string>* log = nullptr) : log_(log) {}
    ~TestRenderSystem() = default;

    std::vector<ScreenSize> modes;
    WindowFactory factory;
    RenderWnd* fullscreenWindow = nullptr;

    int32_t getNumDisplayModes() override { return static_cast<int32_t>(modes.size()); }
    // With two modes, index 1 gives the second, while -1 and 2 give a value-initialised size
    // instead of reading outside the vector.
    ScreenSize getDisplayMode(int32_t index) override
    {
        return index >= 0 && index < getNumDisplayModes() ? modes[static_cast<size_t>(index)]
                                                          : ScreenSize{};
    }
    RenderWnd* getFullscreenWindow() override { return fullscreenWindow; }
    void setCubicRenderTarget(TextureFrameCubic*, uint32_t) override {}
    void clear(uint32_t, uint32_t, float) override {}
    void setWorldMatrix(const Matrix44&) override {}
    void setProjectionMatrix(const Matrix44&) override {}
    Vector2 getTexelOffset() override { return Vector2(0.5f, 0.5f); }
    // This and the three creators below give null; a test whose code uses meshes or frames needs a
    // derived class that overrides them.
    StaticMesh* createStaticMesh(MeshPrimitiveType) override { return nullptr; }
    DynamicMesh* createDynamicMesh(MeshPrimitiveType) override { return nullptr; }
    TextureFramePlain* createTextureFramePlain(const std::string&) override { return nullptr; }
    TextureFrameCubic* createTextureFrameCubic(const std::string&) override { return nullptr; }
    void afterUpdate() override { add("afterUpdate"); }
    void beforeFrameStages() override { add("beforeFrameStages"); }
    void afterFrameStages() override { add("afterFrameStages"); }

protected:
    RenderWnd* createWindowImpl(const std::wstring& title, int32_t x, int32_t y, int32_t width,
                                int32_t height) override
    {
        // Calling an empty std::function throws, so without a factory the result is a null window.
        return factory ? factory(title, x, y, width, height) : nullptr;
    }
    void setTextureRenderTarget(TextureFramePlain*) override { add("setTextureRenderTarget"); }
    // Logs the size it was passed, so 800 by 600 gives "fullscreen 800x600"; the window itself is
    // not resized here.
    void implTurnOnFullscreen(RenderWnd* window, ScreenSize size) override
    {
        fullscreenWindow = window;
        add("fullscreen " + std::to_string(size.width) + "x" + std::to_string(size.height));
    }
    void implTurnOffFullscreen(ScreenSize size) override
    {
        fullscreenWindow = nullptr;
        add("windowed " + std::to_string(size.width) + "x" + std::to_string(size.height));
    }

private:
    void add(const std::string& text)
    {
        // The default constructor leaves the log null, and reports are then dropped.
        if (log_)
            log_->push_back(text);
    }

    // Not owned; when given, it must outlive the calls that report to it.
    std::vector<std::string>* log_;
};
