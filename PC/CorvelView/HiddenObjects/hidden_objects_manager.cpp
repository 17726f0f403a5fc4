/*
 * Holds the tables of the hidden-object games (HOBs) and their rounds, and remembers which HOB and
 * round is current. The setters mostly write into the current HOB, so Initialize steps the current
 * index through the list while the parser fills each one. GoToHob then selects a HOB and round by
 * name and requests the scene; events, round queries and the completion check work on that choice.
 * Rounds refer to objects by index, and those indexes with the found flags are what is saved and
 * restored.
 */
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/HiddenObjects/hidden_objects_scene.h"
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "bounded_text/bounded_text.h"
#include "engine/scene_object2d.h"
#include "logger/logger.h"

namespace THiddenObjectsManager {

namespace {

// A name's position here is the round number used by the tables and the save keys, so reordering
// would change what existing saves mean.
const char* const kRoundNames[kMaxRounds] = {"round0", "round1", "round2", "round3"};
constexpr size_t kNameSize = 100;
// One found flag per possible instance of an object. It also sets the size of the saved flag
// blobs.
constexpr int32_t kFlags = THobGameObject::kMaxInstances;

struct Particle {
    std::string fileName;
    double preTime = 0.0;
    double z = 0.0;
};

// The tables of one HOB.
struct Hob {
    // Set when a round has been won. It is separate from prepared, which marks a round whose slots
    // are filled and worth saving: SaveRounds and LoadRounds skip rounds where prepared is not 1.
    int32_t finished[kMaxRounds] = {};
    int32_t prepared[kMaxRounds] = {};
    // Indexes into the HOB's object records, or kEmptySlot. The constructor fills them, because a
    // zero would name the first object.
    int32_t roundObjects[kMaxRounds][kMaxRoundObjects];
    int32_t roundObjectCount[kMaxRounds] = {};
    // Owned here; resetting an entry destroys the script instance and ends the pointers given out
    // by GetRoundStateMachine.
    std::unique_ptr<LuaFsmInst> roundScripts[kMaxRounds];
    std::string roundMessageBoxes[kMaxRounds];
    int32_t objectCount = 0;
    TSceneSprite sprites[kMaxHobSprites];
    Particle particles[kMaxParticles];
    int32_t particleCount = 0;

    Hob() { clearSlots(); }
    void clearSlots()
    {
        for (auto& round : roundObjects)
            for (int32_t& slot : round)
                slot = kEmptySlot;
    }
};

// The count, names and paths outlive Shutdown; they change only through SetHobCount, SetHobName
// and SetHobPath.
int32_t gHobCount = 0;
char gHobNames[kMaxHobs][kNameSize] = {};
char gHobPaths[kMaxHobs][kNameSize] = {};
// The index picks the tables, while the names below are what GoToHob was last given. Initialize
// and SetCurrentHob move the index alone, so index and name can differ.
int32_t gCurrentHob = 0;
std::string gCurrentHobName;
std::string gCurrentRoundName;
std::string gFoundFont;
std::string gNotFoundFont;

// Built on first use and never deleted, so references stay valid and no sprite or script
// destructor runs at program exit. Shutdown empties the contents instead.
std::array<Hob, kMaxHobs>& hobs()
{
    static auto* tables = new std::array<Hob, kMaxHobs>();
    return *tables;
}

// The game-object records of all HOBs (some twenty megabytes), built when
// the first one is asked for: code that only saves, loads or shuts down the
// small tables never pays for them.
using ObjectTable = std::array<std::array<THobGameObject, kMaxObjects>, kMaxHobs>;
// Null until objectAt is first called. Shutdown tests it so that it does not build the big table
// merely to release it.
ObjectTable* gObjects = nullptr;

// The indexes are not checked here: they must lie below kMaxHobs and kMaxObjects.
THobGameObject& objectAt(int32_t hob, int32_t index)
{
    if (!gObjects)
        gObjects = new ObjectTable();
    return (*gObjects)[hob][index];
}

Hob& currentHob()
{
    return hobs()[gCurrentHob];
}

bool isHob(int32_t hob)
{
    return hob >= 0 && hob < kMaxHobs;
}

bool isRound(int32_t round)
{
    return round >= 0 && round < kMaxRounds;
}

// Position of the name in the HOB list, 0 when absent.
int32_t hobIndexOf(const char* name)
{
    // A null name stops the loop before strcmp sees it and gives 0. As 0 is also the first HOB, a
    // caller cannot tell an unknown name from that one.
    for (int32_t i = 0; i < gHobCount && name; ++i)
        if (std::strcmp(gHobNames[i], name) == 0)
            return i;
    return 0;
}

// Position of the name in "round0" .. "round3", 0 when absent.
int32_t roundIndexOf(const char* name)
{
    for (int32_t i = 0; i < kMaxRounds && name; ++i)
        if (std::strcmp(kRoundNames[i], name) == 0)
            return i;
    return 0;
}

bool checkRound(const char* what, int32_t round)
{
    if (isRound(round))
        return true;
    LOG_MESSAGE(3, "THiddenObjectsManager: %s: round %d is outside 0 .. %d, skipped", what, round, kMaxRounds - 1);
    return false;
}

// Goes to the script of the current HOB and round, without arguments. With no script the event is
// dropped silently.
void sendRoundEvent(const char* eventName)
{
    LuaFsmInst* script = currentHob().roundScripts[GetCurrentRound()].get();
    // A script whose state was never set (no GoToHob yet) has nowhere to
    // send the event.
    if (script && script->getCurrentState())
        script->executeEvent(eventName, LuaEventArgs::join({}).c_str());
}

void setItemsEnabled(THobGameObject& object, bool enabled)
{
    for (int32_t part = 0; part < object.GetInstanceCount(); ++part) {
        TSceneSprite* item = object.GetItemSprite(part);
        // The sprite's object is used directly, so parts not yet created are passed over and keep
        // their state.
        if (item && item->IsDefined() && item->IsCreated())
            item->object->setEnabled(enabled);
    }
}

// HOB 1, round 2 gives "hobs_game_indexes12". SaveRounds and LoadRounds both build their keys
// here, so a changed format would no longer find older saves.
std::string roundKey(int32_t hob, int32_t round)
{
    char key[64];
    std::snprintf(key, sizeof(key), "hobs_game_indexes%d%d", hob, round);
    return key;
}

// HOB 1, round 2, slot 3 gives "hob_123". The key names the slot and not the object, so the slots
// must be restored before the flags.
std::string flagsKey(int32_t hob, int32_t round, int32_t slot)
{
    char key[64];
    std::snprintf(key, sizeof(key), "hob_%d%d%d", hob, round, slot);
    return key;
}

}  // namespace

// Moving gCurrentHob is essential: setters such as SetRoundSlot take no HOB and write into the
// current one. Slots are emptied first in all tables, listed or not, so no index from an earlier
// build remains. Afterwards the first HOB is current again.
void Initialize()
{
    for (Hob& hob : hobs())
        hob.clearSlots();
    for (int32_t hob = 0; hob < gHobCount; ++hob) {
        gCurrentHob = hob;
        THiddenObjectsXmlParser::InitializeHOBFromXml(hob);
    }
    gCurrentHob = 0;
}

// Releases the contents but keeps the tables themselves, so Initialize can fill them again. The
// HOB list and the current HOB and round names are left alone.
void Shutdown()
{
    if (gObjects)
        for (auto& objects : *gObjects)
            for (THobGameObject& object : objects)
                object.Release();
    for (Hob& hob : hobs()) {
        for (TSceneSprite& sprite : hob.sprites)
            if (sprite.IsDefined())
                sprite.Release();
        for (Particle& particle : hob.particles)
            particle = Particle();
        hob.particleCount = 0;
        hob.objectCount = 0;
        for (int32_t round = 0; round < kMaxRounds; ++round) {
            hob.roundObjectCount[round] = 0;
            hob.roundMessageBoxes[round].clear();
            hob.roundScripts[round].reset();
            hob.finished[round] = 0;
            hob.prepared[round] = 0;
        }
        hob.clearSlots();
    }
    gFoundFont.clear();
    gNotFoundFont.clear();
}

void GoToHob(const char* game, const char* round)
{
    // A null or unlisted name leaves the current HOB as it was.
    for (int32_t i = 0; i < gHobCount && game; ++i)
        if (std::strcmp(gHobNames[i], game) == 0)
            gCurrentHob = i;
    // Both names are set before the script is looked up, because GetCurrentRound works from
    // gCurrentRoundName. Doing it later would pick the previous round's script.
    gCurrentHobName = game ? game : "";
    gCurrentRoundName = round ? round : "";
    // The script's state carries the round's own name. Setting it here is what lets sendRoundEvent
    // deliver events later.
    if (LuaFsmInst* script = currentHob().roundScripts[GetCurrentRound()].get())
        script->setState(gCurrentRoundName.c_str());
    TCorvelGame::Instance().GetModel().RequestState(GameState::HiddenObjectsScene, 0);
}

// Unknown names fall back to position 0, so the answer is then that of the first HOB or of
// "round0".
bool IsHobFinished(const char* game, const char* round)
{
    return hobs()[hobIndexOf(game)].finished[roundIndexOf(round)] != 0;
}

bool IsCurrentRoundFinished()
{
    return IsHobFinished(gCurrentHobName.c_str(), gCurrentRoundName.c_str());
}

// Finds the HOB by its name and not by gCurrentHob. The found flags of all the HOB's objects are
// cleared, not just this round's; prepared stays set, unlike in ResetRound.
void SetHOBFinished()
{
    const int32_t hobIndex = hobIndexOf(gCurrentHobName.c_str());
    const int32_t round = roundIndexOf(gCurrentRoundName.c_str());
    Hob& hob = hobs()[hobIndex];
    hob.finished[round] = 1;
    LOG_MESSAGE(3, "HOB Episode Number");
    LOG_MESSAGE(3, "HOB %d round %d is finished", hobIndex, round);
    for (int32_t i = 0; i < hob.objectCount; ++i)
        objectAt(hobIndex, i).ClearFoundFlags();
}

// More than a question: when it returns true it has already marked the round finished and cleared
// the found flags. Callers should act on that answer and not ask again.
bool IsRoundComplete()
{
    const int32_t slots = currentHob().roundObjectCount[GetCurrentRound()];
    for (int32_t slot = 0; slot < slots; ++slot) {
        // Slots without a usable object do not hold the round back. With three slots, one of them
        // without an object and two complete, the round is complete; with no slots it is complete
        // at once.
        const THobGameObject* object = GetRoundObject(slot);
        if (object && !object->IsComplete())
            return false;
    }
    SetHOBFinished();
    return true;
}

// Clears the found flags across the HOB and unmarks the round, so SaveRounds leaves it out until
// it is prepared again. Its finished mark and its slots stay.
void ResetRound()
{
    Hob& hob = currentHob();
    for (int32_t i = 0; i < hob.objectCount; ++i)
        objectAt(gCurrentHob, i).ClearFoundFlags();
    hob.prepared[GetCurrentRound()] = 0;
}

int32_t GetCurrentHob()
{
    return gCurrentHob;
}

// Looked up from the name on each call: "round2" gives 2, and an empty or unknown name gives 0.
// The result is therefore a valid index in the round arrays.
int32_t GetCurrentRound()
{
    return roundIndexOf(gCurrentRoundName.c_str());
}

const char* GetCurrentHobName()
{
    return gCurrentHobName.c_str();
}

const char* GetCurrentRoundName()
{
    return gCurrentRoundName.c_str();
}

int32_t GetRoundObjectCount(int32_t hob, int32_t round)
{
    return isHob(hob) && isRound(round) ? hobs()[hob].roundObjectCount[round] : 0;
}

int32_t GetRoundObjectIndex(int32_t slot)
{
    return GetRoundSlot(gCurrentHob, GetCurrentRound(), slot);
}

int32_t GetRoundSlot(int32_t hob, int32_t round, int32_t slot)
{
    if (!isHob(hob) || !isRound(round) || slot < 0 || slot >= kMaxRoundObjects)
        return kEmptySlot;
    return hobs()[hob].roundObjects[round][slot];
}

// Checks twice: the slot against the round's count, then the stored index against the HOB's object
// count. Callers must expect null even for a slot within the count.
THobGameObject* GetRoundObject(int32_t slot)
{
    const Hob& hob = currentHob();
    const int32_t round = GetCurrentRound();
    if (slot < 0 || slot >= hob.roundObjectCount[round])
        return nullptr;
    const int32_t index = GetRoundSlot(gCurrentHob, round, slot);
    if (index < 0 || index >= hob.objectCount)
        return nullptr;
    return &objectAt(gCurrentHob, index);
}

int32_t GetObjectsQuantity()
{
    return currentHob().objectCount;
}

// Limited by the table size and not by the HOB's object count, so records beyond that count can be
// reached. The first call builds the whole object table.
THobGameObject* GetObject(int32_t hob, int32_t index)
{
    if (!isHob(hob) || index < 0 || index >= kMaxObjects)
        return nullptr;
    return &objectAt(hob, index);
}

TSceneSprite* GetHobSprite(int32_t index)
{
    return index >= 0 && index < kMaxHobSprites ? &currentHob().sprites[index] : nullptr;
}

int32_t GetParticlesQuantity()
{
    return currentHob().particleCount;
}

// An index out of range gives an empty text and not null, so the result can be used directly as a
// string.
const char* GetParticleName(int32_t index)
{
    return index >= 0 && index < GetParticlesQuantity() ? currentHob().particles[index].fileName.c_str() : "";
}

double GetParticlePreTime(int32_t index)
{
    return index >= 0 && index < GetParticlesQuantity() ? currentHob().particles[index].preTime : 0.0;
}

double GetParticleZ(int32_t index)
{
    return index >= 0 && index < GetParticlesQuantity() ? currentHob().particles[index].z : 0.0;
}

const char* GetFoundFont()
{
    return gFoundFont.c_str();
}

const char* GetNotFoundFont()
{
    return gNotFoundFont.c_str();
}

const char* GetRoundMessageBox()
{
    return currentHob().roundMessageBoxes[GetCurrentRound()].c_str();
}

void RunRoundEvent(bool completed)
{
    sendRoundEvent(completed ? "onComplete" : "onExit");
}

void RunRoundEnterEvent()
{
    sendRoundEvent("onEnter");
}

// Two passes whose order matters: the pool is switched off first, then this round's objects on.
// The other way round, a chosen object that belongs to the pool would end up disabled.
void ShowRoundObjects()
{
    Hob& hob = currentHob();
    const int32_t pool = THiddenObjectsXmlParser::GetGroupElementsQuantity(gCurrentHob, "group0");
    // The pool is taken to be the first objects of the HOB, cut to those present: with 40 in
    // "group0" and 30 objects, 30 are disabled.
    for (int32_t i = 0; i < pool && i < hob.objectCount; ++i)
        setItemsEnabled(objectAt(gCurrentHob, i), false);
    for (int32_t slot = 0; slot < hob.roundObjectCount[GetCurrentRound()]; ++slot)
        if (THobGameObject* object = GetRoundObject(slot))
            setItemsEnabled(*object, true);
}

bool GetHintPosition(Vector3& position)
{
    return THiddenObjectsScene::GetNotFoundObjectPos(position);
}

bool IsRoundPrepared(int32_t hob, int32_t round)
{
    return isHob(hob) && isRound(round) && hobs()[hob].prepared[round] != 0;
}

// Copies the flags into one plain table covering all kMaxHobs, listed or not, so the blob has the
// same size that LoadFinished reads.
void SaveFinished()
{
    int32_t table[kMaxHobs][kMaxRounds];
    for (int32_t hob = 0; hob < kMaxHobs; ++hob)
        for (int32_t round = 0; round < kMaxRounds; ++round)
            table[hob][round] = hobs()[hob].finished[round];
    TSaveLoadView::SaveBlob("hobs_finished", table, sizeof(table));
}

void SaveRounds()
{
    for (int32_t hobIndex = 0; hobIndex < gHobCount; ++hobIndex) {
        Hob& hob = hobs()[hobIndex];
        for (int32_t round = 0; round < kMaxRounds; ++round) {
            if (hob.prepared[round] != 1)
                continue;
            TSaveLoadView::SaveBlob(roundKey(hobIndex, round).c_str(), hob.roundObjects[round],
                                    sizeof(hob.roundObjects[round]));
            // Goes through all slots and not just the round's count, matching the full slot array
            // saved above.
            for (int32_t slot = 0; slot < kMaxRoundObjects; ++slot) {
                const int32_t index = hob.roundObjects[round][slot];
                if (index == kEmptySlot)
                    continue;
                int32_t flags[kFlags];
                // Found flags belong to the object record, so an object used by two rounds is
                // saved with the same flags under both.
                for (int32_t part = 0; part < kFlags; ++part)
                    flags[part] = objectAt(hobIndex, index).IsFound(part) ? 1 : 0;
                TSaveLoadView::SaveBlob(flagsKey(hobIndex, round, slot).c_str(), flags, sizeof(flags));
            }
        }
    }
}

void LoadFinished()
{
    // Starts from zero, so entries the load does not fill count as unfinished. Earlier finished
    // marks are overwritten either way.
    int32_t table[kMaxHobs][kMaxRounds] = {};
    TSaveLoadView::LoadBlob("hobs_finished", table, sizeof(table));
    for (int32_t hob = 0; hob < kMaxHobs; ++hob)
        for (int32_t round = 0; round < kMaxRounds; ++round)
            hobs()[hob].finished[round] = table[hob][round] != 0 ? 1 : 0;
}

// Works on top of tables already built: prepared decides which rounds are read, and the object
// count decides which saved indexes are accepted. Run before Initialize, it would find no prepared
// rounds and restore nothing.
void LoadRounds()
{
    for (int32_t hobIndex = 0; hobIndex < kMaxHobs; ++hobIndex) {
        Hob& hob = hobs()[hobIndex];
        for (int32_t round = 0; round < kMaxRounds; ++round) {
            if (hob.prepared[round] != 1)
                continue;
            int32_t slots[kMaxRoundObjects];
            if (TSaveLoadView::LoadBlob(roundKey(hobIndex, round).c_str(), slots, sizeof(slots))) {
                for (int32_t slot = 0; slot < kMaxRoundObjects; ++slot) {
                    // A saved index is checked before use, since the HOB may now have fewer
                    // objects. With 30 objects, 29 is kept and 30 becomes an empty slot.
                    if (slots[slot] < kEmptySlot || slots[slot] >= hob.objectCount) {
                        LOG_MESSAGE(3, "THiddenObjectsManager: saved HOB %d round %d slot %d names object %d of %d, left empty",
                                    hobIndex, round, slot, slots[slot], hob.objectCount);
                        slots[slot] = kEmptySlot;
                    }
                    hob.roundObjects[round][slot] = slots[slot];
                }
            }
            // Runs even when no slot blob was found; the flags are then applied to the slots as
            // they stand.
            for (int32_t slot = 0; slot < kMaxRoundObjects; ++slot) {
                const int32_t index = hob.roundObjects[round][slot];
                if (index == kEmptySlot)
                    continue;
                int32_t flags[kFlags];
                // Without a flag blob the object keeps the flags it has.
                if (!TSaveLoadView::LoadBlob(flagsKey(hobIndex, round, slot).c_str(), flags, sizeof(flags)))
                    continue;
                for (int32_t part = 0; part < kFlags; ++part)
                    objectAt(hobIndex, index).LoadFoundFlag(part, flags[part] != 0 ? 1 : 0);
            }
        }
    }
}

void SetHobCount(int32_t count)
{
    if (count > kMaxHobs) {
        LOG_MESSAGE(3, "THiddenObjectsManager: %d HOBs listed, only the first %d kept", count, kMaxHobs);
        count = kMaxHobs;
    }
    // A negative count becomes 0, so the loops over the list do nothing.
    gHobCount = count < 0 ? 0 : count;
}

int32_t GetHobCount()
{
    return gHobCount;
}

// An index out of range is ignored. The stored text is what GoToHob and hobIndexOf compare with,
// so a name has to fit in 99 characters to be found.
void SetHobName(int32_t hob, const char* name)
{
    if (isHob(hob))
        copyTextBounded(gHobNames[hob], name, "THiddenObjectsManager: HOB name");
}

void SetHobPath(int32_t hob, const char* path)
{
    if (isHob(hob))
        copyTextBounded(gHobPaths[hob], path, "THiddenObjectsManager: HOB path");
}

const char* GetHobName(int32_t hob)
{
    return isHob(hob) ? gHobNames[hob] : "";
}

const char* GetHobPath(int32_t hob)
{
    return isHob(hob) ? gHobPaths[hob] : "";
}

// Redirects the setters and most queries. The current names do not follow, so
// IsCurrentRoundFinished still answers for the names given to GoToHob.
void SetCurrentHob(int32_t hob)
{
    if (isHob(hob))
        gCurrentHob = hob;
}

void SetObjectsQuantity(int32_t count)
{
    // Kept within 0 .. kMaxObjects without a log line, which lets loops up to objectCount index
    // the records directly.
    currentHob().objectCount = count < 0 ? 0 : (count > kMaxObjects ? kMaxObjects : count);
}

void SetRoundObjectCount(int32_t round, int32_t count)
{
    if (!checkRound("round object count", round))
        return;
    if (count > kMaxRoundObjects) {
        LOG_MESSAGE(3, "THiddenObjectsManager: HOB %d round %d has %d slots, only the first %d kept", gCurrentHob, round,
                    count, kMaxRoundObjects);
        count = kMaxRoundObjects;
    }
    // Limited at both ends, so a loop up to this count stays inside the slot array.
    currentHob().roundObjectCount[round] = count < 0 ? 0 : count;
}

void SetRoundMessageBox(int32_t round, const char* type)
{
    if (checkRound("round message box", round))
        currentHob().roundMessageBoxes[round] = type ? type : "";
}

void SetRoundScript(int32_t round, const char* resourceName)
{
    if (!checkRound("round script", round))
        return;
    std::unique_ptr<LuaFsmInst>& script = currentHob().roundScripts[round];
    // The old script goes before the early return, so a null name or a missing script manager
    // leaves the round without a script and not with the previous one.
    script.reset();
    LuaFsmMan* scripts = LuaFsmMan::existing();
    if (!scripts || !resourceName)
        return;
    // The round owns the new instance and destroys it on reset. When the resource does not load,
    // the round simply has no script and its events are dropped.
    if (LuaFsm* fsm = scripts->loadResource(resourceName))
        script.reset(fsm->createInst());
}

LuaFsmInst* GetRoundStateMachine(int32_t hob, int32_t round)
{
    return isHob(hob) && isRound(round) ? hobs()[hob].roundScripts[round].get() : nullptr;
}

// The object index is stored unchecked; GetRoundObject tests it on reading, so slots may be set
// before the object count is known.
void SetRoundSlot(int32_t round, int32_t slot, int32_t objectIndex)
{
    if (!checkRound("round slot", round) || slot < 0 || slot >= kMaxRoundObjects)
        return;
    currentHob().roundObjects[round][slot] = objectIndex;
}

// This mark decides whether the round is saved and restored, so the slots should be filled when it
// is set.
void SetRoundPrepared(int32_t round, bool prepared)
{
    if (checkRound("round prepared", round))
        currentHob().prepared[round] = prepared ? 1 : 0;
}

// Returns false when the list is full and leaves it unchanged. Otherwise it takes the next entry,
// and the order of calls gives the indexes the getters use.
bool AddParticle(const char* fileName, double preTime, double z)
{
    Hob& hob = currentHob();
    if (hob.particleCount >= kMaxParticles) {
        LOG_MESSAGE(3, "THiddenObjectsManager: HOB %d has %d background effects, \"%s\" left out", gCurrentHob,
                    kMaxParticles, fileName ? fileName : "");
        return false;
    }
    Particle& particle = hob.particles[hob.particleCount++];
    particle.fileName = fileName ? fileName : "";
    particle.preTime = preTime;
    particle.z = z;
    return true;
}

void SetHobSprite(int32_t index, const char* texturePath, int32_t x, int32_t y, int32_t z)
{
    if (index < 0 || index >= kMaxHobSprites) {
        LOG_MESSAGE(3, "THiddenObjectsManager: HOB %d sprite %d left out (%d at most)", gCurrentHob, index,
                    kMaxHobSprites);
        return;
    }
    currentHob().sprites[index].Set(texturePath, x, y, z);
}

// One pair shared by all HOBs, unlike the tables above, so the last call counts. Null gives an
// empty name.
void SetLabelFonts(const char* foundFont, const char* notFoundFont)
{
    gFoundFont = foundFont ? foundFont : "";
    gNotFoundFont = notFoundFont ? notFoundFont : "";
}

}  // namespace THiddenObjectsManager
