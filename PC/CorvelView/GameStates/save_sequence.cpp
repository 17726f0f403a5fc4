/*
 * Runs the modules' save calls in one fixed order and ends with TSaveLoadView::Save, whose result
 * stands for the whole save. Reading goes through runLoader, so an XML error costs one loader its
 * part while the rest still run. The two reading halves are gated separately, on the shared file
 * and on the save file, so one can be restored without the other. A failed write is not shown at
 * once: ShowSaveFailure has to be called repeatedly until the message box is free.
 */
#include "CorvelView/GameStates/save_sequence.h"

#include <cstdint>
#include <string>
#include <typeinfo>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/secret_message_view.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"
#include "CorvelView/SaveLoadView/player_files.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/resource_man.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// One loader of the sequence; a file without the loader's part (or with a
// broken element in it) ends that loader alone.
void runLoader(const char* name, void (*loader)())
{
    // Only TiXmlExt::Exception ends here; any other exception leaves the whole sequence and the
    // loaders after it do not run. Nothing is rolled back, so what a loader restored before it
    // threw stays.
    try {
        loader();
    } catch (const TiXmlExt::Exception& e) {
        LOG_MESSAGE(3, "%s: %s caught", name, resource_man_detail::typeName(typeid(e)).c_str());
    }
}

// The name in the log is the argument's own text: RUN_LOADER(TLevelsManager::Load) logs
// "TLevelsManager::Load: ... caught".
#define RUN_LOADER(loader) runLoader(#loader, loader)

const char* const kSaveFailedBox = "save_failed";
// TMessageBoxView's last result while no answer is pending.
const int32_t kNoMessageBoxResult = 2147483647;

}  // namespace

bool SaveGameProgress()
{
    TInventoryModel::Save();
    THiddenObjectsManager::SaveFinished();
    THiddenObjectsManager::SaveRounds();
    TGameParameters::Save();
    TJournalView::Save();
    // Has to stay before the model's Save, which would otherwise store objects at the place they
    // were dragged to.
    TInteractiveObjectsView::RestoreDraggedObjects();
    TInteractiveObjectsModel::Save();
    TLevelsManager::Save();
    TLuaTimers::SaveLuaTimers();
    TTrophyRoomView::Save();
    TTutorialView::Save();
    TTrophyCutScenesViewerView::Save();
    TSocialCardsView::Save();
    TMapView::Save();
    // The same order as for dragged objects: drop first, then save the state.
    TSecretMessageView::DropDraggedLetter();
    TSecretMessageView::SaveState();
    TSkeletonHieroglyphView::DropDraggedSkeleton();
    TSkeletonHieroglyphView::SaveState();
    TFiveDollarBillView::SaveState();
    TBarkingDogView::SaveState();
    // Stays last, because modules that save after it would miss the write.
    return TSaveLoadView::Save();
}

void ShowSaveFailure()
{
    // Another box open, or one answered and not yet reset, goes first: the
    // notice waits rather than being dropped by a box that cannot open.
    if (!PlayerFiles::HasUntoldFailure() || TMessageBoxView::IsShown() ||
        TMessageBoxView::GetLastResult() != kNoMessageBoxResult)
        return;
    // Taken only after the checks above, right before it is shown. The local string keeps the text
    // alive while Show uses it.
    const std::string reason = PlayerFiles::TakeUntoldFailure();
    TMessageBoxView::Show(kSaveFailedBox, reason.c_str());
}

void LoadGameProgress()
{
    LoadSharedProgress();
    LoadSavedProgress();
}

void LoadSharedProgress()
{
    // The setting must be exactly 1; any other value turns loading off just as 0 does.
    if (TSystemSettings::GetUseSave() != 1 || !TSaveLoadView::IsSharedFileLoaded())
        return;
    RUN_LOADER(TSaveLoadView::LoadTrophies);
    RUN_LOADER(TSaveLoadView::LoadSocialCards);
    RUN_LOADER(TSaveLoadView::LoadCutScenes);
    RUN_LOADER(TSaveLoadView::LoadTutorials);
}

void LoadSavedProgress()
{
    if (TSystemSettings::GetUseSave() != 1 || !TSaveLoadView::IsSaveFileLoaded())
        return;
    // The hidden-object tables must be built by now: LoadRounds skips rounds not marked prepared
    // and checks saved indexes against each HOB's object count.
    RUN_LOADER(THiddenObjectsManager::LoadFinished);
    RUN_LOADER(THiddenObjectsManager::LoadRounds);
    RUN_LOADER(TSaveLoadView::LoadFlagSystem);
    RUN_LOADER(TSaveLoadView::LoadJournal);
    RUN_LOADER(TLuaTimers::LoadLuaTimers);
    RUN_LOADER(TLevelsManager::Load);
    RUN_LOADER(TInteractiveObjectsModel::Load);
    RUN_LOADER(TInventoryModel::Load);
    RUN_LOADER(TSaveLoadView::LoadMap);
    RUN_LOADER(TSaveLoadView::LoadSecretMessage);
    RUN_LOADER(TSaveLoadView::LoadSkeletonHieroglyph);
    RUN_LOADER(TSaveLoadView::LoadFiveDollar);
    RUN_LOADER(TSaveLoadView::LoadBarkingDog);
}
