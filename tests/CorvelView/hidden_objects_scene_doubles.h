#pragma once
// Stand-ins for what answers the hidden-object scene and the puzzles from
// around them: the sound player records the effects and the music asked
// for, the message box records the boxes shown and answers the test's shown
// flag and last result, the HUD answers whether it took the input and
// whether the pointer is over it, the tutorial answers the test's shown
// flag, the trophy room records the trophies earned, and the reactive texts
// and options panel stay out of the way.  The test executable links these ahead of the
// game library, whose own definitions then go unused.

#include <cstdint>
#include <string>
#include <vector>

struct SceneDoubles {
    std::vector<std::string> sounds;
    // "play <name>", "stop <name>", "stop all".
    std::vector<std::string> music;
    std::vector<std::string> trophies;
    std::vector<std::string> boxes;
    bool messageBox = false;
    int32_t lastResult = 2147483647;
    bool hudTookInput = false;
    int32_t cursorOverHud = 0;
    int32_t options = 0;
    bool tutorial = false;
};

// The one set of stand-ins; assign `SceneDoubles()` to start afresh.
SceneDoubles& Doubles();
