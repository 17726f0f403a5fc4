/*
 * Fills the skeleton puzzle's tables from its XML file, taking values by their position among an
 * element's children rather than by name. One positional reader goes through all the helpers and
 * gathers failures, so InitFromXML reads to the end and judges the result once. Only data is set
 * here; the scene objects are created later from these tables.
 */
#include "CorvelView/Minigames/skeleton_hieroglyph_xml_parser.h"

#include <tinyxml.h>

#include "CorvelView/Minigames/positional_reader.h"
#include "engine/xml_file_reader.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TSkeletonHieroglyphXmlParser";

// A sprite from a child holding a path and, where `coordinates` says, x, y
// and z; the rest of the place is given.
void readSprite(TPositionalReader& in, const TiXmlElement* element, int coordinates, TSceneSprite& sprite,
                int32_t z = 0)
{
    // The path is item 0, so coordinates start at item 1. With 0 coordinates the sprite sits at
    // (0, 0, z); with 2 it takes x and y from the file and keeps the given z; with 3 the file's z
    // replaces it.
    int32_t at[3] = {0, 0, z};
    for (int i = 0; i < coordinates; ++i)
        at[i] = in.Int(element, i + 1);
    sprite.Set(in.Text(element, 0), at[0], at[1], at[2]);
}

void readFigure(TPositionalReader& in, const TiXmlElement* element, TSkeletonFigure& figure)
{
    // The pictures come first, in the order of TDragPiece's picture values, so that order and the
    // file's must stay in step.
    for (int32_t i = 0; i < TDragPiece::kPictures; ++i)
        figure.pictures[i].Set(in.ChildText(element, i), 0, 0, -2);
    figure.code = in.ChildInt(element, 4);
    figure.pivotX = in.ChildInt(element, 5, 0);
    figure.pivotY = in.ChildInt(element, 5, 1);
    figure.locked = 0;
}

// The start and finish slots share their first four children and their
// last; a finish slot has its expected id in between.
void readSlot(TPositionalReader& in, const TiXmlElement* element, bool finish, TSkeletonSlot& slot)
{
    // Child 1 is a pair holding the hit picture's x and y. This is separate from the rest place
    // read below, where a figure will lie.
    const TiXmlElement* at = in.Child(element, 1);
    slot.hit.Set(in.ChildText(element, 0), in.Int(at, 0), in.Int(at, 1), -20);
    const TiXmlElement* rotation = in.Child(element, 2);
    for (int i = 0; i < 3; ++i)
        slot.rotation[i] = in.Int(rotation, i);
    slot.width = in.ChildInt(element, 3, 0);
    slot.height = in.ChildInt(element, 3, 1);
    // A start slot expects no particular figure, so its code is set to 0 without reading the file.
    slot.code = finish ? in.ChildInt(element, 4) : 0;
    // The expected id pushes a finish slot's rest place from child 4 to child 5.
    const TiXmlElement* rest = in.Child(element, finish ? 5 : 4);
    slot.restX = in.Int(rest, 0);
    slot.restY = in.Int(rest, 1);
    // Slots start out free and unlocked; the random layout or a save sets these marks afterwards.
    slot.used = 0;
    slot.locked = 0;
}

}  // namespace

namespace TSkeletonHieroglyphXmlParser {

// On false the tables may be partly filled, so the caller must discard them.
bool InitFromXML(const char* path, TSkeletonHieroglyphTables& tables)
{
    TPositionalReader in(kReader);
    const XmlFileReader::Result result =
        XmlFileReader::read(XML_FILE_READER_CALLER, kReader, path, [&](const TiXmlDocument& document) {
            const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "skeleton_puzzle");
            // The child numbers 0 to 7 fix the order of the file's sections; inserting one in the
            // middle shifts all that follow.
            readSprite(in, in.Child(root, 0), 0, tables.background, 3);
            readSprite(in, in.Child(root, 1), 2, tables.exit, 4);
            readSprite(in, in.Child(root, 2), 3, tables.decoration1);
            readSprite(in, in.Child(root, 3), 3, tables.decoration2);
            readSprite(in, in.Child(root, 4), 3, tables.diagram);
            // Children past the puzzle's counts are not read.
            const TiXmlElement* figures = in.Child(root, 5);
            for (int32_t i = 0; i < TSkeletonHieroglyphTables::kFigures; ++i)
                readFigure(in, in.Child(figures, i), tables.figures[i]);
            const TiXmlElement* startSlots = in.Child(root, 6);
            for (int32_t i = 0; i < TSkeletonHieroglyphTables::kStartSlots; ++i)
                readSlot(in, in.Child(startSlots, i), false, tables.startSlots[i]);
            const TiXmlElement* finishSlots = in.Child(root, 7);
            for (int32_t i = 0; i < TSkeletonHieroglyphTables::kFinishSlots; ++i)
                readSlot(in, in.Child(finishSlots, i), true, tables.finishSlots[i]);
        });
    // Both checks are needed: the first covers reading the file itself, the second the values
    // taken from it.
    return result == XmlFileReader::Result::Read && !in.Failed();
}

}  // namespace TSkeletonHieroglyphXmlParser
