// The game's sound player over OpenAL Soft's loopback device, driven frame by
// frame (loopback_sound_player.h).

#include <gtest/gtest.h>

#include <lua.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CorvelView/LUA/lua_exports/lua_exports.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SoundPlayer/sound_player_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "math/random.h"
#include "sound/sound.h"
#include "sound/sound_stream.h"
#include "loopback_sound_player.h"
#include "sound/sound_thread.h"
#include "sound_al/loopback.h"
#include "sound_al/sound_inst_al.h"
#include "sound_al/sound_stream_al.h"
#include "sound_al/sound_system_al.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

using TSoundPlayer::Channel;

// Random draws the test lines up; 0 once they run out.
std::deque<int32_t> gDraws;
// Counts every call, including those answered with 0 after the queue ran out. It is global, so a
// test that relies on it sets it back to 0 first.
int gDrawCount = 0;

int32_t scriptedDraw()
{
    // The count goes up before the empty check, so a test also notices draws it did not line up.
    ++gDrawCount;
    if (gDraws.empty())
        return 0;
    const int32_t value = gDraws.front();
    gDraws.pop_front();
    return value;
}

// The caller must pass a live stream made by the OpenAL system: the cast is unchecked and the
// source pointer is read straight away. The tests therefore check with plays() or paused() before
// they ask for a gain or a state.
ALuint sourceOf(SoundStream* stream)
{
    return *static_cast<SoundStreamAL*>(stream)->getSource();
}

// Fixture with a sandboxed file system, a log capture and the player on a loopback device. Sounds
// move only when a test renders frames, so times and gains can be checked to within a frame.
// Members are destroyed in reverse order, so sound_ goes before the log and the files it uses.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { start(std::make_unique<LoopbackOpener>()); }

    // Takes the opener as an argument so that a derived fixture can run the same set-up on another
    // kind of device. The ASSERT leaves only this function, so a caller that adds steps after it
    // must check for failure itself.
    void start(std::unique_ptr<SoundDeviceOpener> opener)
    {
        ASSERT_TRUE(fs_.ok());
        // Must be up before a test plays anything: while it is false PlaySfx adds no effect, as
        // the test without a device shows.
        gIsEngineRunning = true;
        sound_.start(std::move(opener));
        // Borrowed from sound_, which owns the system; it must not be used once sound_ is stopped.
        system_ = sound_.system.get();
    }

    void TearDown() override
    {
        // The player stops while the engine flag is still up, as during play. The random source is
        // put back in every case, so that a later test does not draw from this one's queue.
        sound_.stop();
        gIsEngineRunning = false;
        setRandomSource(nullptr);
    }

    void settle() { sound_.settle(); }
    // Steps dt seconds and returns the samples rendered. With update false the device moves on
    // without the player's own Update, which lets a test look at the state between a sound's end
    // and the moment the player notices it.
    std::vector<int16_t> frame(double dt = 0.05, bool update = true) { return sound_.frame(dt, update); }
    void frames(double seconds, double dt = 0.05)
    {
        // The small slack absorbs the rounding of repeated additions: without it a sum just under
        // the target would add one frame. frames(0.3) gives six steps of 0.05 and frames(0.55)
        // gives eleven.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            frame(dt);
    }

    // Null answers false, so the result of a Find or Get call can go straight in. The tests also
    // ask with the pointer of a stream that has ended, so the pointer is only handed to the
    // channel and must not be read through here.
    bool plays(Channel channel, SoundStream* stream)
    {
        return stream && TSoundPlayer::GetChannel(channel)->isStreamPlaying(stream);
    }
    // The result stays false when the channel does not run the callback, so false alone does not
    // prove that the stream plays. Tests that need this also check plays() or the source's state.
    bool paused(Channel channel, SoundStream* stream)
    {
        bool result = false;
        TSoundPlayer::GetChannel(channel)->withStream(stream, [&](SoundStream& s) { result = s.isPaused(); });
        return result;
    }

    PhysFsSandbox fs_;
    LogCapture log_;
    LoopbackSoundPlayer sound_;
    SoundSystemAL* system_ = nullptr;
};

TEST_F(SoundPlayerTest, NamedMusicPlaysOnceUntilStopped)
{
    fs_.write("music/theme.ogg", toneOgg(0.5, 440.0));
    TSoundPlayer::PlayMusic("music/theme", true, 0.0);
    SoundStream* first = TSoundPlayer::FindMusic("music/theme");
    ASSERT_TRUE(plays(Channel::Music, first));
    // A second call with a playing name is ignored: the pointer stays the same and only one source
    // is taken.
    TSoundPlayer::PlayMusic("music/theme", true, 0.0);
    EXPECT_EQ(TSoundPlayer::FindMusic("music/theme"), first);
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources - 1);
    settle();
    // A peak above 1000, on a 16-bit scale that ends at 32767, tells a tone from silence; the
    // pause test takes less than 50 as silent.
    EXPECT_GT(peakOf(frame()), 1000);

    // With a fade of 0 the stop is immediate: the entry is gone and the source is back without a
    // frame in between.
    TSoundPlayer::StopMusic("music/theme", 0.0);
    EXPECT_EQ(TSoundPlayer::FindMusic("music/theme"), nullptr);
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources);
    TSoundPlayer::PlayMusic("music/theme", false, 0.0);
    EXPECT_TRUE(plays(Channel::Music, TSoundPlayer::FindMusic("music/theme")));

    // A name whose stream could not be made keeps its entry: it is not tried
    // again until it is stopped.
    TSoundPlayer::PlayMusic("music/later", false, 0.0);
    // The file exists from here on, so the next PlayMusic could succeed. That FindMusic still
    // gives null shows the old entry blocking it; null therefore does not mean that the name is
    // free.
    fs_.write("music/later.ogg", toneOgg(0.5, 440.0));
    TSoundPlayer::PlayMusic("music/later", false, 0.0);
    EXPECT_EQ(TSoundPlayer::FindMusic("music/later"), nullptr);
    TSoundPlayer::StopMusic("music/later", 0.0);
    TSoundPlayer::PlayMusic("music/later", false, 0.0);
    EXPECT_NE(TSoundPlayer::FindMusic("music/later"), nullptr);
}

TEST_F(SoundPlayerTest, OneTrackReplaysAfterItsSilenceWithAOneSecondFadeIn)
{
    // The tone is 1.5 s long and the silence 5 s, so the two measured times cannot be taken for
    // one another.
    fs_.write("music/track.ogg", toneOgg(1.5, 440.0));
    TSoundPlayerXmlParser::ParseLocationMusic(
        "<music><playlist><track path=\"music/track\" silenceTime=\"5\"/></playlist></music>");
    TSoundPlayer::PlayLevelMusic();
    SoundStream* first = TSoundPlayer::GetLevelMusic();
    ASSERT_TRUE(plays(Channel::Music, first));
    settle();

    double played = 0.0;
    // The limit of 3 s makes a track that never ends fail the check below rather than hang the
    // test.
    while (plays(Channel::Music, first) && played < 3.0) {
        frame();
        played += 0.05;
    }
    // The tolerance of 0.2 s is four frames, room for the stream's last buffers to run out.
    EXPECT_NEAR(played, 1.5, 0.2);
    // The update that saw the end counted its frame: the silence is frame
    // time from there on.  The replay's stream may take the freed stream's
    // address, so its start is told by the channel playing again.
    double silent = 0.05;
    while (!plays(Channel::Music, TSoundPlayer::GetLevelMusic()) && silent < 8.0) {
        // The ended stream has given its source back for the whole of the silence, so no source is
        // held between two tracks.
        EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources);
        frame();
        silent += 0.05;
    }
    // The tolerance is just over one frame of 0.05 s, the finest step in which the player can
    // notice that the silence is over.
    EXPECT_NEAR(silent, 5.0, 0.06);
    SoundStream* again = TSoundPlayer::GetLevelMusic();
    ASSERT_TRUE(plays(Channel::Music, again));
    // Ten frames are 0.5 s, half of the one-second fade, so the gain is about 0.5. Another 0.55 s
    // makes 1.05 s, past the end of the fade, where the gain must be exactly 1.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_NEAR(sourceFloat(sourceOf(again), AL_GAIN), 0.5f, 0.03f);
    frames(0.55);
    EXPECT_FLOAT_EQ(sourceFloat(sourceOf(again), AL_GAIN), 1.0f);
}

// The pitch of the left channel: how often it swings between above a quarter
// of its peak and below minus that, a second (the swings in a fade's quiet
// start and the coder's noise stay inside the band).
double hertzOf(const std::vector<int16_t>& samples)
{
    // Samples on the band's edge or inside it count as neither side. Silence has a peak of 0 and
    // no sample beyond the band, so it ends with no swing and the result 0.
    const int band = peakOf(samples) / 4;
    int side = 0, swings = 0;
    size_t first = 0, last = 0;
    // The samples are interleaved left and right; steps of two stay on the left channel.
    for (size_t i = 0; i < samples.size(); i += 2) {
        const int now = samples[i] > band ? 1 : (samples[i] < -band ? -1 : 0);
        if (now == 0 || now == side)
            continue;
        // The first time the signal leaves the band only marks where the measuring starts. Each
        // later change of side is a swing and moves the end mark.
        if (side != 0) {
            ++swings;
            last = i;
        } else {
            first = i;
        }
        side = now;
    }
    // A period has two swings, and an index counts two channels, hence both halvings. With 880
    // swings between indexes that lie 2 * kLoopbackRate apart, the time is 1 s and the result 880
    // / 2 / 1 = 440 Hz. Fewer than two sides seen leaves last at 0 and avoids a division by zero.
    return last > first ? swings / 2.0 / (double(last - first) / 2.0 / kLoopbackRate) : 0.0;
}

// The order is checked by ear: the tracks are an octave apart, and the pitch of the sound between
// two starts tells which one played.
TEST_F(SoundPlayerTest, ThreeTracksEachPlayOnceBeforeAnyRepeats)
{
    fs_.write("music/low.ogg", toneOgg(0.3, 220.0));
    fs_.write("music/mid.ogg", toneOgg(0.3, 440.0));
    fs_.write("music/high.ogg", toneOgg(0.3, 880.0));
    TSoundPlayerXmlParser::ParseLocationMusic(
        "<music><playlist><a path=\"music/low\" silenceTime=\"0\"/><b path=\"music/mid\" silenceTime=\"0\"/>"
        "<c path=\"music/high\" silenceTime=\"0\"/></playlist></music>");
    ASSERT_EQ(TSoundPlayer::GetLevelPlaylist().size(), 3u);
    // mid; mid again (played) then low; low again then high; all played, so
    // the round starts again and high (the last one) may come at once.
    gDraws = {1, 4, 0, 3, 2, 5};
    gDrawCount = 0;
    setRandomSource(&scriptedDraw);

    // The first track starts inside this call and uses the first draw. The count is noted only
    // afterwards, so the loop sees the first change when the second track begins.
    TSoundPlayer::PlayLevelMusic();
    settle();
    // Every start draws: a new draw count means the next track began.
    std::vector<double> heard;
    int draws = gDrawCount;
    std::vector<int16_t> sound;
    // 200 frames are 10 s, far more than three tracks of 0.3 s need, so a missing start ends the
    // loop and fails the size check.
    for (int i = 0; i < 200 && heard.size() < 3; ++i) {
        const std::vector<int16_t> samples = frame();
        sound.insert(sound.end(), samples.begin(), samples.end());
        if (gDrawCount != draws) {
            // What was gathered up to this frame belongs to the track that just ended, so its
            // pitch is taken before the buffer is emptied for the next one.
            heard.push_back(hertzOf(sound));
            sound.clear();
            draws = gDrawCount;
        }
    }
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 440.0, 40.0);
    EXPECT_NEAR(heard[1], 220.0, 40.0);
    EXPECT_NEAR(heard[2], 880.0, 40.0);
    // The fourth start has used the last draw and begun a new round: the played marks were cleared
    // and only high, now playing, is marked again.
    EXPECT_EQ(gDrawCount, 6);
    for (const TSoundPlayer::LevelTrack& track : TSoundPlayer::GetLevelPlaylist())
        EXPECT_EQ(track.played, track.path == "music/high") << track.path;

    // While the level music plays a further call draws but changes nothing.
    SoundStream* playing = TSoundPlayer::GetLevelMusic();
    ASSERT_TRUE(plays(Channel::Music, playing));
    // The draw of 0 names low, the first entry. The count rises to 7, but low is neither started
    // nor marked as played, because the level music is still on.
    gDraws = {0};
    TSoundPlayer::PlayLevelMusic();
    EXPECT_EQ(gDrawCount, 7);
    EXPECT_EQ(TSoundPlayer::GetLevelMusic(), playing);
    EXPECT_FALSE(TSoundPlayer::GetLevelPlaylist()[0].played);
}

TEST_F(SoundPlayerTest, ANewVoiceWaitsForTheLastAndItsEndIsSeenAtTheNextUpdate)
{
    fs_.write("voice/first.ogg", toneOgg(0.3, 440.0));
    fs_.write("voice/second.ogg", toneOgg(0.3, 660.0));
    TSoundPlayer::PlayVoice("voice/first");
    SoundStream* first = TSoundPlayer::GetVoice();
    ASSERT_TRUE(plays(Channel::Voice, first));
    EXPECT_FALSE(TSoundPlayer::IsVoiceFinished());
    // A voice asked for while another plays is dropped, not queued: GetVoice stays on the first,
    // no second source is taken, and the test has to ask for it again after the end.
    TSoundPlayer::PlayVoice("voice/second");
    EXPECT_EQ(TSoundPlayer::GetVoice(), first);
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources - 1);
    settle();

    // The player's Update is left out, so the stream ends on the channel while the player still
    // holds it. The limit of 40 frames is 2 s for a voice of 0.3 s.
    for (int i = 0; i < 40 && plays(Channel::Voice, first); ++i)
        frame(0.05, false);
    ASSERT_FALSE(plays(Channel::Voice, first));
    // The channel is already done but the flag is not: the end shows only after an Update, which
    // also clears the voice pointer.
    EXPECT_FALSE(TSoundPlayer::IsVoiceFinished());
    TSoundPlayer::Update(0.05);
    EXPECT_TRUE(TSoundPlayer::IsVoiceFinished());
    EXPECT_EQ(TSoundPlayer::GetVoice(), nullptr);

    TSoundPlayer::PlayVoice("voice/second");
    EXPECT_TRUE(plays(Channel::Voice, TSoundPlayer::GetVoice()));
    EXPECT_FALSE(TSoundPlayer::IsVoiceFinished());
    // Stopping by hand needs no Update; the flag and the source are right at once.
    TSoundPlayer::StopVoice();
    EXPECT_TRUE(TSoundPlayer::IsVoiceFinished());
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources);
}

// Nothing would ever end a voice that did not start: whoever waits for it
// must not wait for ever.
TEST_F(SoundPlayerTest, AVoiceThatCannotStartCountsAsFinishedAtOnce)
{
    // No such file was written, so the stream cannot be made. The flag must turn true within the
    // call, as no stream is left whose end could set it.
    TSoundPlayer::PlayVoice("voice/missing");
    EXPECT_TRUE(TSoundPlayer::IsVoiceFinished());
    EXPECT_EQ(TSoundPlayer::GetVoice(), nullptr);
    EXPECT_TRUE(log_.contains("TSoundPlayer::PlayVoice() could not start voice \"voice/missing\"", 3));
}

TEST_F(SoundPlayerTest, TenEffectsEndingTogetherAreReleasedOneAnUpdate)
{
    fs_.write("sfx/tick.ogg", toneOgg(0.05, 880.0));
    for (int i = 0; i < 10; ++i)
        TSoundPlayer::PlaySfx("sfx/tick", false);
    ASSERT_EQ(TSoundPlayer::GetSfxCount(), 10u);
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources - 10);
    // Renders a fifth of a second without the player's Update. All ten ticks of 0.05 s are over
    // before the first Update, so their release can be counted one by one.
    EXPECT_GT(peakOf(renderFrames(system_->getDevice(), kLoopbackRate / 5)), 1000);
    // Each Update may release one ended effect, so the count falls 9, 8, 7 and so on to 0. An
    // effect can thus keep its source for some updates after it has gone quiet.
    for (int left = 9; left >= 0; --left) {
        TSoundPlayer::Update(0.02);
        EXPECT_EQ(TSoundPlayer::GetSfxCount(), size_t(left));
    }
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources);

    // Stopping by name deletes every effect of the name at once.
    TSoundPlayer::PlaySfx("sfx/tick", true);
    TSoundPlayer::PlaySfx("sfx/tick", false);
    TSoundPlayer::PlaySfx("sfx/other", false);
    TSoundPlayer::StopSfx("sfx/tick");
    // There is no file for sfx/other, yet its entry counts and can be found: an effect's entry
    // does not depend on whether its sound could be loaded.
    ASSERT_EQ(TSoundPlayer::GetSfxCount(), 1u);
    EXPECT_NE(TSoundPlayer::FindSfx("sfx/other"), nullptr);
}

TEST_F(SoundPlayerTest, TheTrackedEffectReplacesTheLastOneAndEndsByItself)
{
    fs_.write("sfx/tick.ogg", toneOgg(0.05, 880.0));
    TSoundPlayer::PlayTrackedSfx("sfx/tick");
    ASSERT_NE(TSoundPlayer::GetTrackedSfx(), nullptr);
    EXPECT_TRUE(TSoundPlayer::GetTrackedSfx()->hasSource());
    // The one still playing is stopped and deleted: its source comes back.
    TSoundPlayer::PlayTrackedSfx("sfx/tick");
    // Two calls leave one source in use. A tracked effect that was only forgotten, not deleted,
    // would hold a second one.
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources - 1);
    renderFrames(system_->getDevice(), kLoopbackRate / 5);
    TSoundPlayer::Update(0.2);
    EXPECT_EQ(TSoundPlayer::GetTrackedSfx(), nullptr);
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources);

    TSoundPlayer::PlayTrackedSfx("sfx/tick");
    TSoundPlayer::StopTrackedSfx();
    EXPECT_EQ(TSoundPlayer::GetTrackedSfx(), nullptr);
    EXPECT_EQ(system_->freeSources(), SoundSystemAL::kMaxSources);
}

TEST_F(SoundPlayerTest, PausedTwiceResumesWithOneUnPauseAllButTheTrackedEffect)
{
    fs_.write("music/theme.ogg", toneOgg(2.0, 440.0));
    fs_.write("ambience/wind.ogg", toneOgg(2.0, 330.0));
    fs_.write("ambience/logo.ogg", toneOgg(2.0, 550.0));
    fs_.write("voice/line.ogg", toneOgg(2.0, 660.0));
    fs_.write("music/track.ogg", toneOgg(2.0, 220.0));
    fs_.write("sfx/tick.ogg", toneOgg(0.5, 880.0));
    // One sound of each kind. The streams last 2 s and the listed effect loops, so none of them
    // ends by itself during the few frames of the test.
    TSoundPlayer::PlayMusic("music/theme", true, 0.0);
    TSoundPlayer::PlayAmbient("ambience/wind", true, 0.0);
    TSoundPlayer::PlayAmbientLogo("ambience/logo", true, 0.0);
    TSoundPlayer::PlayVoice("voice/line");
    TSoundPlayer::AppendLevelTrack("music/track", 0.0);
    TSoundPlayer::PlayLevelMusic();
    TSoundPlayer::PlaySfx("sfx/tick", true);
    TSoundPlayer::PlayTrackedSfx("sfx/tick");
    frame();
    struct Held {
        Channel channel;
        SoundStream* stream;
    };
    // The named music and the level music share a channel, while the two ambiences sit on
    // different ones though both are found by FindAmbient. Each pointer is therefore kept with the
    // channel to ask.
    const std::vector<Held> streams = {{Channel::Music, TSoundPlayer::FindMusic("music/theme")},
                                       {Channel::Ambient, TSoundPlayer::FindAmbient("ambience/wind")},
                                       {Channel::LogoAmbient, TSoundPlayer::FindAmbient("ambience/logo")},
                                       {Channel::Voice, TSoundPlayer::GetVoice()},
                                       {Channel::Music, TSoundPlayer::GetLevelMusic()}};
    for (const Held& held : streams)
        ASSERT_TRUE(plays(held.channel, held.stream));
    SoundInst* effect = TSoundPlayer::FindSfx("sfx/tick");
    ASSERT_NE(effect, nullptr);

    TSoundPlayer::Pause();
    TSoundPlayer::Pause();
    frame();
    for (const Held& held : streams)
        EXPECT_TRUE(paused(held.channel, held.stream));
    EXPECT_TRUE(effect->isPaused());
    // The tracked effect has played for two frames, 0.1 s of its 0.5 s, so it is still there to be
    // asked. It has no part in a pause.
    EXPECT_FALSE(TSoundPlayer::GetTrackedSfx()->isPaused());
    // Whole lines are compared and counted, because contains() could not tell one line from two. A
    // single line shows that the second Pause did nothing, so pauses do not nest and one UnPause
    // ends them.
    int pauses = 0;
    for (const LoggedLine& line : log_.lines())
        pauses += line.text == "Pause ambients";
    EXPECT_EQ(pauses, 1);
    for (const char* text : {"     Pause ambient", "     Pause logo ambient", "     Pause music", "Pause voice",
                             "Pause level music", "     Pause sfx", "Pause end"})
        EXPECT_TRUE(log_.contains(text, 3)) << text;

    TSoundPlayer::UnPause();
    frame();
    for (const Held& held : streams) {
        EXPECT_FALSE(paused(held.channel, held.stream));
        // The source's own state is checked as well, since paused() would also answer false for a
        // stream that is gone.
        EXPECT_EQ(sourceInt(sourceOf(held.stream), AL_SOURCE_STATE), AL_PLAYING);
    }
    EXPECT_FALSE(effect->isPaused());
    for (const char* text : {"UnPause ambients", "     UnPause ambient", "     UnPause Logo ambient",
                             "     UnPause music", "UnPause voice", "UnPause level music", "     UnPause sfx",
                             "UnPause end"})
        EXPECT_TRUE(log_.contains(text, 3)) << text;
    // Not paused any more: nothing to undo.
    log_.clear();
    TSoundPlayer::UnPause();
    EXPECT_FALSE(log_.contains("UnPause ambients"));
}

TEST_F(SoundPlayerTest, WhatStartsDuringAPauseStartsPausedTheVoiceAtTheNextUpdate)
{
    fs_.write("music/theme.ogg", toneOgg(2.0, 440.0));
    fs_.write("voice/line.ogg", toneOgg(2.0, 660.0));
    fs_.write("sfx/tick.ogg", toneOgg(0.5, 880.0));
    TSoundPlayer::Pause();
    // The call logs an error but still makes the music; it starts held and goes on with UnPause.
    // The effect is treated the same way.
    TSoundPlayer::PlayMusic("music/theme", false, 0.0);
    TSoundPlayer::PlaySfx("sfx/tick", false);
    TSoundPlayer::PlayVoice("voice/line");
    for (const char* text : {"TSoundPlayer::PlayMusic() ERROR! Trying to play music during pause",
                             "TSoundPlayer::PlaySfx() ERROR! Trying to play sfx during pause",
                             "TSoundPlayer::PlayVoice() ERROR! Trying to play voice during pause"})
        EXPECT_TRUE(log_.contains(text, 3)) << text;
    EXPECT_TRUE(paused(Channel::Music, TSoundPlayer::FindMusic("music/theme")));
    EXPECT_TRUE(TSoundPlayer::FindSfx("sfx/tick")->isPaused());
    SoundStream* voice = TSoundPlayer::GetVoice();
    // Only the voice is not held by its own Play call. The next Update does it, and an Update of 0
    // seconds is enough, so no time has to pass.
    EXPECT_FALSE(paused(Channel::Voice, voice));
    TSoundPlayer::Update(0.0);
    EXPECT_TRUE(paused(Channel::Voice, voice));
    EXPECT_TRUE(log_.contains("Pause voice update", 3));
    // Paused output is silent (but for the output's dither).
    settle();
    EXPECT_LT(peakOf(frame()), 50);
    TSoundPlayer::UnPause();
    settle();
    EXPECT_FALSE(paused(Channel::Voice, voice));
    EXPECT_GT(peakOf(frame()), 1000);
}

TEST_F(SoundPlayerTest, VolumesGoToTheirChannelsAndTheTrackedOneFollowsTheLastSetter)
{
    // The tracked channel has no setter of its own here: it takes 0.8 from the voice call and then
    // 0.4 from the later effects call, while the effects and voice volumes stay separate.
    TSoundPlayer::SetSfxVolume(0.3f);
    TSoundPlayer::SetVoiceVolume(0.8f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetChannel(Channel::TrackedSfx)->getMasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetSfxVolume(), 0.3f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetVoiceVolume(), 0.8f);
    TSoundPlayer::SetSfxVolume(0.4f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetChannel(Channel::TrackedSfx)->getMasterVolume(), 0.4f);
    // A channel volume above 1 is cut to 1.0. SetAmbientVolume reaches the ambience channel only,
    // so the logo channel still reads 1.0.
    TSoundPlayer::SetMusicVolume(1.5f);
    TSoundPlayer::SetAmbientVolume(0.25f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetAmbientVolume(), 0.25f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetChannel(Channel::LogoAmbient)->getMasterVolume(), 1.0f);

    // A music track's own volume is not limited to 0..1.
    fs_.write("music/theme.ogg", toneOgg(1.0, 440.0));
    TSoundPlayer::PlayMusic("music/theme", true, 0.0);
    TSoundPlayer::SetMusicTrackVolume("music/theme", 1.5f);
    // Starts at 0 so that the check below also fails if the stream is not found and the callback
    // never runs.
    float volume = 0.0f;
    TSoundPlayer::GetChannel(Channel::Music)->withStream(TSoundPlayer::FindMusic("music/theme"),
                                                         [&](SoundStream& s) { volume = s.getVolume(); });
    EXPECT_FLOAT_EQ(volume, 1.5f);
}

TEST_F(SoundPlayerTest, ScriptsChooseLoopAndFadeByTheirArguments)
{
    fs_.write("music/long.ogg", toneOgg(1.5, 440.0));
    fs_.write("music/short.ogg", toneOgg(0.3, 440.0));
    fs_.write("sfx/tick.ogg", toneOgg(0.5, 880.0));
    lua_State* L = luaL_newstate();
    LuaExports::registerAll(L);
    // The second argument counts by its type: a number is a fade in seconds, true means looping,
    // and the string here gives a sound that does not loop.
    ASSERT_EQ(luaL_dostring(L, "PlayMusic('music/long', 2); PlayMusic('music/short', true);"
                               "PlaySfx('sfx/tick', 'x'); PlaySfx('sfx/tock', true)"),
              0);
    // The state is closed before the checks: the sounds a script starts must not depend on it.
    lua_close(L);
    ASSERT_NE(TSoundPlayer::FindSfx("sfx/tick"), nullptr);
    EXPECT_FALSE(TSoundPlayer::FindSfx("sfx/tick")->isLooping());
    ASSERT_NE(TSoundPlayer::FindSfx("sfx/tock"), nullptr);
    EXPECT_TRUE(TSoundPlayer::FindSfx("sfx/tock")->isLooping());
    SoundStream* faded = TSoundPlayer::FindMusic("music/long");
    SoundStream* looped = TSoundPlayer::FindMusic("music/short");
    ASSERT_TRUE(plays(Channel::Music, faded));
    ASSERT_TRUE(plays(Channel::Music, looped));
    settle();
    frame();
    // The looping music was given no fade time and has its full gain after one frame.
    EXPECT_FLOAT_EQ(sourceFloat(sourceOf(looped), AL_GAIN), 1.0f);
    // One frame and twenty more make 1.05 s of the 2 s fade, a gain of about 0.53, which lies
    // within the tolerance around 0.5.
    frames(1.0);
    EXPECT_NEAR(sourceFloat(sourceOf(faded), AL_GAIN), 0.5f, 0.06f);
    // After 2.05 s the track of 1.5 s has ended, so a number did not make it loop; the one of 0.3
    // s, started with true, has gone round several times.
    frames(1.0);
    EXPECT_FALSE(plays(Channel::Music, faded));
    EXPECT_TRUE(plays(Channel::Music, looped));
}

TEST_F(SoundPlayerTest, AmbienceOfTheLevelLoopsAndStopsWithTheNamedOnes)
{
    fs_.write("ambience/wind.ogg", toneOgg(0.3, 330.0));
    fs_.write("ambience/logo.ogg", toneOgg(2.0, 550.0));
    TSoundPlayerXmlParser::ParseLocationMusic(
        "<music><ambient><loop path=\"ambience/wind\"/></ambient></music>");
    TSoundPlayer::PlayAmbientLogo("ambience/logo", false, 0.0);
    TSoundPlayer::PlayAmbientList(0.0);
    SoundStream* wind = TSoundPlayer::FindAmbient("ambience/wind");
    SoundStream* logo = TSoundPlayer::FindAmbient("ambience/logo");
    ASSERT_TRUE(plays(Channel::Ambient, wind));
    ASSERT_TRUE(plays(Channel::LogoAmbient, logo));
    settle();
    // One second is more than three times the length of the wind file, so it can only still play
    // if it loops. The logo file of 2 s plays once and is not over yet.
    frames(1.0);
    EXPECT_TRUE(plays(Channel::Ambient, wind)) << "the level ambience loops";

    // The logo entry goes with the others while its stream plays on.
    TSoundPlayer::StopAllAmbients(0.0);
    EXPECT_FALSE(plays(Channel::Ambient, wind));
    EXPECT_TRUE(plays(Channel::LogoAmbient, logo));
    EXPECT_EQ(TSoundPlayer::FindAmbient("ambience/logo"), nullptr);
    // StopAllAmbients also empties the level's list, so a later PlayAmbientList has nothing to
    // start until a level's music is parsed again.
    EXPECT_TRUE(TSoundPlayer::GetLevelAmbience().empty());
}

// Plays two level changes against the player's Update: what belongs to the old level leaves its
// list at once, while its stream fades on in the channel.
TEST_F(SoundPlayerTest, ALevelChangeFadesTheLastLevelsSoundOutAndTheNewOneIn)
{
    TSystemSettings::SetCurrentEpisode(1);
    fs_.write("episode01/locations/locationslist.xml",
              "<locations_list><l n=\"hall\" f=\"episode01/locations/hall.xml\"/>"
              "<l n=\"yard\" f=\"episode01/locations/yard.xml\"/></locations_list>");
    fs_.write("episode01/locations/hall.xml", "<level><background/></level>");
    fs_.write("episode01/locations/yard.xml", "<level><background/></level>");
    fs_.write("episode01/locations/musiclist.xml",
              "<music_list><m level=\"hall\" file=\"m/hall.xml\"/><m level=\"yard\" file=\"m/yard.xml\"/>"
              "</music_list>");
    fs_.write("m/hall.xml", "<music><playlist><t path=\"music/hall\" silenceTime=\"1\"/></playlist>"
                            "<ambient><a path=\"ambience/hall\"/></ambient></music>");
    fs_.write("m/yard.xml", "<music><playlist><t path=\"music/yard\" silenceTime=\"1\"/></playlist>"
                            "<ambient><a path=\"ambience/yard\"/></ambient></music>");
    for (const char* name : {"music/hall", "music/yard", "ambience/hall", "ambience/yard", "music/theme"})
        fs_.write(std::string(name) + ".ogg", toneOgg(3.0, 440.0));
    // The levels are read before the playlists, because the music list is matched against the
    // number of levels: entries past it are skipped.
    TLevelsXmlParser::Initialize();
    TLevelsManager::Initialize();
    TSoundPlayerXmlParser::ParsePlaylistList();
    EXPECT_FALSE(log_.contains("not found"));
    TSoundPlayer::PlayMusic("music/theme", true, 0.0);
    SoundStream* theme = TSoundPlayer::FindMusic("music/theme");
    // The log tells each fade the player starts or stops the music with.
    EXPECT_TRUE(log_.contains("TSoundPlayer: music \"music/theme\" starts over 0.00 s", 3));

    // Both steps are needed: the request only notes the level, and applying it raises the change
    // flag that the player's next Update reads.
    auto enter = [](int32_t level) {
        TLevelsManager::RequestLevel(level);
        TLevelsManager::ApplyRequestedLevel();
    };
    auto gainOf = [](SoundStream* stream) { return sourceFloat(sourceOf(stream), AL_GAIN); };
    enter(0);
    frame();
    // The flag stays up until the next request is applied: one restart only.
    TLevelsManager::ApplyRequestedLevel();
    SoundStream* hallMusic = TSoundPlayer::GetLevelMusic();
    SoundStream* hallAmbience = TSoundPlayer::FindAmbient("ambience/hall");
    ASSERT_TRUE(plays(Channel::Music, hallMusic));
    ASSERT_TRUE(plays(Channel::Ambient, hallAmbience));
    // The entry has gone though the stream still fades out, so from here on the theme can be
    // followed only by the pointer taken before the change.
    EXPECT_EQ(TSoundPlayer::FindMusic("music/theme"), nullptr);
    for (int i = 0; i < 5; ++i)
        frame();
    // Five frames after the change are 0.25 s. The theme and the ambience fade over 0.5 s and
    // stand at half, one going down and one up; the level music fades in over 1 s and stands at a
    // quarter.
    EXPECT_NEAR(gainOf(theme), 0.5f, 0.03f);
    EXPECT_NEAR(gainOf(hallAmbience), 0.5f, 0.03f);
    EXPECT_NEAR(gainOf(hallMusic), 0.25f, 0.03f);
    // Makes 0.55 s since the change, just past the 0.5 s fade-out, so the theme must have left its
    // channel.
    frames(0.3);
    EXPECT_FALSE(plays(Channel::Music, theme));
    EXPECT_TRUE(plays(Channel::Music, hallMusic));

    enter(1);
    frame();
    EXPECT_TRUE(log_.contains("TSoundPlayer: level music \"music/hall\" stops over 0.50 s", 3));
    TLevelsManager::ApplyRequestedLevel();
    SoundStream* yardMusic = TSoundPlayer::GetLevelMusic();
    SoundStream* yardAmbience = TSoundPlayer::FindAmbient("ambience/yard");
    ASSERT_TRUE(plays(Channel::Music, yardMusic));
    ASSERT_TRUE(plays(Channel::Ambient, yardAmbience));
    EXPECT_EQ(TSoundPlayer::FindAmbient("ambience/hall"), nullptr);
    // The new level's list replaces the old one; had it been added to it, there would be two
    // tracks.
    ASSERT_EQ(TSoundPlayer::GetLevelPlaylist().size(), 1u);
    EXPECT_EQ(TSoundPlayer::GetLevelPlaylist()[0].path, "music/yard");
    EXPECT_EQ(TSoundPlayer::GetLevelAmbience(), std::vector<std::string>{"ambience/yard"});
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_NEAR(gainOf(hallAmbience), 0.5f, 0.03f);
    EXPECT_NEAR(gainOf(yardAmbience), 0.5f, 0.03f);
    frames(0.3);
    EXPECT_FALSE(plays(Channel::Music, hallMusic));
    EXPECT_FALSE(plays(Channel::Ambient, hallAmbience));
    EXPECT_GT(peakOf(frame()), 1000);

    // These tables are static and outlive the fixture; left filled, they would reach into the
    // tests that follow.
    TSoundPlayerXmlParser::Free();
    TLevelsXmlParser::FreeLocationsXmlFileTexts();
    TLevelsManager::Shutdown();
}

// Needs neither device nor fixture: parsing only fills the player's lists and starts nothing.
TEST(SoundPlayerXmlParserTest, LevelMusicAppendsWhatReadsBeforeAFault)
{
    struct Case {
        const char* text;
        std::vector<std::string> tracks;
        std::vector<std::string> ambience;
        // Whether the parser must report a fault. An empty but well-formed music element is no
        // fault, while a wrong root, a silence that is not a number and text that breaks off are.
        bool logged;
    };
    const Case cases[] = {
        {"<music><playlist><a path=\"m/one\" silenceTime=\"3\"/><b path=\"m/two\" silenceTime=\"0\"/></playlist>"
         "<ambient><x path=\"a/wind\"/></ambient></music>",
         {"m/one", "m/two"}, {"a/wind"}, false},
        {"<music/>", {}, {}, false},
        // The second track lacks its silence: the first stays, the ambience
        // after the fault is not read.
        {"<music><playlist><a path=\"m/one\" silenceTime=\"3\"/><b path=\"m/two\"/></playlist>"
         "<ambient><x path=\"a/wind\"/></ambient></music>",
         {"m/one"}, {}, true},
        {"<sounds><playlist><a path=\"m/one\" silenceTime=\"3\"/></playlist></sounds>", {}, {}, true},
        {"<music><playlist><a path=\"m/one\" silenceTime=\"soon\"/></playlist></music>", {}, {}, true},
        {"", {}, {}, true},
        {"<music><playlist>", {}, {}, true},
    };
    for (const Case& c : cases) {
        // A capture for each case, so that the fault line of one case cannot answer for the next.
        LogCapture log;
        // Empties the lists, so that each case sees only the tracks and ambience of its own text.
        TSoundPlayer::Shutdown();
        TSoundPlayerXmlParser::ParseLocationMusic(c.text);
        std::vector<std::string> tracks;
        for (const TSoundPlayer::LevelTrack& track : TSoundPlayer::GetLevelPlaylist())
            tracks.push_back(track.path);
        EXPECT_EQ(tracks, c.tracks) << c.text;
        EXPECT_EQ(TSoundPlayer::GetLevelAmbience(), c.ambience) << c.text;
        EXPECT_EQ(log.contains("TSoundPlayerXmlParser: could not parse!", 3), c.logged) << c.text;
    }
    TSoundPlayer::Shutdown();
    TSoundPlayerXmlParser::ParseLocationMusic(
        "<music><playlist><a path=\"m/one\" silenceTime=\"3\"/></playlist></music>");
    ASSERT_EQ(TSoundPlayer::GetLevelPlaylist().size(), 1u);
    EXPECT_EQ(TSoundPlayer::GetLevelPlaylist()[0].silenceSeconds, 3.0);
    EXPECT_FALSE(TSoundPlayer::GetLevelPlaylist()[0].played);
    TSoundPlayer::Shutdown();
}

TEST(SoundPlayerXmlParserTest, MusicListFillsOneRecordPerLevelByPosition)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    TSystemSettings::SetCurrentEpisode(1);
    // Sets the table's size by hand in place of a list of locations. Three levels for four entries
    // leave the last one, cellar, without a record.
    TLevelsManager::SetLevelsQuantity(3);
    // Attribute names are not read; entries past the levels, and entries
    // short of an attribute, are logged and skipped.
    fs.write("episode01/locations/musiclist.xml",
             "<music_list><level name=\"hall\" music=\"m/hall.xml\"/><x a=\"yard\" b=\"m/yard.xml\"/>"
             "<level name=\"attic\"/><level name=\"cellar\" music=\"m/hall.xml\"/></music_list>");
    fs.write("m/hall.xml", "<music><ambient><a path=\"a/hall\"/></ambient></music>");
    fs.write("m/yard.xml", "<music/>");
    {
        LogCapture log;
        TSoundPlayerXmlParser::ParsePlaylistList();
        EXPECT_EQ(TSoundPlayerXmlParser::GetRecordsQuantity(), 3);
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("hall"),
                     "<music><ambient><a path=\"a/hall\"/></ambient></music>");
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("yard"), "<music/>");
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("attic"), "");
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("cellar"), "");
        EXPECT_TRUE(log.contains("has 1 attributes, 2 needed", 3));
        EXPECT_TRUE(log.contains("past the 3 levels", 3));
    }

    // A music file that does not open ends the reading: later entries stay
    // empty.
    fs.write("episode01/locations/musiclist.xml",
             "<music_list><l n=\"hall\" m=\"m/gone.xml\"/><l n=\"yard\" m=\"m/yard.xml\"/></music_list>");
    {
        LogCapture log;
        TSoundPlayerXmlParser::ParsePlaylistList();
        // The list itself opened, so the table was cleared before the missing file was met. That
        // is why yard, filled by the reading before, is now empty.
        EXPECT_TRUE(log.contains("TSoundPlayerXmlParser: could not open file \"m/gone.xml\"", 3));
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("yard"), "");
    }

    // A list that does not open leaves the table as it was; one without its
    // root names the fault.
    fs.write("episode01/locations/musiclist.xml", "<music_list><l n=\"yard\" m=\"m/yard.xml\"/></music_list>");
    // Fills yard again, so that the next step can tell a table that was kept from one that was
    // cleared.
    TSoundPlayerXmlParser::ParsePlaylistList();
    fs.remove("episode01/locations/musiclist.xml");
    {
        LogCapture log;
        TSoundPlayerXmlParser::ParsePlaylistList();
        EXPECT_TRUE(log.contains(
            "TSoundPlayerXmlParser: could not open file \"Episode01/Locations/musicList.xml\"", 3));
        // The old text is still there: the list file is opened before the table is cleared, so a
        // missing list costs nothing.
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("yard"), "<music/>");
    }
    fs.write("episode01/locations/musiclist.xml", "<songs/>");
    {
        LogCapture log;
        TSoundPlayerXmlParser::ParsePlaylistList();
        EXPECT_TRUE(log.contains("could not parse file \"Episode01/Locations/musicList.xml\": "
                                 "TiXmlExt::ElementException caught",
                                 3));
        // This time the file did open, so the old records are gone although the wrong root gave no
        // new ones.
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("yard"), "");
    }
    // A list broken part way still gives the entries before the fault.
    fs.write("episode01/locations/musiclist.xml", "<music_list><l n=\"yard\" m=\"m/yard.xml\"/><l n=");
    {
        LogCapture log;
        TSoundPlayerXmlParser::ParsePlaylistList();
        EXPECT_TRUE(
            log.contains("TSoundPlayerXmlParser: could not parse file \"Episode01/Locations/musicList.xml\": ", 3));
        EXPECT_STREQ(TSoundPlayerXmlParser::GetLevelMusic("yard"), "<music/>");
    }
    // The records and the number of levels are static; both go back to empty for the tests after
    // this one.
    TSoundPlayerXmlParser::Free();
    TLevelsManager::SetLevelsQuantity(0);
}

// Runs the player with an opener that yields no device. The calls must keep the player's state
// right all the same, above all the flags that other code waits for.
class SilentSoundPlayerTest : public SoundPlayerTest {
protected:
    // Does not call the base SetUp, which would start the loopback device; start() does the whole
    // set-up.
    void SetUp() override { start(std::make_unique<NoDeviceOpener>()); }
};

TEST_F(SilentSoundPlayerTest, WithoutDeviceEverythingIsSilentAndStable)
{
    EXPECT_FALSE(gIsSoundEnabled);
    log_.clear();
    // The effect is refused because of the engine flag, not because of the missing device: with
    // the flag up again the same call adds an entry even without sound.
    gIsEngineRunning = false;
    TSoundPlayer::PlaySfx("sfx/tick", false);
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 0u);
    gIsEngineRunning = true;
    TSoundPlayer::PlaySfx("sfx/tick", false);
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 1u);

    fs_.write("music/theme.ogg", toneOgg(0.3, 440.0));
    TSoundPlayer::PlayMusic("music/theme", true, 0.0);
    TSoundPlayer::PlayVoice("voice/line");
    // The voice counts as finished at once, as with a missing file, so code that waits for its end
    // goes on.
    EXPECT_TRUE(TSoundPlayer::IsVoiceFinished());
    TSoundPlayer::AppendLevelTrack("music/theme", 0.0);
    TSoundPlayer::PlayLevelMusic();
    TSoundPlayer::PlayTrackedSfx("sfx/tick");
    // The file exists, so only the missing device keeps the stream from being made. The music
    // calls then leave null behind, and the pause calls that follow must cope with it.
    EXPECT_EQ(TSoundPlayer::FindMusic("music/theme"), nullptr);
    EXPECT_EQ(TSoundPlayer::GetLevelMusic(), nullptr);
    TSoundPlayer::Pause();
    TSoundPlayer::UnPause();
    for (int i = 0; i < 5; ++i)
        TSoundPlayer::Update(0.1);
    // Effects without a source count as ended and are released by Update, so the list does not
    // grow in a game that runs without sound.
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 0u);
    EXPECT_EQ(TSoundPlayer::GetTrackedSfx(), nullptr);
    EXPECT_EQ(TSoundPlayer::GetVoice(), nullptr);
    // The missing device was said when the system started: no sound adds a
    // line of its own.
    EXPECT_FALSE(log_.contains("could not start voice"));
    EXPECT_FALSE(log_.contains("SoundMan:"));

    // The volumes are kept for the options file all the same.
    TSoundPlayer::SetMusicVolume(0.3f);
    // The volumes must read back as set although no device plays them.
    TSoundPlayer::SetSfxVolume(0.3f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(TSoundPlayer::GetSfxVolume(), 0.3f);
}

}  // namespace
