/*
 * Keeps the splash list's text in memory and builds one splash record from it on demand.
 * Initialize loads the text, and Shutdown releases it. Between the two, each
 * GetSplashScreenParameters call parses the text afresh, picks a child by position and has
 * readSplash fill the shared gRecord. A caller that needs two splashes at once must copy the first
 * before asking for the second.
 */
#include "CorvelView/SplashScreensXmlParser/splash_screens_xml_parser.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "bounded_text/bounded_text.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TSplashScreensXmlParser";

std::unique_ptr<char[]> gText;
uint32_t gLength = 0;
TSplashScreenParameters gRecord{};

// The first attribute of the first sibling after `first` named `name`.
const char* siblingValue(const TiXmlElement* first, const char* name)
{
    for (const TiXmlElement* sibling = first->NextSiblingElement(); sibling; sibling = sibling->NextSiblingElement())
        if (std::strcmp(sibling->Value(), name) == 0)
            return TiXmlExt::attributeValueAt(sibling, 0);
    // Null means the element is absent, which differs from an attribute that is present but empty.
    // readSplash relies on this: no "screen_sound" breaks the record, an empty one makes a silent
    // splash.
    return nullptr;
}

// Fills the record from one splash element.  An element without all four
// parts, or with a text that does not fit its field, marks the record broken
// rather than showing a splash made of guesses.
void readSplash(int32_t index, const TiXmlElement& splash)
{
    const TiXmlElement* first = TiXmlExt::childElementAt(&splash, 0);
    const char* name = TiXmlExt::attributeValueAt(first, 0);
    const char* sound = first ? siblingValue(first, "screen_sound") : nullptr;
    const char* type = first ? siblingValue(first, "screen_type") : nullptr;
    const char* duration = first ? siblingValue(first, "screen_duration") : nullptr;
    if (!name || !sound || !type || !duration) {
        LOG_MESSAGE(3, "%s: splash %d of \"%s\" lacks its name, sound, type or duration; skipped", kReader, index,
                    TSplashScreensXmlParser::kFileName);
        gRecord.broken = 1;
        return;
    }
    // The comparison leaves room for the terminator: in a field of 250, a text of 249 characters
    // fits and one of 250 does not.
    if (std::strlen(name) >= sizeof gRecord.name || std::strlen(sound) >= sizeof gRecord.sound) {
        LOG_MESSAGE(3, "%s: splash %d of \"%s\" has a name or sound of %zu characters or more; skipped", kReader,
                    index, TSplashScreensXmlParser::kFileName, sizeof gRecord.name);
        gRecord.broken = 1;
        return;
    }
    copyTextBounded(gRecord.name, name, kReader);
    copyTextBounded(gRecord.sound, sound, kReader);
    gRecord.noSound = *sound ? 0 : 1;
    // The match is case-sensitive, so "video" counts as a picture.
    gRecord.isPicture = std::strcmp(type, "Video") == 0 ? 0 : 1;
    // strtod takes the leading number: "2.5" gives 2.5, "3s" gives 3 and "abc" gives 0, and none
    // of these marks the record broken.
    gRecord.duration = std::strtod(duration, nullptr);
}

}  // namespace

namespace TSplashScreensXmlParser {

void Initialize()
{
    // A failed load leaves gText null, so a later Initialize tries the file again.
    if (gText)
        return;
    uint32_t length = 0;
    gText.reset(PhysFsExt::stringFromFile(kFileName, &length));
    gLength = gText ? length : 0;
}

void Shutdown()
{
    gText.reset();
    gLength = 0;
}

const TSplashScreenParameters* GetSplashScreenParameters(int32_t index)
{
    bool found = false;
    XmlFileReader::readText(XML_FILE_READER_CALLER, kReader, kFileName, gText.get(), gLength,
                            [&](const TiXmlDocument& document) {
                                const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "splash_screens");
                                const TiXmlElement* splash = TiXmlExt::childElementAt(root, index);
                                // Returning before the reset leaves gRecord as the last successful
                                // query filled it.
                                if (!splash)
                                    return;
                                // Cleared first so that a broken entry carries nothing over from
                                // the previous splash; it then reads as a silent picture with no
                                // name and no duration.
                                gRecord = TSplashScreenParameters{};
                                gRecord.isPicture = 1;
                                gRecord.noSound = 1;
                                readSplash(index, *splash);
                                // Set for a broken record too, so the caller can tell a bad entry
                                // from the null that means there is no such splash.
                                found = true;
                            });
    return found ? &gRecord : nullptr;
}

}  // namespace TSplashScreensXmlParser
