/*
 * Starts one FreeType library, shares it by reference count, and turns a font that cannot be built
 * into a null result for the resource loader.
 */
#include "engine/font_man.h"

#include "logger/logger.h"

FreeTypeLibrary::~FreeTypeLibrary()
{
    if (library)
        FT_Done_FreeType(library);
}

FontMan::FontMan() : library_(std::make_shared<FreeTypeLibrary>())
{
    if (FT_Init_FreeType(&library_->library) != 0) {
        // The destructor tests this pointer, so a failed start never reaches FT_Done_FreeType.
        library_->library = nullptr;
        LOG_MESSAGE(3, "Error occured while initialization of FreeType library");
        DEBUG_NOENTRY;
    }
    registerLoader("font", &FontMan::loadFontFromMemory, nullptr);
}

FontMan::~FontMan() = default;

void FontMan::shutdown()
{
    // The fonts go with the manager; the library goes after them.
    std::shared_ptr<FreeTypeLibrary> library = resourceMan_ ? resourceMan_->library_ : nullptr;
    ResourceMan<Font, FontMan>::shutdown();
    library.reset();
}

Font* FontMan::loadFontFromMemory(const char* name, const uint8_t* data, uint32_t size)
{
    // Only FontException becomes null; the XML reader's exception for a missing element or
    // attribute passes on to the caller.
    try {
        return new Font(name, data, size);
    } catch (const FontException&) {
        return nullptr;
    }
}
