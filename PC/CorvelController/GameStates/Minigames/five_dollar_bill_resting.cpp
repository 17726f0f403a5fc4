#include "CorvelController/GameStates/Minigames/five_dollar_bill_resting.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// A squared distance between two places whose coordinates are int32_t
// values, exactly: each difference is below 2^32, its square below 2^64 in
// 64 bits unsigned, and the sum of two squares takes one bit more.
struct SquaredDistance {
    uint64_t carry, low;

    bool operator<(const SquaredDistance& other) const
    {
        return carry != other.carry ? carry < other.carry : low < other.low;
    }
};

uint64_t squared(int64_t difference)
{
    const uint64_t magnitude = difference < 0 ? uint64_t(0) - uint64_t(difference) : uint64_t(difference);
    return magnitude * magnitude;
}

SquaredDistance distanceBetween(int64_t x, int64_t y, int64_t toX, int64_t toY)
{
    const uint64_t across = squared(x - toX), down = squared(y - toY);
    const uint64_t low = across + down;
    return {low < across ? 1u : 0u, low};
}

// A box in 64 bits: an outline moved by any int32_t place without wrapping.
struct Wide {
    int64_t left, top, right, bottom;

    bool Overlaps(const TFiveDollarBillBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

Wide movedBy(const TFiveDollarBillBox& box, int64_t x, int64_t y)
{
    return {box.left + x, box.top + y, box.right + x, box.bottom + y};
}

// The pivot's range on one axis where the piece's reach [low, high] lies
// within the table's [from, to], or, where the piece is the longer, covers
// it across.
struct Span {
    int64_t first, last;

    int64_t Clamp(int64_t value) const { return std::clamp(value, first, last); }
    bool Holds(int64_t value) const { return value >= first && value <= last; }
};

Span spanOf(int32_t from, int32_t to, int32_t low, int32_t high)
{
    const int64_t a = int64_t(from) - low, b = int64_t(to) - high;
    const int64_t least = std::numeric_limits<int32_t>::min(), most = std::numeric_limits<int32_t>::max();
    return {std::clamp(std::min(a, b), least, most), std::clamp(std::max(a, b), least, most)};
}

}  // namespace

TFiveDollarBillResting::TFiveDollarBillResting(const TFiveDollarBillBox& table, int32_t apart, int32_t middleX,
                                               int32_t middleY)
    : table_(table), apart_(apart), middleX_(middleX), middleY_(middleY)
{
}

void TFiveDollarBillResting::KeepClearOf(const TFiveDollarBillBox& box)
{
    if (!box.IsEmpty())
        kept_.push_back(box);
}

void TFiveDollarBillResting::KeepClearOfPiece(const TFiveDollarBillBox& outline)
{
    if (!outline.IsEmpty())
        pieces_.push_back(outline);
}

void TFiveDollarBillResting::KeepAwayFromQuarter(int32_t x, int32_t y)
{
    quarters_.push_back({x, y});
}

bool TFiveDollarBillResting::FitsTable(const TFiveDollarBillBox& outline, int32_t x, int32_t y) const
{
    return fits(outline, x, y);
}

bool TFiveDollarBillResting::MayRest(const TFiveDollarBillBox& outline, int32_t x, int32_t y) const
{
    return mayRest(outline, x, y);
}

bool TFiveDollarBillResting::fits(const TFiveDollarBillBox& outline, int64_t x, int64_t y) const
{
    const Wide at = movedBy(outline, x, y);
    // A table narrower (or lower) than the piece bounds it on the other axis
    // only.
    if (int64_t(table_.right) - table_.left >= int64_t(outline.right) - outline.left &&
        (at.left < table_.left || at.right > table_.right))
        return false;
    if (int64_t(table_.bottom) - table_.top >= int64_t(outline.bottom) - outline.top &&
        (at.top < table_.top || at.bottom > table_.bottom))
        return false;
    for (const TFiveDollarBillBox& box : kept_)
        if (at.Overlaps(box))
            return false;
    return true;
}

bool TFiveDollarBillResting::mayRest(const TFiveDollarBillBox& outline, int64_t x, int64_t y) const
{
    if (!fits(outline, x, y))
        return false;
    const Wide at = movedBy(outline, x, y);
    for (const TFiveDollarBillBox& other : pieces_)
        if (at.Overlaps(other))
            return false;
    for (const Quarter& quarter : quarters_)
        if (std::abs(x - quarter.x) < apart_ && std::abs(y - quarter.y) < apart_)
            return false;
    return true;
}

bool TFiveDollarBillResting::FindNearest(const TFiveDollarBillBox& outline, int32_t& x, int32_t& y) const
{
    const Span spanX = spanOf(table_.left, table_.right, outline.left, outline.right);
    const Span spanY = spanOf(table_.top, table_.bottom, outline.top, outline.bottom);
    const int64_t wishedX = spanX.Clamp(x), wishedY = spanY.Clamp(y);
    // The nearest free place has each coordinate either the wished one or
    // on an edge of what bounds the piece: the table, a kept box, another
    // piece, a quarter's distance.
    std::vector<int64_t> xs{wishedX, spanX.first, spanX.last};
    std::vector<int64_t> ys{wishedY, spanY.first, spanY.last};
    const auto edgesOf = [&](const TFiveDollarBillBox& box) {
        xs.push_back(int64_t(box.left) - outline.right);
        xs.push_back(int64_t(box.right) - outline.left);
        ys.push_back(int64_t(box.top) - outline.bottom);
        ys.push_back(int64_t(box.bottom) - outline.top);
    };
    for (const TFiveDollarBillBox& box : kept_)
        edgesOf(box);
    for (const TFiveDollarBillBox& box : pieces_)
        edgesOf(box);
    for (const Quarter& quarter : quarters_) {
        xs.push_back(int64_t(quarter.x) - apart_);
        xs.push_back(int64_t(quarter.x) + apart_);
        ys.push_back(int64_t(quarter.y) - apart_);
        ys.push_back(int64_t(quarter.y) + apart_);
    }
    // Only places on the table are tried.
    xs.erase(std::remove_if(xs.begin(), xs.end(), [&](int64_t v) { return !spanX.Holds(v); }), xs.end());
    ys.erase(std::remove_if(ys.begin(), ys.end(), [&](int64_t v) { return !spanY.Holds(v); }), ys.end());
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // Every place tried and the wished one lie within the spans, in the
    // range of int32_t, as does the bill's middle.
    bool found = false;
    int64_t bestX = 0, bestY = 0;
    SquaredDistance bestDistance{0, 0}, bestFromMiddle{0, 0};
    for (const int64_t cx : xs)
        for (const int64_t cy : ys) {
            const SquaredDistance distance = distanceBetween(cx, cy, wishedX, wishedY);
            if (found && bestDistance < distance)
                continue;
            const SquaredDistance fromMiddle = distanceBetween(cx, cy, middleX_, middleY_);
            if (found && !(distance < bestDistance) && !(bestFromMiddle < fromMiddle))
                continue;
            if (!mayRest(outline, cx, cy))
                continue;
            found = true;
            bestX = cx;
            bestY = cy;
            bestDistance = distance;
            bestFromMiddle = fromMiddle;
        }
    if (found) {
        // Within the spans, so within int32_t.
        x = int32_t(bestX);
        y = int32_t(bestY);
    }
    return found;
}
