/*
 * Resets a look record to zero bytes and no cursor kind.
 */
#include "CorvelView/InteractiveObjects/interactive_object_look.h"

#include <cstring>

void TInteractiveObjectLook::Clear()
{
    std::memset(this, 0, sizeof(*this));
    // Has to come after the memset, which would overwrite it.
    cursorKind = kNoCursor;
}
