// The credits' input store, written by the credits controller once a frame.

#include "CorvelView/GameStates/Credits/credits_view.h"

namespace TCreditsView {

namespace {

int32_t gInputKind = 6;
int32_t gInputX = 0;
int32_t gInputY = 0;

}  // namespace

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

int32_t GetInputKind() { return gInputKind; }

int32_t GetInputX() { return gInputX; }

int32_t GetInputY() { return gInputY; }

}  // namespace TCreditsView
