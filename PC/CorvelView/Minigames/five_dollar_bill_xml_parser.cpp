/*
 * Fills a TFiveDollarBillFile from the puzzle's XML and reports whether the puzzle can be built
 * from it. InitFromXML works inside the callback it hands to the XML reader: it gathers the ten
 * leading elements by position, takes the pictures and numbers from them, then lets readList walk
 * the layout positions and the pieces, and last reads the captions by name. Each check that fails
 * returns early, so the result stays false while the output may already hold part of the file.
 * Callers should use the output only when the result is true.
 */
#include "CorvelView/Minigames/five_dollar_bill_xml_parser.h"

#include <tinyxml.h>

#include <cstdlib>

#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TFiveDollarBillXmlParser";
// Matched against the file's root element, so it has to stay spelled exactly as the file spells
// it.
const char* const kRoot = "five_follar_bill_puzzle";
constexpr int kPositionalChildren = 10;

// The attribute at that position as a decimal integer; missing or other text
// reads as 0.
int32_t intAt(const TiXmlElement* element, int position)
{
    // strtol stops at the first character that is no digit, so "12px" gives 12 and "px" gives 0. A
    // missing attribute comes back as null, which strtol must not be given.
    const char* text = TiXmlExt::attributeValueAt(element, position);
    return text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : 0;
}

std::string textAt(const TiXmlElement* element, int position)
{
    const char* text = TiXmlExt::attributeValueAt(element, position);
    return text ? text : "";
}

// Fetches the attribute as text and converts it here, so text without a leading number becomes 0,
// as it does in intAt.
int32_t intAttr(const TiXmlElement* element, const char* name)
{
    return static_cast<int32_t>(std::strtol(TiXmlExt::readAttrChecked<std::string>(element, name).c_str(), nullptr, 10));
}

// A caption's children "text" (value), "font" (id), "position" (x, y, z)
// and "size" (width, height), all required.
TFiveDollarBillFile::Caption readCaption(const TiXmlElement* element)
{
    TFiveDollarBillFile::Caption caption;
    caption.text = TiXmlExt::readAttrChecked<std::string>(TiXmlExt::getFirstChildChecked(element, "text"), "value");
    caption.font = TiXmlExt::readAttrChecked<std::string>(TiXmlExt::getFirstChildChecked(element, "font"), "id");
    const TiXmlElement* position = TiXmlExt::getFirstChildChecked(element, "position");
    caption.x = intAttr(position, "x");
    caption.y = intAttr(position, "y");
    caption.z = intAttr(position, "z");
    const TiXmlElement* size = TiXmlExt::getFirstChildChecked(element, "size");
    caption.width = intAttr(size, "width");
    caption.height = intAttr(size, "height");
    return caption;
}

// The count children of `list`; false (logged) when it has fewer.
template <typename Read>
bool readList(const char* path, const TiXmlElement* list, int32_t count, const char* what, Read read)
{
    // Stops at the first missing child, so i is then the number of children found. Children beyond
    // the count are ignored, and a count of 0 succeeds without reading one.
    for (int32_t i = 0; i < count; ++i) {
        const TiXmlElement* child = TiXmlExt::childElementAt(list, i);
        if (!child) {
            LOG_MESSAGE(3, "%s: file \"%s\" has %i %s, fewer than its count %i", kReader, path, i, what, count);
            return false;
        }
        if (!read(child))
            return false;
    }
    return true;
}

}  // namespace

namespace TFiveDollarBillXmlParser {

bool InitFromXML(const char* path, TFiveDollarBillFile& out)
{
    // Cleared first because the lists below are appended to; a reused structure would otherwise
    // keep its earlier entries.
    out = TFiveDollarBillFile();
    // Set only by the last statement of the callback, so an early return there, or a callback that
    // does not run, reports failure.
    bool complete = false;
    XmlFileReader::read(XML_FILE_READER_CALLER, kReader, path, [&](const TiXmlDocument& document) {
        const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, kRoot);
        const TiXmlElement* child[kPositionalChildren];
        // With seven children the loop fails at i = 7 and logs 7 of 10, before a single value is
        // taken.
        for (int i = 0; i < kPositionalChildren; ++i) {
            child[i] = TiXmlExt::childElementAt(root, i);
            if (!child[i]) {
                LOG_MESSAGE(3, "%s: file \"%s\" has %i of its %i leading elements", kReader, path, i,
                            kPositionalChildren);
                return;
            }
        }
        // The background carries a path alone; its position stays at 0, 0.
        out.pictures[0].path = textAt(child[0], 0);
        for (int i = 1; i < TFiveDollarBillFile::kPictureCount; ++i) {
            out.pictures[i].path = textAt(child[i], 0);
            out.pictures[i].x = intAt(child[i], 1);
            out.pictures[i].y = intAt(child[i], 2);
        }
        out.tolerance = intAt(child[6], 0);
        out.rotationStep = intAt(child[7], 0);
        const int32_t count = intAt(child[8], 0);
        // A negative count would run both list loops zero times and pass for an empty puzzle.
        if (count < 0) {
            LOG_MESSAGE(3, "%s: file \"%s\" has a piece count of %i", kReader, path, count);
            return;
        }
        // The elements are counted before anything is sized by the count.
        const bool listed =
            readList(path, child[8], count, "layout positions", [&](const TiXmlElement* position) {
                out.layout.push_back({intAt(position, 0), intAt(position, 1)});
                return true;
            }) &&
            readList(path, child[9], count, "pieces", [&](const TiXmlElement* element) {
                TFiveDollarBillFile::Piece piece;
                const TiXmlElement* texture = TiXmlExt::childElementAt(element, 0);
                const TiXmlElement* pivot = TiXmlExt::childElementAt(element, 1);
                const TiXmlElement* dest = TiXmlExt::childElementAt(element, 2);
                // One incomplete piece refuses the file. Good pieces are already stored, so the
                // size of the list is this piece's index.
                if (!texture || !pivot || !dest) {
                    LOG_MESSAGE(3, "%s: file \"%s\": piece %i lacks its path, pivot or destination", kReader,
                                path, static_cast<int32_t>(out.pieces.size()));
                    return false;
                }
                piece.path = textAt(texture, 0);
                piece.pivotX = intAt(pivot, 0);
                piece.pivotY = intAt(pivot, 1);
                piece.destX = intAt(dest, 0);
                piece.destY = intAt(dest, 1);
                out.pieces.push_back(piece);
                return true;
            });
        if (!listed)
            return;

        out.label = readCaption(TiXmlExt::getFirstChildChecked(root, "puzzle_label"));
        // Without the element the caption keeps its defaults, and its empty text marks it as
        // absent.
        if (const TiXmlElement* caption = root->FirstChildElement("complete_label"))
            out.complete = readCaption(caption);

        // Text that is not a number also reads as 0, so a garbled rotation step is refused here
        // too.
        if (out.rotationStep == 0) {
            LOG_MESSAGE(3, "%s: file \"%s\" has a rotation step of 0", kReader, path);
            return;
        }
        complete = true;
    });
    return complete;
}

}  // namespace TFiveDollarBillXmlParser
