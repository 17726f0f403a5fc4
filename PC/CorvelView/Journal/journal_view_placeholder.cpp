// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Journal/journal_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TJournalView {

void InitializeSystem()
{
    LOG_PLACEHOLDER_CALL("TJournalView::InitializeSystem");
}

void ShutdownSystem()
{
    LOG_PLACEHOLDER_CALL("TJournalView::ShutdownSystem");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TJournalView::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TJournalView::Shutdown");
}

// Ignores the elapsed time and answers 0 on every call, so a caller sees no progress or change of
// state from here.
int32_t Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TJournalView::Update");
    return 0;
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TJournalView::Render");
}

// No operation here keeps any state, so the answer stays false even after ShowTutorialPage has
// been called.
bool IsShown()
{
    LOG_PLACEHOLDER_CALL("TJournalView::IsShown");
    return false;
}

// SetInput drops the input it is given, so no click can be reported from here and the answer is
// the constant false.
bool WasHintClicked()
{
    LOG_PLACEHOLDER_CALL("TJournalView::WasHintClicked");
    return false;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TJournalView::SetInput");
}

void AddRecord(const char* name, int32_t flag)
{
    LOG_PLACEHOLDER_CALL("TJournalView::AddRecord");
}

void AddTutorialRecord(const char* name)
{
    LOG_PLACEHOLDER_CALL("TJournalView::AddTutorialRecord");
}

// The arguments are not stored, so a later SetHintDisabled has nothing to undo and needs no
// matching call before it.
void SetHintEnabled(const char* text, const char* path, int32_t value)
{
    LOG_PLACEHOLDER_CALL("TJournalView::SetHintEnabled");
}

void SetHintDisabled(const char* name)
{
    LOG_PLACEHOLDER_CALL("TJournalView::SetHintDisabled");
}

void ShowTutorialPage()
{
    LOG_PLACEHOLDER_CALL("TJournalView::ShowTutorialPage");
}

// Writes nothing, because AddRecord keeps no record that could be saved.
void Save()
{
    LOG_PLACEHOLDER_CALL("TJournalView::Save");
}

void SaveTutorialRecords()
{
    LOG_PLACEHOLDER_CALL("TJournalView::SaveTutorialRecords");
}

}  // namespace TJournalView
