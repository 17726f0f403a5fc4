/*
 * Turns a look record into scene nodes and animates them. Initialize copies the durations, flags
 * and position, then builds the sprite and the optional text; loaded_ is set at its very end, and
 * Update does nothing without it. StartAppearing and StartDisappearing set a flag and a starting
 * alpha, after which Update advances timer_ and alpha_ and ApplyAlpha puts the result on both
 * nodes. Particle effects take a separate path: with immediate stop, effectsAttached_ tells for
 * the whole group at once whether the sprite holds them, and so who has to delete them.
 */
#include "CorvelView/InteractiveObjects/interactive_object_data.h"

#include <string>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/InteractiveObjects/interactive_object_look.h"
#include "CorvelView/Localization/string_base.h"
#include "engine/animation_set_man.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/material.h"
#include "engine/scene.h"
#include "engine/scene_object2d.h"
#include "engine/scene_text.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"

namespace {

// Gives an empty pointer when there is no texture manager or no texture comes back, so callers
// test the result before handing it to a sprite.
IntrusivePtr<TextureInst> loadTextureInst(const char* path)
{
    TextureMan* textures = TextureMan::existing();
    Texture* texture = textures ? textures->loadResource(path) : nullptr;
    return texture ? IntrusivePtr<TextureInst>(texture->createInst()) : IntrusivePtr<TextureInst>();
}

}  // namespace

void TInteractiveObjectData::Initialize(const TInteractiveObjectLook& look, Scene* scene)
{
    // The group is emptied first because effects hang on one particular sprite; those of the new
    // sprite are added later through AddParticleEffect.
    effects_.Clear(1);
    disappearDuration_ = look.fadeIn;
    appearDuration_ = look.fadeOut;
    particlesImmediateStop_ = look.particlesImmediateStop;
    draggable_ = look.draggable;
    mIsAnimationSet = look.isAnimationSet;
    x_ = look.x;
    y_ = look.y;
    z_ = look.z;
    // Without a scene the plain values above are kept but loaded_ is not set, so a fresh record
    // still counts as unloaded.
    if (!scene)
        return;

    sprite_ = SceneObject2d::create(scene, Name<SceneNode>(""));
    if (mIsAnimationSet) {
        AnimationSetMan* sets = AnimationSetMan::existing();
        if (SceneNodeAnimationSet* set = sets ? sets->loadResource(look.texturePath) : nullptr) {
            animationSetInst_ = set->createInst(nullptr, false);
            sprite_->getAnimationController().addAnimationSet(animationSetInst_.get(), 1.0f);
        }
    } else {
        texture_ = loadTextureInst(look.texturePath);
        if (texture_)
            sprite_->setTexture(texture_.get());
    }
    if (look.materialPath[0] != '\0') {
        if (MaterialMan* materials = MaterialMan::existing()) {
            sprite_->setMaterial(materials->loadResource(look.materialPath));
        }
    }
    sprite_->setPivot(Vector2(static_cast<float>(look.pivotX), static_cast<float>(look.pivotY)));
    sprite_->setPosition(static_cast<float>(x_), static_cast<float>(y_), static_cast<float>(z_));
    scene->getRoot()->attachChild(sprite_);

    if (look.textKey[0] != '\0') {
        Material* textMaterial = nullptr;
        if (look.textMaterialPath[0] != '\0')
            if (MaterialMan* materials = MaterialMan::existing())
                textMaterial = materials->loadResource(look.textMaterialPath);
        text_ = textMaterial ? SceneText::create(scene, Name<SceneNode>(""), textMaterial)
                             : SceneText::create(scene, Name<SceneNode>(""));
        Font* font = nullptr;
        if (FontMan* fonts = FontMan::existing())
            font = fonts->loadResource(TFonts::GetFontPath(look.textFont));
        text_->setFont(font);
        // Static, so that the reference below can bind to a lasting empty string when there is no
        // string base.
        static const std::string noText;
        StringBase* strings = StringBase::existing();
        const std::string& utf8 = strings ? strings->getString(Name<StringBase>(look.textKey)) : noText;
        text_->setText(utf8, TFonts::GetFontColor(look.textFont));
        // The text's top line sits on the font's ascender below text y.
        const double ascender = font ? static_cast<double>(static_cast<int32_t>(font->getAscender())) : 0.0;
        // The ascender loses its fraction in the cast: an ascender of 18.7 with a textY of 40 puts
        // the text at 58. Without a font the text sits at textY itself.
        text_->setPosition(static_cast<float>(look.textX), static_cast<float>(ascender + look.textY),
                           static_cast<float>(look.textZ));
        // Both sizes must be positive: with a width of 300 and a height of 0 neither is set.
        if (look.textWidth > 0.0 && look.textHeight > 0.0) {
            text_->setWidth(static_cast<float>(look.textWidth));
            text_->setHeight(static_cast<float>(look.textHeight));
        }
        text_->setAlign(static_cast<TextAlignHor>(look.horizontalAlignment),
                        static_cast<TextAlignVert>(look.verticalAlignment));
        scene->getRoot()->attachChild(text_);
    }

    timer_ = 0.0;
    appearing_ = 0;
    disappearing_ = 0;
    alpha_ = 1.0f;
    effectsAttached_ = 0;
    // A caller that wants the picture to start hidden has to call SetVisible(false) after
    // Initialize, since the record counts as shown from here on.
    shown_ = 1;
    loaded_ = 1;
}

void TInteractiveObjectData::Update(double dt)
{
    if (!loaded_)
        return;
    if (appearing_) {
        timer_ += dt;
        // The end value is set outright because a step can overshoot: with a duration of 0.5 and
        // steps of 0.3 the second step reaches 0.6, which would give an alpha of 1.2.
        if (timer_ >= appearDuration_) {
            appearing_ = 0;
            alpha_ = 1.0f;
        } else {
            alpha_ = static_cast<float>(timer_ / appearDuration_);
        }
    } else if (disappearing_) {
        timer_ += dt;
        if (timer_ >= disappearDuration_) {
            disappearing_ = 0;
            alpha_ = 0.0f;
        } else {
            alpha_ = static_cast<float>(1.0 - timer_ / disappearDuration_);
        }
    }
    // Done at rest too, so a position stored by SetPosition reaches the sprite even when no fade
    // runs.
    ApplyAlpha();
    if (sprite_)
        sprite_->setPosition(static_cast<float>(x_), static_cast<float>(y_), static_cast<float>(z_));
}

void TInteractiveObjectData::ApplyAlpha()
{
    if (sprite_)
        sprite_->setAlphaBase(alpha_);
    if (text_)
        text_->setAlpha(alpha_);
}

// Leaves alpha_ alone. After a finished disappear fade it is still 0, so a show also needs
// StartAppearing before anything can be seen.
void TInteractiveObjectData::SetVisible(bool visible)
{
    shown_ = visible ? 1 : 0;
    if (sprite_) {
        sprite_->setVisible(visible);
        if (visible && mIsAnimationSet && animationSetInst_) {
            LOG_MESSAGE(3, "Playing animation");
            animationSetInst_->setTime(0.0);
            sprite_->getAnimationController().playAnimationSet(animationSetInst_->getSet(), std::nullopt, true);
        }
    }
    if (text_)
        text_->setVisible(visible);
}

void TInteractiveObjectData::StartAppearing()
{
    // Restarting a running fade on each call would hold the alpha near 0.
    if (appearing_)
        return;
    // The two fade flags are never set together; Update tests appearing_ first and relies on this.
    disappearing_ = 0;
    if (appearDuration_ > 0.0) {
        timer_ = 0.0;
        alpha_ = 0.0f;
        appearing_ = 1;
    } else {
        alpha_ = 1.0f;
    }
    ApplyAlpha();
}

void TInteractiveObjectData::StartDisappearing()
{
    // A zero duration must not set the flag: IsFading would then report a fade for a state that is
    // meant to vanish at once.
    if (disappearing_ || disappearDuration_ <= 0.0)
        return;
    appearing_ = 0;
    timer_ = 0.0;
    alpha_ = 1.0f;
    disappearing_ = 1;
    ApplyAlpha();
}

void TInteractiveObjectData::AttachEffects()
{
    // The flag keeps effects that are already on the sprite from being attached twice. Without
    // immediate stop they stay on the sprite from AddParticleEffect on, and only the switching on
    // below is needed.
    if (particlesImmediateStop_ && !effectsAttached_ && sprite_) {
        for (int32_t i = 0; i < effects_.GetEffectsQuantity(); ++i)
            if (ParticleMesh::Component* effect = effects_.GetEffect(i))
                sprite_->attachComponent(effect);
        effectsAttached_ = 1;
    }
    effects_.StartAll();
}

void TInteractiveObjectData::DetachEffects()
{
    if (!particlesImmediateStop_) {
        effects_.StopAll();
        return;
    }
    // Neither the group nor anything else holds a detached effect: it is
    // deleted here, and fresh copies wait for the next show.
    if (effectsAttached_ && sprite_) {
        for (int32_t i = 0; i < effects_.GetEffectsQuantity(); ++i)
            if (ParticleMesh::Component* effect = effects_.GetEffect(i))
                delete sprite_->detachComponent(effect);
    } else {
        for (int32_t i = 0; i < effects_.GetEffectsQuantity(); ++i)
            delete effects_.GetEffect(i);
    }
    // Has to follow the deletes directly: until the group loads its fresh copies, its pointers
    // lead to deleted effects. The copies are on no node, hence the cleared flag.
    effects_.Restart();
    effectsAttached_ = 0;
}

// An effect added while the sprite is showing stays silent until the next AttachEffects switches
// the group on. Call this after Initialize, which empties the group.
void TInteractiveObjectData::AddParticleEffect(const char* file, double startOffset)
{
    if (!sprite_)
        return;
    const int32_t slot = effects_.AddEffect(file, startOffset, 1);
    ParticleMesh::Component* effect = effects_.GetEffect(slot);
    if (!effect)
        return;
    if (ParticleEmitter* emitter = effect->getEmitter())
        if (ParticleGenerator* generator = emitter->getGenerator())
            generator->setEnabled(false);
    // When the group already holds effects waiting off the sprite (reloaded
    // after an immediate-stop hide), this one waits with them until the
    // next show attaches them all.
    if (particlesImmediateStop_ && !effectsAttached_ && effects_.GetEffectsQuantity() > 1)
        return;
    sprite_->attachComponent(effect);
    effectsAttached_ = 1;
}

void TInteractiveObjectData::SetPosition(int32_t x, int32_t y, int32_t z)
{
    x_ = x;
    y_ = y;
    z_ = z;
}

// Lasts only at rest: during a fade the next Update computes alpha_ anew from the timer.
void TInteractiveObjectData::SetAlpha(float alpha)
{
    alpha_ = alpha;
    ApplyAlpha();
}

void TInteractiveObjectData::SetTexture(const char* texturePath)
{
    if (!sprite_)
        return;
    IntrusivePtr<TextureInst> inst = loadTextureInst(texturePath);
    // When no instance comes back the sprite keeps the texture it has.
    if (inst)
        sprite_->setTexture(inst.get());
}

bool TInteractiveObjectData::HitTest(int32_t x, int32_t y) const
{
    return sprite_ && sprite_->hitTest(static_cast<float>(x), static_cast<float>(y));
}

void TInteractiveObjectData::Uninitialize()
{
    LOG_MESSAGE(3, "Resetting AnimationSet mIsAnimationSet=%i", mIsAnimationSet);
    animationSetInst_.reset();
    // Effects reloaded for the next show sit on no node: nothing else would
    // delete them.
    if (particlesImmediateStop_ && !effectsAttached_)
        for (int32_t i = 0; i < effects_.GetEffectsQuantity(); ++i)
            delete effects_.GetEffect(i);
    effects_.Clear(1);
    sprite_ = nullptr;
    text_ = nullptr;
    texture_.reset();
    draggable_ = 0;
    mIsAnimationSet = 0;
    disappearing_ = 0;
    appearing_ = 0;
    disappearDuration_ = 0.0;
    appearDuration_ = 0.0;
    timer_ = 0.0;
    alpha_ = 1.0f;
    particlesImmediateStop_ = 0;
    effectsAttached_ = 0;
    shown_ = 0;
    x_ = y_ = z_ = 0;
    loaded_ = 0;
}
