/*
 * Builds the letter puzzle, deals its letters over the start slots, judges drops into the final
 * slots, and saves and restores the result. Load has the parser fill tables_, makes the sprites
 * from it and registers the puzzle; restored values are written over that build. ViewEnter,
 * ViewUpdate and ViewLeave wrap one visit to the screen, while the sprites last until Unload. A
 * drop that matches by code locks letter and slot, and IsSolved looks at the letters' locks alone.
 * dragged_, dragging_ and putBack_ carry the drag in progress between calls. The functions at the
 * end forward to the single instance.
 */
#include "CorvelView/Minigames/secret_message_view.h"

#include <cmath>

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/Minigames/puzzle_node.h"
#include "engine/scene_node.h"
#include "CorvelView/Minigames/secret_message_puzzle.h"
#include "CorvelView/Minigames/secret_message_render_stage.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "engine/gui/gui_manager.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "logger/logger.h"
#include "particle/particle_system_component.h"

namespace {

using Tables = TSecretMessageTables;

const char* const kView = "TSecretMessageView";
// Depth of a letter at rest, the same in a start slot and in a final slot.
constexpr float kRestingZ = -1.0f;
constexpr double kEffectsPreTime = 7.0;
const char* const kEffects[] = {
    "particles/backgrounds/ep1_secret_message_spider_01.psysl",
    "particles/backgrounds/ep1_secret_message_spider_02.psysl",
    "particles/backgrounds/ep1_secret_message_glow.psysl",
};

// Turns a sprite by whole degrees about x, y and z. A sprite whose object has not been made is
// skipped, so this has an effect only after Create.
void turnSprite(TSceneSprite& sprite, const int32_t (&rotation)[3])
{
    if (sprite.object)
        sprite.object->setRotation(RotationFromDegrees(static_cast<float>(rotation[0]),
                                                       static_cast<float>(rotation[1]),
                                                       static_cast<float>(rotation[2])));
}

}  // namespace

TSecretMessagePuzzle& TSecretMessagePuzzle::Instance()
{
    // Built at start-up, it lives until the process ends: never destroyed at
    // exit, after the textures and the window its scene refers to are gone.
    static TSecretMessagePuzzle* const puzzle = new TSecretMessagePuzzle();
    return *puzzle;
}

// The frame is filled in a lambda called on the spot, because the base class needs it before this
// class's own members exist.
TSecretMessagePuzzle::TSecretMessagePuzzle()
    : TMiniGame([] {
          TFrame frame;
          frame.scriptMachine = "Episode01/Minigames/SecretMessage/gameScript";
          frame.scriptState = "secretMessage";
          frame.rewardBox = "reward_secret_message_puzzle";
          frame.skipLayout = "Episode01/Minigames/SecretMessage/skip.gui";
          frame.cheatDropTargets = true;
          return frame;
      }())
{
}

void TSecretMessagePuzzle::Load()
{
    // The old sprites are released while tables_ still refers to them; the assignment below
    // replaces those entries. This lets Load run again over an earlier build.
    Unload();
    CreateScene();
    tables_ = Tables();
    // The parser may have filled part of the tables before it fails, so they are reset to defaults
    // and the scene is freed. built_ stays false from Unload, which makes IsSolved answer no and
    // SaveState write nothing.
    if (!TSecretMessageXmlParser::InitFromXML(kFile, tables_)) {
        LOG_MESSAGE(3, "%s: \"%s\" does not describe the whole puzzle; the puzzle is not built", kView, kFile);
        tables_ = Tables();
        FreeScene();
        return;
    }
    Scene2d* scene = GetScene();
    tables_.background.Create(scene);
    tables_.exit.Create(scene);
    // The exit picture is hidden, yet the sprite is still handed to SetExitSprite below as the
    // puzzle's exit.
    if (tables_.exit.object)
        tables_.exit.object->setVisible(false);
    tables_.overlay.Create(scene);
    for (TSecretMessageLetter& letter : tables_.letters)
        letter.Create(scene);
    // Only the slot's hit sprite is turned; the letter laid there later gets the same three angles
    // through Turn.
    for (TDropSlot& slot : tables_.startSlots) {
        slot.Create(scene);
        turnSprite(slot.hit, slot.rotation);
    }
    for (TDropSlot& slot : tables_.finalSlots) {
        slot.Create(scene);
        turnSprite(slot.hit, slot.rotation);
    }
    // Deals each letter a start slot of its own. With 14 letters and 14 slots the last draw still
    // finds one slot unused; more letters than slots would leave a draw with none, and its result
    // is used as an index unchecked.
    for (int32_t i = 0; i < Tables::kLetters; ++i) {
        TDropSlot& start = tables_.startSlots[DrawFreeSlot(tables_.startSlots, Tables::kSlots)];
        const float x = static_cast<float>(start.hit.x);
        const float y = static_cast<float>(start.hit.y);
        SetLetterCurrentPos(i, x, y, kRestingZ);
        TSecretMessageLetter& letter = tables_.letters[i];
        letter.Turn(start.rotation[0], start.rotation[1], start.rotation[2]);
        // Marked before the next draw, so that two letters do not land in one slot.
        start.used = 1;
        // The dealt place is kept apart from the current one: a missed drop sends the letter back
        // here, and SaveState stores both.
        letter.startPos[0] = x;
        letter.startPos[1] = y;
        letter.startPos[2] = kRestingZ;
        for (int k = 0; k < 3; ++k)
            letter.startRot[k] = start.rotation[k];
    }
    SetExitSprite(&tables_.exit);
    UpdateScene(0.0);
    // Set only once every sprite exists and every letter is placed, just before the puzzle becomes
    // reachable through the manager.
    built_ = true;
    TMiniGamesManager::SetPuzzle(MiniGameId::SecretMessage, this);
}

void TSecretMessagePuzzle::Unload()
{
    // The manager's entry is cleared only when it points to this puzzle, so another one registered
    // under the same id stays.
    if (TMiniGamesManager::GetPuzzle(MiniGameId::SecretMessage) == this)
        TMiniGamesManager::SetPuzzle(MiniGameId::SecretMessage, nullptr);
    // The exit is withdrawn before its sprite is released, and all the sprites are released before
    // the scene they were created in.
    SetExitSprite(nullptr);
    tables_.background.Release();
    tables_.exit.Release();
    tables_.overlay.Release();
    for (TSecretMessageLetter& letter : tables_.letters)
        letter.Release();
    for (TDropSlot& slot : tables_.startSlots)
        slot.Release();
    for (TDropSlot& slot : tables_.finalSlots)
        slot.Release();
    FreeScene();
    built_ = false;
    // The drag is forgotten too, since its index would otherwise point into the next build's
    // letters.
    dragged_ = kNone;
    dragging_ = false;
    putBack_ = -1;
    // The next profile or episode has not solved it.
    SetFinished(false);
}

// The last argument is the value written to the slot's flag: 0, so the start slot at the point
// becomes free. A negative result means no slot was found there, and nothing is logged.
void TSecretMessagePuzzle::SetStartSlotUsed(int32_t x, int32_t y)
{
    const int32_t slot = SetFirstSlotUsedAt(tables_.startSlots, Tables::kSlots, x, y, 0);
    if (slot >= 0)
        LOG_MESSAGE(3, "[20] TSecretMessageView::SetStartSlotUsed() - start slot %d set used", slot);
}

// Works as SetStartSlotUsed does, on the final slots: the flag becomes 0 and the slot can take a
// letter again.
void TSecretMessagePuzzle::SetFinishSlotUsed(int32_t x, int32_t y)
{
    const int32_t slot = SetFirstSlotUsedAt(tables_.finalSlots, Tables::kSlots, x, y, 0);
    if (slot >= 0)
        LOG_MESSAGE(3, "[21] TSecretMessageView::SetFinishSlotUsed() - final slot %d set used", slot);
}

int32_t TSecretMessagePuzzle::GetItemIndex(int32_t x, int32_t y)
{
    // This lookup changes state: the final slot at the point is freed even if no letter is picked.
    // Without it, a wrongly placed letter that is lifted would leave its slot occupied.
    SetFirstSlotUsedAt(tables_.finalSlots, Tables::kSlots, x, y, 0);
    int32_t found = kNone;
    for (int32_t i = 0; i < Tables::kLetters; ++i) {
        const TSecretMessageLetter& letter = tables_.letters[i];
        LOG_MESSAGE(3, "[62] TSecretMessageView::GetItemIndex() letter code = %d, locked = %d", letter.code,
                    letter.locked);
        // The lowest index wins. If letters 2 and 5 overlap at the point, 2 is returned, or 5 when
        // 2 is locked. The loop runs on after a hit so that every letter is logged.
        if (found == kNone && letter.IsHitAt(x, y) && !letter.locked)
            found = i;
    }
    return found;
}

// Restores the dealt angles as well as the place, because a letter may have taken a final slot's
// rotation in between.
void TSecretMessagePuzzle::returnToStart(TSecretMessageLetter& letter)
{
    letter.Turn(letter.startRot[0], letter.startRot[1], letter.startRot[2]);
    letter.ReturnToStart();
}

// Settles a drop. With no free final slot at the point, the letter goes back to its start.
// Otherwise it rests in the slot whether or not it is the right one, and only a matching code
// locks it: code 5 on a slot of code 5 is fixed, while code 7 stays there and can be picked up
// again.
void TSecretMessagePuzzle::IsFinishSlotClicked(int32_t index, int32_t x, int32_t y)
{
    if (!letterIndexOk(index))
        return;
    TSecretMessageLetter& letter = tables_.letters[index];
    for (int32_t i = 0; i < Tables::kSlots; ++i)
        LOG_MESSAGE(3, "[60] TSecretMessageView::IsFinishSlotClicked() slot %d locked = %d, used = %d", i,
                    tables_.finalSlots[i].locked, tables_.finalSlots[i].used);
    const int32_t found = FirstFreeSlotAt(tables_.finalSlots, Tables::kSlots, x, y);
    if (found < 0) {
        LOG_MESSAGE(3, "[19] TSecretMessageView::IsFinishSlotClicked() slot is used or locked, or mask not hitted");
        TSoundPlayer::PlaySfx("SFX/sfx_drop_letter", false);
        returnToStart(letter);
    } else {
        TDropSlot& slot = tables_.finalSlots[found];
        slot.used = 1;
        // Codes are compared, not indices, so two letters that share a code fit either of the
        // slots with that code.
        if (slot.code == letter.code) {
            TSoundPlayer::PlaySfx("SFX/sfx_correct_drop_letter", false);
            // Both sides are locked: the letter can no longer be picked or highlighted, and
            // IsSolved counts it.
            slot.locked = 1;
            letter.locked = 1;
            letter.ShowOnly(TDragPiece::Placed);
        } else {
            TSoundPlayer::PlaySfx("SFX/sfx_drop_letter", false);
            letter.ShowOnly(TDragPiece::Normal);
        }
        // The letter snaps to the slot's own position and angles, not to the point where the
        // button was released.
        SetLetterCurrentPos(index, static_cast<float>(slot.hit.x), static_cast<float>(slot.hit.y), kRestingZ);
        letter.Turn(slot.rotation[0], slot.rotation[1], slot.rotation[2]);
    }
    for (int32_t i = 0; i < Tables::kSlots; ++i)
        LOG_MESSAGE(3, "[61] TSecretMessageView::IsFinishSlotClicked() slot %d locked = %d, used = %d", i,
                    tables_.finalSlots[i].locked, tables_.finalSlots[i].used);
}

// Solved means all 14 letters are locked; 13 are not enough. The slots are not consulted.
bool TSecretMessagePuzzle::IsSolved() const
{
    if (!built_)
        return false;
    for (const TSecretMessageLetter& letter : tables_.letters)
        if (!letter.locked)
            return false;
    return true;
}

void TSecretMessagePuzzle::DropDraggedLetter()
{
    // putBack_ uses -1 for none, whereas dragged_ uses kNone. The first test keeps that ordinary
    // -1 from being logged by letterIndexOk as a bad index.
    if (putBack_ >= 0 && letterIndexOk(putBack_))
        returnToStart(tables_.letters[putBack_]);
    // The letter is off the cursor: a later release does not drop it again.
    putBack_ = -1;
    dragged_ = kNone;
    dragging_ = false;
}

// Writes only what play changes: flags, places, angles and the skip step. Codes, pivots and
// pictures come from the puzzle's file, so a restore needs a completed Load. A letter in the hand
// must be put back with DropDraggedLetter first, or its place under the cursor is stored.
void TSecretMessagePuzzle::SaveState() const
{
    if (!built_)
        return;
    for (int32_t i = 0; i < Tables::kSlots; ++i)
        TSaveLoadView::SaveSecretMessageStartSlot(i, tables_.startSlots[i].used);
    for (int32_t i = 0; i < Tables::kSlots; ++i)
        TSaveLoadView::SaveSecretMessageFinalSlot(i, tables_.finalSlots[i].used, tables_.finalSlots[i].locked);
    for (int32_t i = 0; i < Tables::kLetters; ++i) {
        const TSecretMessageLetter& l = tables_.letters[i];
        TSaveLoadView::SaveSecretMessageLetter(
            i, l.locked, l.startPos[0], l.startPos[1], l.startPos[2], static_cast<float>(l.startRot[0]),
            static_cast<float>(l.startRot[1]), static_cast<float>(l.startRot[2]), l.currentPos[0], l.currentPos[1],
            l.currentPos[2], static_cast<float>(l.currentRot[0]), static_cast<float>(l.currentRot[1]),
            static_cast<float>(l.currentRot[2]));
    }
    TSaveLoadView::SaveSecretMessageSkipStep(GetSkipStep());
}

// Accepts 0 to 13. kNone is far above that range, so it is refused here as well.
bool TSecretMessagePuzzle::letterIndexOk(int32_t index) const
{
    if (index >= 0 && index < Tables::kLetters)
        return true;
    LOG_MESSAGE(3, "%s: letter %d outside 0 .. %d, skipped", kView, index, Tables::kLetters - 1);
    return false;
}

// One check serves both slot tables, as each holds kSlots entries.
bool TSecretMessagePuzzle::slotIndexOk(int32_t index) const
{
    if (index >= 0 && index < Tables::kSlots)
        return true;
    LOG_MESSAGE(3, "%s: slot %d outside 0 .. %d, skipped", kView, index, Tables::kSlots - 1);
    return false;
}

void TSecretMessagePuzzle::LoadStartSlot(int32_t index, int32_t used)
{
    if (slotIndexOk(index))
        tables_.startSlots[index].used = used;
}

void TSecretMessagePuzzle::LoadFinishSlot(int32_t index, int32_t used, int32_t locked)
{
    if (!slotIndexOk(index))
        return;
    tables_.finalSlots[index].used = used;
    tables_.finalSlots[index].locked = locked;
}

void TSecretMessagePuzzle::SetLetterLocked(int32_t index, int32_t locked)
{
    if (!letterIndexOk(index))
        return;
    tables_.letters[index].locked = locked;
    // The picture has to follow the lock here, because updateLetters leaves locked letters alone
    // and would not correct it later.
    tables_.letters[index].ShowOnly(locked ? TDragPiece::Placed : TDragPiece::Normal);
}

// Changes only where a missed drop returns the letter; the letter itself does not move. Fractions
// are cut toward zero, so 10.9 becomes 10 and -1.5 becomes -1.
void TSecretMessagePuzzle::SetLetterStartPos(int32_t index, float x, float y, float z)
{
    if (!letterIndexOk(index))
        return;
    float* start = tables_.letters[index].startPos;
    start[0] = std::trunc(x);
    start[1] = std::trunc(y);
    start[2] = std::trunc(z);
}

// Records the angles for a later return without turning the letter. The saved floats began as
// whole degrees, so the cast gives them back.
void TSecretMessagePuzzle::SetLetterStartRot(int32_t index, float x, float y, float z)
{
    if (!letterIndexOk(index))
        return;
    int32_t* rotation = tables_.letters[index].startRot;
    rotation[0] = static_cast<int32_t>(x);
    rotation[1] = static_cast<int32_t>(y);
    rotation[2] = static_cast<int32_t>(z);
}

// Moves the letter at once, at whole coordinates. Load and the drop use it too, so dealt, dropped
// and restored letters follow the same rounding.
void TSecretMessagePuzzle::SetLetterCurrentPos(int32_t index, float x, float y, float z)
{
    if (letterIndexOk(index))
        tables_.letters[index].MoveTo(std::trunc(x), std::trunc(y), std::trunc(z));
}

void TSecretMessagePuzzle::SetLetterCurrentRot(int32_t index, float x, float y, float z)
{
    if (letterIndexOk(index))
        tables_.letters[index].Turn(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
}

void TSecretMessagePuzzle::ViewEnter()
{
    TReactiveText::Initialize();
    TMessageBoxView::Initialize();
    AddRenderStage(new TSecretMessageRenderStage(*this));
    // Without a scene there is nothing to hang the effects on, but the skip bar is still entered
    // below.
    if (Scene2d* scene = GetScene()) {
        particleHolder_ = CreatePuzzleNode(*scene, -2.0f);
        for (const char* file : kEffects) {
            const int32_t slot = effects_.AddEffect(file, kEffectsPreTime, 1);
            // An effect that could not be added is left out and the others still play.
            if (ParticleMesh::Component* effect = slot >= 0 ? effects_.GetEffect(slot) : nullptr)
                particleHolder_->attachComponent(effect);
        }
        // Started together, after each one has been attached to its node.
        effects_.StartAll();
    }
    EnterSkipBar();
}

// The message box is updated before updateLetters, which asks whether it is shown, so highlights
// follow the box's state in this frame.
void TSecretMessagePuzzle::ViewUpdate(double seconds)
{
    UpdateScene(seconds);
    TReactiveText::Update(seconds);
    TMessageBoxView::Update(seconds);
    if (Gui::GuiManager* skip = GetSkipGui())
        PassPointer(*skip, seconds);
    UpdateSkipBar(seconds);
    updateLetters();
    CheckLevelChange();
}

// Chooses the picture of every unlocked letter afresh each frame. During a drag or under a message
// box nothing is highlighted; otherwise each unlocked letter under the cursor is, even where two
// overlap.
void TSecretMessagePuzzle::updateLetters()
{
    const int32_t x = TCursorView::GetX();
    const int32_t y = TCursorView::GetY();
    const bool boxShown = TMessageBoxView::IsShown();
    for (TSecretMessageLetter& letter : tables_.letters) {
        if (letter.IsHitAt(x, y) && !dragging_ && !letter.locked && !boxShown)
            letter.ShowOnly(TDragPiece::Hover);
        else if (!letter.locked)
            letter.ShowOnly(TDragPiece::Normal);
    }
    // Comes after the loop, which has just set the held letter to Normal. The kNone test also
    // keeps that value from being used as an index.
    if (dragging_ && dragged_ != kNone)
        tables_.letters[dragged_].ShowOnly(TDragPiece::Dragged);
}

// Undoes ViewEnter but leaves letters, slots and scene in place, so the arrangement survives until
// the next visit. The effects are stopped and cleared before the node they hang on is dropped.
void TSecretMessagePuzzle::ViewLeave()
{
    ClearRenderStage();
    TReactiveText::Shutdown();
    TMessageBoxView::Shutdown();
    effects_.StopAll();
    effects_.Clear(1);
    DropPuzzleNode(particleHolder_);
    LeaveSkipBar();
}

void TSecretMessagePuzzle::RenderGuis()
{
    if (Gui::GuiManager* skip = GetSkipGui())
        skip->render();
}

void TSecretMessagePuzzle::SetDropTargetsVisible(bool visible)
{
    for (TDropSlot& slot : tables_.startSlots)
        slot.SetVisible(visible);
    for (TDropSlot& slot : tables_.finalSlots)
        slot.SetVisible(visible);
}

namespace TSecretMessageView {

namespace {

TSecretMessagePuzzle& puzzle()
{
    return TSecretMessagePuzzle::Instance();
}

}  // namespace

// Load builds the puzzle; Initialize only enters its view.
void Load() { puzzle().Load(); }
void Unload() { puzzle().Unload(); }
void Initialize() { puzzle().ViewEnter(); }
void Update(double seconds) { puzzle().ViewUpdate(seconds); }
void Uninitialize() { puzzle().ViewLeave(); }
int32_t GetCursorKind() { return puzzle().GetCursorKind(); }
int32_t GetItemIndex(int32_t x, int32_t y) { return puzzle().GetItemIndex(x, y); }
void IsFinishSlotClicked(int32_t letter, int32_t x, int32_t y) { puzzle().IsFinishSlotClicked(letter, x, y); }
void DropDraggedLetter() { puzzle().DropDraggedLetter(); }
void SaveState() { puzzle().SaveState(); }
// The restoring calls from here on must follow Load, which deals the letters anew and clears the
// flags they set.
void LoadStartSlot(int32_t index, int32_t used) { puzzle().LoadStartSlot(index, used); }
void LoadFinishSlot(int32_t index, int32_t used, int32_t locked) { puzzle().LoadFinishSlot(index, used, locked); }
void SetLetterLocked(int32_t index, int32_t locked) { puzzle().SetLetterLocked(index, locked); }
void SetLetterStartPos(int32_t index, float x, float y, float z) { puzzle().SetLetterStartPos(index, x, y, z); }
void SetLetterStartRot(int32_t index, float x, float y, float z) { puzzle().SetLetterStartRot(index, x, y, z); }
void SetLetterCurrentPos(int32_t index, float x, float y, float z) { puzzle().SetLetterCurrentPos(index, x, y, z); }
void SetLetterCurrentRot(int32_t index, float x, float y, float z) { puzzle().SetLetterCurrentRot(index, x, y, z); }
void SetSkipStep(int32_t value) { puzzle().SetSkipStep(value); }
void ResetSkipStep() { puzzle().ResetSkipStep(); }

}  // namespace TSecretMessageView
