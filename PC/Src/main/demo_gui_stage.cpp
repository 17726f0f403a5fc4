#include "demo_gui_stage.h"

#include <algorithm>

#include "engine/gui/gui_manager.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"

DemoGuiStage::DemoGuiStage(RenderWnd& window)
    : gui_(Gui::GuiManager::loadLayout(window, "demo_gui", "gui/demo.xml")), last_(std::chrono::steady_clock::now())
{
    window.attachInputHandler(this, false);
}

DemoGuiStage::~DemoGuiStage() = default;

void DemoGuiStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    gui_->update(dt);
    // Over the scene whatever depths its nodes had.
    RenderSystem::instance()->clear(kClearDepth, 0xFF000000u, 1.0f);
    gui_->render();
}

void DemoGuiStage::onChar(RenderWnd&, int32_t code) { gui_->onKeyEvent(2, code); }
void DemoGuiStage::onKeyDown(RenderWnd&, int32_t key) { gui_->onKeyEvent(0, key); }
void DemoGuiStage::onKeyUp(RenderWnd&, int32_t key) { gui_->onKeyEvent(1, key); }

void DemoGuiStage::onMouseMove(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(6, static_cast<int>(x), static_cast<int>(y));
}

void DemoGuiStage::onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(0, static_cast<int>(x), static_cast<int>(y));
}

void DemoGuiStage::onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(1, static_cast<int>(x), static_cast<int>(y));
}

void DemoGuiStage::onRightButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    gui_->onMouseEvent(3, static_cast<int>(x), static_cast<int>(y));
}
