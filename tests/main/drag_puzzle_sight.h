#pragma once
// Reads the sample episode's two drag-to-slot puzzles off the game's picture
// as a player who never saw their files would, and says which drags solve
// them: the secret message's letter tiles on the desk, matched by shape to
// the letters worn faintly into the parchment's gaps; the tomb's bone
// figures, matched by shape to the diagram's poses, each pose going to the
// code recess marked with as many pips as its diagram row.  Only colours and
// shapes on the screen are used, never the content files' positions.
//
// Test thread only; pure functions of a read-back.

#include <string>
#include <vector>

#include "program_driver.h"

namespace drag_puzzle_sight {

// One drag in the game's 1024 x 768 pixels: press on the piece at `from`,
// let go at `to`.
struct Drag {
    int fromX, fromY, toX, toY;
};

// What a reading found, or why it found nothing (`why` non-empty).
struct Reading {
    std::vector<Drag> drags;
    std::string why;
};

// The secret message as its screen shows it (the pointer off the tiles): a
// drag for each of the fourteen tiles, into the gap whose faint letter it
// carries.  Empty with `why` when the tiles or the gaps cannot be read.
Reading readSecretMessage(const program_driver::Picture& game);

// The tomb's code lock as its screen shows it, diagram found: a drag for
// each of the five poses on the diagram, from the figure of that pose to the
// code recess numbered like its row.  Empty with `why` when unreadable.
Reading readSkeletonLock(const program_driver::Picture& game);

// Pixels of the letter tiles' wood in the rectangle (a dragged tile).
int tileWoodPixels(const program_driver::Picture& game, int x, int y, int width, int height);

}  // namespace drag_puzzle_sight
