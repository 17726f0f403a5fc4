/*
 * Plays the game's sound on six channels and remembers what it started in lists that tie a name to
 * a stream handle or to an owned effect. Play calls add entries and stop calls remove them, while
 * Update notices what has ended: it moves the playlist on, marks the voice finished and drops
 * ended effects. Level sound goes from the level list through the XML parser into the playlist and
 * the level ambience, which PlayLevelMusic and PlayAmbientList then start. A handle can outlive
 * its stream, so streams are reached through onStream and reports, which ask the channel first.
 */
#include "CorvelView/SoundPlayer/sound_player.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/SoundPlayer/sound_player_xml_parser.h"
#include "CorvelView/game_globals.h"
#include "logger/logger.h"
#include "math/random.h"
#include "sound/sound.h"
#include "sound/sound_man.h"
#include "sound/sound_stream.h"
#include "sound/sound_system.h"
#include "sound/sound_thread.h"
#include "sound/sound_thread_timing.h"

namespace {

// The stream may be null or already ended; the entry stands for the name having been started, not
// for sound being heard.
struct NamedStream {
    std::string name;
    SoundStream* stream;  // a handle: the channel owns the stream
};

// Owns its effect, so erasing an entry deletes the effect. The unique_ptr also makes the struct
// move-only.
struct NamedSfx {
    std::string name;
    std::unique_ptr<SoundInst> inst;
};

// The fade of the level sound when play returns to a level.
constexpr double kLevelFade = 0.5;
// The fade-in of every playlist track.
constexpr double kTrackFadeIn = 1.0;

// Null before Initialize and after Shutdown. The six are created and destroyed together, so
// testing gMusic alone tells whether the channels exist.
std::unique_ptr<SoundThread> gMusic;
std::unique_ptr<SoundThread> gSfx;
std::unique_ptr<SoundThread> gAmbient;
std::unique_ptr<SoundThread> gVoice;
std::unique_ptr<SoundThread> gTracked;
std::unique_ptr<SoundThread> gLogo;

bool gPaused = false;
std::vector<NamedStream> gMusicList;
// Named ambience of both the ambient and the logo channel, and the level
// ambience.
std::vector<NamedStream> gAmbientList;
// Can hold several entries of one name, because PlaySfx does not look for an earlier one.
std::vector<NamedSfx> gSfxList;
std::vector<TSoundPlayer::LevelTrack> gPlaylist;
std::vector<std::string> gLevelAmbience;
// Kept after its track has ended: a non-null handle that the channel no longer reports is what
// makes Update count the silence.
SoundStream* gLevelMusic = nullptr;
// The playlist path of gLevelMusic's track, for the log.
std::string gLevelMusicPath;
// Loaded when a track starts but counted down only after it has ended. With 2.0 s of silence and
// frames of 0.5 s, the fourth silent frame reaches 0 and starts the next track.
double gSilenceLeft = 0.0;
SoundStream* gVoiceStream = nullptr;
// Stays set until ResetVoiceFinished, Shutdown or a PlayVoice that gets a stream clears it.
bool gVoiceFinished = false;
std::unique_ptr<SoundInst> gTrackedSfx;

// Runs op on the stream under its channel's lock while the channel still
// holds it; whether it ran.
template <class Op>
bool onStream(SoundThread* channel, SoundStream* stream, Op op)
{
    return channel && stream && channel->withStream(stream, [&op](SoundStream& s) { op(s); });
}

bool reports(SoundThread* channel, SoundStream* stream)
{
    // A missing channel or a null handle counts as not playing, so callers can pass a cleared
    // gLevelMusic or gVoiceStream as it is.
    return channel && stream && channel->isStreamPlaying(stream);
}

SoundStream* playOn(SoundThread* channel, const char* name, bool loop, double fadeIn)
{
    return channel && name ? channel->play(name, loop, fadeIn) : nullptr;
}

// A stream made while paused starts paused.
void pauseIfPaused(SoundThread* channel, SoundStream* stream)
{
    if (gPaused)
        onStream(channel, stream, [](SoundStream& s) { s.pause(); });
}

bool sameName(const std::string& entry, const char* name)
{
    // A null name matches no entry; comparing a std::string with a null pointer would be undefined
    // behaviour.
    return name && entry == name;
}

// PlayMusic and its ambient forms: one entry per name until it is stopped.
void playNamed(SoundThread* channel, std::vector<NamedStream>& list, const char* name, bool loop, double fadeIn,
               const char* pauseError)
{
    // Being paused only earns a log line here: the stream is still started, and pauseIfPaused then
    // holds it until UnPause.
    if (gPaused)
        LOG_MESSAGE(3, "%s", pauseError);
    if (!name)
        return;
    // The ambient and logo channels share one list, so a name started on one of them is not
    // started on the other until it has been stopped.
    for (const NamedStream& entry : list)
        if (entry.name == name)
            return;
    SoundStream* stream = playOn(channel, name, loop, fadeIn);
    // Recorded even when no stream was made, so repeated calls do not retry a failed start until
    // the name is stopped.
    list.push_back({name, stream});
    pauseIfPaused(channel, stream);
}

// Stops every entry of that name on the channel and forgets it.
void stopNamed(SoundThread* channel, std::vector<NamedStream>& list, const char* name, double fadeOut)
{
    // The predicate stops streams as it goes. That works because remove_if applies it exactly once
    // to each entry.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const NamedStream& entry) {
                                  if (!sameName(entry.name, name))
                                      return false;
                                  // The entry is forgotten whichever channel holds its stream, so
                                  // an ambient name must be stopped with the call that matches its
                                  // start: StopAmbient on a logo name would drop the handle while
                                  // the logo stream plays on.
                                  if (channel && entry.stream)
                                      channel->stop(entry.stream, fadeOut);
                                  return true;
                              }),
               list.end());
}

// The sound manager's sound of that name, or its default sound.
Sound* loadSound(const char* name)
{
    SoundMan* sounds = SoundMan::instance();
    return sounds && name ? sounds->loadResource(name) : nullptr;
}

// Stored even while sound is off, so the options written at exit keep the
// player's volumes.
void setMaster(SoundThread* channel, float volume)
{
    if (channel)
        channel->setMasterVolume(volume);
}

float masterOf(const std::unique_ptr<SoundThread>& channel)
{
    // The 0 for a missing channel cannot be told apart from a channel turned down to 0.
    return channel ? channel->getMasterVolume() : 0.0f;
}

SoundStream* findNamed(const std::vector<NamedStream>& list, const char* name)
{
    for (const NamedStream& entry : list)
        if (sameName(entry.name, name))
            return entry.stream;
    return nullptr;
}

// Does not empty the playlist or the level ambience itself; RestoreLevelSound does that before
// calling it.
void readCurrentLevelMusic()
{
    // The level list answers names for its own levels only.
    const int32_t level = TLevelsManager::GetCurrentLevel();
    // With 10 levels, 0 to 9 pass; for -1 or 10 the playlist and the ambience stay as they are.
    if (level < 0 || level >= TLevelsManager::GetLevelsQuantity()) {
        LOG_MESSAGE(3, "TSoundPlayer: no music for level %d of %d", static_cast<int>(level),
                    static_cast<int>(TLevelsManager::GetLevelsQuantity()));
        return;
    }
    TSoundPlayerXmlParser::ParseLocationMusic(
        TSoundPlayerXmlParser::GetLevelMusic(TLevelsManager::GetCurrentLevelName()));
}

}  // namespace

namespace TSoundPlayer {

void Initialize()
{
    Initialize([] { return std::make_unique<SteadySoundThreadTiming>(); });
}

void Initialize(const std::function<std::unique_ptr<SoundThreadTiming>()>& makeTiming)
{
    // A second Initialize starts over: the old channels, handles and lists go before new ones are
    // made.
    if (gMusic)
        Shutdown();
    // The factory runs once per channel, because each SoundThread takes ownership of its own
    // clock.
    gMusic = std::make_unique<SoundThread>(makeTiming());
    gSfx = std::make_unique<SoundThread>(makeTiming());
    gAmbient = std::make_unique<SoundThread>(makeTiming());
    gVoice = std::make_unique<SoundThread>(makeTiming());
    gTracked = std::make_unique<SoundThread>(makeTiming());
    gLogo = std::make_unique<SoundThread>(makeTiming());
}

void Shutdown()
{
    // The effects point to their channels: they go first.
    gSfxList.clear();
    gTrackedSfx.reset();
    TSoundPlayerXmlParser::Free();
    gMusic.reset();
    gSfx.reset();
    gAmbient.reset();
    gTracked.reset();
    gLogo.reset();
    gVoice.reset();
    gPaused = false;
    // The stream handles in these lists, like gLevelMusic and gVoiceStream below, referred to
    // streams of the channels just destroyed, so none may remain.
    gMusicList.clear();
    gAmbientList.clear();
    gPlaylist.clear();
    gLevelAmbience.clear();
    gLevelMusic = nullptr;
    gSilenceLeft = 0.0;
    gVoiceStream = nullptr;
    gVoiceFinished = false;
}

void Update(double seconds)
{
    // Channels exist only beside a sound system.
    if (gMusic)
        if (SoundSystem* system = SoundSystem::instance())
            system->update();

    // Comes before the playlist step, so that gLevelMusic below already refers to the new level's
    // track and not to the one fading out.
    if (TLevelsManager::ShouldChangeLevel() == 1)
        RestoreLevelSound();

    // A null handle means no level track is in progress, so no silence is counted and nothing
    // starts by itself.
    if (gLevelMusic && !reports(gMusic.get(), gLevelMusic)) {
        gSilenceLeft -= seconds;
        if (gSilenceLeft <= 0.0)
            PlayLevelMusic();
    }

    if (gVoiceStream) {
        // Brings the voice in line with gPaused every frame. PlayVoice does not pause the stream
        // it starts, so a voice begun during a pause is paused here.
        bool held = onStream(gVoice.get(), gVoiceStream, [](SoundStream& s) {
            if (!s.isPaused() && gPaused) {
                LOG_MESSAGE(3, "Pause voice update");
                s.pause();
            } else if (s.isPaused() && !gPaused) {
                LOG_MESSAGE(3, "UnPause voice update");
                s.unpause();
            }
        });
        // The channel no longer holds the stream, so the voice has ended. Clearing the handle
        // makes this happen once; otherwise the next frame would set the flag again after
        // ResetVoiceFinished.
        if (!held) {
            gVoiceFinished = true;
            if (gVoice)
                gVoice->stop(gVoiceStream, 0.0);
            gVoiceStream = nullptr;
        }
    }

    // One finished effect a frame.
    auto ended = std::find_if(gSfxList.begin(), gSfxList.end(),
                              [](const NamedSfx& entry) { return !entry.inst->hasSource(); });
    // If ten effects end together, they take ten frames to clear, and GetSfxCount and FindSfx
    // still see the ones that wait.
    if (ended != gSfxList.end())
        gSfxList.erase(ended);

    if (gTrackedSfx && !gTrackedSfx->hasSource())
        gTrackedSfx.reset();
}

void Pause()
{
    if (gPaused)
        return;
    LOG_MESSAGE(3, "Pause ambients");
    gPaused = true;
    // The list mixes the entries of two channels, so each handle is offered to both; the channel
    // that does not hold it returns false and nothing is logged for it.
    for (const NamedStream& entry : gAmbientList) {
        if (onStream(gAmbient.get(), entry.stream, [](SoundStream& s) { s.pause(); }))
            LOG_MESSAGE(3, "     Pause ambient");
        if (onStream(gLogo.get(), entry.stream, [](SoundStream& s) { s.pause(); }))
            LOG_MESSAGE(3, "     Pause logo ambient");
    }
    LOG_MESSAGE(3, "Pause music");
    for (const NamedStream& entry : gMusicList)
        if (onStream(gMusic.get(), entry.stream, [](SoundStream& s) { s.pause(); }))
            LOG_MESSAGE(3, "     Pause music");
    if (onStream(gVoice.get(), gVoiceStream, [](SoundStream& s) { s.pause(); }))
        LOG_MESSAGE(3, "Pause voice");
    if (onStream(gMusic.get(), gLevelMusic, [](SoundStream& s) { s.pause(); }))
        LOG_MESSAGE(3, "Pause level music");
    LOG_MESSAGE(3, "Pause sfx");
    // Effects that have ended stay in the list until Update removes them, so those without a
    // source are passed over.
    for (NamedSfx& entry : gSfxList)
        if (entry.inst->hasSource()) {
            LOG_MESSAGE(3, "     Pause sfx");
            entry.inst->pause();
        }
    LOG_MESSAGE(3, "Pause end");
}

void UnPause()
{
    if (!gPaused)
        return;
    gPaused = false;
    LOG_MESSAGE(3, "UnPause ambients");
    // Streams started during the pause are in the same lists as the earlier ones, so these loops
    // resume them too.
    for (const NamedStream& entry : gAmbientList) {
        if (onStream(gAmbient.get(), entry.stream, [](SoundStream& s) { s.unpause(); }))
            LOG_MESSAGE(3, "     UnPause ambient");
        if (onStream(gLogo.get(), entry.stream, [](SoundStream& s) { s.unpause(); }))
            LOG_MESSAGE(3, "     UnPause Logo ambient");
    }
    LOG_MESSAGE(3, "UnPause music");
    for (const NamedStream& entry : gMusicList)
        if (onStream(gMusic.get(), entry.stream, [](SoundStream& s) { s.unpause(); }))
            LOG_MESSAGE(3, "     UnPause music");
    if (onStream(gVoice.get(), gVoiceStream, [](SoundStream& s) { s.unpause(); }))
        LOG_MESSAGE(3, "UnPause voice");
    if (onStream(gMusic.get(), gLevelMusic, [](SoundStream& s) { s.unpause(); }))
        LOG_MESSAGE(3, "UnPause level music");
    LOG_MESSAGE(3, "UnPause sfx");
    for (NamedSfx& entry : gSfxList)
        if (entry.inst->hasSource()) {
            LOG_MESSAGE(3, "     UnPause sfx");
            // An effect is resumed with play(), the same call that starts it.
            entry.inst->play();
        }
    LOG_MESSAGE(3, "UnPause end");
}

bool IsPaused()
{
    return gPaused;
}

void PlaySfx(const char* name, bool loop)
{
    if (gPaused)
        LOG_MESSAGE(3, "TSoundPlayer::PlaySfx() ERROR! Trying to play sfx during pause");
    if (!gIsEngineRunning || !gSfx)
        return;
    Sound* sound = loadSound(name);
    if (!sound)
        return;
    std::unique_ptr<SoundInst> inst(sound->createInst(gSfx.get()));
    inst->setLooping(loop);
    inst->play();
    // Paused after play(), so the effect waits in the list for UnPause like those that were
    // already sounding.
    if (gPaused)
        inst->pause();
    // The name cannot be null here, because loadSound returns null for a null name and the
    // function has already left.
    gSfxList.push_back({name, std::move(inst)});
}

void StopSfx(const char* name)
{
    // There is no explicit stop: erasing an entry deletes its SoundInst, and that ends the sound.
    gSfxList.erase(std::remove_if(gSfxList.begin(), gSfxList.end(),
                                  [name](const NamedSfx& entry) { return sameName(entry.name, name); }),
                   gSfxList.end());
}

// Looks at neither gPaused nor gIsEngineRunning, unlike PlaySfx, so a tracked effect also starts
// and sounds during a pause.
void PlayTrackedSfx(const char* name)
{
    if (!gTracked)
        return;
    // Deleting the one still held stops it and gives its source back.
    gTrackedSfx.reset();
    // The previous effect is already gone at this point, so a failed load leaves no tracked effect
    // at all.
    Sound* sound = loadSound(name);
    if (!sound)
        return;
    gTrackedSfx.reset(sound->createInst(gTracked.get()));
    gTrackedSfx->play();
}

void StopTrackedSfx()
{
    // An effect without a source has already ended and is left for Update to release.
    if (gTrackedSfx && gTrackedSfx->hasSource()) {
        gTrackedSfx->stop();
        gTrackedSfx.reset();
    }
}

// While a voice still plays, the new request is dropped, not queued, and gVoiceFinished keeps its
// value.
void PlayVoice(const char* name)
{
    if (gPaused)
        LOG_MESSAGE(3, "TSoundPlayer::PlayVoice() ERROR! Trying to play voice during pause");
    // A voice is never cut off by the next one.
    if (reports(gVoice.get(), gVoiceStream))
        return;
    LOG_MESSAGE(3, "TSoundPlayer::PlayVoice() start stream");
    // If the last voice has ended but Update has not seen it yet, its handle is replaced here and
    // its end is not reported separately.
    gVoiceStream = playOn(gVoice.get(), name, false, 0.0);
    // A voice that never starts never ends either: it counts as finished at
    // once, so that a text waiting for it still goes on.
    gVoiceFinished = gVoiceStream == nullptr;
    // Without a sound device no voice starts, which was said once already.
    if (!gVoiceStream && gIsSoundEnabled)
        LOG_MESSAGE(3, "TSoundPlayer::PlayVoice() could not start voice \"%s\"", name ? name : "");
}

void StopVoice()
{
    if (gVoice && gVoiceStream)
        gVoice->stop(gVoiceStream, 0.0);
    gVoiceStream = nullptr;
    // Set even when no voice was playing, so a caller waiting for the end goes on in either case.
    gVoiceFinished = true;
}

bool IsVoiceFinished()
{
    return gVoiceFinished;
}

void ResetVoiceFinished()
{
    gVoiceFinished = false;
}

void PlayMusic(const char* name, bool loop, double fadeSeconds)
{
    // playNamed returns nothing, so the growth of the list tells whether it added an entry: two
    // before and three after mean that back() is the new one.
    const size_t before = gMusicList.size();
    playNamed(gMusic.get(), gMusicList, name, loop, fadeSeconds,
              "TSoundPlayer::PlayMusic() ERROR! Trying to play music during pause");
    if (gMusicList.size() > before && gMusicList.back().stream)
        LOG_MESSAGE(3, "TSoundPlayer: music \"%s\" starts over %.2f s", name, fadeSeconds);
}

void StopMusic(const char* name, double fadeSeconds)
{
    stopNamed(gMusic.get(), gMusicList, name, fadeSeconds);
}

void StopAllMusic(double fadeSeconds)
{
    for (const NamedStream& entry : gMusicList)
        if (gMusic && entry.stream)
            gMusic->stop(entry.stream, fadeSeconds);
    gMusicList.clear();
    if (gMusic && gLevelMusic) {
        // The handle may belong to a track that has already ended, in which case there is no fade
        // to log.
        if (reports(gMusic.get(), gLevelMusic))
            LOG_MESSAGE(3, "TSoundPlayer: level music \"%s\" stops over %.2f s", gLevelMusicPath.c_str(), fadeSeconds);
        gMusic->stop(gLevelMusic, fadeSeconds);
    }
    gPlaylist.clear();
    // Without this, Update would see the stopped track disappear and begin counting the silence.
    gLevelMusic = nullptr;
}

void SetMusicTrackVolume(const char* name, float volume)
{
    if (!gIsSoundEnabled)
        return;
    // The volume goes to the live stream only and the player keeps no copy, so an entry whose
    // stream has ended is skipped and a later start of that name does not inherit it.
    for (const NamedStream& entry : gMusicList)
        if (sameName(entry.name, name))
            onStream(gMusic.get(), entry.stream, [volume](SoundStream& s) { s.setVolume(volume); });
}

void PlayAmbient(const char* name, bool loop, double fadeSeconds)
{
    playNamed(gAmbient.get(), gAmbientList, name, loop, fadeSeconds,
              "TSoundPlayer::PlayAmbient() ERROR! Trying to play ambient during pause");
}

void StopAmbient(const char* name, double fadeSeconds)
{
    stopNamed(gAmbient.get(), gAmbientList, name, fadeSeconds);
}

void StopAllAmbients(double fadeSeconds)
{
    // A logo stream is not the ambient channel's: stop() ignores it.
    for (const NamedStream& entry : gAmbientList)
        if (gAmbient && entry.stream)
            gAmbient->stop(entry.stream, fadeSeconds);
    gAmbientList.clear();
    // A later PlayAmbientList has nothing to play until paths are appended again.
    gLevelAmbience.clear();
}

void PlayAmbientLogo(const char* name, bool loop, double fadeSeconds)
{
    playNamed(gLogo.get(), gAmbientList, name, loop, fadeSeconds,
              "TSoundPlayer::PlayAmbientLogo() ERROR! Trying to play ambient during pause");
}

void StopAmbientLogo(const char* name, double fadeSeconds)
{
    stopNamed(gLogo.get(), gAmbientList, name, fadeSeconds);
}

void PlayAmbientList(double fadeSeconds)
{
    if (gPaused)
        LOG_MESSAGE(3, "TSoundPlayer::PlayAmbientList() ERROR! Trying to play ambient during pause");
    for (const std::string& path : gLevelAmbience) {
        SoundStream* stream = playOn(gAmbient.get(), path.c_str(), true, fadeSeconds);
        // Adds entries without the name check of playNamed, so a path listed twice gets two
        // streams and two entries. StopAmbient with that path stops both.
        gAmbientList.push_back({path, stream});
        pauseIfPaused(gAmbient.get(), stream);
    }
}

void AppendLevelTrack(const char* path, double silenceSeconds)
{
    if (path)
        gPlaylist.push_back({path, silenceSeconds, false});
}

void AppendLevelAmbience(const char* path)
{
    if (path)
        gLevelAmbience.push_back(path);
}

void PlayLevelMusic()
{
    if (gPaused)
        LOG_MESSAGE(3, "TSoundPlayer::PlayLevelMusic() ERROR! Trying to play music during pause");
    // An empty playlist must leave here: all_of is true for an empty range, and the draw below
    // would divide by zero.
    if (gPlaylist.empty())
        return;
    // Guarantees at least one unplayed track, without which the draw loop would never end. A
    // playlist of one track repeats it through this reset.
    if (std::all_of(gPlaylist.begin(), gPlaylist.end(), [](const TSoundPlayer::LevelTrack& t) { return t.played; }))
        for (LevelTrack& track : gPlaylist)
            track.played = false;
    size_t index = 0;
    do
        index = static_cast<size_t>(randomInt()) % gPlaylist.size();
    while (gPlaylist[index].played);
    if (reports(gMusic.get(), gLevelMusic))
        return;
    LevelTrack& track = gPlaylist[index];
    gLevelMusic = playOn(gMusic.get(), track.path.c_str(), false, kTrackFadeIn);
    gLevelMusicPath = track.path;
    if (gLevelMusic)
        LOG_MESSAGE(3, "TSoundPlayer: level music \"%s\" starts over %.2f s", gLevelMusicPath.c_str(), kTrackFadeIn);
    gSilenceLeft = track.silenceSeconds;
    // Marked even when no stream could be made, so a track that fails is not drawn again in this
    // round.
    track.played = true;
    pauseIfPaused(gMusic.get(), gLevelMusic);
}

// Stops nothing first: while a level track still plays, no new one starts, and Update draws from
// the playlist once that track and its silence are over.
void PlayCurrentLevelMusic()
{
    readCurrentLevelMusic();
    PlayLevelMusic();
}

// The order matters. The stops empty the playlist and the ambience before the read fills them, and
// they clear gLevelMusic, without which PlayLevelMusic would find the old track still playing and
// return. The old sound fades out over 0.5 s while the new track fades in over 1.0 s and the
// ambience over 0.5 s.
void RestoreLevelSound()
{
    StopAllMusic(kLevelFade);
    StopAllAmbients(kLevelFade);
    readCurrentLevelMusic();
    PlayLevelMusic();
    PlayAmbientList(kLevelFade);
}

float GetMusicVolume()
{
    return masterOf(gMusic);
}

float GetAmbientVolume()
{
    return masterOf(gAmbient);
}

float GetSfxVolume()
{
    return masterOf(gSfx);
}

float GetVoiceVolume()
{
    return masterOf(gVoice);
}

void SetMusicVolume(float volume)
{
    setMaster(gMusic.get(), volume);
}

void SetAmbientVolume(float volume)
{
    setMaster(gAmbient.get(), volume);
}

void SetSfxVolume(float volume)
{
    setMaster(gSfx.get(), volume);
    // The tracked channel has one master volume, so the last setter called wins: sfx at 0.3 and
    // then voice at 0.8 leave it at 0.8.
    setMaster(gTracked.get(), volume);
}

void SetVoiceVolume(float volume)
{
    setMaster(gVoice.get(), volume);
    setMaster(gTracked.get(), volume);
}

// The pointer is borrowed. Shutdown and a repeated Initialize destroy the channel, so it must be
// fetched again after either.
SoundThread* GetChannel(Channel channel)
{
    switch (channel) {
    case Channel::Music:
        return gMusic.get();
    case Channel::Sfx:
        return gSfx.get();
    case Channel::Ambient:
        return gAmbient.get();
    case Channel::Voice:
        return gVoice.get();
    case Channel::TrackedSfx:
        return gTracked.get();
    case Channel::LogoAmbient:
        return gLogo.get();
    }
    return nullptr;
}

// The handle may belong to a stream that has already ended, so the music channel has to be asked
// before it is used.
SoundStream* FindMusic(const char* name)
{
    return findNamed(gMusicList, name);
}

// Finds logo entries as well, and the result does not tell which of the two channels owns the
// stream.
SoundStream* FindAmbient(const char* name)
{
    return findNamed(gAmbientList, name);
}

SoundStream* GetLevelMusic()
{
    return gLevelMusic;
}

SoundStream* GetVoice()
{
    return gVoiceStream;
}

// The list keeps ownership: StopSfx, Update and Shutdown can delete the effect, so the pointer
// should not be held across them.
SoundInst* FindSfx(const char* name)
{
    for (const NamedSfx& entry : gSfxList)
        if (sameName(entry.name, name))
            return entry.inst.get();
    return nullptr;
}

size_t GetSfxCount()
{
    return gSfxList.size();
}

SoundInst* GetTrackedSfx()
{
    return gTrackedSfx.get();
}

// A reference to the live list: AppendLevelTrack can move its elements and StopAllMusic empties
// it, so references to single tracks do not last.
const std::vector<LevelTrack>& GetLevelPlaylist()
{
    return gPlaylist;
}

const std::vector<std::string>& GetLevelAmbience()
{
    return gLevelAmbience;
}

}  // namespace TSoundPlayer
