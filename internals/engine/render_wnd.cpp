/*
 * Filters window events and passes them to the attached handlers, and runs the window's stages for
 * a frame. Key and character events depend only on whether input is accepted, while mouse events
 * must also lie inside the size last stored by onSize(). Size and activation notices skip both
 * tests.
 */
#include "engine/render_wnd.h"

RenderWnd::~RenderWnd() = default;

void RenderWnd::onSize(uint32_t width, uint32_t height)
{
    // Stored first, so handlers that ask for the size, and isInside(), already use the new one.
    width_ = width;
    height_ = height;
    dispatch(&InputHandler::onResize, *this);
}

void RenderWnd::onActivate(bool active) { dispatch(&InputHandler::onActivate, *this, active); }

void RenderWnd::attachInputHandler(InputHandler* handler, bool managed) { attach(handler, managed); }

void RenderWnd::detachInputHandler(InputHandler* handler) { detach(handler); }

void RenderWnd::notifyChar(int32_t code)
{
    if (acceptsInput())
        dispatch(&InputHandler::onChar, *this, code);
}

void RenderWnd::notifyKeyDown(int32_t key)
{
    if (acceptsInput())
        dispatch(&InputHandler::onKeyDown, *this, key);
}

void RenderWnd::notifyKeyUp(int32_t key)
{
    if (acceptsInput())
        dispatch(&InputHandler::onKeyUp, *this, key);
}

void RenderWnd::notifyMouseMove(uint32_t x, uint32_t y)
{
    // At width 800, x = 799 is inside and 800 is not; a negative coordinate converted to unsigned
    // becomes huge and is dropped too.
    if (!isInside(x, y))
        return;
    // The position is tracked even while input is off or suspended.
    lastMouseX_ = x;
    lastMouseY_ = y;
    if (acceptsInput())
        dispatch(&InputHandler::onMouseMove, *this, x, y);
}

// Shared by the six button notices, which differ only in the handler method passed in.
template <class Operation>
void RenderWnd::notifyButton(Operation operation, uint32_t x, uint32_t y)
{
    if (isInside(x, y) && acceptsInput())
        dispatch(operation, *this, x, y);
}

void RenderWnd::notifyLeftButtonDown(uint32_t x, uint32_t y)
{
    notifyButton(&InputHandler::onLeftButtonDown, x, y);
}

void RenderWnd::notifyLeftButtonUp(uint32_t x, uint32_t y)
{
    notifyButton(&InputHandler::onLeftButtonUp, x, y);
}

void RenderWnd::notifyRightButtonDown(uint32_t x, uint32_t y)
{
    notifyButton(&InputHandler::onRightButtonDown, x, y);
}

void RenderWnd::notifyRightButtonUp(uint32_t x, uint32_t y)
{
    notifyButton(&InputHandler::onRightButtonUp, x, y);
}

void RenderWnd::notifyMiddleButtonDown(uint32_t x, uint32_t y)
{
    notifyButton(&InputHandler::onMiddleButtonDown, x, y);
}

void RenderWnd::notifyMiddleButtonUp(uint32_t x, uint32_t y)
{
    notifyButton(&InputHandler::onMiddleButtonUp, x, y);
}

void RenderWnd::notifyMouseWheel(int32_t delta, uint32_t x, uint32_t y)
{
    if (isInside(x, y) && acceptsInput())
        dispatch(&InputHandler::onMouseWheel, *this, delta, x, y);
}

void RenderWnd::addRenderStage(RenderStage* stage)
{
    stage->renderWnd_ = this;
    renderStages_.push_back(std::shared_ptr<RenderStage>(stage));
}

// Not to be called by a stage while render() walks this list, as that would invalidate the loop.
void RenderWnd::clearRenderStages() { renderStages_.clear(); }

void RenderWnd::render()
{
    if (beforeRenderStages()) {
        for (const auto& stage : renderStages_)
            stage->render();
    }
    // Runs even when the stages were skipped, so an implementation must cope with a frame in which
    // nothing was drawn.
    afterRenderStages();
}
