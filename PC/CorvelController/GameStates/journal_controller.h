#pragma once
// The journal controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TJournalController {

// While the journal is shown: the pointer event to it.
void Update();

}  // namespace TJournalController
