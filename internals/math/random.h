#pragma once
// The one source of random numbers of the game: a seedable linear
// congruential generator giving 0 to 32767, whatever the C library's rand
// range is on this platform.  Particle effects and every other random choice
// draw from it, so one seed at start-up fixes the whole sequence.
//
// Main thread only (one shared state, not locked).

#include <cstdint>

constexpr int32_t kRandomMax = 32767;

// Restarts the sequence.
void randomSeed(uint32_t seed);
// The next value, 0 to kRandomMax.
int32_t randomInt();
// The next value as a uniform draw in [0, 1]: randomInt() / 32767 in single
// precision, so both ends occur.
float randomUnit();

// Tests may put a source of their own in place of the generator (null puts
// the generator back); returns the previous one.
using RandomSource = int32_t (*)();
RandomSource setRandomSource(RandomSource source);
