/*
 * Answers the level's calls to the HUD, the options panel and the cut-scene player from one shared
 * Answers object, without drawing or loading anything. A test writes that object through
 * answers(), and the stub functions read it on each call. Selected calls go to the log through
 * record(), while pointer input is appended to pointerEvents instead. The reset and drop functions
 * also change the shared object, so later queries in the same test see the effect.
 */
#include "level_overlay_doubles.h"

#include <cstdint>
#include <string>

#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "logger/logger.h"

namespace OverlayDoubles {

// The object is made on first use and lives until the process ends, so values left by one test
// stay until a fresh Answers() is assigned over it.
Answers& answers()
{
    static Answers current;
    return current;
}

}  // namespace OverlayDoubles

namespace {

void record(const char* operation)
{
    LOG_MESSAGE(3, "double: %s", operation);
}

OverlayDoubles::Answers& set()
{
    return OverlayDoubles::answers();
}

void pointerEvent(const char* receiver, int32_t kind, int32_t x, int32_t y)
{
    set().pointerEvents.push_back(std::string(receiver) + " " + std::to_string(kind) + " " + std::to_string(x) + " " +
                                  std::to_string(y));
}

}  // namespace

namespace THudView {

void Initialize() {}
void Shutdown() {}
void Render() {}
bool Update(double) { return false; }
void SetInput(int32_t, int32_t, int32_t) {}
const char* GetDraggedItem() { return set().hasDraggedItem ? set().draggedItem.c_str() : nullptr; }
// Overwriting the string behind the pointer from GetDraggedItem() exposes a caller that reads the
// name only after the drop: it must take its own copy of "key" first.
void DropDraggedItem()
{
    record("THudView::DropDraggedItem");
    set().hasDraggedItem = false;
    set().draggedItem = "freed";
}
int32_t IsBloodDetectOn() { return set().bloodDetect; }
int32_t IsVStrikeOn() { return 0; }
int32_t IsVSmellOn() { return 0; }
void ResetAbilities() { record("THudView::ResetAbilities"); }
void OnClickMap() {}
bool WasMapButtonClicked() { return set().mapButtonClicked; }
// Clearing the flag makes a click count once: WasMapButtonClicked() answers false from here on
// until a test sets it again.
void ResetMapButtonClicked()
{
    record("THudView::ResetMapButtonClicked");
    set().mapButtonClicked = false;
}
void SetMapButtonChecked(bool) {}
void SetJournalButtonChecked(bool) {}
void SetHUDButtonVisible(const char*, bool) {}
void SlideInventoryClosed() {}
void SlideInventoryOpen() {}
void InitializeForHiddenObjects() {}
bool UpdateForHiddenObjects(double) { return false; }
void ShutdownForHiddenObjects() {}
int32_t IsCursorOverHud() { return 0; }

}  // namespace THudView

namespace TOptionsView {

void Initialize() {}
void Shutdown() {}
void Update(double) {}
void Render() {}
int32_t IsShown() { return set().optionsShown; }
void SetInput(int32_t kind, int32_t x, int32_t y) { pointerEvent("TOptionsView", kind, x, y); }
bool WasExitClicked() { return set().optionsExitClicked; }
void ResetExitClicked()
{
    record("TOptionsView::ResetExitClicked");
    set().optionsExitClicked = false;
}
void LeaveFullScreen() {}
void ReadDesktopSize() {}
void LoadOptions() {}
void SaveOptions() { record("TOptionsView::SaveOptions"); }

}  // namespace TOptionsView

namespace TCutScenesRenderer {

void Initialize() {}
void Update(double) { record("TCutScenesRenderer::Update"); }
void Render() {}
void Shutdown() {}
bool IsShown() { return set().cutSceneShown; }
void ShowScene(const char*) {}
void StartWaitingScene() {}
void SetInput(int32_t kind, int32_t x, int32_t y) { pointerEvent("TCutScenesRenderer", kind, x, y); }
void StopScene() {}
void OnClickSkip() {}

}  // namespace TCutScenesRenderer
