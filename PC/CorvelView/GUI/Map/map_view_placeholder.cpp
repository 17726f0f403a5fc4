// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GUI/Map/map_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TMapView {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TMapView::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TMapView::Shutdown");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TMapView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TMapView::Render");
}

void Show()
{
    LOG_PLACEHOLDER_CALL("TMapView::Show");
}

void UncheckAllLocations()
{
    LOG_PLACEHOLDER_CALL("TMapView::UncheckAllLocations");
}

// The map reads as closed even right after Show, because no shown state is kept here; code that
// waits for an open map to close is not held up.
bool IsShown()
{
    LOG_PLACEHOLDER_CALL("TMapView::IsShown");
    return false;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TMapView::SetInput");
}

// The name is not looked at, so neither the slot limits nor the refusal of a repeated name apply,
// and a null pointer is not followed.
void OpenNewRegion(const char* region)
{
    LOG_PLACEHOLDER_CALL("TMapView::OpenNewRegion");
}

void OpenNewLocation(const char* location)
{
    LOG_PLACEHOLDER_CALL("TMapView::OpenNewLocation");
}

void SetCurrentRegion(const char* region)
{
    LOG_PLACEHOLDER_CALL("TMapView::SetCurrentRegion");
}

void SetActiveRegion(const char* region)
{
    LOG_PLACEHOLDER_CALL("TMapView::SetActiveRegion");
}

void SetActiveLocation(const char* location)
{
    LOG_PLACEHOLDER_CALL("TMapView::SetActiveLocation");
}

// Nothing is written, and the three partial saves below are not called from here; each of them
// logs only for itself.
void Save()
{
    LOG_PLACEHOLDER_CALL("TMapView::Save");
}

void SaveRegions()
{
    LOG_PLACEHOLDER_CALL("TMapView::SaveRegions");
}

void SaveLocations()
{
    LOG_PLACEHOLDER_CALL("TMapView::SaveLocations");
}

void SaveCurrentRegion()
{
    LOG_PLACEHOLDER_CALL("TMapView::SaveCurrentRegion");
}

}  // namespace TMapView
