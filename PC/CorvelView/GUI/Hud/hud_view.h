#pragma once
// The HUD: the overlay at the bottom of the screen in a level, a puzzle and a
// hidden-object scene.  It holds the HUD GUI (layout "GUI/Hud/hud.gui", or
// "GUI/Hud/hud_hob.gui" in a hidden-object scene) with the journal, map,
// menu and trophies buttons, the inventory bar and the hint bottle; an
// overlay scene with the item tooltip and the two black cinema bars; and the
// map script ("GUI/Mini-Map/map") and, in a level, the level's GUI script
// ("<episode folder>/gui").  It tells the pointer's owners whether the
// pointer is over it and whether it took the frame's pointer event, and
// slides 200 pixels down behind the cinema bars while a reactive text that
// blocks input shows.
//
// A module over module-level state: the views of the three game states call
// its set-up, update and shut-down; nothing of it is saved.  Between two HUDs
// it keeps the cinema slide.  Main thread only.

#include <cstdint>

class Scene2d;
class SceneObject2d;
class SceneText;

namespace Gui {
class GuiManager;
}
namespace Hud {
struct TConfig;
}

namespace THudView {

// The three HUDs.
enum class TLayout { Level, Minigame, HiddenObjects };

// Layout files, as resource paths.
constexpr const char* kLevelLayout = "GUI/Hud/hud.gui";
constexpr const char* kHiddenObjectsLayout = "GUI/Hud/hud_hob.gui";
// Screen height: the cinema bars wait just outside it.
constexpr int32_t kScreenHeight = 768;
// How far the HUD slides down and how tall each cinema bar is.
constexpr int32_t kSlideDistance = 200;
constexpr int32_t kCinemaBarHeight = 96;

// Set-up of the level HUD: layout, configuration, inventory bar, the four
// buttons, the hint list hidden, tooltip, cinema bars, level and map
// scripts; the root's present y becomes its rest position.
void Initialize();
// The same for a puzzle, with "map" and "trophies" disabled, no level
// script, and the rest position kept.
void InitializeForMinigame();
// The hidden-object HUD: its own layout, the bottle, "menu" and "trophies";
// "map" and "journal" disabled; no configuration, bar or cinema bars.
void InitializeForHiddenObjects();

// Per frame; each answers whether the HUD took the frame's pointer event.
// The level HUD advances a running cinema slide instead of its input; the
// puzzle HUD does the same without the end checks and then stops.
bool Update(double seconds);
bool UpdateForMinigame(double seconds);
bool UpdateForHiddenObjects(double seconds);

// Clears the depth buffer, then draws the hint frame, the HUD GUI and the
// overlay scene (tooltip and cinema bars).
void Render();

// Free what the matching set-up built.
void Shutdown();
void ShutdownForMinigame();
void ShutdownForHiddenObjects();

// Stores the frame's pointer event (kinds 0 left pressed, 1 left released,
// 3 right released, 6 none) for the next update.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Gives the pending pointer event to the HUD GUI; whether the HUD took it.
bool ProcessInput();
// 1 when the HUD GUI took the last pointer move.
int32_t IsCursorOverHud();

// The buttons' reactions.
void OnClickJournal();
void OnClickMenu();
void OnClickTrophies();
// Also the script export ShowMap: closes the hint list, completes the
// reactive texts, sends "onShowMap" to the map script and opens the map.
void OnClickMap();
// The map button's flag, read and reset by the level view.
bool WasMapButtonClicked();
void ResetMapButtonClicked();
// Enables or disables "map", "journal" or "trophies"; other names are only
// logged.
void SetHUDButtonVisible(const char* button, bool enabled);
// Check or uncheck "journal" / "map" while a HUD GUI exists; the map's also
// plays "SFX/sfx_add_thing".
void SetJournalButtonChecked(bool checked);
void SetMapButtonChecked(bool checked);

// Start the cinema slide down (ignored while one runs) or back up (ignored
// while one runs; from wherever the HUD is).  Nothing without a HUD GUI.
void SlideInventoryClosed();
void SlideInventoryOpen();

// The abilities: nothing switches them on, so every query answers 0.
int32_t IsVStrikeCursorOn();
int32_t IsVSmellCursorOn();
int32_t IsBloodDetectCursorOn();
int32_t IsBloodDetectOn();
int32_t IsVStrikeOn();
int32_t IsVSmellOn();
void ResetAbilities();

// What the HUD holds, for its inventory bar and hint bottle and for the
// tests (null while no HUD is set up).
TLayout GetLayout();
Gui::GuiManager* GetGui();
Hud::TConfig* GetConfig();
Scene2d* GetOverlayScene();
Scene2d* GetHintFrameScene();
SceneObject2d* GetTooltipBackground();
SceneText* GetTooltipText();
SceneObject2d* GetTopCinemaBar();
SceneObject2d* GetBottomCinemaBar();
// The inventory panel's open flag, which the pointer input sets.
bool IsInventoryPanelOpen();
// The y at or below which the pointer opens the panel.
int32_t GetPanelThreshold();
void SetPanelThreshold(int32_t y);

// The inventory bar and the hint bottle, in a source file of their own.
// Layout reload: looks up the panel, the threshold and the slots.
void OnGuiReloaded();
// Attaches the slot and arrow reactions.
void AttachInventoryReactions();
// The panel below the screen, scroll offset 0, empty slots, no dragged item.
void ResetInventoryBar();
// Per frame in the level and puzzle HUDs.
void RefreshInventorySlots();
void UpdatePanelSlide(double seconds);
void UpdateArrowStates();
// Forgets the panel and empties the slot lists.
void ForgetInventoryBar();
// The inventory item on the pointer, or null.
const char* GetDraggedItem();
// Ends that drag.
void DropDraggedItem();
// Attaches the bottle's and the hint list's reactions and finds the bottle.
void AttachBottle(TLayout layout);
// Creates the hint list's frame sprites, hidden, in the hint frame scene.
void CreateHintFrame();
// The F2 shortcut (`always`: whatever "use_cheats" says), then the bottle's
// per-frame update.
void UpdateBottleShortcut(bool always);
void UpdateBottle(double seconds, TLayout layout);
// Forgets the bottle widget.
void ForgetBottle();
// Hides the hint list and its frame.
void HideHintList();

}  // namespace THudView
