// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/Level/level_background_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TLevelBackgroundView {

void AddLayer(const char* texturePath, int32_t x, int32_t y, int32_t z)
{
    LOG_PLACEHOLDER_CALL("TLevelBackgroundView::AddLayer");
}

void AddParticles(const char* effectFile, double startOffset)
{
    LOG_PLACEHOLDER_CALL("TLevelBackgroundView::AddParticles");
}

}  // namespace TLevelBackgroundView
