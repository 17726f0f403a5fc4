/*
 * Tests the worker of SoundThread: how long it sleeps, how streams pass from fading in to playing
 * to fading out, and when they are deleted. In the fixture tests time is scripted: a pass of the
 * worker ends in a sleep, the test ends that sleep by moving the clock or by an action that
 * interrupts it, and then reads the gains and deletions from the StreamRecord, which outlives its
 * stream. The tests on the real clock check bounds instead of exact gains. The last ones cover
 * SoundSystem, its update order and its instance.
 */
#include "sound/sound_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "fake_sound.h"
#include "sound/sound_system.h"
#include "test_support/log_capture.h"

namespace {

class SoundThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto timing = std::make_unique<ScriptedTiming>();
        // The channel takes over the timing object, so this pointer is good only as long as
        // channel_ lives.
        timing_ = timing.get();
        channel_ = std::make_unique<SoundThread>(std::move(timing));
        // Without this wait the worker's first sleep could be mistaken for the end of a pass that
        // a test has caused.
        ASSERT_TRUE(timing_->waitSleeps(1));
    }

    // Runs an action that wakes the worker and waits for the pass it causes.
    template <typename Action>
    void wake(Action action)
    {
        // The action must really wake the worker. One that does not, such as a second stop() of a
        // stream already fading out, would leave this waiting until it times out and fails.
        ASSERT_TRUE(timing_->afterWake(action));
    }

    // Lets the worker make one pass ms later; returns the sleep it chose.
    int64_t pass(int64_t ms)
    {
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(timing_->pass(ms));
        return timing_->lastSleep();
    }

    // Only for names that can be played: a failed play() does not wake the worker, so wake() would
    // wait in vain.
    SoundStream* play(double fadeIn, const char* name = "music/theme")
    {
        SoundStream* stream = nullptr;
        wake([&] { stream = channel_->play(name, true, fadeIn); });
        return stream;
    }

    // Declared before channel_, so it is built first and destroyed last, and play() has a system
    // to create streams with.
    FakeSoundSystem system_;
    ScriptedTiming* timing_ = nullptr;
    std::unique_ptr<SoundThread> channel_;
};

TEST_F(SoundThreadTest, SleepsByPlayingCountAndIsWokenWhenAStreamIsAdded)
{
    // The sleeps in this test follow 2000 / (playing + 1) in whole milliseconds: 2000 with no
    // stream, then 1000, 666 and 500 with one, two and three.
    EXPECT_EQ(timing_->lastSleep(), 2000);
    SoundStream* a = play(0.0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(system_.recordOf(a)->name, "music/theme");
    EXPECT_TRUE(system_.recordOf(a)->looped);
    // The added stream was updated by the pass its addition started.
    EXPECT_EQ(system_.recordOf(a)->gainsSeen(), std::vector<float>{1.0f});
    EXPECT_EQ(timing_->lastSleep(), 1000);
    play(0.0);
    EXPECT_EQ(timing_->lastSleep(), 666);
    play(0.0);
    EXPECT_EQ(timing_->lastSleep(), 500);
    EXPECT_EQ(pass(2000), 500);
    // One update in each of the three passes caused by play(), and one in the pass just made.
    EXPECT_EQ(system_.recordOf(a)->updates(), 4u);
}

TEST_F(SoundThreadTest, ZeroOrNegativeFadeInPlaysStraightAtMasterVolume)
{
    wake([&] { channel_->setMasterVolume(0.5f); });
    for (double fadeIn : {0.0, -1.0}) {
        SoundStream* s = play(fadeIn);
        EXPECT_FLOAT_EQ(system_.recordOf(s)->lastGain(), 0.5f) << fadeIn;
        // 20 ms is the sleep during a running fade, so another length shows that none was started.
        EXPECT_NE(timing_->lastSleep(), 20) << fadeIn;
        channel_->stop(s, 0.0);
    }
}

TEST_F(SoundThreadTest, FailedPlayReturnsNullAndLeavesTheWorkerAsleep)
{
    const int interrupts = timing_->interrupts();
    EXPECT_EQ(channel_->play("missing", false, 0.0), nullptr);
    EXPECT_EQ(timing_->interrupts(), interrupts);
}

TEST_F(SoundThreadTest, FadeInRisesWithElapsedTimeThenJoinsPlaying)
{
    wake([&] { channel_->setMasterVolume(0.8f); });
    SoundStream* s = play(2.0);
    auto rec = system_.recordOf(s);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.0f);
    EXPECT_EQ(timing_->lastSleep(), 20);
    EXPECT_EQ(pass(500), 20);
    // 0.5 s of 2 s is a quarter of the way, and the master volume scales it: 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.8f * 0.25f);
    EXPECT_EQ(pass(1000), 20);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.8f * 0.75f);
    // Complete: now in playing, updated once in that pass.
    EXPECT_EQ(pass(700), 1000);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.8f);
    // Four passes, four updates: the pass that completes the fade does not update the stream once
    // as fading and once more as playing.
    EXPECT_EQ(rec->updates(), 4u);
    EXPECT_TRUE(channel_->isStreamPlaying(s));
    pass(1000);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.8f);
    EXPECT_EQ(rec->updates(), 5u);
}

TEST_F(SoundThreadTest, FadeOutFallsThenTheWorkerDeletesTheStreamOnce)
{
    SoundStream* s = play(0.0);
    auto rec = system_.recordOf(s);
    wake([&] { channel_->stop(s, 1.0); });
    EXPECT_EQ(timing_->lastSleep(), 20);
    EXPECT_FLOAT_EQ(rec->lastGain(), 1.0f);
    pass(500);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.5f);
    // A stream that is fading out still counts as playing until it is deleted.
    EXPECT_TRUE(channel_->isStreamPlaying(s));
    EXPECT_EQ(pass(500), 2000);
    // At 1 s of 1 s the pass first applies gain 0 and then deletes the stream, so the sound does
    // not break off at an audible level.
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.0f);
    EXPECT_EQ(rec->deletions.load(), 1);
    EXPECT_FALSE(channel_->isStreamPlaying(s));
    // The stale handle is in no list: nothing happens, and nothing is deleted again.
    channel_->stop(s, 0.0);
    channel_->stop(s, 2.0);
    pass(1000);
    EXPECT_EQ(rec->deletions.load(), 1);
}

TEST_F(SoundThreadTest, FadesCountFromTheirOwnStartNotFromTheWorkersLastPass)
{
    // The idle worker has slept 1.5 s when the fade-in comes.
    timing_->advance(1500);
    SoundStream* s = play(2.0);
    auto rec = system_.recordOf(s);
    // Measured from the worker's last pass, 1.5 s of 2 s would already be over and the gain would
    // jump to 0.75.
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.0f);
    pass(500);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.25f);
    pass(1500);
    EXPECT_FLOAT_EQ(rec->lastGain(), 1.0f);
    // Playing now: the worker sleeps a second, the fade-out comes 0.9 s in.
    timing_->advance(900);
    wake([&] { channel_->stop(s, 1.0); });
    // Measured from the last pass, this would be 1 - 0.9 = 0.1.
    EXPECT_FLOAT_EQ(rec->lastGain(), 1.0f);
    pass(500);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.5f);
    // Stopped again 0.2 s after that pass: the new fade starts where the old
    // one is by then, at 0.3.
    timing_->advance(200);
    channel_->stop(s, 3.0);
    pass(300);
    // Level 0.3 is where a 3 s fade-out stands after 2.1 s; 0.3 s later it is at 2.4 of 3 s, which
    // leaves 0.2.
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.2f);
}

TEST_F(SoundThreadTest, StopDuringFadeInStartsFadeOutFromTheReachedLevel)
{
    SoundStream* s = play(2.0);
    auto rec = system_.recordOf(s);
    pass(1000);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.5f);
    // The fade-out takes over at level 0.5, as if 1 of its 2 seconds had passed, so it needs only
    // one more second to finish.
    wake([&] { channel_->stop(s, 2.0); });
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.5f);
    pass(500);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.25f);
    pass(500);
    EXPECT_EQ(rec->deletions.load(), 1);
}

TEST_F(SoundThreadTest, StopAgainWhileFadingOutKeepsTheLevelAtTheNewSpeed)
{
    SoundStream* s = play(0.0);
    auto rec = system_.recordOf(s);
    wake([&] { channel_->stop(s, 2.0); });
    pass(500);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.75f);
    // Elapsed becomes 1 of 4 seconds; the worker is not woken for it.
    const int interrupts = timing_->interrupts();
    channel_->stop(s, 4.0);
    // The running fade already keeps the sleeps at 20 ms, so there is nothing to wake the worker
    // for, and stop() is called without wake().
    EXPECT_EQ(timing_->interrupts(), interrupts);
    // Now 2 of 4 seconds are over, which gives 0.5; the 2 seconds of the next pass complete the
    // fade.
    pass(1000);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.5f);
    pass(2000);
    EXPECT_EQ(rec->deletions.load(), 1);
    EXPECT_FALSE(channel_->isStreamPlaying(s));
}

TEST_F(SoundThreadTest, StopWithoutFadeDeletesAtOnceFromEveryState)
{
    enum class From { Playing, FadingIn, FadingOut };
    for (From from : {From::Playing, From::FadingIn, From::FadingOut}) {
        SoundStream* s = play(from == From::FadingIn ? 3.0 : 0.0);
        if (from == From::FadingOut)
            wake([&] { channel_->stop(s, 3.0); });
        auto rec = system_.recordOf(s);
        const size_t updates = rec->updates();
        // Not wrapped in wake(): a stop without fade deletes the stream before it returns, with no
        // pass of the worker needed.
        channel_->stop(s, 0.0);
        EXPECT_EQ(rec->deletions.load(), 1) << static_cast<int>(from);
        EXPECT_FALSE(channel_->isStreamPlaying(s));
        pass(100);
        EXPECT_EQ(rec->updates(), updates);
        // The idle sleep shows that no list holds the stream any more.
        EXPECT_EQ(timing_->lastSleep(), 2000);
    }
}

TEST_F(SoundThreadTest, StopOfUnknownHandleDoesNothing)
{
    SoundStream* s = play(0.0);
    auto stranger = std::make_shared<StreamRecord>();
    {
        // This stream was never played on the channel and lives on the stack, so the channel may
        // neither delete it nor list it.
        FakeStream never(stranger);
        channel_->stop(&never, 0.0);
        channel_->stop(&never, 1.0);
        channel_->stop(nullptr, 1.0);
        EXPECT_FALSE(channel_->isStreamPlaying(&never));
    }
    EXPECT_EQ(stranger->deletions.load(), 1);  // by its own scope only
    EXPECT_TRUE(channel_->isStreamPlaying(s));
    // The one stream that is playing still sets the sleep, so the refused calls changed no list.
    EXPECT_EQ(pass(100), 1000);
}

TEST_F(SoundThreadTest, StreamsThatEndAreDeletedByTheWorkerInEveryList)
{
    SoundStream* playing = play(0.0);
    SoundStream* fadingIn = play(5.0, "ambience/wind");
    SoundStream* fadingOut = play(0.0, "voice/line");
    // Both fades last 5 s, far longer than the 100 ms pass below, so it is the end of the stream
    // and not of the fade that deletes it.
    wake([&] { channel_->stop(fadingOut, 5.0); });
    for (SoundStream* s : {playing, fadingIn, fadingOut})
        system_.recordOf(s)->ending = true;
    // Fetched before the pass, because recordOf() reads through the stream pointer, which dangles
    // once the worker has deleted the stream.
    auto recs = {system_.recordOf(playing), system_.recordOf(fadingIn),
                 system_.recordOf(fadingOut)};
    EXPECT_EQ(pass(100), 2000);
    for (auto& rec : recs)
        EXPECT_EQ(rec->deletions.load(), 1) << rec->name;
    for (SoundStream* s : {playing, fadingIn, fadingOut})
        EXPECT_FALSE(channel_->isStreamPlaying(s));
    // Destroying the channel must not delete the streams a second time.
    channel_.reset();
    for (auto& rec : recs)
        EXPECT_EQ(rec->deletions.load(), 1) << rec->name;
}

TEST_F(SoundThreadTest, PausedStreamsHoldTheirFadeButPlayingOnesAreStillUpdated)
{
    SoundStream* steady = play(0.0);
    SoundStream* rising = play(2.0, "ambience/birds");
    auto steadyRec = system_.recordOf(steady);
    auto risingRec = system_.recordOf(rising);
    // The handles can be used directly here, as the worker is asleep and deletes streams only
    // during a pass.
    steady->pause();
    rising->pause();
    const size_t risingUpdates = risingRec->updates();
    const size_t steadyUpdates = steadyRec->updates();
    pass(1000);
    pass(1000);
    EXPECT_EQ(risingRec->updates(), risingUpdates);
    EXPECT_EQ(steadyRec->updates(), steadyUpdates + 2);
    // A paused fade still counts as a running fade.
    EXPECT_EQ(timing_->lastSleep(), 20);
    rising->unpause();
    pass(500);
    // 0.5 s of 2 s: the two seconds spent paused do not count, or the fade would be complete by
    // now.
    EXPECT_FLOAT_EQ(risingRec->lastGain(), 0.25f);
    EXPECT_TRUE(channel_->isStreamPlaying(rising));
}

TEST_F(SoundThreadTest, MasterVolumeIsClampedAndMuteSilencesWithoutStoppingUpdates)
{
    struct Case {
        float given;
        float stored;
    };
    // NaN compares false with both bounds, so a clamp made of plain comparisons could let it
    // through; the channel has to store 0 for it.
    for (Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        wake([&] { channel_->setMasterVolume(c.given); });
        EXPECT_FLOAT_EQ(channel_->getMasterVolume(), c.stored) << c.given;
    }
    wake([&] { channel_->setMasterVolume(0.6f); });
    SoundStream* s = play(0.0);
    auto rec = system_.recordOf(s);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.6f);
    wake([&] { channel_->setMute(true); });
    EXPECT_TRUE(channel_->isMuted());
    // While muted the channel reports 0 but keeps the 0.6, which comes back below without being
    // set again.
    EXPECT_FLOAT_EQ(channel_->getMasterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.0f);
    const size_t updates = rec->updates();
    pass(1000);
    // A muted stream is still updated once a pass, only with gain 0.
    EXPECT_EQ(rec->updates(), updates + 1);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.0f);
    wake([&] { channel_->setMute(false); });
    EXPECT_FLOAT_EQ(channel_->getMasterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.6f);
}

TEST_F(SoundThreadTest, StreamVolumeIsClampedAndAppliedAtTheNextUpdate)
{
    SoundStream* s = play(0.0);
    auto rec = system_.recordOf(s);
    channel_->setStreamVolume(s, 1.7f);
    EXPECT_FLOAT_EQ(channel_->getStreamVolume(s), 1.0f);
    channel_->setStreamVolume(s, 0.25f);
    EXPECT_FLOAT_EQ(channel_->getStreamVolume(s), 0.25f);
    // Setting a stream's volume does not wake the worker, so the old gain stands until the next
    // pass.
    EXPECT_FLOAT_EQ(rec->lastGain(), 1.0f);
    pass(1000);
    EXPECT_FLOAT_EQ(rec->lastGain(), 0.25f);
}

TEST_F(SoundThreadTest, ActingOnAStreamTheWorkerDeletedIsRefusedWithoutTouchingIt)
{
    SoundStream* s = play(0.0);
    auto rec = system_.recordOf(s);
    int calls = 0;
    EXPECT_TRUE(channel_->withStream(s, [&](SoundStream& stream) {
        ++calls;
        stream.pause();
    }));
    EXPECT_TRUE(s->isPaused());
    rec->ending = true;
    pass(100);
    ASSERT_EQ(rec->deletions.load(), 1);
    // The handle is dangling now; none of these may dereference it.
    EXPECT_FALSE(channel_->withStream(s, [&](SoundStream&) { ++calls; }));
    // The refused call did not run its action, so the count is still that of the first call.
    EXPECT_EQ(calls, 1);
    LogCapture log;
    channel_->setStreamVolume(s, 0.5f);
    // The volume of a stream that the channel does not hold reads as 0.
    EXPECT_FLOAT_EQ(channel_->getStreamVolume(s), 0.0f);
    EXPECT_TRUE(log.contains("debug check (held) failed", 1));
}

TEST_F(SoundThreadTest, DestroyingTheChannelDeletesEveryStreamMidFade)
{
    SoundStream* playing = play(0.0);
    SoundStream* fadingIn = play(4.0, "ambience/rain");
    SoundStream* fadingOut = play(0.0, "voice/line");
    wake([&] { channel_->stop(fadingOut, 4.0); });
    pass(1000);
    auto recs = {system_.recordOf(playing), system_.recordOf(fadingIn),
                 system_.recordOf(fadingOut)};
    // 1 s of a 4 s fade-out is over, so the stream is in mid-fade when the channel goes.
    EXPECT_FLOAT_EQ(system_.recordOf(fadingOut)->lastGain(), 0.75f);
    // The scripted clock stands still from here on, so the destructor must not wait for a fade to
    // finish.
    channel_.reset();
    for (auto& rec : recs)
        EXPECT_EQ(rec->deletions.load(), 1) << rec->name;
}

// The channel on the real clock: the sleep ends as soon as a stream comes.
TEST(SoundThreadSteady, PlayWakesTheIdleWorkerAtOnce)
{
    FakeSoundSystem system;
    SoundThread channel;
    // Give the worker time to start its 2-second idle sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    SoundStream* s = channel.play("music/theme", false, 0.0);
    ASSERT_NE(s, nullptr);
    auto rec = system.recordOf(s);
    // The 10 s limit keeps a worker that never wakes from hanging the test.
    while (rec->updates() == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Only about 50 ms of the 2 s idle sleep had passed, so a worker that was not woken would take
    // some 1950 ms, well over this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

// On the real clock a fade follows the time since it began: no pass sets a
// gain ahead of it, whenever the worker last woke.
TEST(SoundThreadSteady, FadesFollowTheTimeSinceTheyBegan)
{
    using Clock = std::chrono::steady_clock;
    FakeSoundSystem system;
    SoundThread channel;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const auto waitFor = [](const std::function<bool()>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!done() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Asked once more after the loop, so a condition met right at the deadline still counts.
        return done();
    };

    // The worker is deep in its idle sleep when the fade-in starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Taken before play(), so a time measured from here is never shorter than the fade's own, and
    // the upper bound on the gains holds.
    const auto inStart = Clock::now();
    SoundStream* s = channel.play("music/theme", true, 1.0);
    auto rec = system.recordOf(s);
    ASSERT_TRUE(waitFor([&] { return rec->lastGain() >= 1.0f; }));
    auto gains = rec->gainsSeen();
    // Read after the gains: if a pass comes in between, there are more times than gains, and each
    // gain still has its time.
    auto times = rec->timesSeen();
    for (size_t i = 0; i < gains.size(); ++i) {
        // The fade lasts 1 s, so the gain after t seconds is at most t; the small margin absorbs
        // rounding.
        EXPECT_LE(gains[i], seconds(times[i] - inStart) + 1e-4) << i;
        if (i > 0) {
            EXPECT_GE(gains[i], gains[i - 1]) << i;
        }
    }
    const auto full = times.back();
    EXPECT_GE(seconds(full - inStart), 1.0);
    // The next regular pass is about a second off and the stop comes after 0.4 s, so the gains
    // from this index on belong to the fade-out.
    const size_t inUpdates = gains.size();

    // Playing: the worker sleeps a second between passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const auto outStart = Clock::now();
    channel.stop(s, 0.5);
    ASSERT_TRUE(waitFor([&] { return rec->deletions.load() == 1; }));
    const auto outEnd = Clock::now();
    gains = rec->gainsSeen();
    times = rec->timesSeen();
    for (size_t i = inUpdates; i < gains.size(); ++i) {
        // With a fade of 0.5 s the gain after t seconds is at least 1 - t / 0.5, such as 0.5 after
        // 0.25 s. The start was taken before stop(), which can only lower this bound.
        EXPECT_GE(gains[i], 1.0 - seconds(times[i] - outStart) / 0.5 - 1e-4) << i;
        EXPECT_LE(gains[i], gains[i - 1]) << i;
    }
    EXPECT_GE(seconds(outEnd - outStart), 0.5);
}

TEST(SteadySoundThreadTiming, InterruptEndsTheCurrentOrTheNextSleep)
{
    SteadySoundThreadTiming timing;
    const int64_t t0 = timing.nowMicroseconds();
    EXPECT_FALSE(timing.sleep(std::chrono::milliseconds(5)));
    EXPECT_GE(timing.nowMicroseconds() - t0, 5000);

    // Nobody is sleeping yet, so the interruption has to be kept for the sleep that follows.
    timing.interrupt();
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(timing.sleep(std::chrono::seconds(30)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The interruption was used up by that sleep.
    EXPECT_FALSE(timing.sleep(std::chrono::milliseconds(1)));

    start = std::chrono::steady_clock::now();
    std::thread sleeper([&] { EXPECT_TRUE(timing.sleep(std::chrono::seconds(30))); });
    // Gives the thread time to fall asleep. If it is late, the interruption waits for it and the
    // result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timing.interrupt();
    sleeper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Main-thread calls on handles race the worker deleting ended streams.
TEST(SoundThreadSteady, HandlesStaySafeWhileTheWorkerDeletesEndingStreams)
{
    FakeSoundSystem system;
    SoundThread channel;
    std::vector<SoundStream*> handles;
    std::vector<std::shared_ptr<StreamRecord>> recs;
    // Fades keep the worker passing every 20 ms; the streams end one after another.
    for (int i = 0; i < 6; ++i) {
        handles.push_back(channel.play("voice/" + std::to_string(i), false, i % 2 ? 5.0 : 0.0));
        // The handle can still be read through here: endAfter is negative until the next line sets
        // it, so the worker has no reason yet to delete the stream.
        recs.push_back(system.recordOf(handles.back()));
        // The limits are 1, 3, 5, 7, 9 and 11 updates, which spreads the deletions over many
        // passes.
        recs.back()->endAfter = 2 * i + 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool anyHeld = true;
    while (anyHeld && std::chrono::steady_clock::now() < deadline) {
        anyHeld = false;
        for (SoundStream* h : handles) {
            // The |= does not short-circuit, so every handle is tried in each round, including
            // those whose streams are already deleted.
            anyHeld |= channel.withStream(h, [](SoundStream& s) {
                s.pause();
                s.setVolume(0.5f);
                s.unpause();
            });
            // Setting the master volume wakes the worker, which brings passes, and so deletions,
            // close to the calls on the handles.
            channel.setMasterVolume(0.9f);
        }
    }
    EXPECT_FALSE(anyHeld);
    for (auto& rec : recs)
        EXPECT_EQ(rec->deletions.load(), 1) << rec->name;
}

// Adds its id to a shared list when the system updates it, so the list shows the order in which
// the channels were called.
class OrderedThread : public SoundThread {
public:
    OrderedThread(std::vector<int>* log, int id) : log_(log), id_(id) {}
    void onSystemUpdate() override { log_->push_back(id_); }

private:
    std::vector<int>* log_;
    int id_;
};

TEST(SoundSystem, UpdatesChannelsInRegistrationOrderThenItself)
{
    std::vector<int> order;
    FakeSoundSystem system;
    EXPECT_EQ(SoundSystem::instance(), &system);
    {
        OrderedThread first(&order, 1);
        auto second = std::make_unique<OrderedThread>(&order, 2);
        OrderedThread third(&order, 3);
        system.update();
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(system.updateImplCalls(), 1);
        // A destroyed channel leaves the list by itself.
        second.reset();
        order.clear();
        system.update();
        EXPECT_EQ(order, (std::vector<int>{1, 3}));
    }
    order.clear();
    system.update();
    EXPECT_TRUE(order.empty());
    // The system updates itself on each call, including the last one, when no channel was left.
    EXPECT_EQ(system.updateImplCalls(), 3);
}

TEST(SoundSystem, InstanceIsNullWithoutASystemAndChannelsOutliveIt)
{
    LogCapture log;
    auto system = std::make_unique<FakeSoundSystem>();
    auto channel = std::make_unique<SoundThread>();
    SoundStream* s = channel->play("music/theme", true, 0.0);
    // Fetched while the system exists; the shared record then outlives both the system and the
    // stream.
    auto rec = system->recordOf(s);
    system.reset();
    EXPECT_EQ(SoundSystem::instance(), nullptr);
    EXPECT_TRUE(log.contains("debug check (soundSystem_) failed", 1));
    // Without a system nothing can be played; the unlinked channel still ends cleanly.
    EXPECT_EQ(channel->play("music/other", true, 0.0), nullptr);
    channel.reset();
    // The channel deletes the stream, although the system that created it is already gone.
    EXPECT_EQ(rec->deletions.load(), 1);
}

} // namespace
