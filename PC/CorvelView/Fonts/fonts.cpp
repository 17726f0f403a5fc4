/*
 * Loads the font table from XML into a vector and answers lookups by name from it. Initialize
 * empties the table and refills it through readEntries; the getters scan it from the front with
 * findFont. Before Initialize and after Shutdown the table is empty, so lookups give an empty path
 * or the colour 0.
 */
#include "CorvelView/Fonts/fonts.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

struct FontEntry {
    std::string name;
    std::string path;
    uint32_t color;
};

std::vector<FontEntry> gFonts;

// "%X" over the text; 0 when no digit reads.
uint32_t parseColor(const char* text)
{
    unsigned int value = 0;
    // Reading stops at the first character that is not a hexadecimal digit: "80FF0000" gives
    // 0x80FF0000 and "FFxy" gives 0xFF.
    if (std::sscanf(text, "%X", &value) != 1)
        return 0;
    return value;
}

void readEntries(const TiXmlDocument& document)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "fonts");
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        const char* name = TiXmlExt::attributeValueAt(element, 0);
        const char* path = TiXmlExt::attributeValueAt(element, 1);
        const char* color = TiXmlExt::attributeValueAt(element, 2);
        if (!name || !path || !color) {
            LOG_MESSAGE(3, "TFonts: entry <%s> of \"%s\" has %i attributes, 3 needed; skipped", element->Value(),
                        TFonts::kFontsFileName, TiXmlExt::attributeCount(element));
            continue;
        }
        // The texts are copied into the entry, so the table does not depend on the document after
        // the read.
        gFonts.push_back({name, path, parseColor(color)});
    }
}

const FontEntry* findFont(const char* name)
{
    if (name)
        for (const FontEntry& entry : gFonts)
            if (entry.name == name)
                return &entry;
    return nullptr;
}

}  // namespace

namespace TFonts {

void Initialize()
{
    // Without this a second read would append, and findFont would go on returning the old entries
    // because the first match wins.
    Shutdown();
    // A document that fails to parse may still hold the entries before the
    // fault: those are read.
    XmlFileReader::read(XML_FILE_READER_CALLER, "TFonts", kFontsFileName, readEntries,
                        XmlFileReader::OnParseFault::ReadOn);
}

void Shutdown()
{
    gFonts.clear();
    gFonts.shrink_to_fit();
}

int32_t GetFontsQuantity()
{
    return static_cast<int32_t>(gFonts.size());
}

const char* GetFontPath(const char* name)
{
    const FontEntry* entry = findFont(name);
    // The pointer leads into the table and holds good until the next Initialize or Shutdown.
    return entry ? entry->path.c_str() : "";
}

uint32_t GetFontColor(const char* name)
{
    const FontEntry* entry = findFont(name);
    return entry ? entry->color : 0;
}

}  // namespace TFonts
