#pragma once
// The font resources: fonts by name from ".font" description files, built
// with the FreeType library the manager starts.  There is no default font: a
// font that fails to load is null to the caller, and a failed reload leaves
// the held font as it was.
//
// The library lives until the manager is shut down and the last font made
// with it is gone, so a font that a text still holds after shut-down frees
// its face before the library goes.
//
// One manager per process.  Main thread only.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "engine/font.h"
#include "engine/resource_man.h"

// The FreeType library, freed with the last holder.
struct FreeTypeLibrary {
    FreeTypeLibrary() = default;
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    ~FreeTypeLibrary();

    FT_Library library = nullptr;
};

class FontMan : public ResourceMan<Font, FontMan> {
public:
    FontMan();
    ~FontMan() override;

    // The manager, or null when none exists (no debug check).
    static FontMan* existing() { return resourceMan_; }
    // Deletes the manager and its references to the fonts, then lets the
    // library go (at once, unless a font outlives the manager).
    static void shutdown();

    // Null library inside when FreeType could not start.
    const std::shared_ptr<FreeTypeLibrary>& getLibrary() const { return library_; }

    // The "font" loader: a new font, or null when its file is unusable.
    static Font* loadFontFromMemory(const char* name, const uint8_t* data, uint32_t size);

private:
    std::shared_ptr<FreeTypeLibrary> library_;
};
