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

// Depths of a piece: dragged (in front of the overlay), resting, placed.
constexpr int32_t kDraggedZ = -4;
constexpr int32_t kRestingZ = -2;
constexpr int32_t kPlacedZ = -1;

// Off the board a piece may be left only inside this part of the screen.
constexpr int32_t kTableLeft = 259;
constexpr int32_t kTableRight = 737;
constexpr int32_t kTableTop = 131;
constexpr int32_t kTableBottom = 490;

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

void leaveAt(TFiveDollarBillPiece& piece, int32_t x, int32_t y)
{
    piece.startX = x;
    piece.startY = y;
    piece.MoveSprite(x, y, kRestingZ);
}

void drop(TFiveDollarBillPiece& piece, int32_t x, int32_t y)
{
    const bool onExit = puzzle().PassesExitTest(x, y);
    if (TFiveDollarBillView::IsOverBoard(x, y)) {
        const int32_t tolerance = TFiveDollarBillView::GetTolerance();
        if (onExit) {
            piece.MoveToStart(kRestingZ);
        } else if (std::abs(x - piece.destX) <= tolerance) {
            if (std::abs(y - piece.destY) <= tolerance && piece.currentRotation == piece.destRotation) {
                TSoundPlayer::PlaySfx(kCorrectSound, false);
                piece.startX = piece.destX;
                piece.startY = piece.destY;
                piece.MoveSprite(piece.destX, piece.destY, kPlacedZ);
                piece.placedRight = 1;
            } else {
                // Near its place but turned: it stays where it was let go.
                leaveAt(piece, x, y);
            }
        } else {
            TSoundPlayer::PlaySfx(kPlaceSound, false);
            leaveAt(piece, x, y);
        }
    } else if (onExit) {
        piece.MoveToStart(kRestingZ);
    } else {
        TSoundPlayer::PlaySfx(kPlaceSound, false);
        if (x >= kTableLeft && x <= kTableRight && y >= kTableTop && y <= kTableBottom)
            leaveAt(piece, x, y);
        else
            piece.MoveToStart(kRestingZ);
    }
}

void turn(TFiveDollarBillPiece& piece)
{
    const int32_t step = TFiveDollarBillView::GetRotationStep();
    TSoundPlayer::PlaySfx(kSpinSound, false);
    piece.TurnSprite(piece.currentRotation + step);
    piece.currentRotation += step;
    if (std::abs(piece.currentRotation) > 359)
        piece.currentRotation = 0;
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
        TFiveDollarBillPiece* piece = TFiveDollarBillView::GetPiece(TFiveDollarBillView::GetPieceAt(x, y));
        if (!piece)
            return false;
        turn(*piece);
    }
    TFiveDollarBillPiece* piece = TFiveDollarBillView::GetPiece(gHeld);
    if (piece && held)
        piece->MoveSprite(x, y, kDraggedZ);
    if (piece && released) {
        gHeld = -1;
        drop(*piece, x, y);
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
    if (TFiveDollarBillPiece* piece = TFiveDollarBillView::GetPiece(gHeld))
        piece->MoveToStart(kRestingZ);
    gHeld = -1;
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
        if (pressed && !game.PassesExitTest(x, y) && !TFiveDollarBillView::IsOverWidget(x, y) &&
            THudView::IsCursorOverHud() == 0)
            TReactiveText::Show("puzzles/five_dollar_bill/need_glue", "reactive_corvel",
                                "Episode01/VoiceOvers/ep1_vr_street_2/corvel_i_might_be_able", "defaultState", 5.0,
                                0);
    } else if (!gAllPlacedLastFrame) {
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
