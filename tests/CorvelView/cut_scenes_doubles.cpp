// Stand-ins, linked ahead of the game library, that log what the cut-scene
// player and viewer ask of the sound player and of the shared save as
// "sound: ..." and "save: ..." lines.

#include <string>

#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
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

void PlaySfx(const char* name, bool loop) { record("sound", "PlaySfx " + text(name) + (loop ? " loop" : "")); }
void StopSfx(const char* name) { record("sound", "StopSfx " + text(name)); }
void PlayVoice(const char* name) { record("sound", "PlayVoice " + text(name)); }
void StopVoice() { record("sound", "StopVoice"); }
void PlayMusic(const char* name, bool loop, double) { record("sound", "PlayMusic " + text(name) + (loop ? " loop" : "")); }
void StopMusic(const char* name, double) { record("sound", "StopMusic " + text(name)); }
void StopAllMusic(double) { record("sound", "StopAllMusic"); }
void PlayAmbient(const char* name, bool loop, double)
{
    record("sound", "PlayAmbient " + text(name) + (loop ? " loop" : ""));
}
void StopAllAmbients(double) { record("sound", "StopAllAmbients"); }
void RestoreLevelSound() { record("sound", "RestoreLevelSound"); }

}  // namespace TSoundPlayer

namespace TSaveLoadView {

void SaveCutScene(const char* id) { record("save", "cut_scene " + text(id)); }

}  // namespace TSaveLoadView
