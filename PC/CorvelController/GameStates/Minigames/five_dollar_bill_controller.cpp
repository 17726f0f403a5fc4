#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"

#include <cstdlib>
#include <cstring>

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

// Depths of a piece: dragged (in front of the overlay) and placed; resting
// pieces lie between, each by its layer (the view keeps them).
constexpr float kDraggedZ = -4.0f;
constexpr float kPlacedZ = -1.0f;

bool gGlueUsed = false;
int32_t gHeld = -1;
bool gAllPlacedLastFrame = false;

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

// Where a piece let go comes to rest.  Off the board it stays wherever it
// was let go on the table (kept whole on it), so it never jumps back onto a
// quarter it was taken from; only the exit sends it back.
void drop(int32_t index, int32_t x, int32_t y)
{
    TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(index);
    const bool onExit = puzzle().PassesExitTest(x, y);
    if (onExit) {
        TFiveDollarBillView::ReturnPiece(index);
    } else if (TFiveDollarBillView::IsOverBoard(x, y)) {
        const int32_t tolerance = TFiveDollarBillView::GetTolerance();
        if (std::abs(x - piece.destX) <= tolerance) {
            if (std::abs(y - piece.destY) <= tolerance && piece.IsUpright()) {
                place(piece);
            } else {
                // Near its place but turned: it stays where it was let go.
                TFiveDollarBillView::LayPiece(index, x, y);
            }
        } else {
            TSoundPlayer::PlaySfx(kPlaceSound, false);
            TFiveDollarBillView::LayPiece(index, x, y);
        }
    } else {
        TSoundPlayer::PlaySfx(kPlaceSound, false);
        TFiveDollarBillView::LayPiece(index, x, y);
    }
}

// Turns the piece a step where it lies, about its middle, and brings it on
// top of the others.
void turn(int32_t index)
{
    TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(index);
    const int32_t step = TFiveDollarBillView::GetRotationStep();
    TSoundPlayer::PlaySfx(kSpinSound, false);
    piece.TurnSprite(piece.currentRotation + step);
    piece.currentRotation += step;
    if (std::abs(piece.currentRotation) > 359)
        piece.currentRotation = 0;
    if (!placeWhereItLies(index))
        TFiveDollarBillView::LayPiece(index, piece.startX, piece.startY);
}

// The glue carried from the inventory bar; true when it was applied.
void applyGlue(bool pressed, bool released, int32_t x, int32_t y)
{
    if (TCursorView::GetHeldItem() != kGlue)
        return;
    const bool overBill = TFiveDollarBillView::IsOverBackground(x, y);
    if (pressed && overBill && !gGlueUsed) {
        gGlueUsed = true;
        TReactiveText::RemoveAll();
    }
    if (!released)
        return;
    if (overBill) {
        TReactiveText::RemoveAll();
        TTutorialView::ShowTutorial("five_dollar");
        gGlueUsed = true;
        TInventoryModel::RemoveItemFromInventory(kGlue);
        THudView::DropDraggedItem();
        TFiveDollarBillView::HideGlueHint();
    } else {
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
    TFiveDollarBillView::ReturnPiece(carried);
    // A state saved with pieces flush on each other or on quarters not
    // their own comes apart.
    TFiveDollarBillView::SettlePieces();
    gAllPlacedLastFrame = false;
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

    applyGlue(pressed, released, x, y);
    if (!gGlueUsed && IsGlueFound() && !TInventoryModel::IsItemInInventory(kGlue)) {
        gGlueUsed = true;
        LOG_MESSAGE(3, "[01] isGlueUsed = true; invisi glue was found");
    }
    if (gGlueUsed && TFiveDollarBillView::IsGlueHintShown() && !TInventoryModel::IsItemInInventory(kGlue))
        TFiveDollarBillView::HideGlueHint();

    if (!gGlueUsed) {
        // While the remark shows, a press may be on its Close button: the
        // remark is not queued again behind itself.
        if (pressed && !TReactiveText::IsShown() && !game.PassesExitTest(x, y) &&
            !TFiveDollarBillView::IsOverWidget(x, y) && THudView::IsCursorOverHud() == 0)
            TReactiveText::Show("puzzles/five_dollar_bill/need_glue", "reactive_corvel",
                                "Episode01/VoiceOvers/ep1_vr_street_2/corvel_i_might_be_able", "defaultState", 5.0,
                                0);
    } else if (!gAllPlacedLastFrame) {
        placeAllThatLieInPlace();
        if (!movePieces(pressed, released, held, right, x, y))
            return;
    }

    if (TFiveDollarBillView::IsExitRequested() || game.WasExitClicked())
        requestLoadingScreen();

    const bool allPlaced = TFiveDollarBillView::AreAllPiecesPlaced();
    if (allPlaced) {
        TFiveDollarBillView::ShowCompletedBill();
        if (pressed && !TMessageBoxView::IsShown())
            game.ShowReward();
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

bool IsGlueFound()
{
    const TInventoryItemModel* glue = glueItem();
    return glue && glue->IsFound() != 0;
}

}  // namespace TFiveDollarBillController
