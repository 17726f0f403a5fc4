#pragma once
// The secret-message puzzle (`MiniGameId::SecretMessage`): fourteen letters
// lie in fourteen start slots, laid out at random; a letter dropped on a
// final slot of its own code locks there, and the puzzle is solved when all
// fourteen are locked.  Winning or the skip button shows the reward box;
// its close sends "onFinish" and leaves through the loading screen.
//
// One instance lives for the whole program; its letters and slots are built
// by Load (start-up, profile change) and keep their state across visits.
// The controller's rules are in secret_message_controller.cpp, the view's
// in secret_message_view.cpp; the free functions of TSecretMessageController
// and TSecretMessageView call into the instance.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/mini_game.h"
#include "CorvelView/Minigames/secret_message_xml_parser.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"

class SceneNode;

class TSecretMessagePuzzle : public TMiniGame {
public:
    static constexpr int32_t kNone = 2147483647;
    static constexpr const char* kFile = "Episode01/Minigames/SecretMessage/SecretMessage.xml";

    static TSecretMessagePuzzle& Instance();

    TSecretMessagePuzzle();

    void ControllerUpdate() override;
    void ViewEnter() override;
    void ViewUpdate(double seconds) override;
    void ViewLeave() override;
    void RenderGuis() override;
    void SetDropTargetsVisible(bool visible) override;

    // Builds the scene, reads the file and lays the letters out at random;
    // registers the puzzle with the dispatcher only when the file held all
    // of it.
    void Load();
    // Releases every picture and the scene; the dispatcher forgets it.
    void Unload();
    bool IsBuilt() const { return built_; }

    // Frees the first start (final) slot hit at the point.
    void SetStartSlotUsed(int32_t x, int32_t y);
    void SetFinishSlotUsed(int32_t x, int32_t y);
    // Frees the first final slot hit at the point, then answers the first
    // letter, in index order, opaque there and not locked (kNone for none).
    int32_t GetItemIndex(int32_t x, int32_t y);
    // Drops the letter at the point: on a free final slot it stays (and
    // locks there when the codes match), else it goes back to its start.
    void IsFinishSlotClicked(int32_t letter, int32_t x, int32_t y);
    // Every letter is locked.
    bool IsSolved() const;

    // A letter recorded as on the cursor goes back to its start.
    void DropDraggedLetter();
    void SaveState() const;
    // The save's setters; an index outside the tables is logged and skipped.
    void LoadStartSlot(int32_t index, int32_t used);
    void LoadFinishSlot(int32_t index, int32_t used, int32_t locked);
    void SetLetterLocked(int32_t index, int32_t locked);
    void SetLetterStartPos(int32_t index, float x, float y, float z);
    void SetLetterStartRot(int32_t index, float x, float y, float z);
    void SetLetterCurrentPos(int32_t index, float x, float y, float z);
    void SetLetterCurrentRot(int32_t index, float x, float y, float z);

    const TSecretMessageTables& GetTables() const { return tables_; }
    int32_t GetDragged() const { return dragged_; }

private:
    bool letterIndexOk(int32_t index) const;
    bool slotIndexOk(int32_t index) const;
    // Start rotation and start position again.
    void returnToStart(TSecretMessageLetter& letter);
    void updateLetters();

    TSecretMessageTables tables_;
    bool built_ = false;
    // The letter on the cursor (controller), the one shown dragged (view),
    // the one a save puts back first.
    int32_t dragged_ = kNone;
    bool dragging_ = false;
    int32_t putBack_ = -1;
    // Holds the particle effects (a node: it shows no picture).
    SceneNode* particleHolder_ = nullptr;
    TParticleEffectsGroup effects_;
};
