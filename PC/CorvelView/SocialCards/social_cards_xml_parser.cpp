/*
 * Loads the album's layout numbers into one process-wide struct that callers read by const
 * reference. InitFromXML passes readSettings to the shared XML reader as a callback, and
 * readSettings finds the root element and takes each value through two checked helpers. Nothing is
 * reset before a read, so values carry over from the previous one.
 */
#include "CorvelView/SocialCards/social_cards_xml_parser.h"

#include <tinyxml.h>

#include "engine/xml_file_reader.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

TAlbumSettings gSettings;

// Both attributes are read before either is stored, so a pair is never half
// new.
void readPair(const TiXmlElement* root, const char* child, const char* first, const char* second, int32_t& a,
              int32_t& b)
{
    const TiXmlElement* element = TiXmlExt::getFirstChildChecked(root, child);
    const int32_t x = TiXmlExt::readAttrChecked<int>(element, first);
    const int32_t y = TiXmlExt::readAttrChecked<int>(element, second);
    a = x;
    b = y;
}

int32_t readOne(const TiXmlElement* root, const char* child, const char* attribute)
{
    return TiXmlExt::readAttrChecked<int>(TiXmlExt::getFirstChildChecked(root, child), attribute);
}

void readSettings(const TiXmlDocument& document)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "album_settings");
    TAlbumSettings& s = gSettings;
    readPair(root, "page_one_card_pos", "x", "y", s.pageOneCardX, s.pageOneCardY);
    readPair(root, "page_two_card_pos", "x", "y", s.pageTwoCardX, s.pageTwoCardY);
    readPair(root, "page_one_text_pos", "x", "y", s.pageOneTextX, s.pageOneTextY);
    readPair(root, "page_two_text_pos", "x", "y", s.pageTwoTextX, s.pageTwoTextY);
    // A single value needs no temporary: if the checked read fails, the assignment never happens
    // and the field keeps its old number.
    s.pageWidth = readOne(root, "page_width", "width");
    s.angleDegrees = readOne(root, "angle", "degrees");
    readPair(root, "teeth_pos", "x", "y", s.teethX, s.teethY);
}

}  // namespace

namespace TSocialCardsXmlParser {

void InitFromXML()
{
    XmlFileReader::read(XML_FILE_READER_CALLER, "TSocialCardsXmlParser", kFileName, &readSettings);
}

// The reference is to the live struct, so a holder also sees the values of a later InitFromXML.
const TAlbumSettings& GetSettings() { return gSettings; }

}  // namespace TSocialCardsXmlParser
