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
#include "logger/logger.h"

namespace {

void record(const char* kind, const std::string& call)
{
    LOG_MESSAGE(3, "%s: %s", kind, call.c_str());
}

std::string text(const char* value)
{
    return value ? value : "(null)";
}

}  // namespace

namespace TSoundPlayer {

void PlaySfx(const char* name, bool) { record("sound", "PlaySfx " + text(name)); }
void StopSfx(const char* name) { record("sound", "StopSfx " + text(name)); }
void PlayMusic(const char* name, bool loop, double) { record("sound", "PlayMusic " + text(name) + (loop ? " loop" : "")); }
void StopAllMusic(double) { record("sound", "StopAllMusic"); }
void StopAllAmbients(double) { record("sound", "StopAllAmbients"); }
void RestoreLevelSound() { record("sound", "RestoreLevelSound"); }

}  // namespace TSoundPlayer

namespace TSaveLoadView {

void SaveTrophy(const char* id) { record("save", "trophy " + text(id)); }
void SaveCard(const char* id) { record("save", "card " + text(id)); }

}  // namespace TSaveLoadView

namespace TTutorialView {

void ShowTutorial(const char* name) { record("tutorial", "queue " + text(name)); }
void Show(const char* type) { record("tutorial", "show " + text(type)); }

}  // namespace TTutorialView

namespace TMessageBoxView {

void Show(const char* type, const char*) { record("box", "show " + text(type)); }

}  // namespace TMessageBoxView

namespace TProfilesScreenView {

void CreateProfileFolders() { record("profiles", "CreateProfileFolders"); }
void SetLastEpisode(int32_t episode) { record("profiles", "SetLastEpisode " + std::to_string(episode)); }
void SaveProfilesList() { record("profiles", "SaveProfilesList"); }

}  // namespace TProfilesScreenView

int32_t gUseSaveDouble = 1;

namespace TSystemSettings {

int32_t GetUseSave() { return gUseSaveDouble; }

}  // namespace TSystemSettings
