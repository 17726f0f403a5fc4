#pragma once
// The game parameter each known hint page switches off when the hint is
// withdrawn: "hint_" and the page's file name for all of them but two.
//
// Main thread only.

namespace TJournalHintParameters {

// The number of known hint pages.
constexpr int kCount = 119;

// The parameter of that hint page (compared exactly), null for a page the
// table does not know.
const char* Find(const char* guiPath);

}  // namespace TJournalHintParameters
