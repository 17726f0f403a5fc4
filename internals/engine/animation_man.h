#pragma once
// The animation resources: animations by name from ".anim" files, and the
// reader of animation elements that the files and the animation-set files
// share.  An element of "type" "const" gives a constant animation, one of
// "type" "keys" a key-frame animation, of the value types "float",
// "vector3", "zoom" (keys only) and "picture".
//
// There is no default animation, and a changed file leaves the animations
// already loaded as they are (their assign keeps their content): a changed
// animation file takes effect at the next start of the program.
//
// One manager per process.  Main thread only.

#include <string>

#include "animation/animation_keys.h"
#include "engine/resource_man.h"
#include "engine/scene_object2d_interpolators.h"

class TiXmlElement;

class AnimationMan : public ResourceMan<Animation, AnimationMan> {
public:
    AnimationMan();

    // The manager, or null when none exists (no debug check).
    static AnimationMan* existing() { return resourceMan_; }

    // The "anim" loader: the document's "animation" element, read with the
    // file's path as the base of picture paths.
    static Animation* loadMemAnimation(const char* name, const uint8_t* data, uint32_t size);
};

// Readers of animation elements; `path` is the file holding the element (the
// base of relative picture paths).  Each gives a new animation or null.  A key
// with neither "relative_time" nor "time" throws the XML reader's exception.
Animation* loadAnimationFromXml(const std::string& path, const TiXmlElement* element);
Animation* loadConstAnimationFromXml(const TiXmlElement* element, const std::string& path);
Animation* loadKeysAnimationFromXml(const TiXmlElement* element, const std::string& path);
AnimationKeys<float>* loadKeysFloatAnimationFromXml(const TiXmlElement* element, bool cyclic,
                                                    const std::string& interpolator);
AnimationKeys<Vector3>* loadKeysVector3AnimationFromXml(const TiXmlElement* element, bool cyclic,
                                                        const std::string& interpolator);
AnimationKeys<ZoomValue>* loadKeysZoomAnimationFromXml(const TiXmlElement* element, bool cyclic);
AnimationKeys<AnimationPicture>* loadKeysPictureAnimationFromXml(const TiXmlElement* element,
                                                                 const std::string& path, bool cyclic);

// "linear" or "catmull-rom"; anything else is reported and linear.
void changeAnimInterpolator(const std::string& name, AnimationKeys<float>& animation);
void changeAnimInterpolator(const std::string& name, AnimationKeys<Vector3>& animation);

// The value written in an animation file; a text that does not convert
// throws boost::bad_lexical_cast (vectors and zooms report why first).
template <class T>
T parseStringValue(const char* text);
template <>
float parseStringValue<float>(const char* text);
template <>
Vector3 parseStringValue<Vector3>(const char* text);
template <>
ZoomValue parseStringValue<ZoomValue>(const char* text);
