#pragma once
// The game's one way to make sound.  Six channels, each a SoundThread with a
// worker of its own: music (named music and the level's playlist), sfx,
// ambient (named and level ambience), voice, tracked sfx (one effect whose
// volume follows both the sfx and the voice setting) and logo ambient (the
// splash screens, always at full volume).  The player keeps by name what it
// started on them; the channels own the streams, so a stream handle is used
// only while its channel still reports it, and every pause, unpause and
// volume change of a stream runs under the channel's lock.
//
// Main thread only.  Initialize needs the sound system; until Initialize and
// after Shutdown every call finds no channel and plays nothing.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SoundInst;
class SoundStream;
class SoundThread;
class SoundThreadTiming;

namespace TSoundPlayer {

// A track of the level playlist.
struct LevelTrack {
    std::string path;
    // Silence after the track's end before the next one starts.
    double silenceSeconds;
    // Played in this round of the playlist.
    bool played;
};

// Creates the channels in the order music, sfx, ambient, voice, tracked sfx,
// logo ambient; the player starts unpaused with no voice and no level music.
void Initialize();
// The same with each channel's worker clock made by makeTiming (tests drive
// the workers by hand).
void Initialize(const std::function<std::unique_ptr<SoundThreadTiming>()>& makeTiming);
// Deletes the effects, frees the level music table and destroys the channels
// in the order music, sfx, ambient, tracked sfx, logo ambient, voice (each
// stops and joins its worker and deletes its streams); every list is emptied.
void Shutdown();

// Once a frame with the frame time (0 in the background): the sound system's
// refresh, new level sound after a level change, the next playlist track
// once the silence after the last one has passed, the voice's end and pause,
// and the release of one finished effect and of a finished tracked effect.
void Update(double seconds);
// Pauses every stream and effect but the tracked effect; a second call does
// nothing.  Plays started while paused start paused.
void Pause();
// Resumes what Pause paused; does nothing unless paused.
void UnPause();
bool IsPaused();

// Plays an effect on the sfx channel while the main loop runs (a sound that
// does not load plays the default sound); it is released by Update once it
// has ended.
void PlaySfx(const char* name, bool loop);
// Stops and deletes every effect of that name.
void StopSfx(const char* name);
// Plays the one tracked effect (a tracked effect still held is stopped and
// deleted first).
void PlayTrackedSfx(const char* name);
// Stops and deletes the tracked effect while it plays.
void StopTrackedSfx();

// Starts a voice unless the current one still plays.  A voice whose stream
// cannot be made (no channel, no device, no file) is logged and counts as
// finished at once.
void PlayVoice(const char* name);
// Stops the voice at once; the voice counts as finished.
void StopVoice();
// Whether the voice ended or was stopped since the last one started.
bool IsVoiceFinished();
// Clears that flag.
void ResetVoiceFinished();

// Starts a named music stream unless the music list holds that name already
// (an entry stays until it is stopped, whether its stream plays or not);
// logs the fade-in of a stream it starts.
void PlayMusic(const char* name, bool loop, double fadeSeconds);
// Stops and forgets every music entry of that name.
void StopMusic(const char* name, double fadeSeconds);
// Stops every music entry and the level music, and empties the playlist;
// logs the fade of a level track still playing.
void StopAllMusic(double fadeSeconds);
// The stream's own volume for every playing music entry of that name (not
// limited to 0..1); only while sound is available.
void SetMusicTrackVolume(const char* name, float volume);

// As PlayMusic, on the ambient channel and the ambient list.
void PlayAmbient(const char* name, bool loop, double fadeSeconds);
// Stops and forgets every ambient entry of that name.
void StopAmbient(const char* name, double fadeSeconds);
// Stops every ambient entry on the ambient channel (entries of the logo
// channel are forgotten while their streams play on) and empties the level
// ambience.
void StopAllAmbients(double fadeSeconds);
// As PlayAmbient, on the logo-ambient channel (the entry goes to the same
// ambient list).
void PlayAmbientLogo(const char* name, bool loop, double fadeSeconds);
// Stops and forgets every ambient entry of that name on the logo channel.
void StopAmbientLogo(const char* name, double fadeSeconds);
// Plays every path of the level ambience, looped, on the ambient channel.
void PlayAmbientList(double fadeSeconds);

// Appends a track to the level playlist, not played yet.
void AppendLevelTrack(const char* path, double silenceSeconds);
// Appends a path to the level ambience.
void AppendLevelAmbience(const char* path);
// Starts a random track of the playlist that has not played in this round
// (all count as unplayed again once every one has), unless the level music
// still plays; the random draws are made either way.
void PlayLevelMusic();
// Reads the current level's music into the playlist and the level ambience,
// then PlayLevelMusic.
void PlayCurrentLevelMusic();
// Fades out all music and ambience over 0.5 s and starts the current level's
// playlist and ambience with 0.5 s fades.
void RestoreLevelSound();

// A channel's stored master volume, 0 to 1 (0 without channels).
float GetMusicVolume();
float GetAmbientVolume();
float GetSfxVolume();
float GetVoiceVolume();
// Set a channel's master volume (the channel limits it to 0..1), stored
// also while sound is off; the sfx and the voice setter both set the tracked-sfx channel.
void SetMusicVolume(float volume);
void SetAmbientVolume(float volume);
void SetSfxVolume(float volume);
void SetVoiceVolume(float volume);

// What the player holds, for the options screen's read-back and for tests.
enum class Channel { Music, Sfx, Ambient, Voice, TrackedSfx, LogoAmbient };
// The channel, or null without channels.
SoundThread* GetChannel(Channel channel);
// The handle of the first music or ambient entry of that name (null when
// there is none or its stream was never made).
SoundStream* FindMusic(const char* name);
SoundStream* FindAmbient(const char* name);
// The level music and the voice handles, null when cleared.
SoundStream* GetLevelMusic();
SoundStream* GetVoice();
// The first effect of that name, the number of effects held, the tracked
// effect.
SoundInst* FindSfx(const char* name);
size_t GetSfxCount();
SoundInst* GetTrackedSfx();
// The level playlist and the level ambience paths.
const std::vector<LevelTrack>& GetLevelPlaylist();
const std::vector<std::string>& GetLevelAmbience();

}  // namespace TSoundPlayer
