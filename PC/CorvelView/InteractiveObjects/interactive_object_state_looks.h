#pragma once
// The looks of one state of an interactive object: normal (0), over (1) and
// down (2), which one is current, and whether the current one changed since
// the state's sprite last took its texture.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/InteractiveObjects/interactive_object_look.h"

struct TInteractiveObjectStateLooks {
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kOver = 1;
    static constexpr int32_t kDown = 2;
    static constexpr int32_t kLooksQuantity = 3;

    TInteractiveObjectStateLooks() { Clear(); }
    // Every look cleared, the normal one current, no change pending.
    void Clear();
    // Makes the look current when it is loaded and another one, flagging the
    // change; an unloaded look leaves the current one.
    void Select(int32_t look);
    // The current look.
    const TInteractiveObjectLook& Current() const { return looks[current]; }
    // Whether any look is filled.
    bool IsLoaded() const { return looks[kNormal].loaded || looks[kOver].loaded || looks[kDown].loaded; }

    TInteractiveObjectLook looks[kLooksQuantity];
    int32_t current;
    int32_t changed;
};
