#include "CorvelController/GameStates/Minigames/five_dollar_bill_resting.h"

#include <algorithm>
#include <cstdlib>

namespace {

int64_t square(int64_t value)
{
    return value * value;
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
    const TFiveDollarBillBox at = outline.MovedBy(x, y);
    // A table narrower (or lower) than the piece bounds it on the other axis
    // only.
    if (table_.right - table_.left >= outline.right - outline.left &&
        (at.left < table_.left || at.right > table_.right))
        return false;
    if (table_.bottom - table_.top >= outline.bottom - outline.top &&
        (at.top < table_.top || at.bottom > table_.bottom))
        return false;
    for (const TFiveDollarBillBox& box : kept_)
        if (at.Overlaps(box))
            return false;
    return true;
}

bool TFiveDollarBillResting::MayRest(const TFiveDollarBillBox& outline, int32_t x, int32_t y) const
{
    if (!FitsTable(outline, x, y))
        return false;
    const TFiveDollarBillBox at = outline.MovedBy(x, y);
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
    // The nearest free place has each coordinate either the wished one or
    // on an edge of what bounds the piece: the table, a kept box, another
    // piece, a quarter's distance.
    std::vector<int32_t> xs{x, table_.left - outline.left, table_.right - outline.right};
    std::vector<int32_t> ys{y, table_.top - outline.top, table_.bottom - outline.bottom};
    const auto edgesOf = [&](const TFiveDollarBillBox& box) {
        xs.push_back(box.left - outline.right);
        xs.push_back(box.right - outline.left);
        ys.push_back(box.top - outline.bottom);
        ys.push_back(box.bottom - outline.top);
    };
    for (const TFiveDollarBillBox& box : kept_)
        edgesOf(box);
    for (const TFiveDollarBillBox& box : pieces_)
        edgesOf(box);
    for (const Quarter& quarter : quarters_) {
        xs.push_back(quarter.x - apart_);
        xs.push_back(quarter.x + apart_);
        ys.push_back(quarter.y - apart_);
        ys.push_back(quarter.y + apart_);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    bool found = false;
    int32_t bestX = x, bestY = y;
    int64_t bestDistance = 0, bestFromMiddle = 0;
    for (const int32_t cx : xs)
        for (const int32_t cy : ys) {
            const int64_t distance = square(cx - x) + square(cy - y);
            if (found && distance > bestDistance)
                continue;
            const int64_t fromMiddle = square(cx - middleX_) + square(cy - middleY_);
            if (found && distance == bestDistance && fromMiddle <= bestFromMiddle)
                continue;
            if (!MayRest(outline, cx, cy))
                continue;
            found = true;
            bestX = cx;
            bestY = cy;
            bestDistance = distance;
            bestFromMiddle = fromMiddle;
        }
    if (found) {
        x = bestX;
        y = bestY;
    }
    return found;
}
