// OpenAL streams and effects with a channel's worker thread.

#include <gtest/gtest.h>

#include <memory>

#include "loopback.h"
#include "sound/fake_sound.h"
#include "sound/sound_man.h"
#include "sound/sound_thread.h"
#include "sound_al/ogg_writer.h"
#include "sound_al/sound_al.h"
#include "sound_al/sound_inst_al.h"
#include "sound_al/sound_stream_al.h"
#include "sound_al/sound_system_al.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Runs a channel's worker thread against a loopback device, with scripted timing in place of the
// real clock, so each test decides when the worker wakes and how much time it sees pass.
class SoundAlChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        system_ = std::make_unique<SoundSystemAL>(std::make_unique<LoopbackOpener>());
        ASSERT_TRUE(system_->isInitialized());
        auto timing = std::make_unique<ScriptedTiming>();
        // The thread takes ownership of the timing below, so the plain pointer is fetched before
        // the move and is good only while channel_ lives.
        timing_ = timing.get();
        channel_ = std::make_unique<SoundThread>(std::move(timing));
        ASSERT_TRUE(timing_->waitSleeps(1));
    }
    void TearDown() override
    {
        // The channel goes first, so its worker has ended before the system it plays through is
        // destroyed.
        channel_.reset();
        system_.reset();
    }

    // A failed ASSERT here returns from this helper only, not from the test, so callers check what
    // their action produced.
    template <typename Action>
    void wake(Action action)
    {
        ASSERT_TRUE(timing_->afterWake(action));
    }
    void pass(int64_t ms) { ASSERT_TRUE(timing_->pass(ms)); }

    PhysFsSandbox fs_;
    LogCapture log_;
    std::unique_ptr<SoundSystemAL> system_;
    ScriptedTiming* timing_ = nullptr;
    std::unique_ptr<SoundThread> channel_;
};

// An effect's gain is its own volume times the channel's, 0.8 * 0.5 = 0.4, but a change of the
// master volume reaches the source only through the system's update(). The unchanged 0.8 in
// between pins that down.
TEST_F(SoundAlChannelTest, MasterVolumeReachesAPlayingEffectAtTheNextUpdate)
{
    Sound* sound = SoundMan::instance()->getDefaultResource();
    std::unique_ptr<SoundInst> inst(sound->createInst(channel_.get()));
    inst->setLooping(true);
    inst->play();
    inst->setVolume(0.8f);
    const ALuint source = *static_cast<SoundInstAL*>(inst.get())->getSource();
    EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.8f);
    wake([&] { channel_->setMasterVolume(0.5f); });
    EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.8f);
    system_->update();
    EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.4f);
}

TEST_F(SoundAlChannelTest, MusicStreamsOnTheWorkerAtTheChannelsVolume)
{
    fs_.write("music/theme.ogg",
              OggWriter::encode(OggWriter::tone(3 * kLoopbackRate, 2, kLoopbackRate, 330.0, 0.5f), 2, kLoopbackRate));
    SoundStream* stream = nullptr;
    wake([&] { stream = channel_->play("Music/Theme", true, 0.0); });
    ASSERT_NE(stream, nullptr);
    const ALuint source = *static_cast<SoundStreamAL*>(stream)->getSource();
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    // A tone of amplitude 0.5 peaks near 16384 in 16-bit samples, so 1000 tells music from silence
    // with a wide margin.
    EXPECT_GT(peakOf(renderFrames(system_->getDevice(), kLoopbackRate / 2)), 1000);

    // Unlike the effect above, the stream gets its new gain from the worker's pass, with no call
    // of system_->update().
    wake([&] { channel_->setMasterVolume(0.25f); });
    EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.25f);
    // Several seconds of passes: the looped file keeps playing.
    for (int i = 0; i < 12; ++i) {
        // Rendering uses up queued audio and the pass then lets the worker refill it. Twelve
        // rounds of half a second make 6 s, so the 3 s file must wrap around.
        renderFrames(system_->getDevice(), kLoopbackRate / 2);
        pass(500);
    }
    EXPECT_TRUE(channel_->isStreamPlaying(stream));
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_TRUE(log_.contains("Stream: looped", 7));

    // With a fade time of 0.0 the source is back in the pool as soon as stop() returns.
    channel_->stop(stream, 0.0);
    EXPECT_EQ(system_->freeSources(), 32u);
}

TEST_F(SoundAlChannelTest, LoopedStreamThatDecodesNothingEndsAndTheChannelGoesOn)
{
    // The audio pages are damaged: the headers open, no sample decodes.
    std::string ogg = OggWriter::encode(OggWriter::tone(kLoopbackRate, 1, kLoopbackRate, 440.0, 0.5f), 1,
                                        kLoopbackRate);
    // Pages 0 and 1 stay whole, as they hold the headers; this relies on encode() flushing those
    // before any audio.
    fs_.write("music/broken.ogg", rewritePages(ogg, [](size_t i, size_t, std::string& page) {
                  if (i >= 2)
                      page[page.size() - 3] ^= 0x5A;
              }));
    fs_.write("music/theme.ogg", ogg);
    SoundStream* broken = nullptr;
    wake([&] { broken = channel_->play("music/broken", true, 0.0); });
    ASSERT_NE(broken, nullptr);
    pass(1000);
    EXPECT_FALSE(channel_->isStreamPlaying(broken));
    // A whole file started on the same channel shows that the worker survived the stream that
    // ended.
    SoundStream* theme = nullptr;
    wake([&] { theme = channel_->play("music/theme", true, 0.0); });
    EXPECT_TRUE(channel_->isStreamPlaying(theme));
}

// A channel and an effect that outlive the sound system, as static ones do
// when the process exits without shutting sound down: the stream and the
// effect's source go with the system, while it still stands, and what is
// left reaches nothing of it (AddressSanitizer sees any use of the freed
// system).
TEST_F(SoundAlChannelTest, AChannelAndAnEffectThatOutliveTheSystemLetGoOfItFirst)
{
    fs_.write("music/theme.ogg",
              OggWriter::encode(OggWriter::tone(kLoopbackRate, 2, kLoopbackRate, 330.0, 0.5f), 2, kLoopbackRate));
    SoundStream* stream = nullptr;
    wake([&] { stream = channel_->play("music/theme", true, 0.0); });
    ASSERT_NE(stream, nullptr);
    std::unique_ptr<SoundInst> inst(SoundMan::instance()->getDefaultResource()->createInst(channel_.get()));
    inst->setLooping(true);
    inst->play();
    ASSERT_TRUE(static_cast<SoundInstAL*>(inst.get())->getSource());

    // The reverse of the order in TearDown(), which later finds both pointers empty and does
    // nothing.
    system_.reset();
    EXPECT_FALSE(channel_->isStreamPlaying(stream));
    EXPECT_FALSE(static_cast<SoundInstAL*>(inst.get())->getSource());
    EXPECT_EQ(channel_->play("music/theme", true, 0.0), nullptr);
    inst.reset();
    channel_.reset();
}

}  // namespace
