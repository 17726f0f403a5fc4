#pragma once
// Reads the album's settings "SocialCards/album_settings.xml": where the two
// cards of a page and their texts stand, the width of their labels, their
// angle and where the teeth picture goes.  Read at every enter of the album;
// the values stay between visits.
//
// Main thread only.

#include <cstdint>

struct TAlbumSettings {
    int32_t pageOneCardX = 0, pageOneCardY = 0;
    int32_t pageTwoCardX = 0, pageTwoCardY = 0;
    int32_t pageOneTextX = 0, pageOneTextY = 0;
    int32_t pageTwoTextX = 0, pageTwoTextY = 0;
    int32_t pageWidth = 0;
    int32_t angleDegrees = 0;
    int32_t teethX = 0, teethY = 0;
};

namespace TSocialCardsXmlParser {

// The file, as a resource path.
constexpr const char* kFileName = "SocialCards/album_settings.xml";

// Reads "album_settings" and its seven elements in order, storing each pair
// as soon as it is read.  A file that cannot be read or parsed, or a missing
// element or attribute, is logged at level 3 and stops the reading: the
// pairs read before keep their new values, the others what they held.
void InitFromXML();
// The values last read (0 before any read).
const TAlbumSettings& GetSettings();

}  // namespace TSocialCardsXmlParser
