#pragma once
// The picture value of animations: a counted reference to the texture
// instance a 2D sprite shows.  Picture animations step from key to key; their
// classes are made once, here, for the whole engine.
//
// Main thread only.

#include "animation/animation_keys.h"
#include "engine/texture.h"
#include "intrusive_ptr/intrusive_ptr.h"

using AnimationPicture = IntrusivePtr<TextureInst>;

extern template class AnimationTypedInst<AnimationPicture>;
extern template class AnimationConstant<AnimationPicture>;
extern template class AnimationKeys<AnimationPicture>;
extern template class AnimationKeysInterpolatorConst<AnimationPicture>;
