#pragma once
// The font table: font names mapped to a font resource and a text colour,
// read from "fonts/fonts.xml": root element "fonts", one child element per
// font whose first three attributes, whatever their names, are the font's
// name, its font resource and its colour in hexadecimal digits (AARRGGBB).
//
// Main thread only.

#include <cstdint>

namespace TFonts {

// The fonts file, from the resource root.
constexpr const char* kFontsFileName = "fonts/fonts.xml";

// Reads the fonts file once into a new table (a table held before is freed).
// Failures are logged and leave what was read; an entry with fewer than three
// attributes is skipped (logged); a colour that does not parse is 0.
void Initialize();
// Frees the table.
void Shutdown();
// The number of entries.
int32_t GetFontsQuantity();
// The font resource of the first entry of that name, "" when none.
const char* GetFontPath(const char* name);
// Its ARGB text colour, 0 when none.  Entries of the same name after the
// first are never found.
uint32_t GetFontColor(const char* name);

}  // namespace TFonts
