#include "CorvelController/GameStates/profiles_screen_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"

namespace TProfilesScreenController {

namespace {

constexpr int32_t kCharacterKind = 2;
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kSpace = 32;
// A profile name holds at most this many characters.
constexpr int32_t kMaxNameLength = 10;

bool isNameCharacter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == kBackspace || c == kEnter || c == kSpace;
}

void passTypedCharacter()
{
    const int32_t typed = TProfilesScreenView::HasEnteredName();
    const bool taken = TProfilesScreenView::IsNameTaken() == 1;
    if (taken)
        TProfilesScreenView::EnableCreateButton(false);
    uint32_t c = TInputListener::GetLastChar();
    if (typed < kMaxNameLength) {
        // A name starts with a letter or digit: spaces before it would make
        // a name that shows as nothing.
        if (!isNameCharacter(c) || (c == kSpace && typed == 0))
            c = 0;
        if (typed > 0 && c == kEnter && !taken)
            TProfilesScreenView::OnEnterName();
        else if (c == kEnter)
            TProfilesScreenView::ExplainRefusedName();
        if (typed > 0 && !taken)
            TProfilesScreenView::EnableCreateButton(true);
        if (typed == 0)
            TProfilesScreenView::EnableCreateButton(false);
        TProfilesScreenView::SetCharInput(kCharacterKind, c);
        return;
    }
    // A full name: only removing a character or creating the profile.
    if (c == kBackspace)
        TProfilesScreenView::SetCharInput(kCharacterKind, kBackspace);
    else if (c == kEnter && !taken)
        TProfilesScreenView::OnEnterName();
    else {
        // Anything else is swallowed; a refused Enter is answered with why.
        if (c == kEnter)
            TProfilesScreenView::ExplainRefusedName();
        TProfilesScreenView::SetCharInput(kCharacterKind, 0);
    }
}

}  // namespace

void Update(TCorvelModel&, TCorvelView&)
{
    if (TProfilesScreenView::IsShown() != 1)
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TProfilesScreenView::SetInput(event.kind, event.x, event.y);
    if (TProfilesScreenView::IsCreateDialogShown())
        passTypedCharacter();
    // Esc closes the list as its close button does; the dialogs keep theirs.
    else if (TInputListener::WasEscapeReleased())
        TProfilesScreenView::CloseProfilesList();
    TInputListener::ResetFrameInput();
}

}  // namespace TProfilesScreenController
