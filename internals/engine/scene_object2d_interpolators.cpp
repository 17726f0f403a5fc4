/*
 * Instantiates the picture animation templates that the header declares extern.
 */
#include "engine/scene_object2d_interpolators.h"

template class AnimationTypedInst<AnimationPicture>;
template class AnimationConstant<AnimationPicture>;
template class AnimationKeys<AnimationPicture>;
template class AnimationKeysInterpolatorConst<AnimationPicture>;
