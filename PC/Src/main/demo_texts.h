#pragma once
// The sample location's texts as the game shows texts: the words from the
// localized strings ("strings.xml"), the font and colour from the font table
// ("fonts/fonts.xml").
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/resource_update_listener.h"

class Font;

// Tells its owner that "strings.xml" was read again, so texts shown from it
// are asked for anew.  Registered behind the strings' own reload, so the new
// texts are there when it is told.
class DemoStringsWatch : public ResourceUpdateCallback {
public:
    DemoStringsWatch();
    // Whether the strings were read again since the last call.
    bool takeChange();
    void resourceChanged(const std::string& path) override;

private:
    bool changed_ = false;
};

// The localized text of the key; "" while no strings are loaded.
const std::string& demoString(const char* key);
// The font of the font table's entry, loaded through the font manager; null
// when the entry or the font is missing.
Font* demoFont(const char* fontName);
// The entry's text colour (ARGB), 0 when the entry is missing.
uint32_t demoColour(const char* fontName);
