#pragma once
// One of the hints on offer, as the HUD's hint list shows it.  The slot is
// free while guiPath is empty.
//
// Main thread only.

#include <cstdint>
#include <string>

struct TJournalHint {
    // String key of the hint's title.
    std::string key;
    // Resource path of the hint's page layout.
    std::string guiPath;
    // Rank among the hints with the same title; the lower one is offered.
    int32_t order = 0;
};
