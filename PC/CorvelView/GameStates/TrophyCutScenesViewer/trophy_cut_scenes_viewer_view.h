#pragma once
// The view of `GameState::TrophyCutScenesViewer`: eight buttons, the intro
// and the outro of each of the four episodes, that replay a cut scene over
// the viewer once it is unlocked, and "close_button" back to the trophy
// room.  The module also keeps the unlocked cut scenes, in the order they
// were unlocked and without duplicates, which every shown scene joins and
// the profile's shared save keeps.
//
// A replay reads the lists of the button's episode; leaving the viewer reads
// the current episode's again.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TTrophyCutScenesViewerView {

// View enter: the message box, cursor and cut-scene player, the render
// stage, the viewer's GUI with its clicks; locked scenes' buttons disabled.
void Initialize(TCorvelModel& model, TCorvelView& view);
// View leave: the render stages cleared, the overlays and the GUI freed, the
// current episode's cut-scene lists read again.
void Shutdown(TCorvelModel& model, TCorvelView& view);
// While a scene plays only it and the cursor move; otherwise the message
// box, the cursor and the GUI with the stored pointer event.
void Update(TCorvelModel& model, double seconds);
// The frame's pointer event for the viewer's GUI.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Draws the viewer's GUI, the render stage's first layer.
void RenderGui();

// Appends the scene unless it is unlocked already.
void UnlockCutScene(const char* name);
// Whether the scene is unlocked (exact comparison).
bool IsCutSceneUnlocked(const char* name);
// Hands every unlocked scene, in order, to the shared save being written.
void Save();
// Forgets every unlocked scene (another profile).
void Clear();

// The buttons' actions: each reads its episode's lists and plays its scene
// when both lists read and the scene is unlocked.
void OnClickEpisode1Intro();
void OnClickEpisode1Outro();
void OnClickEpisode2Intro();
void OnClickEpisode2Outro();
void OnClickEpisode3Intro();
void OnClickEpisode3Outro();
void OnClickEpisode4Intro();
void OnClickEpisode4Outro();

}  // namespace TTrophyCutScenesViewerView
