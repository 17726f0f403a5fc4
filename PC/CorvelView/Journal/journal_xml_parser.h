#pragma once
// Reads the journal's settings file "GUI/Journal/journal_settings.xml" into
// the journal module's settings, once per start of the view systems (from
// TJournalView::Initialize); nothing reloads them while the journal is used.
//
// Main thread only.

namespace TJournalXmlParser {

// The file, as a resource path.
constexpr const char* kFileName = "GUI/Journal/journal_settings.xml";

// Reads the root "journal_settings" and its ten elements in order, storing
// each element's values as soon as they are read.  A file that cannot be
// read or parsed, or a missing element or attribute or one that is no
// integer, is logged at level 3 and stops the reading: the values read
// before keep their new values, the others what they held.
void InitFromXML();

}  // namespace TJournalXmlParser
