#pragma once
// The live picture of one state of an interactive object (or of its hit
// mask): a sprite in the objects' scene made from the state's normal look,
// its optional text, its particle effects, and the state's appear and
// disappear fades.  The scene owns the nodes; the record keeps plain
// pointers to them until Uninitialize.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "animation/animation_set.h"
#include "engine/scene_node.h"
#include "engine/texture.h"
#include "intrusive_ptr/intrusive_ptr.h"

class Scene;
class SceneObject2d;
class SceneText;
struct TInteractiveObjectLook;

class TInteractiveObjectData {
public:
    TInteractiveObjectData() = default;
    TInteractiveObjectData(const TInteractiveObjectData&) = delete;
    TInteractiveObjectData& operator=(const TInteractiveObjectData&) = delete;

    // Builds the sprite (and text) of the look in the scene, attached to its
    // root and shown, at rest (alpha 1, no fade).  The look's fade-in time
    // becomes the disappear duration and its fade-out time the appear
    // duration.  Textures, materials, fonts and animation sets that cannot be
    // loaded give the managers' defaults.
    void Initialize(const TInteractiveObjectLook& look, Scene* scene);
    // Advances a running fade and puts alpha and position on the nodes.
    void Update(double dt);
    // Shows or hides the sprite (its effects' generators follow) and the
    // text; showing an animation set plays it again from its start.
    void SetVisible(bool visible);
    // Forgets the nodes (the scene deletes them), deletes effects that no
    // node holds, and clears every field.
    void Uninitialize();
    // Loads an effect (remembered for reloading), switched off, onto the
    // sprite.  Nothing without a sprite.
    void AddParticleEffect(const char* file, double startOffset);

    // Appearing takes the appear duration from alpha 0; a zero duration
    // shows it fully opaque at once.  Already appearing: nothing changes.
    void StartAppearing();
    // Disappearing takes the disappear duration from alpha 1; with a zero
    // duration nothing starts (the caller hides it).  Ends an appear fade.
    void StartDisappearing();
    // On show: with immediate stop, the reloaded effects go back onto the
    // sprite; then every effect is switched on.
    void AttachEffects();
    // On hide: without immediate stop the effects are switched off and their
    // live particles fly on; with it they are taken off the sprite and
    // deleted, and fresh copies are loaded (switched off) for the next show.
    void DetachEffects();

    // Moves the sprite at the next Update.
    void SetPosition(int32_t x, int32_t y, int32_t z);
    // Sets the alpha at rest (the mask's 0.4), on the nodes at once.
    void SetAlpha(float alpha);
    // Gives the sprite another texture (a hover look); nothing else changes.
    void SetTexture(const char* texturePath);
    void SetDraggable(int32_t draggable) { draggable_ = draggable; }

    bool IsLoaded() const { return loaded_ != 0; }
    bool IsShown() const { return shown_ != 0; }
    bool IsFading() const { return appearing_ != 0 || disappearing_ != 0; }
    bool IsAppearing() const { return appearing_ != 0; }
    bool IsDisappearing() const { return disappearing_ != 0; }
    int32_t IsDraggable() const { return draggable_; }
    bool AreEffectsAttached() const { return effectsAttached_ != 0; }
    float GetAlpha() const { return alpha_; }
    double GetAppearDuration() const { return appearDuration_; }
    double GetDisappearDuration() const { return disappearDuration_; }
    SceneObject2d* GetSprite() const { return sprite_; }
    SceneText* GetText() const { return text_; }
    const TParticleEffectsGroup& GetEffects() const { return effects_; }
    // Whether (x, y) hits the sprite's opaque texels (hidden or not).
    bool HitTest(int32_t x, int32_t y) const;

private:
    void ApplyAlpha();

    SceneObject2d* sprite_ = nullptr;
    SceneText* text_ = nullptr;
    IntrusivePtr<TextureInst> texture_;
    IntrusivePtr<AnimationSetInst<SceneNode>> animationSetInst_;
    int32_t draggable_ = 0;
    int32_t mIsAnimationSet = 0;
    TParticleEffectsGroup effects_;
    int32_t disappearing_ = 0;
    int32_t appearing_ = 0;
    double disappearDuration_ = 0.0;
    double appearDuration_ = 0.0;
    double timer_ = 0.0;
    float alpha_ = 1.0f;
    int32_t particlesImmediateStop_ = 0;
    int32_t effectsAttached_ = 0;
    int32_t shown_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t z_ = 0;
    int32_t loaded_ = 0;
};
