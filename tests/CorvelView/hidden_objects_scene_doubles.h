#pragma once
// Stand-ins for what answers the hidden-object scene from around it: the
// sound player records the effects asked for, the message box records the
// boxes shown and answers the test's shown flag and last result, the HUD
// answers whether it took the input and whether the pointer is over it, the
// tutorial answers the test's shown flag, and the reactive texts and options
// panel stay out of the way.  The test executable links these ahead of the
// game library, whose own definitions then go unused.

#include <cstdint>
#include <string>
#include <vector>

struct SceneDoubles {
    std::vector<std::string> sounds;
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
