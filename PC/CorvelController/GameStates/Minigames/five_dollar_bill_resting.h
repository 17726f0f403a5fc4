#pragma once
// Where a loose piece of the five-dollar bill may rest, and the place
// nearest to a wished one where it may.  A piece may rest where it lies
// wholly on the table, overlaps no box kept clear (the puzzle's buttons,
// their captions and the skip gauge at its fullest) and no other loose
// piece's outline, and has its pivot at least `apart` pixels, on one axis at
// least, from the middle of every quarter that is not its own (so it never
// looks placed where it is not).  The search tries every direction: of all
// such places the nearest wins; of places as near, the one farther from the
// bill's middle (out of the bill rather than across it), then the one
// further left, then further up.  The search looks only where the piece lies
// on the table, or covers it across on an axis the piece does not fit
// across, and starts from the wished place brought there: a place however
// far off (a saved one) rests on the table, and the search's sums stay in
// range whatever the table, outlines, boxes and coordinates given, an
// outline as wide as int32_t reaches included.  A value built for one
// question.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "CorvelView/Minigames/five_dollar_bill_box.h"

class TFiveDollarBillResting {
public:
    // The table (an axis the piece does not fit across is not bounded),
    // the distance kept from a quarter not its own, the bill's middle.
    TFiveDollarBillResting(const TFiveDollarBillBox& table, int32_t apart, int32_t middleX, int32_t middleY);

    // A box no piece may overlap.
    void KeepClearOf(const TFiveDollarBillBox& box);
    // Another loose piece's outline where it lies.
    void KeepClearOfPiece(const TFiveDollarBillBox& outline);
    // The middle of a quarter not the piece's own.
    void KeepAwayFromQuarter(int32_t x, int32_t y);

    // Whether the piece covering `outline` about its pivot lies wholly on the
    // table and clear of the kept boxes with its pivot at (x, y); other
    // pieces and quarters aside.
    bool FitsTable(const TFiveDollarBillBox& outline, int32_t x, int32_t y) const;
    // Whether the piece may rest with its pivot at (x, y).
    bool MayRest(const TFiveDollarBillBox& outline, int32_t x, int32_t y) const;
    // Moves (x, y) to the nearest place where the piece may rest; false,
    // (x, y) unchanged, when there is none.
    bool FindNearest(const TFiveDollarBillBox& outline, int32_t& x, int32_t& y) const;

private:
    // FitsTable and MayRest at a place given in 64 bits, where no sum of
    // int32_t values wraps.
    bool fits(const TFiveDollarBillBox& outline, int64_t x, int64_t y) const;
    bool mayRest(const TFiveDollarBillBox& outline, int64_t x, int64_t y) const;

    TFiveDollarBillBox table_;
    int32_t apart_;
    int32_t middleX_;
    int32_t middleY_;
    std::vector<TFiveDollarBillBox> kept_;
    std::vector<TFiveDollarBillBox> pieces_;
    struct Quarter {
        int32_t x, y;
    };
    std::vector<Quarter> quarters_;
};
