#pragma once
// The game's own mouse pointer: a sprite in a small 2D scene of its own that
// every render stage draws last.  Each frame it chooses one of the 17 cursor
// kinds from the game state and the overlays, swaps the pointer's picture,
// hot spot and particle effects when the kind changes, draws the inventory
// item the player holds under the pointer, and follows the mouse.  The kinds'
// pictures, hot spots and effects come from "GUI/Cursors/cursors.xml"
// (TCursorXmlParser), read anew at each Initialize.
//
// Every screen's view enter calls Initialize and its leave Shutdown; the
// held item and the taking mode start afresh there, the V-strike timers do
// not.  Main thread only.

#include <cstdint>
#include <string>

class SceneObject2d;
class TParticleEffectsGroup;

namespace TCursorView {

// Longest texture path a kind keeps, in characters.
constexpr int32_t kMaxTexturePath = 199;

// Empty hooks of the all-view-systems start and stop.
void InitializeSystem();
void ShutdownSystem();
// Creates the cursor scene on the game's window, clears the held item and
// the taking mode, shows `Idle` from the next update, reads the kinds, creates
// the sprites and reads the kinds' effects.
void Initialize();
// FreeResources, then deletes the scene.
void Shutdown();
// Destroys the pointer sprite with the held-item sprite, empties the 17
// effect groups with their remembered names and forgets the description.
void FreeResources();
// Per frame: the timers run down, the kind is chosen by the current game
// state, the picture is rebuilt when the kind, the taking mode or the held
// item changed, the pointer follows the mouse (not during the miss penalty
// of a hidden-object scene) and the scene is updated.
void Update(double seconds);
// Clears the depth buffer and draws the cursor scene.
void Render();

// Pointer position in pixels of the logical screen.
int32_t GetX();
int32_t GetY();
// Store the coordinate and move the pointer sprite there.
void SetX(int32_t x);
void SetY(int32_t y);

// Makes `kind` current when it differs (the old one becomes the previous);
// a value outside the table counts as `Idle`.
void SetKind(int32_t kind);
// The kind chosen at the last update (`Idle` before any).
int32_t GetKind();
// The kind the pointer picture shows: `InteractTaking` in taking mode, else
// the chosen kind, as of the last rebuild.
int32_t GetShownKind();
// The index of the exact name in the kind table, TCursorKind::None when absent.
int32_t GetKindByName(const char* name);

// `VStrikeHit` for one second of updates; a pending miss is dropped.
void StartVStrikeHit();
// `VStrikeMiss` for one second, shown once no hit is showing.
void StartVStrikeMiss();

// An inventory item is taken: the pointer shows `InteractTaking`.
void SetTakingMode(int32_t taking);
// The inventory item drawn under the pointer from the next update.
void SetHeldItem(const char* name);
// Takes the held item away at the next update.
void DropHeldItem();
// The held item's name, empty for none.
std::string GetHeldItem();

// The picture (at most kMaxTexturePath characters, longer paths are cut and
// logged) and hot spot of the kind of that name; an unknown name is logged.
void SetKindDescription(const char* name, const char* texturePath, int32_t hotX, int32_t hotY);
// Loads the particle layout into the kind's group (start 0, name remembered),
// switched off, on the pointer sprite.  A kind outside the table is logged.
void AddKindParticles(int32_t kind, const char* file);
// Creates the pointer sprite (the description's picture, pivot at the hot
// spot) in the cursor scene and the held-item sprite as its child.
void CreateSprites();

// What the cursor holds, for the tests and the screen read-back: a kind's
// texture path ("" outside the table) and hot spot, its effect group (null
// outside the table), and the two sprites (null without a scene).
const char* GetKindTexture(int32_t kind);
int32_t GetKindHotX(int32_t kind);
int32_t GetKindHotY(int32_t kind);
TParticleEffectsGroup* GetKindEffects(int32_t kind);
SceneObject2d* GetPointerSprite();
SceneObject2d* GetHeldItemSprite();

}  // namespace TCursorView
