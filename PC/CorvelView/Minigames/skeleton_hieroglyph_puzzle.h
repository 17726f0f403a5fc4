#pragma once
// The skeleton puzzle (`MiniGameId::SkeletonHieroglyph`): a code lock on a
// tomb.  Ten figures lie in ten start slots; five finish slots each expect
// one figure.  A figure dropped on the finish slot that expects it locks
// there; once all five finish slots are filled the reward box opens 1.5 s
// later, or a hint text plays when some figure is wrong.  Figures move only
// once the inventory item "skeleton_diagram" is found.
//
// One instance lives for the whole program; its figures and slots are
// built by Load (start-up, profile change) and keep their state across
// visits.  The controller's rules are in skeleton_hieroglyph_controller.cpp,
// the view's in skeleton_hieroglyph_view.cpp; the free functions of
// TSkeletonHieroglyphController and TSkeletonHieroglyphView call into the
// instance.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/mini_game.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_xml_parser.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"

class SceneNode;

class TSkeletonHieroglyphPuzzle : public TMiniGame {
public:
    static constexpr int32_t kNone = 2147483647;
    static constexpr const char* kFile = "Episode01/Minigames/SkeletonHieroglyph/skeleton.xml";

    // The one instance.
    static TSkeletonHieroglyphPuzzle& Instance();

    TSkeletonHieroglyphPuzzle();

    void ControllerUpdate() override;
    void ViewEnter() override;
    void ViewUpdate(double seconds) override;
    void ViewLeave() override;
    bool SkipConditionHolds() const override { return IsDiagramFound(); }
    void RenderGuis() override;
    void SetDropTargetsVisible(bool visible) override;

    // Builds the scene, reads the file and lays the figures out at random;
    // registers the puzzle with the dispatcher only when the file held all
    // of it.
    void Load();
    // Releases every picture and the scene; the dispatcher forgets it.
    void Unload();
    bool IsBuilt() const { return built_; }

    // "skeleton_diagram" exists and is found.
    static bool IsDiagramFound();

    // The first figure, in index order, whose normal picture is opaque at
    // the point and that is not locked; kNone for none.
    int32_t SkeletonAt(int32_t x, int32_t y) const;
    // Sets used on the first slot hit at the point; 1 when there was one.
    int32_t SetStartSlotUsed(int32_t x, int32_t y, int32_t value);
    int32_t SetFinishSlotUsed(int32_t x, int32_t y, int32_t value);
    // Drops the figure at the point: on a free finish slot, else on a free
    // start slot, else back where it was picked up.
    void IsFinishSlotClicked(int32_t figure, int32_t x, int32_t y);
    // Drops the figure on a free start slot at the point; false for none.
    bool IsStartSlotClicked(int32_t figure, int32_t x, int32_t y);
    // 1 when exactly five figures are locked.
    int32_t IsGameFinish() const;

    // A figure still marked to be put back goes to its start position and
    // its slot there is used again.
    void DropDraggedSkeleton();
    // Hands the slots, the figures and the skip step to the save.
    void SaveState() const;
    // The save's setters; an index outside the tables is logged and skipped.
    void LoadStartSlot(int32_t index, int32_t used);
    void LoadFinishSlot(int32_t index, int32_t used, int32_t locked);
    void SetSkeletonLocked(int32_t index, int32_t locked);
    void SetSkeletonStartPos(int32_t index, float x, float y, float z);
    void SetSkeletonCurrentPos(int32_t index, float x, float y, float z);
    void SetSkeletonCurrentRot(int32_t index, float x, float y, float z);
    void SetSkeletonSize(int32_t index, int32_t width, int32_t height);

    const TSkeletonHieroglyphTables& GetTables() const { return tables_; }
    int32_t GetDragged() const { return dragged_; }
    bool IsResultPending() const { return resultPending_; }

private:
    bool figureIndexOk(int32_t index) const;
    // The figure rests in the slot: its place, rotation and size, start and
    // current position; the slot becomes used.
    void restIn(TSkeletonFigure& figure, TSkeletonSlot& slot);
    void setFigureSize(TSkeletonFigure& figure, int32_t width, int32_t height);
    // The slot under the point 15 pixels right and below the figure's start
    // is used again (start slot first).
    void reoccupyStartSlot(const TSkeletonFigure& figure);
    void leave();
    void updateFigures();
    void updatePendingResult(double seconds);

    TSkeletonHieroglyphTables tables_;
    bool built_ = false;
    TSceneSprite tomb_;
    int32_t dragged_ = kNone;
    bool dragging_ = false;
    int32_t putBack_ = -1;
    bool resultPending_ = false;
    double resultTimer_ = 0.0;
    bool wrongResult_ = false;
    SceneNode* nodeA_ = nullptr;
    SceneNode* nodeB_ = nullptr;
    TParticleEffectsGroup effects_;
};
