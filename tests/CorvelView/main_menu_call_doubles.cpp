// Recording stand-ins of every operation the main menu's rebuild of the view
// systems and its play action call, linked ahead of the game library so
// that the linker passes over the real ones: each call is appended to the
// call log by its name.  The save-file queries answer what the test sets.

#include "main_menu_call_doubles.h"

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"
#include "CorvelView/GameStates/LoadingScreen/loading_screen_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hidden_objects_scene.h"
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/LoadingXmlParser/loading_xml_parser.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/Minigames/secret_message_view.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SoundPlayer/sound_player_xml_parser.h"
#include "CorvelView/Tutorial/tutorial_view.h"

// Replaces the systems behind the main menu with bodies that only write their own name into this
// one log, so a test can compare calls and their order without running the real ones. A test
// clears the log, sets the flags below, runs the menu code and reads the log. Methods without
// arguments or result come from the RECORD macro; the others are written out, and some add an
// argument to their entry. Queries answer from a flag or a constant and leave no entry, so
// expected lists hold actions alone.
std::vector<std::string> gMenuCalls;
// Set together with the shared flag, it makes the play action load the episode's modules; left
// false, the episode starts at level 0. The value lasts until something sets it again, so a
// fixture has to reset it.
bool gSaveFileLoaded = false;
// Lets the play action load trophies, social cards, cutscenes and tutorials, even when the
// episode's own save is absent.
bool gSharedFileLoaded = false;
bool gEpisodesListClosed = false;

// Builds the definition and its log text from the same two tokens: RECORD(TFonts, Shutdown)
// defines TFonts::Shutdown() and logs "TFonts::Shutdown". Renaming a method therefore changes the
// entry here, but not the strings the tests expect. It fits only void methods without parameters.
#define RECORD(scope, name) \
    void scope::name() { gMenuCalls.push_back(#scope "::" #name); }

// The order of these lines has no effect on the log, which follows the order of the calls. A
// method is listed once even if the menu calls it from several places, since a second definition
// would not compile.
RECORD(TFiveDollarBillController, ResetUsedGlueFlag)
RECORD(TLevelsManager, Shutdown)
RECORD(TJournalView, Shutdown)
RECORD(TJournalView, ShutdownSystem)
RECORD(TGroupsXmlParser, Shutdown)
RECORD(TLevelsXmlParser, FreeLocationsXmlFileTexts)
RECORD(TLoadingXmlParser, Shutdown)
RECORD(THiddenObjectsManager, Shutdown)
RECORD(THiddenObjectsScene, Shutdown)
RECORD(TMiniGamesManager, Shutdown)
RECORD(TFonts, Shutdown)
RECORD(TMessageBoxView, ShutdownSystem)
RECORD(TCursorView, ShutdownSystem)
RECORD(TGameParameters, Free)
RECORD(TOptionsView, Shutdown)
RECORD(TMapView, Shutdown)
RECORD(TRatView, Shutdown)
RECORD(TVideoCutSceneXmlParser, FreeText)
RECORD(TInteractiveObjectsModel, Free)
RECORD(TInventoryModel, Shutdown)
RECORD(TLoadingScreenView, Reset)
RECORD(THudView, ResetHintBottle)
RECORD(TSecretMessageView, Unload)
RECORD(TSecretMessageView, ResetSkipStep)
RECORD(TSkeletonHieroglyphView, Unload)
RECORD(TSkeletonHieroglyphView, ResetSkipStep)
RECORD(TBarkingDogView, ResetSkipStep)
RECORD(TFiveDollarBillView, Unload)
RECORD(TFiveDollarBillView, ResetSkipStep)
RECORD(TTrophyRoomView, Clear)
RECORD(TTrophyCutScenesViewerView, Clear)
RECORD(TSocialCardsView, Clear)
RECORD(TGroupsXmlParser, ResetGroups)
RECORD(TTutorialView, ClearShownTutorials)
RECORD(TLuaTimers, Shutdown)
RECORD(TLevelsXmlParser, Initialize)
RECORD(TLevelsManager, Initialize)
RECORD(TJournalView, InitializeSystem)
RECORD(TJournalView, Initialize)
RECORD(TSoundPlayerXmlParser, ParsePlaylistList)
RECORD(TGroupsXmlParser, ClearGroups)
RECORD(TGroupsXmlParser, Initialize)
RECORD(TGroupsXmlParser, InitializeGroupsFromXml)
RECORD(TLoadingXmlParser, Initialize)
RECORD(TFonts, Initialize)
RECORD(TCursorView, InitializeSystem)
RECORD(TMessageBoxView, InitializeSystem)
RECORD(THiddenObjectsXmlParser, Initialize)
RECORD(THiddenObjectsManager, Initialize)
RECORD(TGameParameters, Clear)
RECORD(TLevelsXmlParser, InitializeLevelModels)
RECORD(TGroupsXmlParser, HideFlaggedObjects)
RECORD(TMiniGamesManager, Initialize)
RECORD(TVideoCutSceneXmlParser, Initialize)
RECORD(TOptionsView, Initialize)
RECORD(TMapView, Initialize)
RECORD(TRatView, Initialize)
RECORD(TInventoryModel, Initialize)
RECORD(TSecretMessageView, Load)
RECORD(TSkeletonHieroglyphView, Load)
RECORD(TFiveDollarBillView, Load)
// The play action's.
RECORD(TLuaTimers, Initialize)
RECORD(TSaveLoadView, LoadTrophies)
RECORD(TSaveLoadView, LoadSocialCards)
RECORD(TSaveLoadView, LoadCutScenes)
RECORD(TSaveLoadView, LoadTutorials)
RECORD(THiddenObjectsManager, LoadFinished)
RECORD(THiddenObjectsManager, LoadRounds)
RECORD(TSaveLoadView, LoadFlagSystem)
RECORD(TSaveLoadView, LoadJournal)
RECORD(TLuaTimers, LoadLuaTimers)
RECORD(TLevelsManager, Load)
RECORD(TInteractiveObjectsModel, Load)
RECORD(TInventoryModel, Load)
RECORD(TSaveLoadView, LoadMap)
RECORD(TSaveLoadView, LoadSecretMessage)
RECORD(TSaveLoadView, LoadSkeletonHieroglyph)
RECORD(TSaveLoadView, LoadFiveDollar)
RECORD(TSaveLoadView, LoadBarkingDog)
RECORD(TSoundPlayer, RestoreLevelSound)

void TInteractiveObjectsModel::Allocate(int32_t) { gMenuCalls.push_back("TInteractiveObjectsModel::Allocate"); }
// A fixed count keeps the rebuild independent of level files, and asking for it adds nothing to
// the expected list.
int32_t TLevelsManager::GetLevelsQuantity() { return 1; }
// The level is part of the entry, so RequestLevel(0) gives "TLevelsManager::RequestLevel 0" and a
// request for a different level fails the comparison.
void TLevelsManager::RequestLevel(int32_t level)
{
    gMenuCalls.push_back("TLevelsManager::RequestLevel " + std::to_string(level));
}
// The argument is dropped, so the entry reads the same whatever value the menu passes.
void TSoundPlayer::StopAllMusic(double) { gMenuCalls.push_back("TSoundPlayer::StopAllMusic"); }
// Uses a short prefix in place of the method's name: a click gives "sfx SFX/sfx_button_click". The
// second argument is not recorded.
void TSoundPlayer::PlaySfx(const char* name, bool) { gMenuCalls.push_back(std::string("sfx ") + name); }
// Records the type alone, as in "TMessageBoxView::Show menu_trophy_room"; the second argument
// leaves no trace. No box opens, so nothing waits for an answer.
void TMessageBoxView::Show(const char* type, const char*)
{
    gMenuCalls.push_back(std::string("TMessageBoxView::Show ") + type);
}
bool TSaveLoadView::IsSaveFileLoaded() { return gSaveFileLoaded; }
bool TSaveLoadView::IsSharedFileLoaded() { return gSharedFileLoaded; }
// The suffix makes looping part of what is checked: "/Music/main_menu" played with loop true ends
// in " looping", and the same call with false would not match the test's string.
void TSoundPlayer::PlayMusic(const char* name, bool loop, double)
{
    gMenuCalls.push_back(std::string("TSoundPlayer::PlayMusic ") + name + (loop ? " looping" : ""));
}
// Tells the two ways back from the episodes list apart; the menu asks this to decide whether to
// rebuild the systems.
bool TEpisodesListView::WasClosed() { return gEpisodesListClosed; }
// True for any episode number, so a test does not have to write episode files. With the 0 and
// false of the next two, no episode is reported as lacking content.
bool TEpisodesListView::HasContent(int32_t) { return true; }
int32_t TEpisodesListView::TakeEpisodeWithoutContent() { return 0; }
bool TEpisodesListView::KeepAnEpisodeWithContent() { return false; }
