// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/SoundPlayer/sound_player.h"

#include "CorvelModel/placeholder_log.h"

namespace TSoundPlayer {

// Nothing is opened or allocated here and no variable is set, so none of the functions below
// depends on this having run first.
void Initialize()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::Shutdown");
}

// `seconds` is dropped: no fade, loop or voice moves on between two calls, however much time
// passes.
void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::Update");
}

void Pause()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::Pause");
}

void UnPause()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::UnPause");
}

// `name` is never read, so a null or unknown name acts like any other, and a looped effect leaves
// nothing behind for StopSfx to end.
void PlaySfx(const char* name, bool loop)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::PlaySfx");
}

void StopSfx(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopSfx");
}

void PlayTrackedSfx(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::PlayTrackedSfx");
}

void StopTrackedSfx()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopTrackedSfx");
}

void PlayVoice(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::PlayVoice");
}

void StopVoice()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopVoice");
}

// The answer is fixed and does not depend on PlayVoice, StopVoice or ResetVoiceFinished.
bool IsVoiceFinished()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::IsVoiceFinished");
    // True lets a caller that polls for the end of a voice go on at once; false would keep it
    // waiting forever, since no voice plays here that could end.
    return true;
}

// There is no flag to clear: IsVoiceFinished still answers true straight after this call.
void ResetVoiceFinished()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::ResetVoiceFinished");
}

// The fade time is ignored, so the call returns with no fade pending.
void PlayMusic(const char* name, bool loop, double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::PlayMusic");
}

void StopMusic(const char* name, double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopMusic");
}

void StopAllMusic(double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopAllMusic");
}

void PlayAmbient(const char* name, bool loop, double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::PlayAmbient");
}

void StopAmbient(const char* name, double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopAmbient");
}

void SetMusicTrackVolume(const char* name, float volume)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::SetMusicTrackVolume");
}

void StopAllAmbients(double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopAllAmbients");
}

void PlayAmbientLogo(const char* name, bool loop, double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::PlayAmbientLogo");
}

void StopAmbientLogo(const char* name, double fadeSeconds)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::StopAmbientLogo");
}

void PlayCurrentLevelMusic()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::PlayCurrentLevelMusic");
}

void RestoreLevelSound()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::RestoreLevelSound");
}

// The result is not tied to the setter: after SetMusicVolume(0.5f) this still returns 0.0f.
float GetMusicVolume()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::GetMusicVolume");
    return 0.0f;
}

float GetAmbientVolume()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::GetAmbientVolume");
    return 0.0f;
}

float GetVoiceVolume()
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::GetVoiceVolume");
    return 0.0f;
}

// The volume is not stored, so there is no range to keep and nothing for GetMusicVolume to read
// back.
void SetMusicVolume(float volume)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::SetMusicVolume");
}

void SetAmbientVolume(float volume)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::SetAmbientVolume");
}

void SetSfxVolume(float volume)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::SetSfxVolume");
}

void SetVoiceVolume(float volume)
{
    LOG_PLACEHOLDER_CALL("TSoundPlayer::SetVoiceVolume");
}

}  // namespace TSoundPlayer
