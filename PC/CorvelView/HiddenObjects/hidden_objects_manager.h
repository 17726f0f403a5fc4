#pragma once
// The hidden-object games ("HOBs") of the current episode, everything about
// them that outlives one visit to a hidden-object scene: the list of HOBs,
// the current HOB and round, which rounds are finished, which objects each
// round asks for, the game-object records of every HOB, its extra sprites
// and background particle effects, and the save blobs of all of this.
//
// The tables are fixed: 10 HOBs, 4 rounds per HOB ("round0" .. "round3"),
// 12 slots per round, 100 objects, 5 background effects and 2 extra sprites
// per HOB.  The file readers fill them at start-up through the setters below
// (which log and skip what does not fit); play changes them; the save
// sequence writes them as blobs and the play start reads them back.  A HOB or
// round name that is not in the lists never fails: it means HOB 0 or round 0
// where an index is needed.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "math/math_types.h"

class LuaFsmInst;
class THobGameObject;
struct TSceneSprite;

namespace THiddenObjectsManager {

constexpr int32_t kMaxHobs = 10;
constexpr int32_t kMaxRounds = 4;
constexpr int32_t kMaxRoundObjects = 12;
constexpr int32_t kMaxObjects = 100;
constexpr int32_t kMaxParticles = 5;
constexpr int32_t kMaxHobSprites = 2;
// A round slot that holds no object.
constexpr int32_t kEmptySlot = -1;

// All round slots -1, then every HOB of the list made current in turn and
// its file read (after THiddenObjectsXmlParser::Initialize; again when the
// profile changes).
void Initialize();
// Releases every sprite and record, deletes the round scripts and empties
// every table (counts 0, slots -1, finished and prepared 0).
void Shutdown();

// The Lua `GoToHob`: a listed name makes that HOB current (an unknown one
// keeps the HOB as it was), the names become the current ones, the round's
// script is set to the state named by the round name, and the hidden-object
// scene is requested.
void GoToHob(const char* game, const char* round);
// The Lua `IsHobFinished`: the finished flag of that HOB and round (HOB 0 /
// round 0 for names not in the lists).
bool IsHobFinished(const char* game, const char* round);
// The same for the current HOB and round names.
bool IsCurrentRoundFinished();
// Marks the current round finished (by the current names, as above), logs it
// and clears the found flags of every object of that HOB.
void SetHOBFinished();
// True when every used slot's object of the current round is complete; then
// the round is marked finished at once, so the next call answers false.
bool IsRoundComplete();
// Clears the found flags of the current HOB's objects and the current
// round's prepared flag.
void ResetRound();

int32_t GetCurrentHob();
// Index of the current round name in "round0" .. "round3", 0 for any other.
int32_t GetCurrentRound();
// The names given to the last GoToHob ("" before).
const char* GetCurrentHobName();
const char* GetCurrentRoundName();
int32_t GetRoundObjectCount(int32_t hob, int32_t round);
// The object index in that slot of the current round, -1 when empty or out
// of the table.
int32_t GetRoundObjectIndex(int32_t slot);
// The object index in a slot of any round, -1 when empty or out of the table.
int32_t GetRoundSlot(int32_t hob, int32_t round, int32_t slot);
// The record a used slot of the current round holds; null for a slot past
// the round's count, an empty slot, or one naming no object the current HOB
// defines.  Everything that walks a round's slots goes through it.
THobGameObject* GetRoundObject(int32_t slot);
// Objects the current HOB's file defines.
int32_t GetObjectsQuantity();
// The record of a HOB's object; null outside the tables.
THobGameObject* GetObject(int32_t hob, int32_t index);
// An extra sprite of the current HOB (1 is the scene's exit sign); null
// outside 0 .. 1.
TSceneSprite* GetHobSprite(int32_t index);
int32_t GetParticlesQuantity();
// A background effect of the current HOB: "" / 0 for an index out of range.
const char* GetParticleName(int32_t index);
double GetParticlePreTime(int32_t index);
double GetParticleZ(int32_t index);
// The two label fonts, names in the font table: the first is the font of
// every label and the colour of completed ones, the second the colour of
// labels still to find.  "" until set.
const char* GetFoundFont();
const char* GetNotFoundFont();
// The message-box type of the current round.
const char* GetRoundMessageBox();
// Sends "onComplete" (completed) or "onExit" with "''" to the current
// round's script, when it has one.
void RunRoundEvent(bool completed);
// Sends "onEnter" with "''" to the current round's script, when it has one.
void RunRoundEnterEvent();
// Scene entry: hides every item of the first objects (the "group0" pool),
// then shows the items of the objects the current round holds.
void ShowRoundObjects();
// The hint's target, see THiddenObjectsScene::GetNotFoundObjectPos; false
// when nothing of the round is left to find.
bool GetHintPosition(Vector3& position);
// Whether that round was prepared (its file defines it and no reset since).
bool IsRoundPrepared(int32_t hob, int32_t round);

// Save blobs, inside the one save sequence: "hobs_finished" (the finished
// table), then per prepared round "hobs_game_indexes<hob><round>" (its 12
// slots) and "hob_<hob><round><slot>" (the found flags of each used slot's
// object).
void SaveFinished();
void SaveRounds();
// The play-start read order: the finished table zeroed then read; then the
// slots and found flags of every prepared round (absent keys change nothing;
// a slot naming no object of the HOB becomes -1, logged).
void LoadFinished();
void LoadRounds();

// What the file readers fill.  HOB-list entries by index; the rest for the
// current HOB.  Out-of-table arguments are logged and skipped.
void SetHobCount(int32_t count);
int32_t GetHobCount();
void SetHobName(int32_t hob, const char* name);
void SetHobPath(int32_t hob, const char* path);
const char* GetHobName(int32_t hob);
const char* GetHobPath(int32_t hob);
// Makes the HOB current (the reader's position while it fills the tables).
void SetCurrentHob(int32_t hob);
void SetObjectsQuantity(int32_t count);
void SetRoundObjectCount(int32_t round, int32_t count);
void SetRoundMessageBox(int32_t round, const char* type);
// The round's own script instance of that resource (none when it does not
// load).
void SetRoundScript(int32_t round, const char* resourceName);
LuaFsmInst* GetRoundStateMachine(int32_t hob, int32_t round);
void SetRoundSlot(int32_t round, int32_t slot, int32_t objectIndex);
void SetRoundPrepared(int32_t round, bool prepared);
// Appends a background effect; false (logged) when the HOB has 5.
bool AddParticle(const char* fileName, double preTime, double z);
void SetHobSprite(int32_t index, const char* texturePath, int32_t x, int32_t y, int32_t z);
// Sets them (shared by all HOBs, the last file wins).
void SetLabelFonts(const char* foundFont, const char* notFoundFont);

}  // namespace THiddenObjectsManager
