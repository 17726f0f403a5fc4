#pragma once
// The platform-neutral part of a window the renderer draws into: it passes
// the window's input on to the attached input handlers and draws its render
// stages once per frame between the platform's before- and after-operations.

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/noncopyable.hpp>

#include "callback/callback.h"
#include "engine/input_handler.h"
#include "engine/render_stage.h"
#include "intrusive_ptr/intrusive_ptr.h"

// A size in pixels: a client area or a display mode.
struct ScreenSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

inline bool operator==(const ScreenSize& a, const ScreenSize& b)
{
    return a.width == b.width && a.height == b.height;
}
inline bool operator!=(const ScreenSize& a, const ScreenSize& b) { return !(a == b); }

class RenderWnd : public virtual IntrusivePtrBase,
                  private boost::noncopyable,
                  public CallbackSystem<InputHandler, CallbackSystemDefaultTag> {
public:
    RenderWnd() = default;
    ~RenderWnd() override;

    virtual bool isMinimized() = 0;
    // Whether the stages are drawn this frame.
    virtual bool beforeRenderStages() = 0;
    virtual void afterRenderStages() = 0;
    virtual void setWindowRenderTarget() = 0;
    virtual void setCursorPosition(int32_t x, int32_t y) = 0;
    virtual void showCursor(bool show) = 0;
    virtual void setClientSize(int32_t width, int32_t height) = 0;
    virtual void setAspectRatio(float ratio) {}
    virtual void resetAspectRatio() {}
    // Stores the size, then tells every handler.
    virtual void onSize(uint32_t width, uint32_t height);
    virtual void onActivate(bool active);

    // The handler attached last is called first.
    void attachInputHandler(InputHandler* handler, bool managed);
    void detachInputHandler(InputHandler* handler);

    bool isInside(uint32_t x, uint32_t y) const { return x < width_ && y < height_; }

    void notifyChar(int32_t code);
    void notifyKeyDown(int32_t key);
    void notifyKeyUp(int32_t key);
    void notifyMouseMove(uint32_t x, uint32_t y);
    void notifyLeftButtonDown(uint32_t x, uint32_t y);
    void notifyLeftButtonUp(uint32_t x, uint32_t y);
    void notifyRightButtonDown(uint32_t x, uint32_t y);
    void notifyRightButtonUp(uint32_t x, uint32_t y);
    void notifyMiddleButtonDown(uint32_t x, uint32_t y);
    void notifyMiddleButtonUp(uint32_t x, uint32_t y);
    void notifyMouseWheel(int32_t delta, uint32_t x, uint32_t y);

    // Takes ownership of the stage and appends it.
    void addRenderStage(RenderStage* stage);
    void clearRenderStages();
    size_t getNumRenderStages() const { return renderStages_.size(); }

    // Draws the stages between the before- and after-operations.
    void render();

    uint32_t getWidth() const { return width_; }
    uint32_t getHeight() const { return height_; }
    uint32_t getLastMouseX() const { return lastMouseX_; }
    uint32_t getLastMouseY() const { return lastMouseY_; }

    // Input on/off, and a nestable suspension: events are dropped while input
    // is off or suspended.
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }
    void suspendInput() { ++inputSuspendCount_; }
    void resumeInput() { --inputSuspendCount_; }
    int32_t getInputSuspendCount() const { return inputSuspendCount_; }

private:
    bool acceptsInput() const { return inputEnabled_ && inputSuspendCount_ == 0; }
    template <class Operation>
    void notifyButton(Operation operation, uint32_t x, uint32_t y);

    uint32_t width_ = 0;
    uint32_t height_ = 0;
    std::vector<std::shared_ptr<RenderStage>> renderStages_;
    bool inputEnabled_ = true;
    int32_t inputSuspendCount_ = 0;
    uint32_t lastMouseX_ = 0;
    uint32_t lastMouseY_ = 0;
};

using RenderWndPtr = IntrusivePtr<RenderWnd>;
