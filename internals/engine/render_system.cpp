/*
 * Keeps the process-wide render system pointer, starts and stops the resource managers with it,
 * and runs the frame step. Window closes and screen-mode changes are only queued when requested;
 * update() carries them out after the windows have drawn, so the window list does not shrink while
 * it is being walked. The back end supplies the actual window creation, target and mode switches
 * through virtual methods.
 */
#include "engine/render_system.h"

#include <algorithm>

#include <IL/il.h>
#include <IL/ilu.h>

#include "engine/core.h"
#include "engine/material.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "profiler/profiler.h"
#include "video/video_man.h"

namespace {
RenderSystem* renderSystem_ = nullptr;
}  // namespace

RenderSystem* RenderSystem::instance()
{
    DEBUG_CHECK(renderSystem_);
    return renderSystem_;
}

void RenderSystem::setInstance(RenderSystem* renderSystem)
{
    // Set before the managers start, so that code run by their constructors can already reach
    // instance().
    renderSystem_ = renderSystem;
    initializeResourceManagers();
}

void RenderSystem::initializeResourceManagers()
{
    // The texture, material and video-texture managers, in that order.
    TextureMan::initialize();
    MaterialMan::initialize();
    VideoMan::initialize();
}

void RenderSystem::shutdownResourceManagers()
{
    // The texture and material managers, in that order.
    if (TextureMan::existing())
        TextureMan::shutdown();
    if (MaterialMan::existing())
        MaterialMan::shutdown();
    // The videos go with the device their textures live on, and a later
    // render system starts a manager of its own.
    if (VideoMan::existing())
        VideoMan::shutdown();
}

RenderSystem::RenderSystem()
{
    // DevIL's core library has to be initialised before its utility library ILU.
    ilInit();
    iluInit();
}

RenderSystem::~RenderSystem()
{
    ilShutDown();
    shutdownResourceManagers();
    // Callers find no render system rather than one being destroyed.
    if (renderSystem_ == this)
        renderSystem_ = nullptr;
}

RenderWnd* RenderSystem::getWindow(size_t index) const
{
    DEBUG_CHECK(index < renderWnds_.size());
    if (index >= renderWnds_.size())
        return nullptr;
    return renderWnds_[index].get();
}

RenderWnd* RenderSystem::createWindow(const std::wstring& title, int32_t x, int32_t y,
                                      int32_t width, int32_t height)
{
    RenderWnd* window = createWindowImpl(title, x, y, width, height);
    // A back end that returns null leaves the list unchanged, and the caller gets the null.
    if (window)
        addWindow(window);
    return window;
}

void RenderSystem::addWindow(RenderWnd* window) { renderWnds_.push_back(RenderWndPtr(window)); }

void RenderSystem::closeWindow(RenderWnd* window) { wndsToClose_.push_back(RenderWndPtr(window)); }

// The windows stay listed until update() processes the queue; the copied references keep them
// alive until then.
void RenderSystem::closeAllWindows()
{
    for (const auto& window : renderWnds_)
        wndsToClose_.push_back(window);
}

// Hand over each stage once: a second shared_ptr made from the same raw pointer would delete it
// again.
void RenderSystem::addFrameRenderStage(FrameRenderStage* stage)
{
    frameRenderStages_.push_back(std::shared_ptr<FrameRenderStage>(stage));
}

void RenderSystem::turnOnFullscreen(RenderWnd* window, int32_t modeIndex)
{
    // The index is resolved to a size now, so update() needs no second look at the mode list.
    const ScreenSize mode = getDisplayMode(modeIndex);
    pendingFullscreen_ = PendingFullscreen{mode.width, mode.height, window};
}

void RenderSystem::turnOffFullscreen(uint32_t width, uint32_t height)
{
    pendingFullscreen_ = PendingFullscreen{width, height, nullptr};
}

int32_t RenderSystem::getDefaultDisplayModeIndex() { return getNumDisplayModes() - 1; }

// Searches from the end, so it expects modes listed from small to large. With 800x600, 1024x768
// and 1920x1080, a request for 1280x1024 gives index 1, while 640x480 fits none and gives index 2.
// An empty list gives -1.
int32_t RenderSystem::getBestDisplayModeIndex(uint32_t width, uint32_t height)
{
    const int32_t numModes = getNumDisplayModes();
    if (numModes < 1) {
        DEBUG_CHECK(numModes > 0);
        return numModes - 1;
    }
    for (int32_t i = numModes - 1; i >= 0; --i) {
        const ScreenSize mode = getDisplayMode(i);
        if (width >= mode.width && height >= mode.height)
            return i;
    }
    return numModes - 1;
}

// The frame is not owned; it is recorded first, so getRenderTarget() already returns it while the
// back end switches.
void RenderSystem::setRenderTarget(TextureFramePlain* frame)
{
    renderTarget_ = frame;
    setTextureRenderTarget(frame);
}

void RenderSystem::update(double)
{
    PROFILER_SCOPE_STATIC("RenderSystem::update", "");
    // Remembered so that only losing the last window quits; a system that has not had a window yet
    // keeps running.
    const bool hadWindows = !renderWnds_.empty();

    if (!frameRenderStages_.empty()) {
        beforeFrameStages();
        for (const auto& stage : frameRenderStages_)
            stage->render();
        afterFrameStages();
    }

    // Indexed: a window's message pump may add windows to the list.
    for (size_t i = 0; i < renderWnds_.size(); ++i) {
        // A copy rather than a reference: it survives a reallocation of the list and keeps the
        // window alive while it draws.
        RenderWndPtr window = renderWnds_[i];
        window->render();
    }

    // Released after the loop, so a window queued twice is looked up safely.
    std::vector<RenderWndPtr> closing;
    // Swapping leaves an empty queue, so a close requested while these windows are released waits
    // for the next update.
    closing.swap(wndsToClose_);
    for (const auto& window : closing)
        renderWnds_.erase(std::remove(renderWnds_.begin(), renderWnds_.end(), window),
                          renderWnds_.end());
    closing.clear();

    if (hadWindows && renderWnds_.empty())
        Core::instance().quit();

    if (pendingFullscreen_) {
        const PendingFullscreen pending = *pendingFullscreen_;
        // Reset before the switch, so a new request made during it is kept for the next update.
        pendingFullscreen_.reset();
        if (pending.window) {
            // The requested window may have been closed since; its pointer is only compared, not
            // dereferenced, until it is found in the list.
            const bool listed =
                std::any_of(renderWnds_.begin(), renderWnds_.end(),
                            [&](const RenderWndPtr& w) { return w.get() == pending.window; });
            if (listed)
                implTurnOnFullscreen(pending.window, ScreenSize{pending.width, pending.height});
        } else {
            implTurnOffFullscreen(ScreenSize{pending.width, pending.height});
        }
    }

    afterUpdate();
}
