#pragma once
// The sound played in place of one that does not load: a short Ogg Vorbis
// chime built into the program (the file default_sound.ogg beside this
// header, turned into a byte array by the build).

#include <cstdint>

extern const uint8_t kDefaultSoundOgg[];
extern const uint32_t kDefaultSoundOggSize;
