#pragma once
// The game's one way to make sound: music, ambience, voice and effects on
// the six sound channels.
//
// Main thread only.

#include <cstdint>

namespace TSoundPlayer {

// Creates the six channels.
void Initialize();
// Stops and joins them.
void Shutdown();
// Steps fades, playlists and the voice.
void Update(double seconds);
// Pauses everything (window in the background).
void Pause();
// Resumes.
void UnPause();
// Plays an effect.
void PlaySfx(const char* name, bool loop);
// Stops the effects of that name.
void StopSfx(const char* name);
// Plays the tracked effect.
void PlayTrackedSfx(const char* name);
// Stops it.
void StopTrackedSfx();
// Starts a voice stream.
void PlayVoice(const char* name);
// Stops the voice at once.
void StopVoice();
// Whether the voice ended.
bool IsVoiceFinished();
// Clears that flag.
void ResetVoiceFinished();
// Starts a named music stream.
void PlayMusic(const char* name, bool loop, double fadeSeconds);
// Stops it.
void StopMusic(const char* name, double fadeSeconds);
// Stops every music stream.
void StopAllMusic(double fadeSeconds);
// Starts an ambient stream.
void PlayAmbient(const char* name, bool loop, double fadeSeconds);
// Stops that ambient stream.
void StopAmbient(const char* name, double fadeSeconds);
// Sets that music stream's volume, 0 to 1.
void SetMusicTrackVolume(const char* name, float volume);
// Stops every ambient stream.
void StopAllAmbients(double fadeSeconds);
// Starts a logo ambience.
void PlayAmbientLogo(const char* name, bool loop, double fadeSeconds);
// Stops it.
void StopAmbientLogo(const char* name, double fadeSeconds);
// Starts the current level's music.
void PlayCurrentLevelMusic();
// Restarts the level's music and ambience.
void RestoreLevelSound();
// A channel's volume, 0 to 1.
float GetMusicVolume();
float GetAmbientVolume();
float GetVoiceVolume();
// Sets a channel's volume.
void SetMusicVolume(float volume);
void SetAmbientVolume(float volume);
void SetSfxVolume(float volume);
void SetVoiceVolume(float volume);

}  // namespace TSoundPlayer
