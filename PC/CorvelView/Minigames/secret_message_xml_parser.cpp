/*
 * Turns the puzzle's XML file into table values, taking children and attributes by position.
 * InitFromXML reads straight through inside a callback, without stopping at a bad value: the
 * positional reader remembers missing values and countsOk remembers lists of the wrong length.
 * Both are judged once at the end, so a false result can leave the tables partly filled and the
 * caller has to discard them.
 */
#include "CorvelView/Minigames/secret_message_xml_parser.h"

#include <tinyxml.h>

#include "CorvelView/Minigames/positional_reader.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

const char* const kReader = "TSecretMessageXmlParser";

// Counts child elements only, so XML comments and text between entries do not matter. A null
// element counts as 0.
int32_t childCount(const TiXmlElement* element)
{
    int32_t count = 0;
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        ++count;
    return count;
}

// The list element at the position, when it holds exactly `expected`
// children; else null (logged, failed).
const TiXmlElement* list(TPositionalReader& in, const TiXmlElement* root, int position, int32_t expected,
                         bool& countsOk)
{
    const TiXmlElement* element = in.Child(root, position);
    if (element && childCount(element) != expected) {
        LOG_MESSAGE(3, "%s: %s holds %d entries, not %d", kReader, TiXmlExt::getNodePath(element).c_str(),
                    childCount(element), expected);
        // A wrong count clears the flag but the element is still returned, so reading goes on. The
        // flag matters most for a list that is too long: the loops stop after 14, and a fifteenth
        // entry would otherwise pass unnoticed.
        countsOk = false;
    }
    return element;
}

// Takes the first three attributes as the x, y and z angles, in whole degrees.
void readRotation(TPositionalReader& in, const TiXmlElement* element, int32_t (&rotation)[3])
{
    for (int i = 0; i < 3; ++i)
        rotation[i] = in.Int(element, i);
}

}  // namespace

namespace TSecretMessageXmlParser {

bool InitFromXML(const char* path, TSecretMessageTables& tables)
{
    using Tables = TSecretMessageTables;
    TPositionalReader in(kReader);
    bool countsOk = true;
    const XmlFileReader::Result result =
        XmlFileReader::read(XML_FILE_READER_CALLER, kReader, path, [&](const TiXmlDocument& document) {
            const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "secret_message_puzzle");
            // The background always sits at 0, 0 with depth 3 and the exit at depth 0; only the
            // overlay takes its depth from the file.
            tables.background.Set(in.ChildText(root, 0), 0, 0, 3);
            const TiXmlElement* exit = in.Child(root, 1);
            tables.exit.Set(in.Text(exit, 0), in.Int(exit, 1), in.Int(exit, 2), 0);
            const TiXmlElement* overlay = in.Child(root, 2);
            tables.overlay.Set(in.Text(overlay, 0), in.Int(overlay, 1), in.Int(overlay, 2), in.Int(overlay, 3));

            const TiXmlElement* letters = list(in, root, 3, Tables::kLetters, countsOk);
            for (int32_t i = 0; i < Tables::kLetters; ++i) {
                const TiXmlElement* element = in.Child(letters, i);
                TSecretMessageLetter& letter = tables.letters[i];
                // The pictures are the letter's first children, the pivot is child 4 and the code
                // child 5. A child inserted before these shifts every later value. The pictures
                // get no position here, as the view moves the whole letter.
                for (int32_t k = 0; k < TDragPiece::kPictures; ++k)
                    letter.pictures[k].Set(in.ChildText(element, k), 0, 0, 0);
                letter.pivotX = in.ChildInt(element, 4, 0);
                letter.pivotY = in.ChildInt(element, 4, 1);
                letter.code = in.ChildInt(element, 5);
                letter.locked = 0;
            }
            // A start slot has no code, since any letter may be dealt to it.
            const TiXmlElement* startSlots = list(in, root, 4, Tables::kSlots, countsOk);
            for (int32_t i = 0; i < Tables::kSlots; ++i) {
                const TiXmlElement* element = in.Child(startSlots, i);
                TDropSlot& slot = tables.startSlots[i];
                const TiXmlElement* at = in.Child(element, 1);
                slot.hit.Set(in.ChildText(element, 0), in.Int(at, 0), in.Int(at, 1), 0);
                readRotation(in, in.Child(element, 2), slot.rotation);
                slot.used = 0;
            }
            const TiXmlElement* finalSlots = list(in, root, 5, Tables::kSlots, countsOk);
            for (int32_t i = 0; i < Tables::kSlots; ++i) {
                const TiXmlElement* element = in.Child(finalSlots, i);
                TDropSlot& slot = tables.finalSlots[i];
                const TiXmlElement* at = in.Child(element, 1);
                slot.hit.Set(in.ChildText(element, 0), in.Int(at, 0), in.Int(at, 1), 0);
                slot.code = in.ChildInt(element, 2);
                // The code stands before the rotation here, so the rotation is child 3, not 2 as
                // in a start slot.
                readRotation(in, in.Child(element, 3), slot.rotation);
                slot.used = 0;
                slot.locked = 0;
            }
        });
    // All three must hold: the file was read, no value was missing and each list had its exact
    // length.
    return result == XmlFileReader::Result::Read && !in.Failed() && countsOk;
}

}  // namespace TSecretMessageXmlParser
