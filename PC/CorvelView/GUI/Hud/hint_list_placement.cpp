/*
 * Stacks measured labels upwards from a corner by growing one running height, then derives the
 * title, close button and frame edges from that height and the widest label.
 */
#include "CorvelView/GUI/Hud/hint_list_placement.h"

#include <algorithm>

namespace HintList {

Placement Place(int32_t x, int32_t y, int32_t step, const std::vector<Label>& rows, const Label& title,
                int32_t closeWidth)
{
    Placement out;
    // Starts at 0 by 0, so hidden rows at the very bottom get an empty mask.
    Label last;
    for (const Label& row : rows) {
        if (row.shown) {
            last = row;
            out.widest = std::max(out.widest, row.width);
            out.height += row.height + step;
        }
        // With y 500 and step 4, two shown rows 20 high land at 476 and 452; a hidden row between
        // them repeats 476.
        out.rows.push_back(Spot{x, y - out.height});
        out.masks.push_back(Label{std::max(last.width, 0), std::max(last.height, 0), true});
    }
    if (title.shown) {
        out.widest = std::max(out.widest, title.width);
        out.height += title.height + step;
        out.title = Spot{out.widest / 2 + x - title.width / 2, y - out.height};
    }
    out.close = Spot{x - closeWidth - step - 25, y - 2};
    out.left = x - step;
    out.right = x + out.widest + step;
    out.top = y - out.height - step / 2;
    out.bottom = y - step / 2;
    return out;
}

}  // namespace HintList
