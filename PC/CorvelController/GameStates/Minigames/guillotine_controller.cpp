/*
 * Turns each frame's clicks into moves on a ladder of levels and tells the view which screen to
 * show. Update reads the click and pointer from the view, which judges what was hit; a hit climbs
 * a level, while misses are counted or cost a level. The level and the miss count are file
 * globals, so they outlast a single visit to the board until something resets them. Closing the
 * reward box or clicking the exit leaves the puzzle.
 */
#include "CorvelController/GameStates/Minigames/guillotine_controller.h"

#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/Minigames/guillotine_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/SoundPlayer/sound_player.h"

namespace {

const char* const kMusicLevel1 = "SFX/minigames/board_game/sfx_m_level1";
const char* const kMusicLevel2 = "SFX/minigames/board_game/sfx_m_level2";
const char* const kMusicLevel3 = "SFX/minigames/board_game/sfx_m_level3";
const char* const kWrongClick = "SFX/minigames/board_game/sfx_wrong_click";
const char* const kCorrectClick = "SFX/minigames/board_game/sfx_correct_click";
// Wrong clicks forgiven at levels 0 to 2.
constexpr int32_t kWrongClicksAllowed = 3;

int32_t gLevel = 0;
int32_t gWrongClicks = 0;

TGuillotineView& view()
{
    return TGuillotineView::Instance();
}

void switchMusic(const char* from, const char* to)
{
    TSoundPlayer::StopMusic(from, 1.0);
    TSoundPlayer::PlayMusic(to, true, 1.0);
}

// A click on a creature that is not the enemy.
void wrongClick()
{
    view().SpawnIdleChannels();
    TSoundPlayer::PlaySfx(kWrongClick, false);
    // From level 3 up a single miss costs a level, and the miss count is left alone.
    if (gLevel >= 3) {
        TGuillotineController::LevelDown();
        return;
    }
    // At levels 0 to 2 the first two misses bring the count to 1 and 2 and return; the third makes
    // it 3, clears it, and then loses the game at level 0 or drops one level.
    if (++gWrongClicks < kWrongClicksAllowed)
        return;
    gWrongClicks = 0;
    if (gLevel == 0)
        view().SetScreenState(TGuillotineView::kLost);
    else
        TGuillotineController::LevelDown();
}

void enemyHit()
{
    view().SpawnIdleChannels();
    TSoundPlayer::PlaySfx(kCorrectClick, false);
    gWrongClicks = 0;
    TGuillotineController::LevelUp();
}

}  // namespace

namespace TGuillotineController {

void Initialize()
{
    view().RestartScript();
    gLevel = 0;
}

void Update()
{
    TGuillotineView& board = view();
    const bool click = board.WasClicked();
    const int32_t x = board.GetPointerX();
    const int32_t y = board.GetPointerY();
    if (click && board.GetScreenState() == TGuillotineView::kPlaying) {
        // Results other than 0 and 1 change neither the level nor the miss count.
        const int32_t result = board.ClickAt(x, y);
        board.ClearEscaped();
        if (result == 0)
            wrongClick();
        else if (result == 1)
            enemyHit();
    }
    if (click && board.GetScreenState() == TGuillotineView::kInstructions)
        board.SetScreenState(TGuillotineView::kEnemyPhrase);
    if (TMessageBoxView::GetLastResult() == 0) {
        // Taken once: the result is spent here.
        TMessageBoxView::ResetLastResult();
        if (const char* trophy = board.GetTrophy())
            TTrophyRoomView::AddTrophy(trophy);
        board.SendFinish();
        TMiniGamesManager::LeavePuzzle();
        // Returning here keeps an exit click in the same frame from calling LeavePuzzle a second
        // time.
        return;
    }
    if (board.GetScreenState() == TGuillotineView::kWon && board.WasRewardClicked())
        board.SetScreenState(TGuillotineView::kRewardTaken);
    if (board.WasExitClicked())
        TMiniGamesManager::LeavePuzzle();
}

void LevelUp()
{
    ++gLevel;
    // The level is held at the top, so a further call cannot pass it, and the return skips the
    // music switch.
    if (gLevel >= TGuillotineView::kTopLevel) {
        gLevel = TGuillotineView::kTopLevel;
        view().ShowLevelNumber(gLevel);
        view().SetScreenState(TGuillotineView::kBladeFalling);
        return;
    }
    if (gLevel == 3)
        switchMusic(kMusicLevel1, kMusicLevel2);
    else if (gLevel == 7)
        switchMusic(kMusicLevel2, kMusicLevel3);
    view().ShowLevelNumber(gLevel);
}

void LevelDown()
{
    if (gLevel <= 0) {
        gLevel = 0;
        return;
    }
    // The old level is tested before it drops, so going from 3 to 2 undoes the switch LevelUp made
    // going from 2 to 3. Testing after the decrement would change the music on the way from 4 to 3
    // instead.
    if (gLevel == 3)
        switchMusic(kMusicLevel2, kMusicLevel1);
    else if (gLevel == 7)
        switchMusic(kMusicLevel3, kMusicLevel2);
    --gLevel;
    view().ShowLevelNumber(gLevel);
}

int32_t GetLevel()
{
    return gLevel;
}

void ResetLevel()
{
    gLevel = 0;
    gWrongClicks = 0;
}

int32_t GetWrongClicks()
{
    return gWrongClicks;
}

}  // namespace TGuillotineController
