/*
 * Builds the skeleton puzzle's scene, applies drops of figures onto slots, and runs each visit
 * from enter to leave. Load fills tables_ from the XML file and deals the figures over the start
 * slots; the drop methods then change the slots' used and locked marks, which decide whether a
 * result is due. A due result is only armed by a drop, and ViewUpdate counts it down and shows the
 * reward or the hint. Figures and slots outlast a visit, while the effects, their nodes and the
 * tomb picture exist only between ViewEnter and ViewLeave. The free functions at the end pass
 * calls on to the one instance.
 */
#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"

#include <algorithm>
#include <cmath>

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/inventory_item_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/Minigames/puzzle_node.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_puzzle.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_render_stage.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "engine/gui/gui_manager.h"
#include "engine/scene_node.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "logger/logger.h"
#include "particle/particle_system_component.h"

namespace {

using Tables = TSkeletonHieroglyphTables;

const char* const kView = "TSkeletonHieroglyphView";
const char* const kDiagramItem = "skeleton_diagram";
// This picture is created in ViewEnter and released in ViewLeave; it is not one of the sprites
// read from the XML file.
const char* const kTomb = "/Episode01/Minigames/SkeletonHieroglyph/tomb";
// Seconds between the deciding drop and its outcome, the same for a solved and a wrong layout.
constexpr double kResultDelay = 1.5;
// Where a figure taken off a slot finds that slot again: right and below its
// corner, inside the slot's picture.
constexpr int32_t kSlotProbe = 15;

// One particle effect of a visit: onB hangs it on nodeB_ instead of nodeA_, and startOffset is
// handed to AddEffect.
struct Effect {
    const char* file;
    bool onB;
    double startOffset;
};
const Effect kEffects[] = {
    {"particles/backgrounds/ep1_skeleton_hieroglyph_clouds_01.psysl", false, 0.0},
    {"particles/backgrounds/ep1_skeleton_hieroglyph_flys_01.psysl", true, 0.0},
    {"particles/backgrounds/ep1_skeleton_hieroglyph_flys_02.psysl", false, 0.0},
    {"particles/backgrounds/ep1_skeleton_hieroglyph_fog_01.psysl", false, 25.0},
    {"particles/backgrounds/ep1_skeleton_hieroglyph_fog_02.psysl", false, 25.0},
    {"particles/backgrounds/ep1_skeleton_hieroglyph_fog_03.psysl", false, 25.0},
    {"particles/backgrounds/ep1_skeleton_hieroglyph_glow_01.psysl", false, 0.0},
    {"particles/backgrounds/ep1_skeleton_hieroglyph_spider_01.psysl", true, 0.0},
};

// Fixes the speaker and display settings shared by the puzzle's lines, so callers choose only the
// text and its voice file.
void showReactive(const char* text, const char* voice)
{
    TReactiveText::Show(text, "reactive_corvel", voice, "defaultState", 5.0, 0);
}

// A sprite without a scene object is skipped, so callers need not check whether the picture was
// created.
void setSpriteVisible(TSceneSprite& sprite, bool visible)
{
    if (sprite.object)
        sprite.object->setVisible(visible);
}

}  // namespace

TSkeletonHieroglyphPuzzle& TSkeletonHieroglyphPuzzle::Instance()
{
    // Built at start-up, it lives until the process ends: never destroyed at
    // exit, after the textures and the window its scene refers to are gone.
    static TSkeletonHieroglyphPuzzle* const puzzle = new TSkeletonHieroglyphPuzzle();
    return *puzzle;
}

// The base class takes the whole frame as a constructor argument, so a lambda fills it in place
// before any member of this class exists.
TSkeletonHieroglyphPuzzle::TSkeletonHieroglyphPuzzle()
    : TMiniGame([] {
          TFrame frame;
          frame.scriptMachine = "Episode01/Minigames/SkeletonHieroglyph/gameScript";
          frame.scriptState = "skeletonHieroglyph";
          frame.rewardBox = "reward_skeleton_hieroglyph_puzzle";
          frame.skipLayout = "Episode01/Minigames/SkeletonHieroglyph/skip.gui";
          frame.cheatDropTargets = true;
          return frame;
      }())
{
}

bool TSkeletonHieroglyphPuzzle::IsDiagramFound()
{
    // The lookup comes first, so an item missing from the inventory counts as not found and
    // GetItem is not asked for it.
    if (!TInventoryModel::ItemExists(kDiagramItem))
        return false;
    const TInventoryItemModel* item = TInventoryModel::GetItem(kDiagramItem);
    return item && item->IsFound();
}

// Order matters: the old pictures go first, then the tables are filled, then the sprites are
// created from them, and only then are figures laid into slots. A failed read leaves the puzzle
// unbuilt and unregistered. Saved values must be applied after this call, because it resets the
// tables and deals a new layout.
void TSkeletonHieroglyphPuzzle::Load()
{
    Unload();
    CreateScene();
    tables_ = Tables();
    if (!TSkeletonHieroglyphXmlParser::InitFromXML(kFile, tables_)) {
        LOG_MESSAGE(3, "%s: \"%s\" does not describe the whole puzzle; the puzzle is not built", kView, kFile);
        // The parser may have filled part of the tables before failing; those values are dropped
        // so nothing later works on half a puzzle.
        tables_ = Tables();
        FreeScene();
        return;
    }
    Scene2d* scene = GetScene();
    for (TSceneSprite* sprite :
         {&tables_.background, &tables_.exit, &tables_.decoration1, &tables_.decoration2, &tables_.diagram})
        sprite->Create(scene);
    // The exit picture is hidden, yet the same sprite is handed to SetExitSprite below as the exit
    // area.
    setSpriteVisible(tables_.exit, false);
    setSpriteVisible(tables_.diagram, IsDiagramFound());
    for (TSkeletonFigure& figure : tables_.figures)
        figure.Create(scene);
    // Both slot arrays get the same treatment; comparing the pointer with startSlots picks the
    // matching count.
    for (TSkeletonSlot* slots : {tables_.startSlots, tables_.finishSlots}) {
        const int32_t count = slots == tables_.startSlots ? Tables::kStartSlots : Tables::kFinishSlots;
        for (int32_t i = 0; i < count; ++i) {
            TSkeletonSlot& slot = slots[i];
            slot.Create(scene);
            if (SceneObject2d* hit = slot.hit.object) {
                // The hit picture is moved from its own place in the file to the slot's rest
                // place. A figure's start position therefore coincides with the slot's corner,
                // which reoccupyStartSlot relies on to find the slot again.
                hit->setPosition(static_cast<float>(slot.restX), static_cast<float>(slot.restY), -20.0f);
                hit->setRotation(RotationFromDegrees(static_cast<float>(slot.rotation[0]),
                                                     static_cast<float>(slot.rotation[1]),
                                                     static_cast<float>(slot.rotation[2])));
                // A size of 0 leaves the picture at its own width, and likewise for the height.
                if (slot.width > 0)
                    hit->setWidth(static_cast<float>(slot.width));
                if (slot.height > 0)
                    hit->setHeight(static_cast<float>(slot.height));
            }
        }
    }
    for (TSkeletonFigure& figure : tables_.figures) {
        // restIn marks the drawn slot used before the next draw, so the figures spread over the
        // start slots instead of piling up in one.
        restIn(figure, tables_.startSlots[DrawFreeSlot(tables_.startSlots, Tables::kStartSlots)]);
    }
    SetExitSprite(&tables_.exit);
    UpdateScene(0.0);
    // Set last, together with the registration, so the manager is not given a puzzle that is still
    // being built.
    built_ = true;
    TMiniGamesManager::SetPuzzle(MiniGameId::SkeletonHieroglyph, this);
}

// Load calls this first, so it also runs when nothing has been built yet. The tables keep their
// values here; Load replaces them.
void TSkeletonHieroglyphPuzzle::Unload()
{
    // The registration is cleared only if it is this puzzle's own, so another object registered
    // under the id stays.
    if (TMiniGamesManager::GetPuzzle(MiniGameId::SkeletonHieroglyph) == this)
        TMiniGamesManager::SetPuzzle(MiniGameId::SkeletonHieroglyph, nullptr);
    // The base class holds a pointer to tables_.exit, so it is withdrawn before that sprite is
    // released.
    SetExitSprite(nullptr);
    for (TSceneSprite* sprite :
         {&tables_.background, &tables_.exit, &tables_.decoration1, &tables_.decoration2, &tables_.diagram})
        sprite->Release();
    for (TSkeletonFigure& figure : tables_.figures)
        figure.Release();
    for (TSkeletonSlot& slot : tables_.startSlots)
        slot.Release();
    for (TSkeletonSlot& slot : tables_.finishSlots)
        slot.Release();
    // The sprites were created in this scene, so they are released before it is freed.
    FreeScene();
    built_ = false;
    // Drag and result state would otherwise carry over into the next build. resultTimer_ needs no
    // reset: it is read only while resultPending_ is set, and arming a result sets it anew.
    dragged_ = kNone;
    dragging_ = false;
    putBack_ = -1;
    resultPending_ = false;
    wrongResult_ = false;
    // The next profile or episode has not solved it.
    SetFinished(false);
}

// Used by the first layout and by drops on both kinds of slot. Writing startPos makes this slot
// the place the figure returns to after a failed drop, even when it is a finish slot. The slot the
// figure came from is not freed here; its used mark must already have been cleared.
void TSkeletonHieroglyphPuzzle::restIn(TSkeletonFigure& figure, TSkeletonSlot& slot)
{
    const float x = static_cast<float>(slot.restX);
    const float y = static_cast<float>(slot.restY);
    figure.MoveTo(x, y, -2.0f);
    figure.Turn(slot.rotation[0], slot.rotation[1], slot.rotation[2]);
    setFigureSize(figure, slot.width, slot.height);
    figure.startPos[0] = x;
    figure.startPos[1] = y;
    figure.startPos[2] = -2.0f;
    slot.used = 1;
}

// Sizes the Normal, Hover and Placed pictures alike; the Dragged picture is left out and keeps its
// own size. The stored width and height may be 0, and SaveState passes them on in that form.
void TSkeletonHieroglyphPuzzle::setFigureSize(TSkeletonFigure& figure, int32_t width, int32_t height)
{
    figure.width = width;
    figure.height = height;
    for (TDragPiece::Picture picture : {TDragPiece::Normal, TDragPiece::Hover, TDragPiece::Placed}) {
        // The reset matters when a figure moves between slots. Coming from a slot 80 wide to one
        // with width 0, it would stay 80 wide without resetWidth. With width 64 and height 0 it
        // becomes 64 wide and keeps the picture's own height.
        SceneObject2d* object = figure.pictures[picture].object;
        if (!object)
            continue;
        // A size the file leaves at 0 keeps the picture's own.
        if (width > 0)
            object->setWidth(static_cast<float>(width));
        else
            object->resetWidth();
        if (height > 0)
            object->setHeight(static_cast<float>(height));
        else
            object->resetHeight();
    }
}

// Where figures overlap, the lowest index wins. A locked figure is passed over rather than ending
// the search, so an unlocked one with a higher index at the same point can still be found.
int32_t TSkeletonHieroglyphPuzzle::SkeletonAt(int32_t x, int32_t y) const
{
    for (int32_t i = 0; i < Tables::kFigures; ++i)
        if (tables_.figures[i].IsHitAt(x, y) && !tables_.figures[i].locked)
            return i;
    return kNone;
}

int32_t TSkeletonHieroglyphPuzzle::SetStartSlotUsed(int32_t x, int32_t y, int32_t value)
{
    // The helper gives a slot index, and index 0 is a valid hit, so the test is for a non-negative
    // value.
    return SetFirstSlotUsedAt(tables_.startSlots, Tables::kStartSlots, x, y, value) >= 0 ? 1 : 0;
}

int32_t TSkeletonHieroglyphPuzzle::SetFinishSlotUsed(int32_t x, int32_t y, int32_t value)
{
    LOG_MESSAGE(3, "TRY SetFinishSlotUsed %i %i %i", x, y, value);
    const int32_t slot = SetFirstSlotUsedAt(tables_.finishSlots, Tables::kFinishSlots, x, y, value);
    if (slot < 0)
        return 0;
    LOG_MESSAGE(3, "OK SetFinishSlotUsed %i %i", slot, value);
    return 1;
}

// Handles one whole drop and tries three places in order: a free finish slot, a free start slot,
// and the figure's last resting place. Only the finish-slot branch can arm a result. An index
// outside the figure table ends the call before anything changes.
void TSkeletonHieroglyphPuzzle::IsFinishSlotClicked(int32_t index, int32_t x, int32_t y)
{
    if (!figureIndexOk(index))
        return;
    TSkeletonFigure& figure = tables_.figures[index];
    for (int32_t i = 0; i < Tables::kFinishSlots; ++i)
        LOG_MESSAGE(3, "[65] TSkeletonHieroglyphView::IsFinishSlotClicked() finish slot %d used = %d, locked = %d", i,
                    tables_.finishSlots[i].used, tables_.finishSlots[i].locked);
    const int32_t found = FirstFreeSlotAt(tables_.finishSlots, Tables::kFinishSlots, x, y);
    if (found >= 0) {
        TSkeletonSlot& slot = tables_.finishSlots[found];
        // The figure rests here before the codes are compared, so a wrong figure occupies the slot
        // too. It stays unlocked, and SkeletonAt can still return it.
        restIn(figure, slot);
        LOG_MESSAGE(3, "[24] TSkeletonHieroglyphView::IsFinishSlotClicked() - finish slot %d set used", found);
        // A match locks both sides: the figure's mark stops it being picked up and is what
        // IsGameFinish counts, and the slot's mark is saved with the slot.
        if (slot.code == figure.code) {
            TSoundPlayer::PlaySfx("SFX/sfx_stone_figure_drop", false);
            figure.locked = 1;
            figure.ShowOnly(TDragPiece::Placed);
            slot.locked = 1;
            LOG_MESSAGE(3, "gFinishSlots[%i].bIsLocked = TRUE;", found);
        } else {
            TSoundPlayer::PlaySfx("SFX/sfx_wrong_stone_figure_drop", false);
            figure.ShowOnly(TDragPiece::Normal);
            // restIn has already marked this slot, so the count includes the present drop. A wrong
            // figure in the fourth filled slot gives 4 < 5 and the hint plays at once; in the
            // fifth it gives 5, and the delayed wrong-result text speaks instead.
            const auto used = std::count_if(std::begin(tables_.finishSlots), std::end(tables_.finishSlots),
                                            [](const TSkeletonSlot& s) { return s.used != 0; });
            if (used < Tables::kFinishSlots)
                showReactive("puzzles/skeleton_hieroglyph/wrong_place_text",
                             "Episode01/VoiceOvers/ep1_100_dormant/corvel_it_looks_like");
        }
        // Asked after the lock above, so the figure just placed is counted.
        const int32_t complete = IsGameFinish();
        TInputListener::ResetFrameInput();
        LOG_MESSAGE(3, "isPuzzleComplete = %i", complete);
        if (complete) {
            resultPending_ = true;
            resultTimer_ = kResultDelay;
            wrongResult_ = false;
        } else {
            // All slots can be filled without the puzzle being solved: four locked figures and one
            // wrong one give complete = 0 and allUsed = 1. The last drop may itself be right, if
            // an earlier figure is wrong.
            int32_t allUsed = 1;
            for (int32_t i = 0; i < Tables::kFinishSlots; ++i)
                if (!tables_.finishSlots[i].used) {
                    LOG_MESSAGE(3, "Finish slot %i is not used", i);
                    allUsed = 0;
                }
            LOG_MESSAGE(3, "isAllSlotsUsed = %i", allUsed);
            if (allUsed) {
                resultPending_ = true;
                resultTimer_ = kResultDelay;
                wrongResult_ = true;
            }
        }
    } else if (!IsStartSlotClicked(index, x, y)) {
        // Reached when neither kind of slot took the figure; IsStartSlotClicked has already placed
        // it and played the sound when it returns true.
        TSoundPlayer::PlaySfx("SFX/sfx_stone_figure_drop", false);
        LOG_MESSAGE(3, "[25] TSkeletonHieroglyphView::IsFinishSlotClicked() - slots used or locked");
        // startPos still names the last slot the figure rested in, so that slot is marked used
        // again as the figure goes back to it.
        reoccupyStartSlot(figure);
        figure.ReturnToStart();
        figure.ShowOnly(TDragPiece::Normal);
    }
    for (int32_t i = 0; i < Tables::kFinishSlots; ++i)
        LOG_MESSAGE(3, "[66] TSkeletonHieroglyphView::IsFinishSlotClicked() finish slot %d used = %d, locked = %d", i,
                    tables_.finishSlots[i].used, tables_.finishSlots[i].locked);
}

// Does the whole drop when it succeeds and changes nothing when it fails, so the caller can still
// send the figure back. The index is checked here as well because this method is also called
// directly through the view's free function.
bool TSkeletonHieroglyphPuzzle::IsStartSlotClicked(int32_t index, int32_t x, int32_t y)
{
    if (!figureIndexOk(index))
        return false;
    for (int32_t i = 0; i < Tables::kStartSlots; ++i)
        LOG_MESSAGE(3, "[67] TSkeletonHieroglyphView::IsStartSlotClicked() start slot %d used = %d", i,
                    tables_.startSlots[i].used);
    const int32_t found = FirstSlotAt(tables_.startSlots, Tables::kStartSlots, x, y,
                                      [](const TSkeletonSlot& slot) { return !slot.used; });
    if (found < 0) {
        LOG_MESSAGE(3, "[22] TSkeletonHieroglyphView::IsStartSlotClicked() - start slot clicked but not used");
        return false;
    }
    TSkeletonFigure& figure = tables_.figures[index];
    restIn(figure, tables_.startSlots[found]);
    LOG_MESSAGE(3, "[23] TSkeletonHieroglyphView::IsStartSlotClicked() - start slot %d set used", found);
    TSoundPlayer::PlaySfx("SFX/sfx_stone_figure_drop", false);
    figure.ShowOnly(TDragPiece::Normal);
    return true;
}

// Counts locked figures rather than filled slots, so a finish slot holding a wrong figure does not
// help. With ten figures and five finish slots, a solved puzzle still has five unlocked figures,
// each of which is logged.
int32_t TSkeletonHieroglyphPuzzle::IsGameFinish() const
{
    int32_t locked = 0;
    for (int32_t i = 0; i < Tables::kFigures; ++i) {
        if (tables_.figures[i].locked)
            ++locked;
        else
            LOG_MESSAGE(3, "gSkeletons %i is not locked", i);
    }
    return locked == Tables::kFinishSlots ? 1 : 0;
}

// Finds the slot by position, since a figure keeps no slot index. A figure that started at (120,
// 340) probes (135, 355). Start slots are tried first, and finish slots only if no start slot lies
// there, which covers a wrong figure lifted off a finish slot.
void TSkeletonHieroglyphPuzzle::reoccupyStartSlot(const TSkeletonFigure& figure)
{
    const int32_t x = static_cast<int32_t>(figure.startPos[0]) + kSlotProbe;
    const int32_t y = static_cast<int32_t>(figure.startPos[1]) + kSlotProbe;
    if (!SetStartSlotUsed(x, y, 1))
        SetFinishSlotUsed(x, y, 1);
}

// Clears the drag state whether or not putBack_ names a figure, so updateFigures stops showing the
// Dragged picture.
void TSkeletonHieroglyphPuzzle::DropDraggedSkeleton()
{
    if (putBack_ >= 0 && figureIndexOk(putBack_)) {
        TSkeletonFigure& figure = tables_.figures[putBack_];
        reoccupyStartSlot(figure);
        figure.ReturnToStart();
        figure.ShowOnly(TDragPiece::Normal);
    }
    // The figure is off the cursor: a later release does not drop it again.
    putBack_ = -1;
    dragged_ = kNone;
    dragging_ = false;
}

void TSkeletonHieroglyphPuzzle::SaveState() const
{
    // Without a built puzzle the tables hold no layout worth keeping, so nothing is handed over.
    if (!built_)
        return;
    for (int32_t i = 0; i < Tables::kStartSlots; ++i)
        TSaveLoadView::SaveSkeletonHieroglyphStartSlot(i, tables_.startSlots[i].used);
    for (int32_t i = 0; i < Tables::kFinishSlots; ++i)
        TSaveLoadView::SaveSkeletonHieroglyphFinalSlot(i, tables_.finishSlots[i].used, tables_.finishSlots[i].locked);
    for (int32_t i = 0; i < Tables::kFigures; ++i) {
        const TSkeletonFigure& f = tables_.figures[i];
        // Both positions are saved: the current one places the figure, and the start one lets a
        // later failed drop find its slot. The figure's code is not saved, since it is read from
        // the XML file.
        TSaveLoadView::SaveSkeleton(i, f.locked, f.startPos[0], f.startPos[1], f.startPos[2], f.currentPos[0],
                                    f.currentPos[1], f.currentPos[2], f.currentRot[0], f.currentRot[1],
                                    f.currentRot[2], f.width, f.height);
    }
    TSaveLoadView::SaveSkeletonHieroglyphSkipStep(GetSkipStep());
}

bool TSkeletonHieroglyphPuzzle::figureIndexOk(int32_t index) const
{
    if (index >= 0 && index < Tables::kFigures)
        return true;
    LOG_MESSAGE(3, "%s: figure %d outside 0 .. %d, skipped", kView, index, Tables::kFigures - 1);
    return false;
}

// Sets only the mark and moves no figure. The marks must agree with the positions restored through
// the figure setters, because a drop trusts the mark alone to tell whether a slot is free.
void TSkeletonHieroglyphPuzzle::LoadStartSlot(int32_t index, int32_t used)
{
    if (index < 0 || index >= Tables::kStartSlots) {
        LOG_MESSAGE(3, "%s: start slot %d outside 0 .. %d, skipped", kView, index, Tables::kStartSlots - 1);
        return;
    }
    tables_.startSlots[index].used = used;
}

// The slot's lock is separate from the figure's, which SetSkeletonLocked restores; a solved slot
// needs both.
void TSkeletonHieroglyphPuzzle::LoadFinishSlot(int32_t index, int32_t used, int32_t locked)
{
    if (index < 0 || index >= Tables::kFinishSlots) {
        LOG_MESSAGE(3, "%s: finish slot %d outside 0 .. %d, skipped", kView, index, Tables::kFinishSlots - 1);
        return;
    }
    tables_.finishSlots[index].used = used;
    tables_.finishSlots[index].locked = locked;
}

void TSkeletonHieroglyphPuzzle::SetSkeletonLocked(int32_t index, int32_t locked)
{
    if (!figureIndexOk(index))
        return;
    tables_.figures[index].locked = locked;
    // The picture follows the lock at once, without waiting for the next updateFigures.
    tables_.figures[index].ShowOnly(locked ? TDragPiece::Placed : TDragPiece::Normal);
}

// Does not move the figure; it only sets where a failed drop returns it and where
// reoccupyStartSlot looks for its slot.
void TSkeletonHieroglyphPuzzle::SetSkeletonStartPos(int32_t index, float x, float y, float z)
{
    if (!figureIndexOk(index))
        return;
    float* start = tables_.figures[index].startPos;
    start[0] = x;
    start[1] = y;
    start[2] = z;
}

void TSkeletonHieroglyphPuzzle::SetSkeletonCurrentPos(int32_t index, float x, float y, float z)
{
    if (figureIndexOk(index))
        tables_.figures[index].MoveTo(x, y, z);
}

void TSkeletonHieroglyphPuzzle::SetSkeletonCurrentRot(int32_t index, float x, float y, float z)
{
    // Turn takes whole degrees, so a fraction is cut off toward zero: 90.7 becomes 90.
    if (figureIndexOk(index))
        tables_.figures[index].Turn(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
}

void TSkeletonHieroglyphPuzzle::SetSkeletonSize(int32_t index, int32_t width, int32_t height)
{
    if (figureIndexOk(index))
        setFigureSize(tables_.figures[index], width, height);
}

// Sets up what belongs to one visit and is undone in ViewLeave. The figures and slots are left as
// the last visit or the save put them.
void TSkeletonHieroglyphPuzzle::ViewEnter()
{
    TReactiveText::Initialize();
    TMessageBoxView::Initialize();
    AddRenderStage(new TSkeletonHieroglyphRenderStage(*this));
    Scene2d* scene = GetScene();
    if (scene) {
        // Two nodes at different depths carry the effects, and the onB flag in kEffects picks
        // between them.
        nodeA_ = CreatePuzzleNode(*scene, -1.0f);
        nodeB_ = CreatePuzzleNode(*scene, -6.0f);
        for (const Effect& effect : kEffects) {
            // A negative slot or a null component means there is nothing to attach; that effect is
            // skipped and the rest go on.
            const int32_t slot = effects_.AddEffect(effect.file, effect.startOffset, 1);
            if (ParticleMesh::Component* component = slot >= 0 ? effects_.GetEffect(slot) : nullptr)
                (effect.onB ? nodeB_ : nodeA_)->attachComponent(component);
        }
        // Off while they are hung on their nodes, then on together.
        effects_.StopAll();
        effects_.StartAll();
        tomb_.Create(kTomb, 0, 0, -1, scene);
    }
    // Checked again on each visit, because the item may have been found since Load.
    setSpriteVisible(tables_.diagram, IsDiagramFound());
    showReactive("puzzles/skeleton_hieroglyph/enter_text",
                 "Episode01/VoiceOvers/ep1_100_dormant/corvel_this_looks_like_a_code");
    EnterSkipBar(true);
    // Saved inside the result's delay: every figure locked and no reward yet.
    if (!IsFinished() && !resultPending_ && IsGameFinish()) {
        resultPending_ = true;
        // The full delay runs again, as the time already waited is not saved.
        resultTimer_ = kResultDelay;
        wrongResult_ = false;
    }
}

// The message box is updated before updateFigures asks whether it is shown, so hover follows this
// frame's state. The level change check comes last, after a pending result has had its turn.
void TSkeletonHieroglyphPuzzle::ViewUpdate(double seconds)
{
    TReactiveText::Update(seconds);
    UpdateScene(seconds);
    TMessageBoxView::Update(seconds);
    if (Gui::GuiManager* skip = GetSkipGui())
        PassPointer(*skip, seconds);
    UpdateSkipBar(seconds);
    updateFigures();
    updatePendingResult(seconds);
    CheckLevelChange();
}

// Chooses each figure's picture anew every frame, so no hover has to be undone when the cursor
// moves away. Nothing lights up while a figure is being dragged or a message box is open.
void TSkeletonHieroglyphPuzzle::updateFigures()
{
    const int32_t x = TCursorView::GetX();
    const int32_t y = TCursorView::GetY();
    const bool boxShown = TMessageBoxView::IsShown();
    for (TSkeletonFigure& figure : tables_.figures) {
        if (figure.IsHitAt(x, y) && !dragging_ && !figure.locked && !boxShown)
            figure.ShowOnly(TDragPiece::Hover);
        else
            figure.ShowOnly(figure.locked ? TDragPiece::Placed : TDragPiece::Normal);
    }
    // Must follow the loop, which has just given the dragged figure its Normal picture.
    if (dragging_ && dragged_ != kNone)
        tables_.figures[dragged_].ShowOnly(TDragPiece::Dragged);
}

// Counts down and fires once. From 1.5 with frames of 0.5 s the timer goes to 1.0, 0.5 and 0.0,
// and the result comes on the third frame.
void TSkeletonHieroglyphPuzzle::updatePendingResult(double seconds)
{
    if (!resultPending_)
        return;
    if (resultTimer_ > 0.0)
        resultTimer_ -= seconds;
    if (resultTimer_ > 0.0)
        return;
    // Cleared before the outcome is shown, so the next frame does not repeat it.
    resultPending_ = false;
    if (wrongResult_) {
        wrongResult_ = false;
        showReactive("puzzles/skeleton_hieroglyph/wrong_text",
                     "Episode01/VoiceOvers/ep1_100_dormant/corvel_this_isnt_working");
    } else {
        // The finished mark also keeps ViewEnter from arming the result again on a later visit,
        // when the five figures are still locked.
        SetFinished(true);
        ShowReward();
    }
}

// Takes down what ViewEnter set up. A result still pending is not cancelled: its timer stands
// still while the view is away and goes on with the next visit's updates.
void TSkeletonHieroglyphPuzzle::ViewLeave()
{
    ClearRenderStage();
    TReactiveText::Shutdown();
    TInputListener::ResetFrameInput();
    TMessageBoxView::Shutdown();
    tomb_.Release();
    // The effects' components hang on the two nodes, so they are stopped and cleared before the
    // nodes are dropped.
    effects_.StopAll();
    effects_.Clear(1);
    DropPuzzleNode(nodeA_);
    DropPuzzleNode(nodeB_);
    LeaveSkipBar();
}

void TSkeletonHieroglyphPuzzle::RenderGuis()
{
    if (Gui::GuiManager* skip = GetSkipGui())
        skip->render();
}

// Shows or hides the hit pictures of both slot kinds; it does not touch their used or locked
// marks.
void TSkeletonHieroglyphPuzzle::SetDropTargetsVisible(bool visible)
{
    for (TSkeletonSlot& slot : tables_.startSlots)
        slot.SetVisible(visible);
    for (TSkeletonSlot& slot : tables_.finishSlots)
        slot.SetVisible(visible);
}

namespace TSkeletonHieroglyphView {

namespace {

// The first call builds the instance, so these functions work in any order, even before Load.
TSkeletonHieroglyphPuzzle& puzzle()
{
    return TSkeletonHieroglyphPuzzle::Instance();
}

}  // namespace

void Load() { puzzle().Load(); }
void Unload() { puzzle().Unload(); }
void Initialize() { puzzle().ViewEnter(); }
void Update(double seconds) { puzzle().ViewUpdate(seconds); }
void Uninitialize() { puzzle().ViewLeave(); }
int32_t GetCursorKind() { return puzzle().GetCursorKind(); }
int32_t SkeletonAt(int32_t x, int32_t y) { return puzzle().SkeletonAt(x, y); }
int32_t SetStartSlotUsed(int32_t x, int32_t y, int32_t value) { return puzzle().SetStartSlotUsed(x, y, value); }
int32_t SetFinishSlotUsed(int32_t x, int32_t y, int32_t value) { return puzzle().SetFinishSlotUsed(x, y, value); }
void IsFinishSlotClicked(int32_t figure, int32_t x, int32_t y) { puzzle().IsFinishSlotClicked(figure, x, y); }
// The method's bool becomes 1 or 0 here, in line with the other hit functions.
int32_t IsStartSlotClicked(int32_t figure, int32_t x, int32_t y) { return puzzle().IsStartSlotClicked(figure, x, y); }
int32_t IsGameFinish() { return puzzle().IsGameFinish(); }
void DropDraggedSkeleton() { puzzle().DropDraggedSkeleton(); }
void SaveState() { puzzle().SaveState(); }
void LoadStartSlot(int32_t index, int32_t used) { puzzle().LoadStartSlot(index, used); }
void LoadFinishSlot(int32_t index, int32_t used, int32_t locked) { puzzle().LoadFinishSlot(index, used, locked); }
void SetSkeletonLocked(int32_t index, int32_t locked) { puzzle().SetSkeletonLocked(index, locked); }
void SetSkeletonStartPos(int32_t index, float x, float y, float z) { puzzle().SetSkeletonStartPos(index, x, y, z); }
void SetSkeletonCurrentPos(int32_t index, float x, float y, float z) { puzzle().SetSkeletonCurrentPos(index, x, y, z); }
void SetSkeletonCurrentRot(int32_t index, float x, float y, float z) { puzzle().SetSkeletonCurrentRot(index, x, y, z); }
void SetSkeletonSize(int32_t index, int32_t width, int32_t height) { puzzle().SetSkeletonSize(index, width, height); }
void SetSkipStep(int32_t value) { puzzle().SetSkipStep(value); }
void ResetSkipStep() { puzzle().ResetSkipStep(); }

}  // namespace TSkeletonHieroglyphView
