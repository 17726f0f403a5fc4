#pragma once
// The view of `GameState::HiddenObjectsScene`: one round of a hidden-object
// game.  On entry it builds a 2D scene of the current HOB (every object's
// pictures, the round's labels in three columns at the bottom of the screen,
// the HOB's extra pictures with the exit sign, the background effects and
// the hint circle), sets up the overlays drawn over it and adds its render
// stage; every frame it steps the round's objects and the overlays, notices
// a level change asked by a script, a completed round, the hint's time and
// the miss penalty; on leave it frees all of it.  The found flags, finished
// rounds and drawn objects stay with THiddenObjectsManager.
//
// Miss penalty: five misses within 3 s of the first lock clicks for 3 s; a
// find ends the window.  When the window runs out with fewer misses the
// count stays, so later misses start nothing until the next find.
//
// Module state lives from Initialize to Uninitialize.  Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

class THobGameObject;

namespace THiddenObjectsSceneView {

// The object whose click the scene passes to its script without a miss.
extern const char* const kCustomMaskName;

// View enter: builds the round's scene, adds its render stage and sends the
// round's "onEnter".
void Initialize(TCorvelModel& model, TCorvelView& view);
// One frame: objects, overlays, a script's level change (state 6, reload 1),
// round completion, the hint and the miss penalty.
void Update(TCorvelModel& model, TCorvelView& view, double seconds);
// View leave: releases the objects' sprites, the HOB pictures, the overlays,
// the effects and the scene, and clears the window's render stages.
void Uninitialize(TCorvelModel& model, TCorvelView& view);

// The round's slot count.
int32_t GetCurrentObjectIndex();
// The object of a used slot of the round; null for an empty slot or one that
// names no object of the HOB.
THobGameObject* GetSlotObject(int32_t slot);
// The HOB's object by index, null outside the HOB's objects.
THobGameObject* GetObject(int32_t index);
// The exit sign is opaque at (x, y), no message box is shown and the options
// panel is closed; false for a HOB without a created exit sign.
bool IsExitClicked(int32_t x, int32_t y);
// Unless a message box is shown or an answer is pending: the round's
// "onComplete" and its message box.
void CompleteRound();
// Whether the HUD used the pointer input at the last update.
bool WasInputUsedByHud();
// One more miss; the first of a window opens it.
void CountMiss();
// Ends the miss window and a running penalty.
void ResetMissPenalty();
// False during the miss penalty.
bool IsInputEnabled();
// Puts the hint circle at (x, y) over everything and lets it burn for half
// a second; nothing when the round has no part left to find.
void ShowHint(float x, float y, float z);
// `Wait` during the penalty, `GoDown` over the exit sign (no box, panel or
// HUD in the way), `View` over the custom mask, `Interact` over a piece of a
// draggable object that a press picks up (no box, panel or HUD in the way),
// else `Idle`.
int32_t GetCursorKind();

}  // namespace THiddenObjectsSceneView
