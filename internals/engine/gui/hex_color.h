#pragma once
// Colours written in layouts and data files as hexadecimal AARRGGBB text
// ("FF000000" is opaque black; six digits leave the alpha byte 0, so
// "FF0000" is a fully transparent red).  One reader for every such value:
// labels, influences, edit boxes and the font table.
//
// Any thread: no state.

#include <cstdint>
#include <string>

namespace Gui {

// The colour in `text`, or `preset` when no hexadecimal digit follows the
// leading blanks (and an optional "0x" or "0X").  At most 8 digits are
// read and the rest of the text is ignored, so no text can overflow the
// 32-bit value; digits of either case are accepted.  A null text gives the
// preset.
uint32_t parseHexColor(const char* text, uint32_t preset);
uint32_t parseHexColor(const std::string& text, uint32_t preset);

}  // namespace Gui
