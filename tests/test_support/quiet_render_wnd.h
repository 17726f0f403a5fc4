#pragma once
// A render window that draws nothing and ignores the platform operations:
// for tests of code that attaches input handlers or render stages to one.

#include "engine/render_wnd.h"

class QuietRenderWnd : public RenderWnd {
public:
    bool isMinimized() override { return false; }
    bool beforeRenderStages() override { return false; }
    void afterRenderStages() override {}
    void setWindowRenderTarget() override {}
    void setCursorPosition(int32_t, int32_t) override {}
    void showCursor(bool) override {}
    void setClientSize(int32_t, int32_t) override {}
};
