#pragma once
// Stand-ins for the HUD, the options panel and the cut-scene player in the
// level and tutorial tests, linked ahead of the game's own: a test sets what they
// answer, and the calls the level makes on them are written to the log at
// level 3 as "double: <operation>", so their order can be read beside the
// scripts' lines.

#include <string>
#include <vector>

namespace OverlayDoubles {

struct Answers {
    // The HUD's dragged item (none when `hasDraggedItem` is false).
    bool hasDraggedItem = false;
    std::string draggedItem;
    bool mapButtonClicked = false;
    int bloodDetect = 0;
    bool optionsExitClicked = false;
    bool cutSceneShown = false;
    int optionsShown = 0;
    // The pointer events the options and the cut-scene player were given,
    // each as "<class> <kind> <x> <y>".
    std::vector<std::string> pointerEvents;
};

// What the doubles answer; reset to the defaults by each test.
Answers& answers();

}  // namespace OverlayDoubles
