#pragma once
// One page of the journal: up to five records, each a GUI layout placed one
// below the other.  Slots 0 to count - 1 are the page's records in the order
// they were placed; a slot past count may still hold the emptied manager of
// a record that moved on to the next page.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/gui/gui_manager.h"

struct TJournalPage {
    static constexpr int32_t kMaxRecords = 5;

    // Records drawn on the page.
    int32_t count = 0;
    std::array<std::unique_ptr<Gui::GuiManager>, kMaxRecords> records;
};
