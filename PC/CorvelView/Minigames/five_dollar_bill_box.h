#pragma once
// A rectangle of the five-dollar bill's screen in pixels of the logical
// screen: left and top inside it, right and bottom just past it, so two
// boxes that only touch do not overlap.  A plain value.

#include <algorithm>
#include <cstdint>
#include <limits>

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
    // The box moved by (x, y), each side held at the limits of int32_t: a
    // box moved that far keeps its sides in order and only loses area, so
    // it never seems to overlap or lie inside what it is far from.
    TFiveDollarBillBox MovedBy(int32_t x, int32_t y) const
    {
        return {Shifted(left, x), Shifted(top, y), Shifted(right, x), Shifted(bottom, y)};
    }
    // The sum, held at the limits of int32_t.
    static int32_t Shifted(int32_t value, int32_t by)
    {
        const int64_t sum = int64_t(value) + by;
        return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    }
};
