#pragma once
// The five-dollar-bill puzzle's view: the bill, the glue hint, the board and
// exit masks, the completed bill and the overlay with the puzzle's label in
// one 2D scene built once at start-up from the puzzle's file, the shuffled
// pieces, the two GUIs (the exit button and the skip bar), the shake that
// shows a turn refused, and the saved state, whose numbers are taken
// whatever their size (held at the limits of int32_t, turns at the
// puzzle's steps).  The pieces keep their places across visits until the next reload
// of all systems.  A file that cannot be read, or whose description is
// incomplete (no rotation step, fewer positions or pieces than its count),
// builds nothing: the puzzle is then not registered and does nothing.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "CorvelView/Minigames/five_dollar_bill_box.h"

class TFiveDollarBillPuzzle;
struct TFiveDollarBillPiece;

namespace TFiveDollarBillView {

// The puzzle's file.
constexpr const char* kFileName = "Episode01/Minigames/FiveDollarBill/five_dollar_bill.xml";

// Reads the puzzle's file, builds its scene and shuffles the pieces onto the
// layout positions with random turns; registers the puzzle with the
// dispatcher.  A previous build is unloaded first.
void Load();
// Frees the sprites, pieces and scene and unregisters the puzzle.
void Unload();
// Whether Load built the puzzle.
bool IsBuilt();
// The puzzle registered with the dispatcher.
TFiveDollarBillPuzzle& GetPuzzle();

// View enter: overlays, render stage, the exit and skip GUIs; the whole
// bill shown only while every piece is placed.
void Initialize();
// View update: overlays, scene, GUIs, skip bar, level change.
void Update(double seconds);
// View leave: render stage cleared, overlays and GUIs gone.
void Uninitialize();
// GoDown over the exit, else Idle.
int32_t GetCursorKind();
// The stage's drawing, in the puzzle's order.
void Render();

// The exit button was clicked since the last ClearExitRequest.
bool IsExitRequested();
void ClearExitRequest();

// Pieces: the count, one by index (null outside), and the topmost piece
// not placed right whose sprite is opaque at the point (-1 for none).
int32_t GetPieceCount();
TFiveDollarBillPiece* GetPiece(int32_t index);
int32_t GetPieceAt(int32_t x, int32_t y);
// Draws the piece at its start position, on top of the other resting
// pieces (where it rests is the controller's rule).
void ShowResting(int32_t index);
// Shakes the resting piece side to side about where it rests for a moment
// (the view's updates swing it), the sign of a turn refused; a shake under
// way elsewhere ends first.
void ShakeRefused(int32_t index);
// Ends a shake under way, the piece drawn where it rests (the piece taken
// or moved, the view left).
void StopShaking();
bool IsShaking(int32_t index);
bool AreAllPiecesPlaced();
int32_t GetTolerance();
int32_t GetRotationStep();
// Hit tests of the bill and the board at the point; whether an enabled
// widget of either GUI lies there.
bool IsOverBackground(int32_t x, int32_t y);
bool IsOverBoard(int32_t x, int32_t y);
// Whether the point lies in the box of the glue's target, the gold ring the
// glue hint's picture shows (its hollow middle too), shown or not.
bool IsOverGlueTarget(int32_t x, int32_t y);
bool IsOverWidget(int32_t x, int32_t y);
// The boxes the fixed pictures cover (empty without the picture): the
// table, the overlay's band, the board and the exit.
TFiveDollarBillBox GetTableBox();
TFiveDollarBillBox GetOverlayBox();
TFiveDollarBillBox GetBoardBox();
TFiveDollarBillBox GetExitBox();
// The boxes the widgets of both GUIs cover, shown or not, each gauge at its
// fullest (empty before view enter).
std::vector<TFiveDollarBillBox> GetWidgetBoxes();
void HideGlueHint();
bool IsGlueHintShown();
// Shows the whole bill and, when the file has one, the caption asking for
// the click that ends the puzzle.
void ShowCompletedBill();
bool IsCompletedBillShown();
bool IsCompleteCaptionShown();

// Hands the puzzle's state to the "five_dollar" section: every piece in
// index order, then the skip step.
void SaveState();
// Setters of a loaded save; an index outside the pieces is skipped (logged).
// A piece set not placed hides the whole bill and its caption.
void SetPiecePlacedRight(int32_t index, int32_t placed);
// The current rotation (the sprite turned to it) and position.
void SetPieceCurrent(int32_t index, float rotation, float x, float y);
void SetPieceDest(int32_t index, float rotation, float x, float y);
// The start position; the sprite moves there.
void SetPieceStart(int32_t index, float x, float y);
// The skip step, clamped to 0 .. 20.
void SetSkipStep(int32_t value);
void ResetSkipStep();

}  // namespace TFiveDollarBillView
