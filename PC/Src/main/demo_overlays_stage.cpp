/*
 * Hosts three global overlays, a message box, reactive texts and the tutorial, and shares the
 * window's input among them. Pointer events go through one function that decides who receives
 * them, with a shown tutorial shutting out the other two. The frame opens the first overlays once,
 * then steps all three and draws them.
 */
#include "demo_overlays_stage.h"

#include <algorithm>

#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/render_wnd.h"

DemoOverlaysStage::DemoOverlaysStage(RenderWnd& window) : last_(std::chrono::steady_clock::now())
{
    TMessageBoxView::Initialize();
    TReactiveText::Initialize();
    TTutorialView::Initialize();
    window.attachInputHandler(this, false);
}

DemoOverlaysStage::~DemoOverlaysStage()
{
    // Shut down in the reverse of the order they were built in.
    TTutorialView::Shutdown();
    TReactiveText::Shutdown();
    TMessageBoxView::Shutdown();
}

void DemoOverlaysStage::pointer(int32_t kind, uint32_t x, uint32_t y)
{
    // A shown tutorial takes the pointer; a left release closes it.
    if (TTutorialView::IsShown()) {
        TTutorialView::SetInput(kind, int32_t(x), int32_t(y));
        if (kind == 1)
            TTutorialView::OnFinished();
        return;
    }
    // The box gets events only while open, the texts get them whether or not the box is open.
    if (TMessageBoxView::IsShown())
        TMessageBoxView::SetInput(kind, int32_t(x), int32_t(y));
    TReactiveText::SetInput(kind, int32_t(x), int32_t(y));
}

void DemoOverlaysStage::onMouseMove(RenderWnd&, uint32_t x, uint32_t y)
{
    pointer(6, x, y);
}

void DemoOverlaysStage::onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y)
{
    pointer(0, x, y);
}

void DemoOverlaysStage::onKeyDown(RenderWnd&, int32_t key)
{
    if (key == kHelpKey)
        TTutorialView::Show("welcome");
}

void DemoOverlaysStage::onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    // Tested before the release is passed on, because pointer() ends the tutorial on it. A test
    // made afterwards could find the tutorial gone and let the same release click a text beneath
    // it.
    if (TTutorialView::IsShown()) {
        pointer(1, x, y);
        return;
    }
    pointer(1, x, y);
    TReactiveText::SetClick(int32_t(x), int32_t(y));
}

void DemoOverlaysStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    // After a pause of two seconds the overlays move on by 0.5, so a fade is not skipped over.
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    // The overlays open once the main loop runs, as they do from the game's views.
    if (!opened_) {
        // Only this first opening is guarded; F1 can show the tutorial any number of times.
        opened_ = true;
        TMessageBoxView::Show("test");
        TReactiveText::Show("dialogs/welcome", "corvel", "", "welcome", kWelcomeSeconds);
    }
    TReactiveText::Update(dt);
    TMessageBoxView::Update(dt);
    TTutorialView::Update(dt);
    // Later draws land on top: the box covers the texts, and the tutorial covers both, matching
    // its first claim on the pointer.
    TReactiveText::Render();
    TMessageBoxView::Render();
    TTutorialView::Render();
}
