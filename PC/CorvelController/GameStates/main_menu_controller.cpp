/*
 * Decides first whether the program quits, then feeds the main menu. Quitting needs a finished
 * game and a message box result of 0; otherwise the result is reset, so an old answer cannot count
 * later.
 */
#include "CorvelController/GameStates/main_menu_controller.h"

#include <cstring>

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "engine/core.h"

namespace TMainMenuController {

void Update(TCorvelModel&, TCorvelView&)
{
    // The game's end: the last message box was answered with 0, so the game quits.
    if (std::strcmp(TGameParameters::GetParameter("game_is_over"), "yes") == 0 &&
        TMessageBoxView::GetLastResult() == 0)
        Core::instance().quit();
    else
        TMessageBoxView::ResetLastResult();
    // An overlay's clear still lets a pointer move through, so this test is what keeps the menu
    // from reacting to the pointer underneath it.
    if (TMessageBoxView::IsShown() || TOptionsView::IsShown() || TProfilesScreenView::IsShown())
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TMainMenuView::SetInput(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

void Initialize() {}

void Shutdown() {}

}  // namespace TMainMenuController
