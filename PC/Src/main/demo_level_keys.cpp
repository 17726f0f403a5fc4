/*
 * Translates typed characters and one function key into calls on the global overlay views. The
 * level check is made anew for each event, so nothing here has to be told when a level starts or
 * ends.
 */
#include "demo_level_keys.h"

#include "CorvelModel/inventory_model.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"

// The function is called on every key event without a test, so it must not be null.
DemoLevelKeys::DemoLevelKeys(bool (*playing)()) : playing_(playing) {}

void DemoLevelKeys::onChar(RenderWnd&, int32_t code)
{
    if (!playing_())
        return;
    if (code == 'o' || code == 'O') {
        TOptionsView::Show(false);
        return;
    }
    // During a cut scene this key matches no later test either and is dropped.
    if ((code == 'v' || code == 'V') && !TCutScenesRenderer::IsShown()) {
        TCutScenesRenderer::ShowScene("episode1_intro");
        return;
    }
    if (code == 'b' || code == 'B') {
        TMiniGamesManager::GoToPuzzle("pz_barking_dog");
        return;
    }
    if (code == 'f' || code == 'F') {
        // The glue the bill needs, as if found in the level.
        if (TInventoryItemModel* glue = TInventoryModel::GetItem("invisi_glue"); glue && !glue->IsFound()) {
            // Marking the glue as found keeps a second press from adding it again. If the model
            // does not know the item, the puzzle opens without it.
            glue->MarkAsFound();
            TInventoryModel::AddItemToInventory("invisi_glue");
        }
        TMiniGamesManager::GoToPuzzle("pz_five_dollar_bill");
        return;
    }
    if ((code == 'r' || code == 'R') && !TRatView::IsVisible()) {
        TRatView::Show();
        return;
    }
    if (code != 'j' && code != 'J')
        return;
    if (!recordsPlaced_) {
        // Kept for the life of this object, so entering another level does not add the records
        // twice.
        recordsPlaced_ = true;
        for (const char* record : {"GUI/Journal/records/lantern.gui", "GUI/Journal/records/key.gui",
                                   "GUI/Journal/records/hill.gui"})
            TJournalView::AddRecord(record, true);
    }
    TJournalView::Show();
}

void DemoLevelKeys::onKeyDown(RenderWnd&, int32_t key)
{
    // This code is tested here and not in onChar, where the value 0x70 would be the letter "p".
    if (key == kHelpKey && playing_())
        TTutorialView::Show("welcome");
}
