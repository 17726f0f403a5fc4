// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GUI/Hud/inventory_fly_view.h"

#include "CorvelModel/inventory_model.h"
#include "CorvelModel/placeholder_log.h"

namespace TInventoryFlyView {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TInventoryFlyView::Initialize");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TInventoryFlyView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TInventoryFlyView::Render");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TInventoryFlyView::Shutdown");
}

void AddFlyingItem(const char* item, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TInventoryFlyView::AddFlyingItem");
    TInventoryModel::AddItemToInventory(item);
}

}  // namespace TInventoryFlyView
