#pragma once
// The five-dollar bill's puzzle as a program test sees it on the screen
// (content/episode01/minigames/fivedollarbill, drawn by
// scripts/make-bill-content.py): each piece of the pale mint bill carries a
// seal of its own colour in its outer corner, and each quarter outlined in
// cream on the felt table shows a ring of that colour where the seal goes.
// The pieces and their quarters are found from those colours and outlines
// alone.
//
// Test thread only.

#include <utility>

#include "program_driver.h"

namespace program_driver {

// How many seals (and pieces) the bill has.
constexpr int kSealCount = 4;

// A rectangle of found pixels and how many they are.
struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int count = 0;
    void add(int x, int y)
    {
        left = x < left ? x : left;
        right = x > right ? x : right;
        top = y < top ? y : top;
        bottom = y > bottom ? y : bottom;
        ++count;
    }
    bool empty() const { return count == 0; }
    int cx() const { return (left + right) / 2; }
    int cy() const { return (top + bottom) / 2; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// What the game's 1024 x 768 picture shows of one seal's colour: the piece
// that carries it (a filled disc on the paper) and the quarter whose ring
// waits for it (a ring inside an outline); either may be hidden.
struct SealView {
    bool pieceSeen = false;
    Box disc;   // the seal on the piece
    Box piece;  // the piece around it
    bool ringSeen = false;
    Box ring;     // the ring on the table
    Box quarter;  // the outlined quarter around the ring
    // The quarter's middle, where its piece is let go.
    std::pair<int, int> quarterMiddle() const
    {
        return {(quarter.left + quarter.right) / 2, (quarter.top + quarter.bottom) / 2};
    }
};

SealView findSeal(const Picture& picture, int seal);
// The Skip button's plate as the bill shows it (drawn by
// scripts/make-hud-content.py): the largest area of its fill above the HUD,
// grey while it waits and green once usable; empty when none shows.
Box findSkipPlate(const Picture& picture);
// Whether the piece lies as its quarter wants it: as wide as the quarter
// against its height, with its seal towards the same corner as the ring.
bool liesUpright(const SealView& view);

}  // namespace program_driver
