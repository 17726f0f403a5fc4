#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CorvelController/GameStates/Minigames/five_dollar_bill_resting.h"
#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Minigames/five_dollar_bill_piece.h"
#include "CorvelView/Minigames/five_dollar_bill_puzzle.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "logger/logger.h"

namespace {

const char* const kGlue = "invisi_glue";
const char* const kSpinSound = "SFX/minigames/5_dollar/sfx_spin_part";
const char* const kPlaceSound = "SFX/minigames/5_dollar/sfx_place_part";
const char* const kCorrectSound = "SFX/minigames/5_dollar/sfx_place_part_correct";
// A turn that has no room: the piece stays as it was.
const char* const kRefusedSound = "SFX/minigames/board_game/sfx_wrong_click";

// Depths of a piece: dragged (in front of the overlay) and placed; resting
// pieces lie between, each by its layer (the view keeps them).
constexpr float kDraggedZ = -4.0f;
constexpr float kPlacedZ = -1.0f;

bool gGlueUsed = false;
int32_t gHeld = -1;
// What a press lands on besides a piece and the exit: the gold ring under
// the carried glue and the whole bill once laid; their addresses tell them
// apart.
const struct {
} kGoldRing{}, kWholeBill{};
bool gAllPlacedLastFrame = false;
// Whether the keeper's remark showed when the last update ended: a press and
// its release can reach one frame together, and the remark's Close button
// may then have closed it before this update reads the press.
bool gRemarkShownLastFrame = false;

TFiveDollarBillPuzzle& puzzle()
{
    return TFiveDollarBillView::GetPuzzle();
}

void requestLoadingScreen()
{
    TCorvelGame::Instance().GetModel().RequestState(GameState::LoadingScreen, 0);
}

// The glue's record, looked up without logging a miss (asked every frame).
const TInventoryItemModel* glueItem()
{
    const TInventoryItemModel* table = TInventoryModel::GetTable();
    for (int32_t i = 0; i < TInventoryModel::GetItemsQuantity(); ++i)
        if (std::strcmp(table[i].GetName(), kGlue) == 0)
            return &table[i];
    return nullptr;
}

// The piece locks on its quarter: the sound, and it snaps flush into it.
void place(TFiveDollarBillPiece& piece)
{
    TSoundPlayer::PlaySfx(kCorrectSound, false);
    piece.startX = piece.destX;
    piece.startY = piece.destY;
    piece.MoveSprite(piece.destX, piece.destY, kPlacedZ);
    piece.placedRight = 1;
}

// A piece that lies upright within the tolerance of its quarter is placed
// however it came there: let go there, turned upright where it lies, or
// loaded so.  True when it was placed now.
bool placeWhereItLies(int32_t index)
{
    TFiveDollarBillPiece* piece = TFiveDollarBillView::GetPiece(index);
    if (!piece || piece->placedRight || index == gHeld || !piece->LiesInPlace(TFiveDollarBillView::GetTolerance()))
        return false;
    place(*piece);
    return true;
}

void placeAllThatLieInPlace()
{
    for (int32_t i = 0; i < TFiveDollarBillView::GetPieceCount(); ++i)
        placeWhereItLies(i);
}

// The table a loose piece rests on: the bill's picture below the overlay's
// band and above an exit strip lying below the board (a piece reaching into
// it would hide the way out, and a press there would take the piece).
TFiveDollarBillBox tableBox()
{
    TFiveDollarBillBox table = TFiveDollarBillView::GetTableBox();
    const TFiveDollarBillBox overlay = TFiveDollarBillView::GetOverlayBox();
    const TFiveDollarBillBox exit = TFiveDollarBillView::GetExitBox();
    if (!overlay.IsEmpty())
        table.top = std::max(table.top, overlay.bottom);
    if (!exit.IsEmpty() && exit.top >= TFiveDollarBillView::GetBoardBox().bottom)
        table.bottom = std::min(table.bottom, exit.top);
    return table;
}

bool isLoose(int32_t index)
{
    const TFiveDollarBillPiece* piece = TFiveDollarBillView::GetPiece(index);
    return piece && !piece->placedRight && index != gHeld;
}

TFiveDollarBillBox outlineWhereItRests(const TFiveDollarBillPiece& piece)
{
    return piece.Outline().MovedBy(piece.startX, piece.startY);
}

// What the piece `index` must keep clear of where it rests: the table's
// edges, the widgets, the quarters not its own, and the loose pieces
// `others` says to count.
template <typename Counted>
TFiveDollarBillResting restingFor(int32_t index, Counted others)
{
    const TFiveDollarBillBox board = TFiveDollarBillView::GetBoardBox();
    TFiveDollarBillResting resting(tableBox(), 2 * TFiveDollarBillView::GetTolerance(), (board.left + board.right) / 2,
                                   (board.top + board.bottom) / 2);
    for (const TFiveDollarBillBox& widget : TFiveDollarBillView::GetWidgetBoxes())
        resting.KeepClearOf(widget);
    for (int32_t i = 0; i < TFiveDollarBillView::GetPieceCount(); ++i) {
        if (i == index)
            continue;
        const TFiveDollarBillPiece& other = *TFiveDollarBillView::GetPiece(i);
        resting.KeepAwayFromQuarter(other.destX, other.destY);
        if (isLoose(i) && others(i))
            resting.KeepClearOfPiece(outlineWhereItRests(other));
    }
    return resting;
}

// The piece comes to rest at the place nearest to (x, y) clear of all that
// it must keep clear of, drawn on top; with no such place it goes back where
// it lay.
void rest(int32_t index, int32_t x, int32_t y)
{
    TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(index);
    if (restingFor(index, [](int32_t) { return true; }).FindNearest(piece.Outline(), x, y)) {
        piece.startX = x;
        piece.startY = y;
    }
    TFiveDollarBillView::ShowResting(index);
}

// Every loose piece not lying in its place comes to rest where it lies or
// nearest to it, the piece on top first, each clear of those settled before
// it: a state saved with pieces on each other, on quarters not their own or
// under a button comes apart, and the piece seen on top keeps its place.
// They keep the order they lie in.
void settlePieces()
{
    std::vector<int32_t> order;
    for (int32_t i = 0; i < TFiveDollarBillView::GetPieceCount(); ++i)
        if (isLoose(i) && !TFiveDollarBillView::GetPiece(i)->LiesInPlace(TFiveDollarBillView::GetTolerance()))
            order.push_back(i);
    const auto layerOf = [](int32_t i) { return TFiveDollarBillView::GetPiece(i)->layer; };
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return layerOf(a) > layerOf(b); });
    std::vector<int32_t> settled;
    for (const int32_t i : order) {
        TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(i);
        int32_t x = piece.startX, y = piece.startY;
        const auto isSettled = [&](int32_t other) {
            return std::find(settled.begin(), settled.end(), other) != settled.end();
        };
        if (restingFor(i, isSettled).FindNearest(piece.Outline(), x, y)) {
            piece.startX = x;
            piece.startY = y;
        }
        settled.push_back(i);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        TFiveDollarBillView::ShowResting(*it);
}

// Where a piece let go comes to rest.  Off the board it stays wherever it
// was let go on the table, or nearest to it where it hides nothing and
// nothing hides it, so it never jumps back onto a quarter it was taken from.
// Let go over the exit it is dropped all the same: a player who lets go of
// a piece means to put it down, not to leave.
void drop(int32_t index, int32_t x, int32_t y)
{
    LOG_MESSAGE(3, "TFiveDollarBillController: piece %i let go at (%i, %i)", index, x, y);
    TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(index);
    if (TFiveDollarBillView::IsOverBoard(x, y)) {
        const int32_t tolerance = TFiveDollarBillView::GetTolerance();
        // In 64 bits: a saved destination may lie anywhere.
        if (std::abs(int64_t(x) - piece.destX) <= tolerance) {
            if (std::abs(int64_t(y) - piece.destY) <= tolerance && piece.IsUpright()) {
                place(piece);
            } else {
                // Near its place but turned: it stays where it was let go.
                rest(index, x, y);
            }
        } else {
            TSoundPlayer::PlaySfx(kPlaceSound, false);
            rest(index, x, y);
        }
    } else {
        TSoundPlayer::PlaySfx(kPlaceSound, false);
        rest(index, x, y);
    }
}

// Turns the piece a step where it lies, about its pivot, and brings it on
// top of the others; turned upright in its place it is placed.  The turned
// piece never moves: a loose piece it would then cover makes way, to the
// nearest place clear of everything.  When the turned piece would reach off
// the table or under a widget, or a piece in its way finds no room, the turn
// is refused with its sound and a shake of the piece, and nothing moves.
void turn(int32_t index)
{
    TFiveDollarBillView::StopShaking();
    TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(index);
    const int32_t was = piece.currentRotation;
    piece.currentRotation += TFiveDollarBillView::GetRotationStep();
    const int32_t turnedTo = piece.currentRotation;
    if (std::abs(piece.currentRotation) > 359)
        piece.currentRotation = 0;

    bool room = restingFor(index, [](int32_t) { return false; })
                    .FitsTable(piece.Outline(), piece.startX, piece.startY) ||
                piece.LiesInPlace(TFiveDollarBillView::GetTolerance());
    // Where each piece in the turned one's way goes.
    struct Move {
        int32_t index, x, y;
    };
    std::vector<Move> moves;
    if (room && !piece.LiesInPlace(TFiveDollarBillView::GetTolerance())) {
        const TFiveDollarBillBox turned = outlineWhereItRests(piece);
        for (int32_t i = 0; room && i < TFiveDollarBillView::GetPieceCount(); ++i) {
            TFiveDollarBillPiece& other = *TFiveDollarBillView::GetPiece(i);
            if (i == index || !isLoose(i) || !outlineWhereItRests(other).Overlaps(turned))
                continue;
            // Clear of every other piece, at the places the earlier ones of
            // this turn make way to.
            TFiveDollarBillResting resting = restingFor(i, [&](int32_t j) {
                return std::none_of(moves.begin(), moves.end(), [&](const Move& m) { return m.index == j; });
            });
            for (const Move& m : moves)
                resting.KeepClearOfPiece(TFiveDollarBillView::GetPiece(m.index)->Outline().MovedBy(m.x, m.y));
            int32_t x = other.startX, y = other.startY;
            room = resting.FindNearest(other.Outline(), x, y);
            moves.push_back({i, x, y});
        }
    }
    if (!room) {
        piece.currentRotation = was;
        LOG_MESSAGE(3, "TFiveDollarBillController: turn of piece %i refused", index);
        TSoundPlayer::PlaySfx(kRefusedSound, false);
        TFiveDollarBillView::ShakeRefused(index);
        return;
    }
    LOG_MESSAGE(3, "TFiveDollarBillController: turn of piece %i made, to %i", index, piece.currentRotation);
    TSoundPlayer::PlaySfx(kSpinSound, false);
    piece.TurnSprite(turnedTo);
    for (const Move& m : moves) {
        TFiveDollarBillPiece& other = *TFiveDollarBillView::GetPiece(m.index);
        other.startX = m.x;
        other.startY = m.y;
        TFiveDollarBillView::ShowResting(m.index);
    }
    if (!placeWhereItLies(index))
        TFiveDollarBillView::ShowResting(index);
}

// The glue carried from the inventory bar takes effect only when pressed
// and let go over its target, the gold ring, or dragged out of the bar and
// let go there (that press landed on the glue itself): let go anywhere else
// (the exit's sign and the bar among them) it is a miss, dropped back to the
// bar with the refusal's sound.
void applyGlue(bool pressed, bool released, int32_t x, int32_t y)
{
    if (TCursorView::GetHeldItem() != kGlue)
        return;
    if (pressed && TFiveDollarBillView::IsOverGlueTarget(x, y))
        TReactiveText::RemoveAll();
    if (!released)
        return;
    // A drag out of the bar pressed on the bar's slot, not on the ring: its
    // release over the ring is the glue's drop.
    const bool draggedOntoRing = THudView::IsCarriedByPress() && TFiveDollarBillView::IsOverGlueTarget(x, y);
    if (puzzle().WasClickedOn(&kGoldRing) || draggedOntoRing) {
        TReactiveText::RemoveAll();
        TTutorialView::ShowTutorial("five_dollar");
        gGlueUsed = true;
        TInventoryModel::RemoveItemFromInventory(kGlue);
        THudView::DropDraggedItem();
        TFiveDollarBillView::HideGlueHint();
    } else {
        LOG_MESSAGE(3, "TFiveDollarBillController: the glue let go off the gold ring is a miss");
        TSoundPlayer::PlaySfx(kRefusedSound, false);
        THudView::DropDraggedItem();
    }
}

// Taking, turning, carrying and dropping the pieces; false when the rest of
// the frame is skipped (a press or right press that found no piece).
bool movePieces(bool pressed, bool released, bool held, bool right, int32_t x, int32_t y)
{
    if (pressed && gHeld < 0) {
        gHeld = TFiveDollarBillView::GetPieceAt(x, y);
        if (gHeld < 0)
            return false;
        TFiveDollarBillView::StopShaking();
    }
    if (right && gHeld < 0) {
        const int32_t under = TFiveDollarBillView::GetPieceAt(x, y);
        if (under < 0)
            return false;
        turn(under);
    }
    TFiveDollarBillPiece* piece = TFiveDollarBillView::GetPiece(gHeld);
    if (piece && held)
        piece->MoveSprite(x, y, kDraggedZ);
    if (piece && released) {
        const int32_t index = gHeld;
        gHeld = -1;
        drop(index, x, y);
    }
    return true;
}

}  // namespace

namespace TFiveDollarBillController {

void Initialize()
{
    puzzle().StartScript();
    TFiveDollarBillView::ClearExitRequest();
    // A piece carried when the puzzle was last left goes back where it lay.
    const int32_t carried = gHeld;
    gHeld = -1;
    TFiveDollarBillView::ShowResting(carried);
    settlePieces();
    gAllPlacedLastFrame = false;
    gRemarkShownLastFrame = false;
    LOG_MESSAGE(3, "[02] TFiveDollarBillController::Initialize() - isGlueUsed = %d", gGlueUsed ? 1 : 0);
}

void Update()
{
    if (!TFiveDollarBillView::IsBuilt())
        return;
    TFiveDollarBillPuzzle& game = puzzle();
    game.ReadPointer();
    const bool pressed = TInputListener::WasLeftButtonPressed() != 0;
    const bool released = TInputListener::WasLeftButtonReleased() != 0;
    const bool held = TInputListener::IsLeftButtonDown() != 0;
    const bool right = TInputListener::WasRightButtonPressed() != 0;
    const int32_t x = game.GetPointerX();
    const int32_t y = game.GetPointerY();

    // The exit takes a press and its release over it while nothing is
    // carried: the release of a piece or of the glue is a drop, and a press
    // on a piece takes the piece (PressTargetAt).
    if (TFiveDollarBillView::IsExitRequested() || game.WasExitClicked()) {
        // The request is taken once: the state asked for stands, and the log
        // tells the click once.
        TFiveDollarBillView::ClearExitRequest();
        LOG_MESSAGE(3, "TFiveDollarBillController: exit clicked");
        requestLoadingScreen();
    }

    applyGlue(pressed, released, x, y);
    if (!gGlueUsed && IsGlueFound() && !TInventoryModel::IsItemInInventory(kGlue)) {
        gGlueUsed = true;
        LOG_MESSAGE(3, "[01] isGlueUsed = true; invisi glue was found");
    }
    if (gGlueUsed && TFiveDollarBillView::IsGlueHintShown() && !TInventoryModel::IsItemInInventory(kGlue))
        TFiveDollarBillView::HideGlueHint();

    const bool glueOnRing = TCursorView::GetHeldItem() == kGlue && TFiveDollarBillView::IsOverGlueTarget(x, y);
    if (!gGlueUsed) {
        // While the remark shows, a press may be on its Close button: the
        // remark is not queued again behind itself, even when the button has
        // already closed it this frame.
        const bool remarkUp = TReactiveText::IsShown() || gRemarkShownLastFrame;
        gRemarkShownLastFrame = TReactiveText::IsShown();
        if (pressed && !remarkUp && !glueOnRing && !game.PassesExitTest(x, y) &&
            !TFiveDollarBillView::IsOverWidget(x, y) && THudView::IsCursorOverHud() == 0)
            TReactiveText::Show("puzzles/five_dollar_bill/need_glue", "reactive_corvel",
                                "Episode01/VoiceOvers/ep1_vr_street_2/corvel_i_might_be_able", "defaultState", 5.0,
                                0);
    } else if (!gAllPlacedLastFrame) {
        placeAllThatLieInPlace();
        if (!movePieces(pressed, released, held, right, x, y))
            return;
    }

    const bool allPlaced = TFiveDollarBillView::AreAllPiecesPlaced();
    if (allPlaced) {
        TFiveDollarBillView::ShowCompletedBill();
        if (game.WasClickedOn(&kWholeBill)) {
            LOG_MESSAGE(3, "TFiveDollarBillController: the whole bill clicked");
            game.ShowReward();
        }
    }
    gAllPlacedLastFrame = allPlaced;

    if (game.CheckRewardClosed())
        requestLoadingScreen();
    game.HandleCheatKeys();
}

void SendFinish()
{
    puzzle().SendFinish();
}

void ResetUsedGlueFlag()
{
    LOG_MESSAGE(3, "ResetUsedGlueFlag()");
    gGlueUsed = false;
    LOG_MESSAGE(3, "[03] TFiveDollarBillController::ResetUsedGlueFlag() - isGlueUsed = %d", 0);
}

bool IsGlueUsed()
{
    return gGlueUsed;
}

const void* PressTargetAt(int32_t x, int32_t y)
{
    if (TCursorView::GetHeldItem() == kGlue)
        return TFiveDollarBillView::IsOverGlueTarget(x, y) ? &kGoldRing : nullptr;
    if (TFiveDollarBillView::AreAllPiecesPlaced() && !TMessageBoxView::IsShown() &&
        !TFiveDollarBillView::IsOverWidget(x, y) && !puzzle().PassesExitTest(x, y) &&
        THudView::IsCursorOverHud() == 0)
        return &kWholeBill;
    const int32_t piece = TFiveDollarBillView::GetPieceAt(x, y);
    return piece >= 0 ? TFiveDollarBillView::GetPiece(piece) : nullptr;
}

bool IsCarrying()
{
    return gHeld >= 0 || !TCursorView::GetHeldItem().empty();
}

bool IsGlueFound()
{
    const TInventoryItemModel* glue = glueItem();
    return glue && glue->IsFound() != 0;
}

}  // namespace TFiveDollarBillController
