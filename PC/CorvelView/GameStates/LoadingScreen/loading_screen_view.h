#pragma once
// The view of `GameState::LoadingScreen`, which every move into a level
// passes.  It applies the requested level and, when the level's loading group
// differs from the one preloaded last, shows a background with an
// eleven-step progress picture while it loads the textures of the group's
// folders (those directly inside a listed folder one per frame, those of its
// sub-folders at once on enter); then it requests `GameState::Level`.  A move
// inside the group last preloaded shows and loads nothing.  The group
// survives between visits until a visit preloads another or Reset.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TLoadingScreenView {

// At most this many textures are queued per visit, each path shorter than
// kMaxPathLength characters; others are dropped silently.
constexpr int32_t kMaxQueuedTextures = 1000;
constexpr size_t kMaxPathLength = 260;
// Progress pictures "000" to "100".
constexpr int32_t kProgressFrameCount = 11;

// View enter: decides from the loading lists whether the requested level
// needs preloading; if so builds the screen, adds its render stage, queues
// the listed folders' textures and loads their sub-folders' at once.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Applies the requested level; loads the next queued texture under its
// progress picture, or requests `GameState::Level` once the queue is done.
void Update(TCorvelModel& model, TCorvelView& view, double seconds);
// View leave: empties the queue, frees the screen, clears the render stages
// when it had added one.
void Shutdown();

// Forgets the loading group last preloaded (profile or episode changed), so
// that the next move preloads.
void Reset();

// Queues the textures directly inside the folder (lower-cased) and loads
// those of its sub-folders at once.
void PreloadFolder(const char* folder);
// Loads every texture of the folder and its sub-folders at once.
void CollectTextures(const char* folder);

// The number of textures queued by this visit.
int32_t GetQueuedCount();
// The number of the progress picture last shown (0 to 10).
int32_t GetProgressFrame();
// Whether the screen is shown (it preloads this visit).
bool IsShown();

}  // namespace TLoadingScreenView
