#pragma once
// Where the HUD's hint list stands once its labels are measured: the rows
// stacked up from the list's bottom left corner (journal_settings.xml), each
// row's button at its left and as large as its label, the title row above
// them centred over the widest, the close button left of the bottom row, and
// the frame around rows and title.  Positions are those handed to the
// widgets (each relative to its parent, as the layout nests it) and the
// frame's edges in screen pixels.
//
// A pure computation; any thread.

#include <cstdint>
#include <vector>

namespace HintList {

// A measured label; `shown` is false for a row without a label, which takes
// no room (its button keeps the last size measured before it).
struct Label {
    int32_t width = 0;
    int32_t height = 0;
    bool shown = true;
};

struct Spot {
    int32_t x = 0;
    int32_t y = 0;
};

struct Placement {
    // One per row given: its button's position and click mask size.
    std::vector<Spot> rows;
    std::vector<Label> masks;
    Spot title;
    Spot close;
    // The widest label (rows and title) and the height of all the rows and
    // the title, each with a step under it.
    int32_t widest = 0;
    int32_t height = 0;
    // The frame's edges: left and right one step beside the widest label,
    // top half a step above the title row, bottom half a step above the
    // corner.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The list's pieces for rows (from the bottom up) and a title measured as
// given, with the list's bottom left corner (x, y), its step and the close
// button's width.  Without a title (`title.shown` false) the title takes no
// room.
Placement Place(int32_t x, int32_t y, int32_t step, const std::vector<Label>& rows, const Label& title,
                int32_t closeWidth);

}  // namespace HintList
