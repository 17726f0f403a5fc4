/*
 * Keeps the current look of a state and flags a switch, so the picture is changed only when
 * needed.
 */
#include "CorvelView/InteractiveObjects/interactive_object_state_looks.h"

void TInteractiveObjectStateLooks::Clear()
{
    for (TInteractiveObjectLook& look : looks)
        look.Clear();
    current = kNormal;
    changed = 0;
}

void TInteractiveObjectStateLooks::Select(int32_t look)
{
    // The range is tested first because it guards the array access.
    if (look < 0 || look >= kLooksQuantity || !looks[look].loaded || look == current)
        return;
    current = look;
    changed = 1;
}
