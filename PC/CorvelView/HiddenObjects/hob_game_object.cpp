/*
 * Turns the stored descriptions of an object's parts into live scene sprites, then drives them
 * through finding, dragging and fading. Create builds the sprites, effects and label; SetFound and
 * SetDragState only set flags, timers and starting looks, and Update moves the fx pictures on from
 * there frame by frame. The fade-in clock and the two fade flags are shared by the whole object,
 * while the fade-out timer and the drag state are kept per part. ReleaseSprites undoes Create and
 * keeps the descriptions for another entry; Release empties the descriptions too. Methods that
 * change found flags outside SetFound leave the label and pictures to the caller.
 */
#include "CorvelView/HiddenObjects/hob_game_object.h"

#include <algorithm>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "engine/font_man.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "logger/logger.h"
#include "particle/particle_system_component.h"

namespace {

// Accumulated frame times land a hair beside the fade's end: this close
// counts as there.
constexpr double kTimeSlack = 1e-6;

// Every access to a live node goes through this check, so the same methods can run before Create
// or after ReleaseSprites and simply find nothing to change.
SceneObject2d* liveObject(const TSceneSprite& sprite)
{
    return sprite.IsCreated() ? sprite.object : nullptr;
}

void setVisible(const TSceneSprite& sprite, bool visible)
{
    if (SceneObject2d* object = liveObject(sprite))
        object->setVisible(visible);
}

// GetPartName returns a reference, so its fallback has to be an object that outlives the call.
const std::string kNoName;

// The part's row of a per-part table, null for a part outside it.
template <class T, size_t N>
T* row(std::array<T, N>& table, int32_t part)
{
    // The sign is tested before the cast, since a negative part turned into size_t would become a
    // huge index.
    return part >= 0 && static_cast<size_t>(part) < N ? &table[static_cast<size_t>(part)] : nullptr;
}

}  // namespace

THobGameObject::THobGameObject() = default;

// Defined here because the header only forward-declares LuaFsmInst, and the unique_ptr needs the
// complete type to delete it.
THobGameObject::~THobGameObject() = default;

void THobGameObject::SetName(const char* name)
{
    name_ = name ? name : "";
}

// Checked against the table size and not the instance count, so a reader may store names before it
// calls SetInstanceCount.
void THobGameObject::SetPartName(int32_t part, const char* name)
{
    if (part >= 0 && part < kMaxInstances)
        partNames_[part] = name ? name : "";
}

const std::string& THobGameObject::GetPartName(int32_t part) const
{
    return part >= 0 && part < kMaxInstances ? partNames_[part] : kNoName;
}

void THobGameObject::SetInstanceCount(int32_t count)
{
    // The count bounds the loops over the ten-entry tables, so it must stay within them: 12
    // becomes 10 and -1 becomes 0.
    const int32_t clamped = std::clamp(count, 0, kMaxInstances);
    if (clamped != count)
        LOG_MESSAGE(3, "THobGameObject::SetInstanceCount: object \"%s\" has %d parts, %d kept", name_.c_str(), count,
                    clamped);
    instanceCount_ = clamped;
}

TSceneSprite* THobGameObject::GetItemSprite(int32_t part)
{
    return row(itemSprites_, part);
}

TSceneSprite* THobGameObject::GetMaskSprite(int32_t part)
{
    return row(maskSprites_, part);
}

TSceneSprite* THobGameObject::GetCollectorSprite(int32_t part)
{
    return row(collectorSprites_, part);
}

TSceneSprite* THobGameObject::GetFxSprite(int32_t part)
{
    return row(fxSprites_, part);
}

TParticleEffectsGroup* THobGameObject::GetFoundEffects(int32_t part)
{
    return row(foundEffects_, part);
}

TParticleEffectsGroup* THobGameObject::GetOwnEffects(int32_t part)
{
    return row(ownEffects_, part);
}

void THobGameObject::AddEffectName(EffectNames& names, const char* list, int32_t part, const char* fileName) const
{
    // The fifteenth name is still taken; the sixteenth finds the list full, is logged and dropped,
    // and the earlier ones stay.
    if (static_cast<int32_t>(names.size()) >= kMaxEffectNames) {
        LOG_MESSAGE(3, "THobGameObject: object \"%s\" part %d has %d %s effects, \"%s\" left out", name_.c_str(),
                    part, kMaxEffectNames, list, fileName);
        return;
    }
    names.push_back(fileName);
}

void THobGameObject::AddFoundEffectName(int32_t part, const char* fileName)
{
    if (part >= 0 && part < kMaxInstances && fileName)
        AddEffectName(foundEffectNames_[part], "found", part, fileName);
}

void THobGameObject::AddOwnEffectName(int32_t part, const char* fileName)
{
    if (part >= 0 && part < kMaxInstances && fileName)
        AddEffectName(ownEffectNames_[part], "own", part, fileName);
}

void THobGameObject::LoadEffects(TParticleEffectsGroup& group, const EffectNames& names, SceneObject2d* node)
{
    // A group that still holds effects hangs them on the nodes of an earlier
    // entry: they are neither loaded again nor moved.
    if (group.GetEffectsQuantity() != 0 || !node)
        return;
    // An empty name is skipped only here, at loading, so it still uses up one of the list's
    // places.
    for (const std::string& name : names)
        if (!name.empty())
            group.AddEffect(name.c_str(), 0.0, 1);
    // The new effects stay off until someone starts the group: Create does so at once for own
    // effects, SetFound and SetDragState later for found effects.
    group.StopAll();
    for (int32_t k = 0; k < group.GetEffectsQuantity(); ++k)
        if (ParticleMesh::Component* effect = group.GetEffect(k))
            node->attachComponent(effect);
}

// Expects the descriptions, part count and found flags to be in place already. The label pointer
// is overwritten without destroying an earlier label, so ReleaseSprites has to run between two
// calls.
void THobGameObject::Create(Scene2d& scene)
{
    for (int32_t i = 0; i < instanceCount_; ++i) {
        // The own effects hang on one node only, so that they are freed
        // once: the item picture, or the mask when there is none.
        SceneObject2d* ownEffectsNode = nullptr;
        if (itemSprites_[i].IsDefined()) {
            itemSprites_[i].Create(&scene);
            ownEffectsNode = liveObject(itemSprites_[i]);
        }
        if (maskSprites_[i].IsDefined()) {
            maskSprites_[i].Create(&scene);
            // Hidden, it still answers hit tests: a click area.
            setVisible(maskSprites_[i], false);
            if (!ownEffectsNode)
                ownEffectsNode = liveObject(maskSprites_[i]);
        }
        LoadEffects(ownEffects_[i], ownEffectNames_[i], ownEffectsNode);
        ownEffects_[i].StartAll();
        if (collectorSprites_[i].IsDefined()) {
            collectorSprites_[i].Create(&scene);
            // Flags restored by LoadFoundFlag before entry take effect here, so pieces placed
            // earlier show their collector at once.
            setVisible(collectorSprites_[i], found_[i] != 0);
        }
        if (fxSprites_[i].IsDefined()) {
            fxSprites_[i].Create(&scene);
            SceneObject2d* fx = liveObject(fxSprites_[i]);
            setVisible(fxSprites_[i], false);
            // Remembered before anything moves the picture: CentreFx and SetFxPosition both change
            // its position, and CentreFx always starts again from this spot.
            fxHome_[i] = fx ? fx->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
            fxPlaced_[i] = false;
            LoadEffects(foundEffects_[i], foundEffectNames_[i], fx);
            // LoadEffects leaves a group that still holds effects untouched, so the found effects
            // are stopped here for that case as well.
            foundEffects_[i].StopAll();
        }
    }

    label_ = SceneText::create(&scene, Name<SceneNode>(name_.c_str()));
    FontMan* fonts = FontMan::existing();
    const char* fontPath = TFonts::GetFontPath(THiddenObjectsManager::GetFoundFont());
    // Without a font manager or a font path the label keeps the font it was created with.
    if (fonts && *fontPath)
        label_->setFont(fonts->loadResource(fontPath));
    label_->setPosition(0.0f, -100.0f, 0.0f);
    // Needs label_ to be set, as UpdateLabel returns at once without one.
    UpdateLabel();
    scene.getRoot()->attachChild(label_);
    misses_.fill(0);
}

// The effect name lists are left alone, which lets LoadEffects fill the cleared groups again on
// the next entry. All ten rows are walked, whatever the current part count.
void THobGameObject::ReleaseSprites()
{
    for (int32_t i = 0; i < kMaxInstances; ++i) {
        // The effects go with the nodes they hang on.
        foundEffects_[i].Clear(1);
        ownEffects_[i].Clear(1);
        // The qualified call picks the base class's Release, which drops the live sprite and keeps
        // its description; the plain Release() used at shut-down drops both.
        itemSprites_[i].TSceneSpriteInstance::Release();
        maskSprites_[i].TSceneSpriteInstance::Release();
        collectorSprites_[i].TSceneSpriteInstance::Release();
        fxSprites_[i].TSceneSpriteInstance::Release();
    }
    if (label_) {
        label_->destroy();
        label_ = nullptr;
    }
}

// The part count, the draggable flag and the fade-out time keep their values here until they are
// set again.
void THobGameObject::Release()
{
    for (int32_t i = 0; i < kMaxInstances; ++i) {
        itemSprites_[i].Release();
        maskSprites_[i].Release();
        collectorSprites_[i].Release();
        fxSprites_[i].Release();
        found_[i] = 0;
        foundEffects_[i].Clear(1);
        ownEffects_[i].Clear(1);
        foundEffectNames_[i].clear();
        ownEffectNames_[i].clear();
        partNames_[i].clear();
        misses_[i] = 0;
    }
    clickCounter_ = 0;
    if (label_) {
        label_->destroy();
        label_ = nullptr;
    }
    name_.clear();
    stateMachine_.reset();
}

// Whether the object is draggable plays no role, so the drop target, part 0, can be the answer
// too. The kNoPart result is beyond any part count, so IsPart refuses it if it is passed on.
int32_t THobGameObject::HitTest(int32_t x, int32_t y) const
{
    for (int32_t i = 0; i < instanceCount_; ++i) {
        if (found_[i])
            continue;
        const TSceneSprite& area = itemSprites_[i].IsCreated() ? itemSprites_[i] : maskSprites_[i];
        if (area.IsCreated() && area.HitTest(x, y))
            return i;
    }
    return kNoPart;
}

void THobGameObject::SetFound(int32_t part, int32_t value)
{
    if (!IsPart(part))
        return;
    found_[part] = value;
    // The item is switched by its enabled state, while SetDragState switches visibility, so
    // showing a found part again after a drag does not bring it back.
    if (SceneObject2d* item = liveObject(itemSprites_[part]))
        item->setEnabled(value == 0);
    if (SceneObject2d* fx = liveObject(fxSprites_[part])) {
        if (!draggable_) {
            fadeInTime_ = 0.0;
            fadeInRunning_ = 1;
            fadeOutRunning_ = 0;
            // Starting from alpha 0 with the fade-in flag set is what makes Update choose its
            // fade-in branch for this part.
            fx->setAlphaBase(0.0f);
            // An earlier fade may have switched the node off.
            fx->setEnabled(true);
            fx->setVisible(true);
            // Filled now but not counted down until the fade-in has ended.
            fxTimers_[part] = fxFadeOutTime_;
            foundEffects_[part].StartAll();
        } else {
            fx->setVisible(false);
        }
    }
    UpdateLabel();
}

void THobGameObject::SetDragState(int32_t part, int32_t state)
{
    if (!IsPart(part))
        return;
    dragState_[part] = state;
    // Reloads the countdown that Update runs for a part with a non-zero drag state and that ends
    // in stopping the found effect.
    fxTimers_[part] = fxFadeOutTime_;
    foundEffects_[part].StartAll();
    const bool onCursor = state == 1;
    setVisible(itemSprites_[part], !onCursor);
    setVisible(fxSprites_[part], onCursor);
    // Off the cursor, the mark is dropped so that the next drag centres the picture afresh.
    if (!onCursor)
        fxPlaced_[part] = false;
}

// The fx picture must be live, as Update has checked before calling. Pivot and position move by
// the same half size, so the picture stays put: an 80 by 60 picture created at (100, 200) gets
// pivot (40, 30) and position (140, 230).
void THobGameObject::CentreFx(int32_t part)
{
    SceneObject2d* fx = liveObject(fxSprites_[part]);
    const Vector2 half(fx->getWidth() / 2.0f, fx->getHeight() / 2.0f);
    fx->setPivot(half);
    fx->setPosition(fxHome_[part] + Vector3(half.x, half.y, 0.0f));
}

// With a fade-out time of 0.5 and a full timer, a step of 0.1 leaves 0.4 and returns alpha 0.8. A
// nearly spent timer is set to exactly 0, which Update relies on when it tests for the end.
float THobGameObject::FadeOutStep(int32_t part, double dt)
{
    double& timer = fxTimers_[part];
    timer = std::max(0.0, timer - dt);
    // Without a positive fade-out time there is nothing to fade: out at once.
    if (fxFadeOutTime_ <= 0.0 || timer <= kTimeSlack)
        timer = 0.0;
    return fxFadeOutTime_ > 0.0 ? static_cast<float>(timer / fxFadeOutTime_) : 0.0f;
}

// A found part of a plain object passes through three branches: fade-in until alpha is 1, fade-out
// until it is 0, then its node is disabled. Draggable objects fail the `plain` test in all three
// and reach only the drag branch.
void THobGameObject::Update(double dt)
{
    const bool plain = draggable_ == 0;
    for (int32_t i = 0; i < instanceCount_; ++i) {
        SceneObject2d* fx = liveObject(fxSprites_[i]);
        if (!fx)
            continue;
        const float alpha = fx->getAlphaBase() * fx->getAlphaAddition();
        const bool found = found_[i] != 0;
        if (alpha < 1.0f && found && plain && fadeInRunning_) {
            CentreFx(i);
            fadeInTime_ = std::min(fadeInTime_ + dt, kFadeInTime);
            // With one part found and frames of 0.05 seconds, alpha goes 0.25, 0.5, 0.75, 1. On
            // the fourth frame the flags swap, so the next frame begins the fade-out.
            if (fadeInTime_ >= kFadeInTime - kTimeSlack) {
                fadeInTime_ = kFadeInTime;
                fadeInRunning_ = 0;
                fadeOutRunning_ = 1;
                foundEffects_[i].StartAll();
            }
            fx->setAlphaBase(static_cast<float>(fadeInTime_ / kFadeInTime));
        } else if (alpha > 0.0f && found && plain && fadeOutRunning_) {
            CentreFx(i);
            const float faded = FadeOutStep(i, dt);
            if (fxTimers_[i] <= 0.0)
                foundEffects_[i].StopAll();
            fx->setAlphaBase(faded);
        } else if (alpha <= 0.0f && found && plain && fadeOutRunning_) {
            fx->setEnabled(false);
        } else if (dragState_[i]) {
            // Done once per drag: CentreFx also puts the picture back at its home spot, and
            // repeating it each frame would undo the positions given through SetFxPosition.
            if (!fxPlaced_[i]) {
                CentreFx(i);
                fxPlaced_[i] = true;
            }
            fxTimers_[i] -= dt;
            if (fxTimers_[i] <= kTimeSlack) {
                fxTimers_[i] = 0.0;
                foundEffects_[i].StopAll();
            }
        }
    }
    if (THiddenObjectsManager::IsCurrentRoundFinished())
        for (int32_t i = 0; i < kMaxInstances; ++i)
            foundEffects_[i].StopAll();
}

bool THobGameObject::IsComplete() const
{
    int32_t found = 0;
    for (int32_t i = 0; i < instanceCount_; ++i)
        found += found_[i] ? 1 : 0;
    // The drop target is never counted: a draggable object of four parts is complete with three
    // found, a plain one needs all four.
    return found == instanceCount_ - (draggable_ ? 1 : 0);
}

bool THobGameObject::IsFoundForHint(int32_t part) const
{
    if (!IsPart(part))
        return false;
    // Looks at the descriptions, not the live sprites, so the answer is the same before and after
    // Create.
    if (maskSprites_[part].IsDefined() && !itemSprites_[part].IsDefined())
        return true;
    return found_[part] != 0;
}

// Any non-zero value is stored as 1. The part count must be set first, or IsPart turns the flag
// away.
void THobGameObject::LoadFoundFlag(int32_t part, int32_t value)
{
    if (IsPart(part))
        found_[part] = value != 0 ? 1 : 0;
}

bool THobGameObject::IsFound(int32_t part) const
{
    return IsPart(part) && found_[part] != 0;
}

bool THobGameObject::IsDragged(int32_t part) const
{
    return IsPart(part) && dragState_[part] != 0;
}

// Call UpdateLabel afterwards if the label is live, since its text and colour still show the old
// count.
void THobGameObject::ClearFoundFlags()
{
    found_.fill(0);
}

// Has to follow Create, because before it there are no live items to disable.
void THobGameObject::HideFoundItems()
{
    for (int32_t i = 0; i < instanceCount_; ++i)
        if (found_[i])
            if (SceneObject2d* item = liveObject(itemSprites_[i]))
                item->setEnabled(false);
}

void THobGameObject::UpdateLabel()
{
    if (!label_)
        return;
    int32_t found = 0;
    for (int32_t i = 0; i < instanceCount_; ++i)
        found += found_[i] ? 1 : 0;
    // A draggable object of four parts with one placed needs three, so its label ends in " (2)".
    const int32_t needed = instanceCount_ - (draggable_ ? 1 : 0);
    StringBase* strings = StringBase::existing();
    std::string text = strings ? strings->getString(Name<StringBase>(name_.c_str())) : std::string();
    uint32_t colour;
    if (found == needed) {
        colour = TFonts::GetFontColor(THiddenObjectsManager::GetFoundFont());
    } else {
        colour = TFonts::GetFontColor(THiddenObjectsManager::GetNotFoundFont());
        if (instanceCount_ >= 2)
            text += " (" + std::to_string(needed - found) + ")";
    }
    label_->setText(text, colour);
}

// The counter is sent as it stands; CountClick raises it separately, so the order of the two calls
// decides which number the script sees.
void THobGameObject::OnClick()
{
    if (stateMachine_)
        stateMachine_->executeEvent("onLMouseDown", LuaEventArgs::join({std::to_string(clickCounter_)}).c_str());
}

void THobGameObject::OnMissCollector(int32_t part)
{
    if (!IsPart(part) || !stateMachine_)
        return;
    // With misses of 2 and 1 on parts 0 and 1, a call for part 1 sends its name, 1 and the total
    // 3. AddMiss must come first if the current miss is to be included.
    int32_t total = 0;
    for (int32_t misses : misses_)
        total += misses;
    const std::string args =
        LuaEventArgs::join({partNames_[part], std::to_string(misses_[part]), std::to_string(total)});
    stateMachine_->executeEvent("onMissCollector", args.c_str());
}

void THobGameObject::AddMiss(int32_t part)
{
    if (IsPart(part))
        ++misses_[part];
}

void THobGameObject::ResetMisses(int32_t part)
{
    if (IsPart(part))
        misses_[part] = 0;
}

int32_t THobGameObject::GetMisses(int32_t part) const
{
    return IsPart(part) ? misses_[part] : 0;
}

void THobGameObject::ShowCollector(int32_t part)
{
    if (IsPart(part))
        setVisible(collectorSprites_[part], true);
}

void THobGameObject::StopFoundEffect(int32_t part)
{
    if (IsPart(part))
        foundEffects_[part].StopAll();
}

// Read from the description, which SetItemPosition does not touch, so a moved piece can still be
// sent back to where it began.
Vector3 THobGameObject::GetItemHome(int32_t part) const
{
    if (!IsPart(part))
        return Vector3(0.0f, 0.0f, 0.0f);
    const TSceneSprite& item = itemSprites_[part];
    return Vector3(static_cast<float>(item.x), static_cast<float>(item.y), static_cast<float>(item.z));
}

Vector3 THobGameObject::GetItemCenter(int32_t part) const
{
    if (!IsPart(part))
        return Vector3(0.0f, 0.0f, 0.0f);
    const SceneObject2d* item = liveObject(itemSprites_[part]);
    if (!item)
        return GetItemHome(part);
    const Vector3& at = item->getPosition();
    // Position and size are cut to whole numbers before halving: x 10.7 with width 25 gives 10 +
    // 12 = 22.
    const int32_t x = static_cast<int32_t>(at.x) + static_cast<int32_t>(item->getWidth()) / 2;
    const int32_t y = static_cast<int32_t>(at.y) + static_cast<int32_t>(item->getHeight()) / 2;
    return Vector3(static_cast<float>(x), static_cast<float>(y), at.z);
}

void THobGameObject::SetItemPosition(int32_t part, const Vector3& position)
{
    if (!IsPart(part))
        return;
    if (SceneObject2d* item = liveObject(itemSprites_[part]))
        item->setPosition(position);
}

void THobGameObject::SetFxPosition(int32_t part, const Vector3& position)
{
    if (!IsPart(part))
        return;
    if (SceneObject2d* fx = liveObject(fxSprites_[part]))
        fx->setPosition(position);
}

Vector3 THobGameObject::GetFxPosition(int32_t part) const
{
    if (!IsPart(part))
        return Vector3(0.0f, 0.0f, 0.0f);
    const SceneObject2d* fx = liveObject(fxSprites_[part]);
    return fx ? fx->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
}

void THobGameObject::CreateStateMachine(const char* resourceName)
{
    // The old script goes first, so a failed load leaves the object with none, and later events
    // are dropped.
    stateMachine_.reset();
    LuaFsmMan* scripts = LuaFsmMan::existing();
    if (!scripts || !resourceName)
        return;
    if (LuaFsm* fsm = scripts->loadResource(resourceName))
        stateMachine_.reset(fsm->createInst());
}

void THobGameObject::SetStateMachineState(const char* stateName)
{
    if (stateMachine_ && stateName)
        stateMachine_->setState(stateName);
}
