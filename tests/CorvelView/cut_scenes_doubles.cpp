// Stand-ins, linked ahead of the game library, that log what the cut-scene
// player and viewer ask of the sound player and of the shared save as
// "sound: ..." and "save: ..." lines.

#include <string>

#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "logged_calls.h"

namespace TSoundPlayer {

void PlaySfx(const char* name, bool loop) { recordCall("sound", "PlaySfx " + callText(name) + (loop ? " loop" : "")); }
void StopSfx(const char* name) { recordCall("sound", "StopSfx " + callText(name)); }
void PlayVoice(const char* name) { recordCall("sound", "PlayVoice " + callText(name)); }
void StopVoice() { recordCall("sound", "StopVoice"); }
void PlayMusic(const char* name, bool loop, double) { recordCall("sound", "PlayMusic " + callText(name) + (loop ? " loop" : "")); }
void StopMusic(const char* name, double) { recordCall("sound", "StopMusic " + callText(name)); }
void StopAllMusic(double) { recordCall("sound", "StopAllMusic"); }
void PlayAmbient(const char* name, bool loop, double)
{
    recordCall("sound", "PlayAmbient " + callText(name) + (loop ? " loop" : ""));
}
void StopAllAmbients(double) { recordCall("sound", "StopAllAmbients"); }
void RestoreLevelSound() { recordCall("sound", "RestoreLevelSound"); }

}  // namespace TSoundPlayer

namespace TSaveLoadView {

void SaveCutScene(const char* id) { recordCall("save", "cut_scene " + callText(id)); }

}  // namespace TSaveLoadView
