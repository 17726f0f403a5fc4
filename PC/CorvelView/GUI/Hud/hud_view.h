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
#include <string>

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

// The inventory bar (hud_inventory_bar.cpp): N slots (N from the
// configuration) showing the inventory's items from the scroll offset on in
// the order they were added, two arrows scrolling by one slot, a panel that
// slides up while the pointer is at or below the threshold, item tooltips,
// and the item taken onto the pointer.  The dragged item outlives the HUDs.
//
// A reload of the HUD's layout: the bar's widgets (level and puzzle HUDs),
// the buttons the HUD or its scripts disabled, and the bottle.
void OnHudGuiReloaded();
// Layout reload: looks up the panel, the threshold and the N slots (a slot
// that is missing or no button stays empty, logged).
void OnGuiReloaded();
// Attaches the slot reactions (click and drag start, pointer enters, pointer
// leaves) and the arrows' clicks.
void AttachInventoryReactions();
// The panel below the screen, scroll offset 0, N empty slots, no dragged item.
void ResetInventoryBar();
// Per frame in the level and puzzle HUDs: fills the slots from the scroll
// offset, leaving out the dragged item (no gap) and hiding an item that is
// still flying to the bar.
void RefreshInventorySlots();
// Slides the panel toward its open position or y 768 at the configured speed.
void UpdatePanelSlide(double seconds);
// Right arrow disabled with fewer items than slots or at the last offset;
// left arrow enabled away from offset 0.
void UpdateArrowStates();
// Forgets the panel and empties the slot lists.
void ForgetInventoryBar();
// Slot i's click: its item goes onto the pointer (nothing for an empty slot).
void OnClickSlot(int32_t slot);
// An item is also carried by a drag: a left press on a slot, moved off it
// before its release.  The item then goes onto the pointer as a click puts
// it there, and the release is its drop, which the level or puzzle reads
// as it reads the second click of a carry.  The slot left behind takes no
// click from that release: the GUI's button lost the press when the
// pointer left it.
//
// The left press the HUD GUI took at (x, y): the item of the slot it landed
// on is remembered (none elsewhere, or while an item is carried).
void NoteSlotPress(int32_t x, int32_t y);
// The frame's pointer event, before the level or puzzle reads it: while the
// remembered press is down, the pointer off its slot (a move, or the
// release itself however few frames came between) takes the item onto the
// pointer.  A new press, or a move with the button up (its release went
// unseen), forgets it.
void FollowSlotPress(int32_t kind, int32_t x, int32_t y, bool leftDown);
// Whether the item on the pointer was taken out of the bar by the left
// press now down, or by the one this frame's release ends: its release is
// its drop wherever that press landed.
bool IsCarriedByPress();
// The left release the HUD saw: the drag is over, and an item it carried
// that nothing took at the release goes back to the bar.
void EndSlotPress();
// Slot i's tooltip: the text of the item the slot shows, at (69 i + 90, 600).
void OnMouseEnterSlot(int32_t slot);
void HideTooltip();
// Scroll by one slot; the left arrow drops an offset past the item count to 0.
void OnClickArrowLeft();
void OnClickArrowRight();
// The inventory item on the pointer, or null.
const char* GetDraggedItem();
// Ends that drag with "SFX/sfx_item_drop".
void DropDraggedItem();
// The absolute position of slot `slot`, limited to the last slot; 0 when
// the bar has no such slot widget.
int32_t GetSlotX(int32_t slot);
int32_t GetSlotY(int32_t slot);
// Whether slot `slot` (limited as above) has a widget, which the item flight aims at.
bool HasSlotWidget(int32_t slot);
// For the tests: the number of slots, the item slot i shows ("" for none),
// the scroll offset and the panel's sliding position.
int32_t GetSlotCount();
std::string GetSlotItem(int32_t slot);
int32_t GetScrollOffset();
double GetPanelPosition();

// The hint bottle and the hint list (hud_hint_bottle.cpp).  The bottle fills
// in 60 s and keeps its charge across HUDs (not saved).  Full, a click opens
// the list of the journal's hints (levels and puzzles) or circles an object
// still to be found (hidden-object scenes); choosing a hint empties it and
// the journal opens 0.79 s later.
//
// Attaches the bottle's and the hint list's reactions and finds the bottle,
// whose gauge then shows the bottle's charge.
void AttachBottle(TLayout layout);
// Creates the hint list's ten frame sprites, hidden, in the hint frame scene.
void CreateHintFrame();
// The F2 shortcut (`always`: whatever "use_cheats" says), then the bottle's
// per-frame update.
void UpdateBottleShortcut(bool always);
void UpdateBottle(double seconds, TLayout layout);
// Layout reload: finds the bottle again, shows its charge and hides the
// hint list (the new layout's entries are not laid out).
void OnBottleGuiReloaded();
// Forgets the bottle widget and the frame sprites (their scene is going).
void ForgetBottle();
// The bottle's click in a level or puzzle: the hint list, or the "not enough
// energy" text while it charges.
void OnBottleHintClick();
// The bottle's click in a hidden-object scene: circles an object to find.
void OnBottleHintClickForHiddenObjects();
// Entry i of the list chosen: the bottle empties, the hint's page becomes a
// journal record, and the journal opens when the bottle has run out.
void OnClickHint(int32_t entry);
void OnClickCloseHintList();
// Hides the hint list and its frame.
void HideHintList();
void ShowHintFrame();
void HideHintFrame();
// Full again (also at the start of the process).
void ResetHintBottle();
// For the tests: the two timers, the bottle's shown progress (-1 without a
// bottle) and a frame sprite by its node name (null when none).
double GetBottleTimer();
double GetBottleOutTimer();
int32_t GetBottleProgress();
SceneObject2d* GetHintFrameSprite(const char* name);

}  // namespace THudView
