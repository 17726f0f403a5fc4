/*
 * Translates the frame's buttons and pointer position into calls on the level's interactive
 * objects. A left release has two meanings, chosen by whether the HUD has an item on the pointer:
 * a plain click without one, an item use with one. Hover is sent on every update, whatever the
 * buttons did. The frame input is read but not cleared, so the caller must clear it.
 */
#include "CorvelController/GameStates/level_controller.h"

#include <string>

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GameStates/Level/level_background_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"

namespace TLevelController {

namespace {

constexpr uint32_t kKeyF7 = 118;
constexpr uint32_t kKeyF8 = 119;
constexpr uint32_t kKeyF9 = 120;

// The current level's background and objects read again from their files.
void reloadLevel()
{
    // Taken before the teardown, because the rebuild needs the same level and the level count.
    const int32_t level = TLevelsManager::GetCurrentLevel();
    const int32_t levels = TLevelsManager::GetLevelsQuantity();
    // The views go down before the model, and the rebuild runs the other way: parser, model, then
    // views.
    TLevelBackgroundView::Shutdown();
    TInteractiveObjectsView::Shutdown();
    TInteractiveObjectsModel::Free();
    TLevelsXmlParser::FreeLocationsXmlFileTexts();
    TLevelsXmlParser::Initialize();
    TInteractiveObjectsModel::Allocate(levels);
    TLevelsXmlParser::InitializeLevelModels();
    TInteractiveObjectsView::SetCurrentLevel(level);
    TInteractiveObjectsView::Initialize();
    TLevelBackgroundView::Initialize(level);
}

// The debug keys act every frame while held (they are not consumed).
void checkCheatKeys()
{
    // F7 is tested first, so with F7 and F9 both held the masks are shown and no reload runs.
    if (TInputListener::IsKeyDown(kKeyF7, false))
        TInteractiveObjectsView::SetMasksVisible(1);
    else if (TInputListener::IsKeyDown(kKeyF8, false))
        TInteractiveObjectsView::SetMasksVisible(0);
    else if (TInputListener::IsKeyDown(kKeyF9, false))
        reloadLevel();
}

}  // namespace

void Update()
{
    namespace Objects = TInteractiveObjectsView;
    const bool leftPressed = TInputListener::WasLeftButtonPressed() != 0;
    const bool leftReleased = TInputListener::WasLeftButtonReleased() != 0;
    const bool rightReleased = TInputListener::WasRightButtonReleased() != 0;
    const int32_t x = gRenderWnd ? static_cast<int32_t>(gRenderWnd->getLastMouseX()) : 0;
    const int32_t y = gRenderWnd ? static_cast<int32_t>(gRenderWnd->getLastMouseY()) : 0;
    Objects::SetMousePosition(x, y);
    // A copy: dropping the item may free the HUD's name.
    const char* draggedName = THudView::GetDraggedItem();
    // Tested on the pointer, not the text: an empty name still makes a release an item use, though
    // it is never reported as carried over the objects.
    const bool dragged = draggedName != nullptr;
    const std::string item = dragged ? draggedName : "";
    std::string over = item;

    bool clicked = false;
    // One branch runs per frame; a press is handled ahead of a release that falls in the same
    // frame.
    if (leftPressed) {
        Objects::SetLeftButtonPressed();
    } else if (leftReleased) {
        if (!dragged) {
            Objects::SetLeftClick(x, y);
            clicked = true;
        } else {
            Objects::SetInventoryApplied(x, y, item.c_str());
            THudView::DropDraggedItem();
            // Dropped: nothing is carried over the objects any more.
            over.clear();
        }
    } else if (rightReleased) {
        Objects::SetRightClick(x, y);
    }
    if (!clicked && dragged && !over.empty())
        Objects::SetInventoryOver(x, y, over.c_str());
    Objects::SetHover(x, y, TInputListener::IsLeftButtonDown());

    // Comes last, so an F9 reload replaces the objects after they have received this frame's
    // input.
    if (TSystemSettings::GetUseCheats() == 1)
        checkCheatKeys();
}

void Initialize() {}

void Shutdown() {}

}  // namespace TLevelController
