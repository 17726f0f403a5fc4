#pragma once
// The reader of the five-dollar-bill puzzle's file
// ("Episode01/Minigames/FiveDollarBill/five_dollar_bill.xml").  Under the
// root "five_follar_bill_puzzle" its first ten child elements are read by
// position whatever their names, and inside them the attributes by position:
// background (path); glue hint, board, exit, completed bill, overlay (path,
// x, y); tolerance; rotation step; the piece count with that many layout
// positions (x, y); the pieces, each with three children (path), (pivot x,
// pivot y), (destination x, destination y).  Numbers are decimal integers
// (other text reads as 0).  The label is the named child "puzzle_label"
// ("text" value, "font" id, "position" x y z, "size" width height), all
// required.  An optional named child "complete_label" of the same make is
// the caption shown once the bill is whole (it asks for the click that ends
// the puzzle).
//
// Main thread only (the resources are read on it).

#include <cstdint>
#include <string>
#include <vector>

struct TFiveDollarBillFile {
    // One picture of the file: its texture path and position.
    struct Picture {
        std::string path;
        int32_t x = 0;
        int32_t y = 0;
    };
    struct Piece {
        std::string path;
        int32_t pivotX = 0;
        int32_t pivotY = 0;
        int32_t destX = 0;
        int32_t destY = 0;
    };
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };
    // A text of the localized strings in its box: the string's id, the
    // font's id, its position and its box's size.
    struct Caption {
        std::string text;
        std::string font;
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    // In file order: background, glue hint, board, exit, completed bill,
    // overlay.
    static constexpr int kPictureCount = 6;
    Picture pictures[kPictureCount];
    int32_t tolerance = 0;
    int32_t rotationStep = 0;
    std::vector<Point> layout;
    std::vector<Piece> pieces;

    // The puzzle's label.
    Caption label;
    // The caption of the whole bill; its text is empty without one.
    Caption complete;
};

namespace TFiveDollarBillXmlParser {

// Reads the file into `out`.  True only when the whole description was read
// and the puzzle can be built from it: ten positional children, as many
// layout positions and pieces as the count says, a rotation step other than
// 0 and the label.  Every refusal is logged at level 3 under
// "TFiveDollarBillXmlParser".
bool InitFromXML(const char* path, TFiveDollarBillFile& out);

}  // namespace TFiveDollarBillXmlParser
