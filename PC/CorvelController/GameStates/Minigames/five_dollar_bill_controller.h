#pragma once
// The five-dollar-bill puzzle's rules: the glue ("invisi_glue" carried from
// the inventory bar and let go over the bill), taking, turning and dropping
// the pieces (always the piece drawn on top), the way out, the completed
// bill's reward and the use-cheats key.  A piece that lies upright within
// the tolerance of its quarter is placed however it came there: let go
// there, turned upright where it lies, or loaded so.  Where every other
// piece comes to rest is decided here too (TFiveDollarBillResting): a loose
// piece lies wholly on the table, clear of the buttons and the skip gauge
// and of every other loose piece, its pivot at least twice the tolerance
// from a quarter not its own; the view only draws it there.  It keeps
// whether the glue was used; a loaded game re-derives that from the
// inventory (the item found and no longer in it).  The exit leaves on a
// click (press and release over it) made while nothing is carried; a piece
// let go over it is only dropped.  The whole bill hands out its reward on a
// click pressed and released on it, off the buttons, the exit and the HUD.
//
// Main thread only.

#include <cstdint>

namespace TFiveDollarBillController {

// Controller enter (after the view's, so the GUIs are there): the game
// script, no piece held, no exit request; pieces saved on each other, on
// quarters not their own or under a widget come apart.
void Initialize();
// One frame of the rules.
void Update();
// "onFinish" to the game script (program exit with the reward box shown).
void SendFinish();
// Forgets that the glue was used (profile or episode changed).
void ResetUsedGlueFlag();
// Whether the glue was applied.
bool IsGlueUsed();
// What a press at the point lands on for the puzzle's click rule, the exit
// aside: under the carried glue its gold ring or nothing; once every piece
// lies in place the whole bill (off the buttons, the exit and the HUD, with
// no box up); else the piece on top there; null for none.
const void* PressTargetAt(int32_t x, int32_t y);
// Whether a piece, or an item of the inventory bar, is carried: the exit
// then neither leaves nor shows its pointer.
bool IsCarrying();
// Whether "invisi_glue" exists and was found: the skip bar fills then.
bool IsGlueFound();

}  // namespace TFiveDollarBillController
