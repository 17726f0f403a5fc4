// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TProfilesScreenView {

// The functions in this namespace keep no state between calls, so their order does not matter here
// and nothing set through one can be read back through another.
void Initialize()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::Shutdown");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::Update");
}

// Returns 0 on every call, so a caller that tests it goes on as if no profiles screen were open.
int32_t IsShown()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::IsShown");
    return 0;
}

int32_t IsCreateDialogShown()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::IsCreateDialogShown");
    return 0;
}

// The event is dropped: the kind and the point are not stored for a later Update.
void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::SetInput");
}

void SetCharInput(int32_t kind, uint32_t code)
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::SetCharInput");
}

// Returns 0, the same answer as for a name box left empty, so no typed name is ever reported.
int32_t HasEnteredName()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::HasEnteredName");
    return 0;
}

int32_t IsNameTaken()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::IsNameTaken");
    return 0;
}

void EnableCreateButton(bool enabled)
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::EnableCreateButton");
}

void OnEnterName()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::OnEnterName");
}

void RefreshProfilesList()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::RefreshProfilesList");
}

void OnClickSlot0()
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenView::OnClickSlot0");
}

}  // namespace TProfilesScreenView
