#pragma once
// Stand-ins for the screens and overlays the controllers talk to: each shown
// flag is set by the test, and every call that passes input on is recorded as
// one line ("TOptionsView::SetInput 1 10 20").  The test executable links
// these ahead of the game library, whose own definitions then go unused.

#include <cstdint>
#include <string>
#include <vector>

struct ControllerDoubles {
    bool options = false;
    bool messageBox = false;
    bool tutorial = false;
    bool map = false;
    bool rat = false;
    bool journal = false;
    bool cutScene = false;
    bool profiles = false;
    // The speech bubble lies under the pointer.
    bool overBubble = false;
    bool createDialog = false;
    int32_t enteredName = 0;
    int32_t nameTaken = 0;
    int32_t lastMessageBoxResult = -1;
    std::vector<std::string> calls;
};

// The one set of stand-ins; assign `ControllerDoubles()` to start afresh.
ControllerDoubles& Doubles();
