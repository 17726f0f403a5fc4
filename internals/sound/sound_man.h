#pragma once
// The manager of sound effects.  The sound system brings it up and gives it
// its loader and its default sound.

#include "engine/resource_man.h"
#include "sound/sound.h"

class SoundMan : public ResourceMan<Sound, SoundMan> {
    friend class ResourceMan<Sound, SoundMan>;

    SoundMan() = default;
};
