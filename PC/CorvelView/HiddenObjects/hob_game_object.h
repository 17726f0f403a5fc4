#pragma once
// One findable object of a hidden-object game: its parts (up to ten copies or
// pieces in the picture), the four pictures of each part (the item to find,
// an invisible click mask, the collector shown where a dragged piece was
// placed, and the fx picture that flashes when the part is found or follows
// the cursor while it is dragged), the particle effects on them, the found
// flags, the object's line in the list of objects to find, its own script
// and the counters it reports to that script.
//
// Plain objects are found by clicking their parts.  Draggable objects are
// carried piece by piece onto a drop target: part 0 is that target, never
// found itself, and the object is complete when every other part is placed.
//
// The hidden-object games keep these records in fixed tables from start-up
// to shut-down: the HOB file reader fills the descriptions and names, the
// scene creates the live sprites on entry (Create), steps them every frame
// (Update) and releases them on leave (ReleaseSprites).  The sprites, effects
// and label belong to the scene they were created in.  Operations given a
// part outside 0 .. instance count - 1 do nothing (getters answer a neutral
// value).
//
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "math/math_types.h"

class LuaFsmInst;
class Scene2d;
class SceneObject2d;
class SceneText;

class THobGameObject {
public:
    static constexpr int32_t kMaxInstances = 10;
    static constexpr int32_t kMaxEffectNames = 15;
    // The part HitTest answers when no part is hit.
    static constexpr int32_t kNoPart = 2147483647;
    // Seconds a found part's fx picture takes to fade in.
    static constexpr double kFadeInTime = 0.2;

    // Empty sprites and names, no effects, nothing found, no script.
    THobGameObject();
    ~THobGameObject();
    THobGameObject(const THobGameObject&) = delete;
    THobGameObject& operator=(const THobGameObject&) = delete;

    // What the HOB file reader fills.  Sprite descriptions are set through
    // the records these accessors give (null for a part outside 0 .. 9).
    void SetName(const char* name);
    const std::string& GetName() const { return name_; }
    void SetPartName(int32_t part, const char* name);
    // The part's name, "" for a part outside the table.
    const std::string& GetPartName(int32_t part) const;
    // Clamped to 0 .. 10 (logged when it had to be).
    void SetInstanceCount(int32_t count);
    int32_t GetInstanceCount() const { return instanceCount_; }
    void SetDraggable(bool draggable) { draggable_ = draggable ? 1 : 0; }
    bool IsDraggable() const { return draggable_ != 0; }
    TSceneSprite* GetItemSprite(int32_t part);
    TSceneSprite* GetMaskSprite(int32_t part);
    TSceneSprite* GetCollectorSprite(int32_t part);
    TSceneSprite* GetFxSprite(int32_t part);
    void SetFxFadeOutTime(double seconds) { fxFadeOutTime_ = seconds; }
    double GetFxFadeOutTime() const { return fxFadeOutTime_; }
    // Appends a particle layout file to the part's found effect (played on
    // its fx picture) or to its own effects (played on its item picture, or
    // on its mask when it has no item picture).  At most 15 per list; more
    // are refused and logged.
    void AddFoundEffectName(int32_t part, const char* fileName);
    void AddOwnEffectName(int32_t part, const char* fileName);

    // Scene entry: creates each part's defined sprites in the scene (mask,
    // collector and fx hidden; a found part's collector shown), loads the
    // effects again when their groups were cleared, hangs them on their
    // nodes and starts the own effects; then the label (above the screen
    // until the scene places it) and all misses 0.
    void Create(Scene2d& scene);
    // Scene leave: both effect groups of every part cleared with their
    // remembered names, the live sprites released (descriptions kept), the
    // label destroyed.
    void ReleaseSprites();
    // Shut-down: every sprite released with its description, found flags,
    // effects, effect names, part names and the counters (clicks, misses)
    // cleared; then the object name and the script go.
    void Release();

    // The first part, in part order, that is not found and whose item
    // sprite (when it exists, else its mask) is hit at the point; kNoPart.
    int32_t HitTest(int32_t x, int32_t y) const;
    // Marks the part found (value 1) or not (0): its item picture goes or
    // comes back; a plain object's fx picture starts fading in with its
    // found effect, a draggable one's fx picture is hidden; the label
    // follows.
    void SetFound(int32_t part, int32_t value);
    // The part goes on the cursor (1: item hidden, fx shown) or comes off it
    // (item shown, fx hidden); either way its found effect plays again for
    // the fade-out time.
    void SetDragState(int32_t part, int32_t state);
    // One frame of the fx fades, the dragged fx picture and the found
    // effects; all found effects stop once the current round is finished.
    void Update(double dt);

    // Found parts == instance count, less 1 when draggable.
    bool IsComplete() const;
    // The found flag; a part with a mask but no item picture counts as found.
    bool IsFoundForHint(int32_t part) const;
    bool IsFound(int32_t part) const;
    bool IsDragged(int32_t part) const;
    // All found flags 0; nothing else changes.
    void ClearFoundFlags();
    // Sets the part's found flag alone, as a saved game had it: no picture,
    // effect or label changes (the scene's entry hides found items).
    void LoadFoundFlag(int32_t part, int32_t value);
    // Disables the item picture of every found part (scene entry).
    void HideFoundItems();
    // The label: the localized text of the object name, followed by
    // " (left)" while parts are left and the object has more than one,
    // in the second label font's colour until complete, then the first's.
    void UpdateLabel();

    // Sends "onLMouseDown" with the click counter to the script, if any.
    void OnClick();
    void CountClick() { ++clickCounter_; }
    int32_t GetClickCounter() const { return clickCounter_; }
    // Sends "onMissCollector" with the part's name, its misses and the
    // misses of all parts to the script, if any.
    void OnMissCollector(int32_t part);
    void AddMiss(int32_t part);
    void ResetMisses(int32_t part);
    int32_t GetMisses(int32_t part) const;
    // Shows the part's collector picture.
    void ShowCollector(int32_t part);
    // Switches the part's found effect off (live particles fly on).
    void StopFoundEffect(int32_t part);

    // The item sprite's description position.
    Vector3 GetItemHome(int32_t part) const;
    // The live item sprite's position plus half its size (whole pixels).
    Vector3 GetItemCenter(int32_t part) const;
    void SetItemPosition(int32_t part, const Vector3& position);
    void SetFxPosition(int32_t part, const Vector3& position);
    Vector3 GetFxPosition(int32_t part) const;

    // The object's own script instance of the script resource (one made
    // before is deleted); events go nowhere until SetStateMachineState.
    void CreateStateMachine(const char* resourceName);
    void SetStateMachineState(const char* stateName);
    LuaFsmInst* GetStateMachine() const { return stateMachine_.get(); }

    SceneText* GetLabel() const { return label_; }
    // The part's effect groups, null for a part outside the table.
    TParticleEffectsGroup* GetFoundEffects(int32_t part);
    TParticleEffectsGroup* GetOwnEffects(int32_t part);

private:
    using EffectNames = std::vector<std::string>;

    bool IsPart(int32_t part) const { return part >= 0 && part < instanceCount_; }
    // Appends the name unless the list is full (logged, naming the list).
    void AddEffectName(EffectNames& names, const char* list, int32_t part, const char* fileName) const;
    // Loads the names into the group when it is empty, switches the freshly
    // loaded effects off and hangs them on the node (or drops them when
    // there is none).
    static void LoadEffects(TParticleEffectsGroup& group, const EffectNames& names, SceneObject2d* node);
    // Puts the part's fx picture's pivot at its centre, keeping it where it
    // was created.
    void CentreFx(int32_t part);
    // The fx picture's alpha after `dt` more seconds of fading out.
    float FadeOutStep(int32_t part, double dt);

    int32_t instanceCount_ = 0;
    int32_t draggable_ = 0;
    std::array<TSceneSprite, kMaxInstances> itemSprites_;
    std::array<TSceneSprite, kMaxInstances> maskSprites_;
    std::array<TSceneSprite, kMaxInstances> collectorSprites_;
    std::array<TSceneSprite, kMaxInstances> fxSprites_;
    std::array<Vector3, kMaxInstances> fxHome_{};
    double fxFadeOutTime_ = 0.0;
    std::array<double, kMaxInstances> fxTimers_{};
    std::array<EffectNames, kMaxInstances> foundEffectNames_;
    std::array<TParticleEffectsGroup, kMaxInstances> foundEffects_;
    std::array<bool, kMaxInstances> fxPlaced_{};
    std::array<EffectNames, kMaxInstances> ownEffectNames_;
    std::array<TParticleEffectsGroup, kMaxInstances> ownEffects_;
    std::array<int32_t, kMaxInstances> found_{};
    std::array<int32_t, kMaxInstances> dragState_{};
    std::unique_ptr<LuaFsmInst> stateMachine_;
    std::string name_;
    SceneText* label_ = nullptr;
    std::array<std::string, kMaxInstances> partNames_;
    std::array<int32_t, kMaxInstances> misses_{};
    int32_t clickCounter_ = 0;
    int32_t fadeInRunning_ = 0;
    int32_t fadeOutRunning_ = 0;
    double fadeInTime_ = 0.0;
};
