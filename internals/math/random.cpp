/*
 * Advances one shared 32-bit state that wraps modulo 2^32; an installed source answers instead and
 * leaves that state untouched.
 */
#include "math/random.h"

namespace {

uint32_t gState = 1;
RandomSource gSource = nullptr;

}  // namespace

void randomSeed(uint32_t seed)
{
    gState = seed;
}

int32_t randomInt()
{
    if (gSource)
        return gSource();
    gState = gState * 214013u + 2531011u;
    // Drops the low bits, which repeat with short periods: state 1 becomes 2745024 and gives 41.
    return static_cast<int32_t>((gState >> 16) & 0x7FFFu);
}

float randomUnit()
{
    return static_cast<float>(randomInt()) / static_cast<float>(kRandomMax);
}

RandomSource setRandomSource(RandomSource source)
{
    const RandomSource previous = gSource;
    gSource = source;
    return previous;
}
