#pragma once
// Text alignments as layouts write them.  Horizontal: 0 "left", 1 "center",
// 2 "right"; vertical: 0 "top", 1 "center", 2 "bottom".  The words are
// matched exactly, case included.
//
// Any thread: no state.

#include <string>

namespace Gui {

// The alignment the word names; any other text throws
// ExceptionXml_BadValueFormat.
int alignHorizFromString(const std::string& text);
int alignVertFromString(const std::string& text);

// The word of an alignment; another value fails the debug check and gives
// an empty text.
std::string alignHorizToString(int align);
std::string alignVertToString(int align);

}  // namespace Gui
