#pragma once
// One pass drawn into a render window each frame, and the render system's
// per-frame passes drawn before the windows.

class RenderWnd;

class RenderStage {
public:
    RenderStage() = default;
    RenderStage(const RenderStage&) = delete;
    RenderStage& operator=(const RenderStage&) = delete;
    virtual ~RenderStage() = default;

    // Draws the stage.
    virtual void render() = 0;
    // Spare hook with nothing to do by default.
    virtual void invalidate() {}

    // The window the stage was added to (null before).
    RenderWnd* getRenderWnd() const { return renderWnd_; }

private:
    friend class RenderWnd;
    RenderWnd* renderWnd_ = nullptr;
};

class FrameRenderStage {
public:
    virtual ~FrameRenderStage() = default;
    virtual void render() = 0;
};
