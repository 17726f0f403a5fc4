#pragma once
// One drop target of a drag-to-slot puzzle: a hit picture that is never
// shown but for the use-cheats keys, the rotation a piece takes there, its
// used and locked flags and the code it expects.  The helpers find the
// first slot of a table, in index order, under a point.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/SceneSprite/scene_sprite.h"
#include "math/random.h"

class Scene2d;

struct TDropSlot {
    // Makes the hit picture from its description, hidden.
    void Create(Scene2d* scene);
    void Release() { hit.Release(); }
    // The hit picture is opaque at the point.
    bool IsHitAt(int32_t x, int32_t y) const { return hit.HitTest(x, y); }
    // Shows or hides the hit picture (use-cheats keys).
    void SetVisible(bool visible);

    TSceneSprite hit;
    int32_t rotation[3] = {0, 0, 0};
    int32_t code = 0;
    int32_t used = 0;
    int32_t locked = 0;
};

// A slot of the table drawn at random (the game's random source, modulo the
// count) until an unused one comes up; the table must have one.  Past
// `kMaxSlotDraws` draws (only a broken source comes near) the next unused slot
// after the last draw is taken.
constexpr int32_t kMaxSlotDraws = 10000;
template <class Slot>
int32_t DrawFreeSlot(const Slot* slots, int32_t count)
{
    int32_t slot = randomInt() % count;
    for (int32_t draws = 1; slots[slot].used; ++draws) {
        slot = draws < kMaxSlotDraws ? randomInt() % count : (slot + 1) % count;
    }
    return slot;
}

// The first slot of the table hit at the point for which `accepts` holds;
// -1 for none.
template <class Slot, class Accepts>
int32_t FirstSlotAt(Slot* slots, int32_t count, int32_t x, int32_t y, Accepts accepts)
{
    for (int32_t i = 0; i < count; ++i)
        if (slots[i].IsHitAt(x, y) && accepts(slots[i]))
            return i;
    return -1;
}

template <class Slot>
int32_t FirstSlotAt(Slot* slots, int32_t count, int32_t x, int32_t y)
{
    return FirstSlotAt(slots, count, x, y, [](const Slot&) { return true; });
}

// Sets used on the first slot hit at the point; its index, or -1 for none.
template <class Slot>
int32_t SetFirstSlotUsedAt(Slot* slots, int32_t count, int32_t x, int32_t y, int32_t used)
{
    const int32_t slot = FirstSlotAt(slots, count, x, y);
    if (slot >= 0)
        slots[slot].used = used;
    return slot;
}

// The first slot hit at the point that is neither used nor locked; -1 for
// none.
template <class Slot>
int32_t FirstFreeSlotAt(Slot* slots, int32_t count, int32_t x, int32_t y)
{
    return FirstSlotAt(slots, count, x, y, [](const Slot& slot) { return !slot.used && !slot.locked; });
}
