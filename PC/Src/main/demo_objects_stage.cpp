/*
 * Loads the episode's global tables and drives the object views from the window's input. Button
 * handlers only note what happened; the next frame hands the notes to the views in a fixed order,
 * steps them, changes level if one was requested, and draws. The tables depend on each other, so
 * the order in which they are set up and freed matters.
 */
#include "demo_objects_stage.h"

#include <algorithm>
#include <cstring>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/InteractiveObjects/interactive_object_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "particle/particle_system_component.h"

namespace {

// An exact comparison that minds case: "Yes" does not match "yes".
bool parameterIs(const char* name, const char* value)
{
    return std::strcmp(TGameParameters::GetParameter(name), value) == 0;
}

// Gives an object its starting state and resets the changed mark, so that the start is not taken
// for a change made in play. An unknown object name is ignored.
void setState(const char* object, const char* state)
{
    if (TInteractiveObjectModel* model = TInteractiveObjectsModel::GetInteractiveObjectModel(object)) {
        model->SetCurrentState(state);
        model->ResetStateChanged();
    }
}

}  // namespace

DemoObjectsStage::DemoObjectsStage(RenderWnd& window) : window_(window), last_(std::chrono::steady_clock::now())
{
    // The episode's levels, their object models and groups, as the start-up
    // state will read them.
    TLevelsXmlParser::Initialize();
    TLevelsManager::Initialize();
    // Sized by the number of levels, so the levels manager has to be initialized before.
    TInteractiveObjectsModel::Allocate(TLevelsManager::GetLevelsQuantity());
    TGroupsXmlParser::ClearGroups();
    TGroupsXmlParser::InitializeGroupsFromXml();
    TLevelsXmlParser::InitializeLevelModels();
    TGroupsXmlParser::HideFlaggedObjects();
    // The starting states need the models read above and are set before the views are built from
    // them.
    if (parameterIs("demo_dimmed_key", "yes"))
        setState("key", "dimmed");
    if (parameterIs("lantern", "dim"))
        setState("lantern", "dim");
    TLevelsManager::RequestLevel(0);
    TLevelsManager::ApplyRequestedLevel();
    showCurrentLevel();
    window.attachInputHandler(this, false);
}

DemoObjectsStage::~DemoObjectsStage()
{
    // The views go first, as they show the models and levels freed below.
    TInteractiveObjectsView::Shutdown();
    TGroupsXmlParser::ClearGroups();
    TInteractiveObjectsModel::Free();
    TLevelsXmlParser::FreeLocationsXmlFileTexts();
    TLevelsManager::Shutdown();
}

void DemoObjectsStage::showCurrentLevel()
{
    // Also runs on the first call, when no level is shown yet. The visit is counted before
    // Initialize, so whatever is set up there finds this visit included.
    TInteractiveObjectsView::Shutdown();
    TInteractiveObjectsView::SetCurrentLevel(TLevelsManager::GetCurrentLevel());
    TLevelsManager::IncrementCurrentLevelVisits();
    TInteractiveObjectsView::Initialize();
}

void DemoObjectsStage::setCandleSparksEnabled(bool enabled)
{
    // The candle is reached by its place, slot 1 and data 0; with no sprite there, nothing
    // happens.
    if (SceneObject2d* candle = TInteractiveObjectsView::GetSlot(1).GetData(0).GetSprite())
        ParticleMesh::setGeneratorsEnabled(candle, enabled);
}

void DemoObjectsStage::onLeftButtonDown(RenderWnd&, uint32_t, uint32_t)
{
    // pressed_ lasts until the next frame has passed it on, leftHeld_ until the button is
    // released.
    pressed_ = true;
    leftHeld_ = true;
}

void DemoObjectsStage::onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    leftHeld_ = false;
    // Only the last release before a frame is kept; an earlier one in the same frame is
    // overwritten.
    clicked_ = true;
    clickX_ = int32_t(x);
    clickY_ = int32_t(y);
}

void DemoObjectsStage::onRightButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    rightClicked_ = true;
    rightX_ = int32_t(x);
    rightY_ = int32_t(y);
}

void DemoObjectsStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    const int32_t x = int32_t(window_.getLastMouseX());
    const int32_t y = int32_t(window_.getLastMouseY());
    namespace View = TInteractiveObjectsView;
    View::SetMousePosition(x, y);
    View::SetHover(x, y, leftHeld_ ? 1 : 0);
    // A press and release between two frames set both flags, and the views still get the press
    // before the click.
    if (pressed_)
        View::SetLeftButtonPressed();
    if (clicked_)
        View::SetLeftClick(clickX_, clickY_);
    if (rightClicked_)
        View::SetRightClick(rightX_, rightY_);
    // Cleared once handed over, so one click is not delivered again next frame.
    pressed_ = clicked_ = rightClicked_ = false;
    View::Update(dt, true);
    // A script asked for another level: its objects take the place of these.
    TLevelsManager::ApplyRequestedLevel();
    // Tested after the step and before drawing, so the new level's objects already show in this
    // frame, though their first step comes in the next.
    if (TLevelsManager::ShouldChangeLevel() == 1)
        showCurrentLevel();
    View::Render();
}
