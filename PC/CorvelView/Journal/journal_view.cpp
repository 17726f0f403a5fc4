// The journal module's settings and what it answers from them.

#include "CorvelView/Journal/journal_view.h"

#include "CorvelView/Journal/journal_settings.h"

namespace TJournalView {

namespace {

TJournalSettings gSettings;

}  // namespace

TJournalSettings& GetSettings()
{
    return gSettings;
}

int32_t GetHintListLeftBottomX()
{
    return gSettings.hintListLeftBottomX;
}

int32_t GetHintListLeftBottomY()
{
    return gSettings.hintListLeftBottomY;
}

int32_t GetHintListStep()
{
    return gSettings.hintListStep;
}

}  // namespace TJournalView
