/*
 * Shared base for the puzzles: it runs a puzzle's script instance, turns raw mouse input into
 * clicks, and draws the scene, GUI and overlays in a fixed order. A frame description passed to
 * the constructor selects the script, reward box, skip layout, cheats and tutorials, and virtual
 * hooks let a puzzle replace single steps. ReadPointer stores the pointer and the clicked target,
 * which PassPointer and the puzzle's own code then use, so it has to run before them in a frame. A
 * finish goes through the reward box: ShowReward opens it, and CheckRewardClosed later sends
 * "onFinish" to the script.
 */
#include "CorvelView/Minigames/mini_game.h"

#include <algorithm>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/Minigames/mini_game_render_stage.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/progress_indicator.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_ortho.h"
#include "logger/logger.h"

namespace {

// Virtual keys of the use-cheats keys.
const uint32_t kKeyF1 = 112;
const uint32_t kKeyF7 = 118;
const uint32_t kKeyF8 = 119;

const char* const kSkipProgress = "skip_progress";
const char* const kSkipButton = "skip_button";

// Asks the game for its model at each call, so no reference is kept between uses.
TCorvelModel& model()
{
    return TCorvelGame::Instance().GetModel();
}

}  // namespace

TMiniGame::TMiniGame(const TFrame& frame) : frame_(frame) {}

TMiniGame::~TMiniGame() = default;

void TMiniGame::ControllerEnter()
{
    StartScript();
}

int32_t TMiniGame::GetCursorKind() const
{
    // The exit arrow needs more than the exit test: an open journal or a puzzle that may not be
    // left now also gives the idle cursor.
    if (PassesExitTest(TCursorView::GetX(), TCursorView::GetY()) && !TJournalView::IsShown() && CanLeave())
        return TCursorKind::GoDown;
    return TCursorKind::Idle;
}

const char* TMiniGame::GetRewardBox() const
{
    return frame_.rewardBox;
}

// Does nothing without a script instance, which is the case when StartScript found no script
// manager or no machine for this puzzle.
void TMiniGame::SendFinish()
{
    if (script_)
        script_->executeEvent("onFinish", LuaEventArgs::quote("").c_str());
}

bool TMiniGame::IsOverExitSprite(int32_t x, int32_t y) const
{
    return exitSprite_ && exitSprite_->HitTest(x, y);
}

// The sprite hit alone is not enough: the HUD, the message box and the options each block the exit
// while they cover it. Both the cursor and the press target use this test, so the arrow and the
// click agree.
bool TMiniGame::PassesExitTest(int32_t x, int32_t y) const
{
    return IsOverExitSprite(x, y) && THudView::IsCursorOverHud() == 0 && !TMessageBoxView::IsShown() &&
           TOptionsView::IsShown() == 0;
}

// Out-of-range steps are logged and clamped, so -1 becomes 0 and kSkipSteps + 1 becomes
// kSkipSteps. The time gathered towards the next step is discarded. The widgets are not touched
// here; showSkipProgress brings them up to date.
void TMiniGame::SetSkipStep(int32_t step)
{
    const int32_t clamped = std::clamp(step, 0, kSkipSteps);
    if (clamped != step)
        LOG_MESSAGE(3, "TMiniGame: skip step %i outside 0 .. %i, taken as %i", step, kSkipSteps, clamped);
    skipStep_ = clamped;
    skipSeconds_ = 0.0;
}

void TMiniGame::ResetSkipStep()
{
    skipStep_ = 0;
    skipSeconds_ = 0.0;
}

void TMiniGame::Render()
{
    if (scene_)
        scene_->render();
    // Only depth is cleared, so the scene's picture stays while the GUI and overlays draw over it
    // whatever depth the scene wrote. The second clear does the same for the cursor, which comes
    // last and lies on top.
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    RenderGuis();
    RenderOverlays();
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    TCursorView::Render();
}

void TMiniGame::StartScript()
{
    // The old instance goes first, so after an early return below no script of an earlier visit is
    // left to receive events.
    script_.reset();
    cheatFinished_ = false;
    // A press made before the puzzle was entered ends no click in it.
    press_.forget();
    clicked_ = nullptr;
    LuaFsmMan* scripts = LuaFsmMan::existing();
    LuaFsm* fsm = scripts && frame_.scriptMachine ? scripts->loadResource(frame_.scriptMachine) : nullptr;
    if (!fsm)
        return;
    script_.reset(fsm->createInst());
    // The state is set before "onEnter" is sent, so the event is handled in the configured start
    // state. A null state name is passed as an empty string.
    script_->setState(frame_.scriptState ? frame_.scriptState : "");
    if (frame_.sendEnter)
        script_->executeEvent("onEnter", LuaEventArgs::quote("").c_str());
}

// A click is a press and a release on the same target, compared by address. The press is handled
// before the release: if both arrive in one frame over the exit, press_ first stores exitSprite_
// and the release then matches it, so clicked_ is set in that same frame.
void TMiniGame::ReadPointer()
{
    const TPointerEvent event = TPointerEvent::Read();
    pointerKind_ = event.kind;
    pointerX_ = event.x;
    pointerY_ = event.y;
    // A press and its release may reach one frame together; the pointer
    // event then tells the press alone, but the click is made all the same.
    if (TInputListener::WasLeftButtonPressed())
        press_.press(PressTargetAt(event.x, event.y));
    // Cleared on each read, so a click lasts for one frame only.
    clicked_ = nullptr;
    if (TInputListener::WasLeftButtonReleased()) {
        const void* target = PressTargetAt(event.x, event.y);
        if (press_.release(target))
            clicked_ = target;
    } else if (!TInputListener::IsLeftButtonDown()) {
        // The button is up and no release was reported this frame, so the stored press is stale.
        // Kept, it could pair with a later release and make a false click.
        press_.forget();
    }
}

void TMiniGame::PassPointer(Gui::GuiManager& gui, double seconds) const
{
    // A box over the puzzle (its reward among them) takes the pointer: no
    // button of the puzzle stays lit under it.
    if (TMessageBoxView::IsShown() || TOptionsView::IsShown()) {
        // The GUI still gets its update, so its timing runs on under the box; only the mouse event
        // is held back.
        gui.pointerAway();
        gui.update(seconds);
        return;
    }
    gui.update(seconds);
    gui.onMouseEvent(pointerKind_, pointerX_, pointerY_, 0);
}

// The returned address serves only as an identity for matching press and release. A puzzle with
// more clickable things overrides this, and must return the same address for the same thing in
// both calls.
const void* TMiniGame::PressTargetAt(int32_t x, int32_t y) const
{
    return PassesExitTest(x, y) ? exitSprite_ : nullptr;
}

void TMiniGame::CheckLevelChange()
{
    // Applied before the question below, so a level requested earlier in this frame is taken into
    // account at once.
    TLevelsManager::ApplyRequestedLevel();
    if (TLevelsManager::ShouldChangeLevel() == 1)
        model().RequestState(GameState::LoadingScreen, 1);
}

void TMiniGame::ShowReward()
{
    if (const char* box = GetRewardBox())
        TMessageBoxView::Show(box);
}

// Meant to be polled after ShowReward. A last result of 0 counts as the closed box: the script
// gets "onFinish" and the caller learns it by true. Other results leave the script alone.
bool TMiniGame::CheckRewardClosed()
{
    if (TMessageBoxView::GetLastResult() != 0)
        return false;
    SendFinish();
    return true;
}

void TMiniGame::CreateScene()
{
    scene_.reset();
    if (gRenderWnd)
        scene_ = std::make_unique<Scene2d>(*gRenderWnd, "", true);
}

void TMiniGame::FreeScene()
{
    scene_.reset();
}

void TMiniGame::UpdateScene(double seconds)
{
    if (scene_)
        scene_->update(seconds);
}

void TMiniGame::EnterSkipBar(bool shownWhileCondition)
{
    skipGui_.reset();
    if (!frame_.skipLayout || !gRenderWnd)
        return;
    skipGui_.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "", frame_.skipLayout));
    skipGui_->attachWidgetCallback(Gui::WidgetId(kSkipButton),
                                   new Gui::WidgetClickReaction([this] { OnSkipClick(); }), true);
    // The gauge and the button's state are given again to a reloaded layout.
    const auto reloaded = [this] { showSkipProgress(); };
    skipGui_->attachCallback(new Gui::GuiReloadedReaction<decltype(reloaded)>(reloaded), true);
    showSkipProgress();
    if (shownWhileCondition) {
        // Visibility is decided once, here on entry; UpdateSkipBar tests the condition again for
        // counting but does not show or hide the widgets.
        const bool shown = SkipConditionHolds();
        Gui::Widget& root = skipGui_->getRootWidget();
        for (size_t i = 0; i < root.getNumChildren(); ++i)
            root.getChild(i)->setVisible(shown);
    }
}

void TMiniGame::UpdateSkipBar(double seconds)
{
    // Tested before the condition, so a full bar keeps its button enabled even when the condition
    // no longer holds.
    if (skipStep_ >= kSkipSteps) {
        skipStep_ = kSkipSteps;
        showSkipProgress();
        return;
    }
    // Time stands still while the condition fails, but what was gathered is kept and counting
    // resumes from there.
    if (!SkipConditionHolds())
        return;
    skipSeconds_ += seconds;
    if (skipSeconds_ >= kSkipStepSeconds) {
        // The surplus over kSkipStepSeconds is dropped and one call adds at most one step, so a
        // single very long frame cannot fill the bar.
        skipSeconds_ = 0.0;
        ++skipStep_;
        showSkipProgress();
    }
}

void TMiniGame::LeaveSkipBar()
{
    skipGui_.reset();
}

void TMiniGame::OnSkipClick()
{
    ShowReward();
}

void TMiniGame::HandleCheatKeys()
{
    if (TSystemSettings::GetUseCheats() != 1)
        return;
    if (frame_.cheatFinish && TInputListener::IsKeyDown(kKeyF1, true)) {
        // Set before the box opens, so the flag already marks the puzzle as finished by cheat
        // while the reward shows. StartScript clears it.
        cheatFinished_ = true;
        ShowReward();
    }
    if (!frame_.cheatDropTargets)
        return;
    if (TInputListener::IsKeyDown(kKeyF7, true))
        SetDropTargetsVisible(true);
    if (TInputListener::IsKeyDown(kKeyF8, true))
        SetDropTargetsVisible(false);
}

void TMiniGame::EnterOverlays()
{
    TMessageBoxView::Initialize();
    TReactiveText::Initialize();
    if (frame_.tutorials)
        TTutorialView::Initialize();
}

void TMiniGame::UpdateOverlays(double seconds)
{
    TReactiveText::Update(seconds);
    TMessageBoxView::Update(seconds);
    if (frame_.tutorials)
        TTutorialView::Update(seconds);
}

void TMiniGame::LeaveOverlays()
{
    TReactiveText::Shutdown();
    TMessageBoxView::Shutdown();
    if (frame_.tutorials)
        TTutorialView::Shutdown();
}

void TMiniGame::RenderOverlays()
{
    TReactiveText::Render();
    THudView::Render();
    TJournalView::Render();
    // Under the options only: a box waits while a tutorial shows.
    TMessageBoxView::Render();
    if (frame_.tutorials)
        TTutorialView::Render();
    TOptionsView::Render();
}

// Null means the default stage, which is built on this puzzle. Ownership passes in with the
// pointer: without a render window the stage is deleted here, so the caller must not use it
// afterwards.
void TMiniGame::AddRenderStage(RenderStage* stage)
{
    if (!stage)
        stage = new TMiniGameRenderStage(*this);
    if (!gRenderWnd) {
        delete stage;
        return;
    }
    stage_ = stage;
    gRenderWnd->addRenderStage(stage);
}

void TMiniGame::ClearRenderStage()
{
    if (gRenderWnd)
        gRenderWnd->clearRenderStages();
    stage_ = nullptr;
}

// Brings gauge and button in line with skipStep_. The widgets are looked up by name each time
// because a layout reload may replace them, and one that is absent or of another type is skipped.
void TMiniGame::showSkipProgress()
{
    if (!skipGui_)
        return;
    Gui::Widget& root = skipGui_->getRootWidget();
    if (auto* progress = dynamic_cast<Gui::ProgressIndicator*>(root.findChild(Gui::WidgetId(kSkipProgress), true)))
        progress->setProgress(skipStep_);
    if (auto* button = dynamic_cast<Gui::Button*>(root.findChild(Gui::WidgetId(kSkipButton), true))) {
        if (skipStep_ >= kSkipSteps)
            button->enable();
        else
            button->disable();
    }
}
