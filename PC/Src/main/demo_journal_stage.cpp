/*
 * Connects the window to the global journal view, whose lifetime is that of this stage. Key and
 * pointer handlers pass events on as they arrive, while the frame steps the journal and then draws
 * it.
 */
#include "demo_journal_stage.h"

#include <algorithm>

#include "CorvelView/Journal/journal_view.h"
#include "engine/render_wnd.h"

DemoJournalStage::DemoJournalStage(RenderWnd& window) : last_(std::chrono::steady_clock::now())
{
    TJournalView::Initialize();
    window.attachInputHandler(this, false);
}

DemoJournalStage::~DemoJournalStage()
{
    TJournalView::Shutdown();
}

// The kinds sent here are 0 for a left press, 1 for a left release and 6 for a move. Events that
// come while the book is closed are dropped, not kept for its opening.
void DemoJournalStage::pointer(int32_t kind, uint32_t x, uint32_t y)
{
    if (TJournalView::IsShown())
        TJournalView::SetInput(kind, int32_t(x), int32_t(y));
}

void DemoJournalStage::onChar(RenderWnd&, int32_t code)
{
    if (code == 'j' || code == 'J')
        TJournalView::Show();
}

void DemoJournalStage::onMouseMove(RenderWnd&, uint32_t x, uint32_t y)
{
    pointer(6, x, y);
}

void DemoJournalStage::onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y)
{
    pointer(0, x, y);
}

void DemoJournalStage::onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    pointer(1, x, y);
}

void DemoJournalStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    // Capped at half a second, so a long pause does not make the journal jump.
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    // Records are placed only while the main loop runs.
    if (!filled_) {
        // Set on the first frame and never cleared, so the records are added once per stage.
        filled_ = true;
        for (const char* record : {"GUI/Journal/records/lantern.gui", "GUI/Journal/records/key.gui",
                                   "GUI/Journal/records/hill.gui"})
            TJournalView::AddRecord(record, true);
    }
    TJournalView::Update(dt);
    TJournalView::Render();
}
