#include "CorvelView/GameStates/save_sequence.h"

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Map/map_view.h"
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
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"

void SaveGameProgress()
{
    TInventoryModel::Save();
    THiddenObjectsManager::SaveFinished();
    THiddenObjectsManager::SaveRounds();
    TGameParameters::Save();
    TJournalView::Save();
    TInteractiveObjectsView::RestoreDraggedObjects();
    TInteractiveObjectsModel::Save();
    TLevelsManager::Save();
    TLuaTimers::SaveLuaTimers();
    TTrophyRoomView::Save();
    TTutorialView::Save();
    TTrophyCutScenesViewerView::Save();
    TSocialCardsView::Save();
    TMapView::Save();
    TSecretMessageView::DropDraggedLetter();
    TSecretMessageView::SaveState();
    TSkeletonHieroglyphView::DropDraggedSkeleton();
    TSkeletonHieroglyphView::SaveState();
    TFiveDollarBillView::SaveState();
    TBarkingDogView::SaveState();
    TSaveLoadView::Save();
}
