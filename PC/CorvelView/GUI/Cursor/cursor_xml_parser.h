#pragma once
// Reads the cursor kinds from "GUI/Cursors/cursors.xml" by position: under
// the root "cursors" each child is one kind, named by its first attribute;
// its first child's first attribute is the picture, its second child's two
// attributes the hot spot, and each child of its third child names a
// particle layout by its first attribute.  Entries past the 17th, entries
// naming no kind and entries without the first two children are skipped
// with a log.  Failures are logged at level 3 under "TCursorXmlParser" and
// keep what was read.
//
// Main thread only.

namespace TCursorXmlParser {

constexpr const char* kFileName = "GUI/Cursors/cursors.xml";

// Pictures and hot spots, through TCursorView::SetKindDescription.
void InitCursorsFromXML();
// Effects, through TCursorView::AddKindParticles: the entry at position i
// gives its effects to kind i.
void InitCursorsParticlesFromXML();

}  // namespace TCursorXmlParser
