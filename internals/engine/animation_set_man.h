#pragma once
// The animation-set resources: sets by name from ".animset" files, each
// member an animation file (named by "src") or an inline animation element,
// with its applier, priority, weight, start and looped flag.  A set file may
// first have parts of its text replaced by a replacements file ("replace"
// elements with "src" and "dest"), so one file serves as a template for
// several sets; only the set file itself is watched for changes.
//
// The default set is empty and named "default": a set that does not load,
// or a reload that fails, shows it.
//
// One manager per process.  Main thread only.

#include "animation/animation_set.h"
#include "engine/resource_man.h"
#include "engine/scene_node.h"

using SceneNodeAnimationSet = AnimationSet<SceneNode>;

class AnimationSetMan : public ResourceMan<SceneNodeAnimationSet, AnimationSetMan> {
public:
    AnimationSetMan();

    // The manager, or null when none exists (no debug check).
    static AnimationSetMan* existing() { return resourceMan_; }

    // The "animset" loader: a new set, or null when the file does not make
    // one (reported).
    static SceneNodeAnimationSet* loadAnimationSetXml(const char* name, const uint8_t* data, uint32_t size);
    // The same over the whole file at the path (not registered).
    static SceneNodeAnimationSet* loadAnimationSetXmlFile(const char* name, const char* path);
};
