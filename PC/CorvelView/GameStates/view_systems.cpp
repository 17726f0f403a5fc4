/*
 * Brings the view systems up in an order where later steps use what earlier ones built, and takes
 * them down again. The level list comes first because its count sizes the object models; the
 * models must exist before the level files fill them, and be filled before the groups hide theirs.
 * Start-up is split in two so that the episode part can be run without freeing the splash list or
 * loading the puzzles. Shut-down follows its own order and is not the mirror image of start-up.
 */
#include "CorvelView/GameStates/view_systems.h"

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hidden_objects_scene.h"
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/LoadingXmlParser/loading_xml_parser.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/guillotine_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/Minigames/secret_message_view.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/SoundPlayer/sound_player_xml_parser.h"
#include "CorvelView/SplashScreensXmlParser/splash_screens_xml_parser.h"

void InitializeAllViewSystems()
{
    // The splash list is no longer needed once the splash screens are over.
    TSplashScreensXmlParser::Shutdown();
    InitializeEpisodeViewSystems();
    LoadPuzzleViewSystems();
}

void InitializeEpisodeViewSystems()
{
    TLevelsXmlParser::Initialize();
    TLevelsManager::Initialize();
    TJournalView::InitializeSystem();
    TJournalView::Initialize();
    TSoundPlayerXmlParser::ParsePlaylistList();
    // The number of levels comes from the manager, so TLevelsManager::Initialize has to run before
    // this.
    TInteractiveObjectsModel::Allocate(TLevelsManager::GetLevelsQuantity());
    // InitializeGroupsFromXml appends to the table. Without clearing it first, a second build
    // would keep the previous episode's entries and act on them too.
    TGroupsXmlParser::ClearGroups();
    TGroupsXmlParser::Initialize();
    TGroupsXmlParser::InitializeGroupsFromXml();
    TLoadingXmlParser::Initialize();
    TFonts::Initialize();
    TCursorView::InitializeSystem();
    TMessageBoxView::InitializeSystem();
    // The parser comes before the manager, whose Initialize calls it once for each listed HOB.
    THiddenObjectsXmlParser::Initialize();
    THiddenObjectsManager::Initialize();
    TGameParameters::Clear();
    // The object models exist now: the level files fill them, then the groups
    // that start hidden hide theirs.
    TLevelsXmlParser::InitializeLevelModels();
    TGroupsXmlParser::HideFlaggedObjects();
    TMiniGamesManager::Initialize();
    // The guillotine is registered here with its single instance, while the other puzzles are
    // handled in LoadPuzzleViewSystems.
    TMiniGamesManager::SetPuzzle(MiniGameId::Guillotine, &TGuillotineView::Instance());
    TVideoCutSceneXmlParser::Initialize();
    TOptionsView::Initialize();
    TMapView::Initialize();
    TRatView::Initialize();
}

// InitializeAllViewSystems calls this last, so the mini-game manager is already initialized when
// the puzzles load.
void LoadPuzzleViewSystems()
{
    TSecretMessageView::Load();
    TSkeletonHieroglyphView::Load();
    TFiveDollarBillView::Load();
    // The dog reads its file on every visit: only its puzzle is registered here.
    TBarkingDogView::Load();
}

// The levels manager is among the first built and is also the first to go, so do not derive this
// order from start-up.
void ShutdownAllViewSystems()
{
    TLevelsManager::Shutdown();
    TJournalView::Shutdown();
    TJournalView::ShutdownSystem();
    TGroupsXmlParser::Shutdown();
    TLevelsXmlParser::FreeLocationsXmlFileTexts();
    TLoadingXmlParser::Shutdown();
    // Empties the HOB tables and destroys the round scripts, but the list of HOB names and paths
    // stays.
    THiddenObjectsManager::Shutdown();
    THiddenObjectsScene::Shutdown();
    TMiniGamesManager::Shutdown();
    TFonts::Shutdown();
    TMessageBoxView::ShutdownSystem();
    TCursorView::ShutdownSystem();
    TGameParameters::Free();
    TOptionsView::Shutdown();
    TMapView::Shutdown();
}
