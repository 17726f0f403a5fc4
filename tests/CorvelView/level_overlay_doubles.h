#pragma once
// Stand-ins for the HUD, the options panel and the cut-scene player in the
// level tests, linked ahead of the game's own: a test sets what they
// answer, and the calls the level makes on them are written to the log at
// level 3 as "double: <operation>", so their order can be read beside the
// scripts' lines.

#include <string>

namespace OverlayDoubles {

struct Answers {
    // The HUD's dragged item (none when `hasDraggedItem` is false).
    bool hasDraggedItem = false;
    std::string draggedItem;
    bool mapButtonClicked = false;
    int bloodDetect = 0;
    bool optionsExitClicked = false;
    bool cutSceneShown = false;
};

// What the doubles answer; reset to the defaults by each test.
Answers& answers();

}  // namespace OverlayDoubles
