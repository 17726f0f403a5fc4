/*
 * Answers for the screens and overlays out of one shared record, so a test can drive the
 * controllers without any real view. A query such as IsShown returns a flag the test has set,
 * while the functions that receive input append a line to the shared call list in the order the
 * controllers call them. Two of them also change the flags: finishing the tutorial and stopping a
 * cut scene hide what they end, so later queries in the same update see it gone.
 */
#include "controller_doubles.h"

#include "CorvelController/GameStates/level_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"

ControllerDoubles& Doubles()
{
    static ControllerDoubles doubles;
    return doubles;
}

namespace {

void record(const std::string& name, const std::vector<int64_t>& values = {})
{
    // Each value follows the name after one space: "TMapView::SetInput" with {1, 10, 20} becomes
    // "TMapView::SetInput 1 10 20". Without values the line is the bare name. The tests compare
    // whole strings, so this format is part of their expectations.
    std::string line = name;
    for (int64_t value : values)
        line += " " + std::to_string(value);
    Doubles().calls.push_back(line);
}

}  // namespace

// The name has to be a string literal, because it is joined to "::SetInput" by literal
// concatenation. Use it inside the namespace that needs the function, with the same name.
#define RECORD_POINTER(name) \
    void SetInput(int32_t kind, int32_t x, int32_t y) { record(name "::SetInput", {kind, x, y}); }

namespace TOptionsView {
int32_t IsShown() { return Doubles().options; }
RECORD_POINTER("TOptionsView")
}  // namespace TOptionsView

namespace TMessageBoxView {
bool IsShown() { return Doubles().messageBox; }
RECORD_POINTER("TMessageBoxView")
int32_t GetLastResult() { return Doubles().lastMessageBoxResult; }
void ResetLastResult()
{
    record("TMessageBoxView::ResetLastResult");
    // -1 stands for no answer, since 0 is already a real result.
    Doubles().lastMessageBoxResult = -1;
}
}  // namespace TMessageBoxView

namespace TTutorialView {
bool IsShown() { return Doubles().tutorial; }
// Nothing stands over it.
bool IsHeldBack() { return false; }
// The tutorial shows from before the click, so the click is its own.
bool TakesClose() { return Doubles().tutorial; }
RECORD_POINTER("TTutorialView")
void OnFinished()
{
    // What the closing sees of the frame's input.
    record("TTutorialView::OnFinished", {TInputListener::WasLeftButtonReleased()});
    // Cleared only after the call is recorded.
    Doubles().tutorial = false;
}
}  // namespace TTutorialView

namespace TMapView {
bool IsShown() { return Doubles().map; }
RECORD_POINTER("TMapView")
}  // namespace TMapView

namespace TRatView {
bool IsVisible() { return Doubles().rat; }
void SetMouseState(int32_t kind, int32_t x, int32_t y)
{
    record("TRatView::SetMouseState", {kind, x, y});
}
}  // namespace TRatView

namespace TJournalView {
bool IsShown() { return Doubles().journal; }
RECORD_POINTER("TJournalView")
}  // namespace TJournalView

namespace THudView {
RECORD_POINTER("THudView")
}  // namespace THudView

namespace TCutScenesRenderer {
bool IsShown() { return Doubles().cutScene; }
RECORD_POINTER("TCutScenesRenderer")
void StopScene()
{
    record("TCutScenesRenderer::StopScene");
    // A scene stopped once stays hidden until the test sets the flag again.
    Doubles().cutScene = false;
}
}  // namespace TCutScenesRenderer

namespace TReactiveText {
RECORD_POINTER("TReactiveText")
void SetClick(int32_t x, int32_t y, bool panelBeneath)
{
    record("TReactiveText::SetClick", {x, y, panelBeneath ? 1 : 0});
}
// The position is ignored; the flag alone decides.
bool IsOverPopup(int32_t, int32_t) { return Doubles().overBubble; }
}  // namespace TReactiveText

namespace TMainMenuView {
RECORD_POINTER("TMainMenuView")
}  // namespace TMainMenuView

namespace TProfilesScreenView {
int32_t IsShown() { return Doubles().profiles; }
int32_t IsCreateDialogShown() { return Doubles().createDialog; }
RECORD_POINTER("TProfilesScreenView")
void SetCharInput(int32_t kind, uint32_t code)
{
    record("TProfilesScreenView::SetCharInput", {kind, code});
}
int32_t HasEnteredName() { return Doubles().enteredName; }
int32_t IsNameTaken() { return Doubles().nameTaken; }
void EnableCreateButton(bool enabled)
{
    record("TProfilesScreenView::EnableCreateButton", {enabled});
}
void OnEnterName() { record("TProfilesScreenView::OnEnterName"); }
void ExplainRefusedName() { record("TProfilesScreenView::ExplainRefusedName"); }
void CloseProfilesList() { record("TProfilesScreenView::CloseProfilesList"); }
}  // namespace TProfilesScreenView

namespace TTrophyRoomView {
RECORD_POINTER("TTrophyRoomView")
}  // namespace TTrophyRoomView

namespace TSocialCardsView {
RECORD_POINTER("TSocialCardsView")
}  // namespace TSocialCardsView

namespace TTrophyCutScenesViewerView {
RECORD_POINTER("TTrophyCutScenesViewerView")
}  // namespace TTrophyCutScenesViewerView

// The level records only what it was left of the click.
namespace TLevelController {
void Update()
{
    // Pressed comes first, then released, both read at the moment of the call. "0 1" therefore
    // means a release got through, and "0 0" that an earlier controller took it.
    record("TLevelController::Update", {TInputListener::WasLeftButtonPressed(),
                                        TInputListener::WasLeftButtonReleased()});
}
}  // namespace TLevelController
