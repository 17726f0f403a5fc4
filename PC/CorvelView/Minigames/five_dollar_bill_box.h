#pragma once
// A rectangle of the five-dollar bill's screen in pixels of the logical
// screen: left and top inside it, right and bottom just past it, so two
// boxes that only touch do not overlap.  A plain value.

#include <cstdint>

struct TFiveDollarBillBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Whether both have area in common.
    bool Overlaps(const TFiveDollarBillBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    // Whether the other lies wholly inside this one.
    bool Holds(const TFiveDollarBillBox& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    // The box moved by (x, y).
    TFiveDollarBillBox MovedBy(int32_t x, int32_t y) const { return {left + x, top + y, right + x, bottom + y}; }
};
