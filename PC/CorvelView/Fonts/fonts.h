#pragma once
// The font table: font names mapped to a font resource and a text colour.
//
// Main thread only.

#include <cstdint>

namespace TFonts {

// Reads "fonts/fonts.xml".
void Initialize();
// Frees the table.
void Shutdown();
// The number of entries.
int32_t GetFontsQuantity();
// The font resource of that name, "" when none.
const char* GetFontPath(const char* name);
// Its ARGB text colour, 0 when none.
uint32_t GetFontColor(const char* name);

}  // namespace TFonts
