#pragma once
// The video cut-scene player: an Ogg Theora video shown full screen over a
// level or inside the cut-scene viewer, under a skip button, with the scene's
// ambient and voice streams from the sound table, and the episode's script
// "<episode folder>/CutScenes/cutScenesScript" told when a scene starts
// ("onEnter") and, outside the viewer, when it ends ("onFinish"), each with
// the argument "''" in the state named after the scene.
//
// The streams start with the video's first decoded frame, not with
// ShowScene; until then the level's sound keeps playing.  A scene whose name
// holds "outro" keeps its last frame in a level and ends again at every
// update, until the script leaves the state; its streams, once ended, stay
// off even when Esc ended it before its video did.
//
// Main thread only.

#include <cstdint>

namespace TCutScenesRenderer {

// Entries of the sound table.
constexpr int32_t kSceneSoundsQuantity = 5;

// Builds the scene, the script instance (the previous one is freed) and the
// skip GUI; clears the outro and shown flags and a waiting scene.
void Initialize();
// While shown: starts the streams at the first frame, ends the scene when the
// video no longer plays, steps the skip GUI with the stored pointer event.
void Update(double seconds);
// While shown: the video over everything drawn before, then the skip button.
void Render();
// Frees what Initialize and a scene built and forgets a waiting scene; no
// event is sent.
void Shutdown();
// True while a scene is on screen.
bool IsShown();
// Completes queued reactive texts, unlocks the scene for the viewer, shows
// its video and sends "onEnter".  An unknown scene ends at the next update.
// Outside the viewer, while a message box is open, the scene waits instead
// (the last one asked for) until StartWaitingScene finds the box gone.
void ShowScene(const char* name);
// Starts the waiting scene as ShowScene does once no message box is open;
// nothing while one is, or when no scene waits.  The level calls it each
// update.
void StartWaitingScene();
// The frame's pointer event for the skip button (kinds of Gui::GuiManager).
void SetInput(int32_t kind, int32_t x, int32_t y);
// Ends the current scene: the level's sound (or the menu music in the
// viewer) comes back, "onFinish" outside the viewer, the frame's input is
// cleared, and the video goes unless an outro ends in a level.
void StopScene();
// The skip button's action: the click sound, then StopScene.
void OnClickSkip();

// The sound table's index of a scene, 2147483647 (after a log) when none.
int32_t FindCutSceneIndex(const char* name);
// Stores one entry of the sound table; an index outside it is refused.
void SetSceneSounds(int32_t index, const char* name, const char* voicePath, const char* ambientPath);

}  // namespace TCutScenesRenderer
