// Stand-ins, linked ahead of the game library, that log what the trophy room,
// the album and the episodes list ask of the sound player, the shared save,
// the tutorials, the message box and the profiles as "<kind>: ..." lines;
// the setting "use_save" is the test's to set.

#include <string>

#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "logged_calls.h"

namespace TSoundPlayer {

void PlaySfx(const char* name, bool) { recordCall("sound", "PlaySfx " + callText(name)); }
void StopSfx(const char* name) { recordCall("sound", "StopSfx " + callText(name)); }
void PlayMusic(const char* name, bool loop, double) { recordCall("sound", "PlayMusic " + callText(name) + (loop ? " loop" : "")); }
void StopAllMusic(double) { recordCall("sound", "StopAllMusic"); }
void StopAllAmbients(double) { recordCall("sound", "StopAllAmbients"); }
void RestoreLevelSound() { recordCall("sound", "RestoreLevelSound"); }

}  // namespace TSoundPlayer

namespace TSaveLoadView {

void SaveTrophy(const char* id) { recordCall("save", "trophy " + callText(id)); }
void SaveCard(const char* id) { recordCall("save", "card " + callText(id)); }

}  // namespace TSaveLoadView

namespace TTutorialView {

void ShowTutorial(const char* name) { recordCall("tutorial", "queue " + callText(name)); }
void Show(const char* type) { recordCall("tutorial", "show " + callText(type)); }

}  // namespace TTutorialView

namespace TMessageBoxView {

void Show(const char* type, const char*) { recordCall("box", "show " + callText(type)); }

}  // namespace TMessageBoxView

namespace TProfilesScreenView {

void CreateProfileFolders() { recordCall("profiles", "CreateProfileFolders"); }
void SetLastEpisode(int32_t episode) { recordCall("profiles", "SetLastEpisode " + std::to_string(episode)); }
void SaveProfilesList() { recordCall("profiles", "SaveProfilesList"); }

}  // namespace TProfilesScreenView

int32_t gUseSaveDouble = 1;

namespace TSystemSettings {

int32_t GetUseSave() { return gUseSaveDouble; }

}  // namespace TSystemSettings
