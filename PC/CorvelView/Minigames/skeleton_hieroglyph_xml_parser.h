#pragma once
// The reader of the skeleton puzzle's file
// ("Episode01/Minigames/SkeletonHieroglyph/skeleton.xml", root
// "skeleton_puzzle"), read by position: the first eight children are the
// background, the exit, two decorations, the diagram, the figures, the start
// slots and the finish slots, whatever their names; inside them child
// elements and attributes count by their order.  It fills the descriptions
// and values of the puzzle's tables; the view makes the sprites.
//
// Failures are logged under "TSkeletonHieroglyphXmlParser" (could not open,
// could not parse, "... caught").  A file that lacks a figure, a slot or one
// of their values is logged and refused whole, so that no part of the puzzle
// is made without its pictures.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/skeleton_figure.h"
#include "CorvelView/Minigames/skeleton_slot.h"
#include "CorvelView/SceneSprite/scene_sprite.h"

struct TSkeletonHieroglyphTables {
    static constexpr int32_t kFigures = 10;
    static constexpr int32_t kStartSlots = 10;
    static constexpr int32_t kFinishSlots = 5;

    TSceneSprite background;
    TSceneSprite exit;
    TSceneSprite decoration1;
    TSceneSprite decoration2;
    TSceneSprite diagram;
    TSkeletonFigure figures[kFigures];
    TSkeletonSlot startSlots[kStartSlots];
    TSkeletonSlot finishSlots[kFinishSlots];
};

namespace TSkeletonHieroglyphXmlParser {

// Reads the file into the tables; true only when every element the puzzle
// needs was read (the tables may hold part of the file otherwise).
bool InitFromXML(const char* path, TSkeletonHieroglyphTables& tables);

}  // namespace TSkeletonHieroglyphXmlParser
