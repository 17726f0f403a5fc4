/*
 * Tests the OpenAL sound system, its effects and its streams on a loopback device, where playback
 * moves on only as a test renders frames. Most tests encode a tone, load it from memory or from a
 * sandboxed file system, start it, render some time and then look at source state, queued buffers,
 * pool size and log lines. Ended effects and used-up stream buffers are dealt with in update(), so
 * the order of render and update calls is part of what each test checks.
 */
#include "sound_al/sound_system_al.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loopback.h"
#include "sound/sound_man.h"
#include "sound_al/ogg_memory_reader.h"
#include "sound_al/ogg_writer.h"
#include "sound_al/sound_al.h"
#include "sound_al/sound_inst_al.h"
#include "sound_al/sound_stream_al.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// A tone file of `seconds` at the loopback rate.
std::string toneOgg(double seconds, int channels = 1)
{
    // Half amplitude peaks near 16384 in 16-bit samples, far above the 1000 that the tests take as
    // proof of sound.
    return OggWriter::encode(OggWriter::tone(long(seconds * kLoopbackRate), channels, kLoopbackRate, 440.0, 0.5f),
                             channels, kLoopbackRate);
}

// The pointer borrows the string's storage, so the string must outlive its use and stay unchanged
// meanwhile.
const uint8_t* bytesOf(const std::string& data)
{
    return reinterpret_cast<const uint8_t*>(data.data());
}

// Gives each test a sandboxed file system, a log capture and a fresh system on a loopback device.
// The capture is a member and so exists before SetUp() builds the system, which lets tests check
// the lines logged at startup.
class SoundAlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        system_ = std::make_unique<SoundSystemAL>(std::make_unique<LoopbackOpener>());
        ASSERT_TRUE(system_->isInitialized());
    }
    void TearDown() override { system_.reset(); }

    std::vector<int16_t> render(double seconds)
    {
        return renderFrames(system_->getDevice(), long(seconds * kLoopbackRate));
    }

    // Null when the system refuses the data; otherwise the counted pointer keeps the sound for as
    // long as the test holds it.
    IntrusivePtr<SoundAL> load(const std::string& data, const char* name = "tone")
    {
        return IntrusivePtr<SoundAL>(system_->loadFromOgg(name, bytesOf(data), uint32_t(data.size())));
    }

    // The null channel means that no master volume or worker is involved. The cast relies on a
    // SoundAL making instances of type SoundInstAL.
    std::unique_ptr<SoundInstAL> instOf(SoundAL* sound)
    {
        return std::unique_ptr<SoundInstAL>(static_cast<SoundInstAL*>(sound->createInst(nullptr)));
    }

    // A stream over a file of the sandbox with a small decode area.
    std::unique_ptr<SoundStreamAL> stream(const std::string& path, bool looped, unsigned chunk)
    {
        PHYSFS_File* file = PHYSFS_openRead(path.c_str());
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(file, nullptr) << path;
        // Three buffers of up to `chunk` bytes each. In 16-bit mono a chunk of 4096 bytes is 2048
        // frames.
        return std::make_unique<SoundStreamAL>(*system_, file, looped, 3, chunk);
    }

    PhysFsSandbox fs_;
    LogCapture log_;
    std::unique_ptr<SoundSystemAL> system_;
};

// Without a device the system must still be usable: creating streams and loading data give null,
// sounds resolve to a silent default, and playing that default takes no source. Both files exist
// and are valid, so the missing device is the only reason for the nulls.
TEST(SoundSystemAlNoDevice, StaysSilentWithoutStreamsOrLoader)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("music/theme.ogg", toneOgg(0.5));
    fs.write("sfx/click.ogg", toneOgg(0.1));
    LogCapture log;
    SoundSystemAL system(std::make_unique<NoDeviceOpener>());
    EXPECT_FALSE(system.isInitialized());
    EXPECT_TRUE(log.contains("SoundSystemAL: can't open software device. Trying hardware", 4));
    EXPECT_TRUE(log.contains("SoundSystemAL: can't open any device", 3));
    EXPECT_EQ(system.createStream("music/theme", true), nullptr);
    const std::string data = toneOgg(0.1);
    EXPECT_EQ(system.loadFromOgg("x", bytesOf(data), uint32_t(data.size())), nullptr);

    // Every sound, present or not and however often asked for, is the
    // silent default without a line of its own: the device's absence was
    // said once.
    for (const char* name : {"sfx/click", "SFX/click", "sfx/missing", "sfx/click"})
        EXPECT_EQ(SoundMan::instance()->loadResource(name), SoundMan::instance()->getDefaultResource()) << name;
    // Counted after four lookups: the two lines from startup must be the only ones that mention a
    // device, so a message repeated for each sound would raise the count.
    const std::vector<LoggedLine> lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LoggedLine& line) { return line.text.find("device") != std::string::npos; }),
              2)
        << "the software device, then any device";
    EXPECT_FALSE(log.contains("SoundMan")) << "a line for a sound";

    Sound* sound = SoundMan::instance()->loadResource("sfx/click");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound, SoundMan::instance()->getDefaultResource());
    EXPECT_NE(dynamic_cast<DummySound*>(sound), nullptr);
    EXPECT_EQ(sound->getName().getGroupName(), "default");
    EXPECT_EQ(sound->getLength(), 0.0f);
    std::unique_ptr<SoundInst> inst(sound->createInst(nullptr));
    inst->play();
    EXPECT_FALSE(inst->hasSource());
}

// The loopback opener turns down the first, software attempt, so each test of this fixture also
// goes through the fallback to the second one. The log lines show both steps.
TEST_F(SoundAlTest, PoolsSourcesAndDecodesTheBuiltInDefault)
{
    EXPECT_TRUE(log_.contains("SoundSystemAL: can't open software device. Trying hardware", 4));
    EXPECT_TRUE(log_.contains("SoundSystemAL: device '", 6));
    EXPECT_TRUE(log_.contains("OpenAL: 32 sources pooled", 6));
    EXPECT_EQ(system_->freeSources(), 32u);

    auto* fallback = dynamic_cast<SoundAL*>(SoundMan::instance()->getDefaultResource());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->getName().getGroupName(), "default");
    // 20096 samples at 22050 a second last about 0.911 s.
    EXPECT_NEAR(fallback->getLength(), 20096.0 / 22050.0, 1e-4);

    // A file that loads, and one that is no Ogg Vorbis at all.
    fs_.write("sfx/click.ogg", toneOgg(0.25, 2));
    fs_.write("sfx/broken.ogg", "not a sound");
    // Mixed case on purpose: the lookup has to find the lower-case file name with its extension
    // added.
    Sound* click = SoundMan::instance()->loadResource("SFX/Click");
    ASSERT_NE(dynamic_cast<SoundAL*>(click), nullptr);
    EXPECT_NE(click, fallback);
    EXPECT_NEAR(click->getLength(), 0.25, 1e-3);
    // The very same default object is expected, not a copy, which is why the pointers are
    // compared.
    EXPECT_EQ(SoundMan::instance()->loadResource("sfx/broken"), fallback);
    EXPECT_TRUE(log_.contains("resource \"sfx/broken\" load failed. Replacing with default", 2));
}

TEST_F(SoundAlTest, StreamOpensTheLowerCaseNameWithOggAppended)
{
    fs_.write("music/premise_of_thrill.ogg", toneOgg(0.5));
    std::unique_ptr<SoundStream> found(system_->createStream("Music/Premise_of_Thrill", false));
    EXPECT_NE(found, nullptr);
    // A stream takes its source when it is created, before any update, and gives it back when it
    // is destroyed.
    EXPECT_EQ(system_->freeSources(), 31u);
    found.reset();
    EXPECT_EQ(system_->freeSources(), 32u);

    // Cleared so that only the lines of the failed open are examined. Lower levels are the graver
    // ones here, so an absent file may leave nothing at level 3 or below.
    log_.clear();
    EXPECT_EQ(system_->createStream("Music/Absent", false), nullptr);
    for (const LoggedLine& line : log_.lines())
        EXPECT_GT(line.level, 3) << line.text;
}

// Each seek starts at position 4 of 10 bytes. A refused seek returns -1 and must leave the
// position at 4, and an accepted one lands within 0 to 10.
TEST(OggMemoryReader, FailedSeeksLeaveThePositionInsideTheData)
{
    const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* name;
        long from;  // position before the seek
        ogg_int64_t offset;
        int whence;
        int result;
        long position;  // tell afterwards
    };
    // The size itself is refused from the start but reached from the end: SEEK_SET to 10 fails,
    // while SEEK_END by 0 gives 10. The offset 2^33 would become 0 if cut to 32 bits and would
    // then pass as valid, so the range check has to use the full width.
    const Case cases[] = {
        {"start to the size", 4, 10, SEEK_SET, -1, 4},
        {"start to the last byte", 4, 9, SEEK_SET, 0, 9},
        {"start below 0", 4, -1, SEEK_SET, -1, 4},
        {"start beyond 32 bits", 4, ogg_int64_t(1) << 33, SEEK_SET, -1, 4},
        {"end by 0", 4, 0, SEEK_END, 0, 10},
        {"end back 3", 4, -3, SEEK_END, 0, 7},
        {"end past it", 4, 1, SEEK_END, -1, 4},
        {"end before the start", 4, -11, SEEK_END, -1, 4},
        {"current forward", 4, 3, SEEK_CUR, 0, 7},
        {"current past the end", 4, 6, SEEK_CUR, -1, 4},
        {"current before the start", 4, -5, SEEK_CUR, -1, 4},
        {"unknown whence", 4, 0, 42, -1, 4},
    };
    for (const Case& c : cases) {
        OggMemoryReader reader(data, sizeof data);
        reader.position = data + c.from;
        EXPECT_EQ(OggMemoryReader::seek(&reader, c.offset, c.whence), c.result) << c.name;
        EXPECT_EQ(OggMemoryReader::tell(&reader), c.position) << c.name;
        // A read after it copies only what lies inside.
        uint8_t out[16] = {};
        const size_t got = OggMemoryReader::read(out, 1, sizeof out, &reader);
        // The request for 16 bytes is cut to what is left: from position 7 it gives 3 bytes, from
        // 10 none.
        EXPECT_EQ(got, size_t(10 - c.position)) << c.name;
        // At position 10 nothing is read, and data[10] would lie past the array.
        if (got > 0) {
            EXPECT_EQ(out[0], data[c.position]) << c.name;
        }
    }
    // Closing moves the reader back to the start; it does not stay at 6.
    OggMemoryReader reader(data, sizeof data);
    reader.position = data + 6;
    EXPECT_EQ(OggMemoryReader::close(&reader), 0);
    EXPECT_EQ(OggMemoryReader::tell(&reader), 0);
}

// Three outcomes are told apart: an announced length too big for one buffer refuses the load, one
// that is merely too long is cut to the decoded audio, and one that is too short gives a sound of
// length zero.
TEST_F(SoundAlTest, LengthsBeyondOneBufferFailTheLoadAndBadAudioLeavesSilence)
{
    // Long enough for several audio pages.
    const std::string good = toneOgg(8.0);
    // The last page claims 2^40 samples, where 32-bit arithmetic would wrap,
    // or so many that the byte count overflows 64 bits.  Overflowed, the
    // count of a stereo file that claims 2^62 and one second of frames comes
    // out as four bytes a frame of that second, small enough to load: every
    // build, not only a checked one, sees the load that should be refused.
    struct Claim {
        int64_t frames;
        int channels;
    };
    const std::string stereo = toneOgg(8.0, 2);
    for (const Claim claim : {Claim{int64_t(1) << 40, 1}, Claim{int64_t(7277816993535752704), 1}, Claim{INT64_MAX, 1},
                              Claim{(int64_t(1) << 62) + kLoopbackRate, 2}, Claim{INT64_MAX, 2}}) {
        // The granule position of the last page states the stream's total length, so changing that
        // page alone alters the announced length and leaves the audio packets as they were.
        const std::string huge =
            rewritePages(claim.channels == 2 ? stereo : good, [claim](size_t i, size_t count, std::string& page) {
                if (i + 1 == count)
                    setGranule(page, claim.frames);
            });
        EXPECT_EQ(load(huge), nullptr) << claim.frames << " frames of " << claim.channels << " channels";
    }

    // An effect whose last page claims 268,435,455 samples keeps only what
    // its packets decode to.
    const std::string claiming = rewritePages(good, [](size_t i, size_t count, std::string& page) {
        if (i + 1 == count)
            setGranule(page, 268435455);
    });
    log_.clear();
    // The claim is 536,870,910 bytes of 16-bit mono, which still fits a signed 32-bit size, so the
    // load goes ahead and the length comes from the 8 s that were decoded.
    IntrusivePtr<SoundAL> real = load(claiming, "claiming");
    ASSERT_NE(real, nullptr);
    EXPECT_NEAR(real->getLength(), 8.0f, 0.05f);
    EXPECT_TRUE(log_.contains("Ogg file \"claiming\" announces", 3));

    // The last page claims fewer samples than the one before it ends with:
    // the decoder hands out more than the announced length.
    const std::string damaged = rewritePages(good, [](size_t i, size_t count, std::string& page) {
        if (i + 1 == count)
            setGranule(page, 1000);
    });
    log_.clear();
    IntrusivePtr<SoundAL> silent = load(damaged);
    // This load succeeds, unlike the huge claims: the caller gets a valid sound that holds no
    // audio, plus an error in the log.
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(log_.contains("Error while decoding ogg file", 2));
    EXPECT_EQ(silent->getLength(), 0.0f);
}

// Three effects share the pool: one that ends, one that is paused and one that loops. Only the
// ended one may lose its source and its place in the live list.
TEST_F(SoundAlTest, EndedEffectLeavesTheLiveListWhilePausedAndLoopingOnesStay)
{
    IntrusivePtr<SoundAL> shortSound = load(toneOgg(0.2));
    IntrusivePtr<SoundAL> longSound = load(toneOgg(1.0));
    ASSERT_NE(shortSound, nullptr);
    ASSERT_NE(longSound, nullptr);
    auto ending = instOf(shortSound.get());
    auto paused = instOf(longSound.get());
    auto looping = instOf(shortSound.get());
    looping->setLooping(true);
    for (auto* inst : {ending.get(), paused.get(), looping.get()})
        inst->play();
    // Each playing effect holds one source, so 32 - 3 = 29 are free.
    EXPECT_EQ(system_->freeSources(), 29u);
    EXPECT_GT(peakOf(render(0.1)), 1000);

    // Together with the 0.1 s above this makes 0.4 s: the 0.2 s effect is over, its looping twin
    // has wrapped around, and the 1.0 s effect is in mid-sound.
    render(0.3);
    paused->pause();
    // The source of an ended effect returns to the pool here, not at the moment it falls silent.
    system_->update();
    EXPECT_FALSE(ending->hasSource());
    EXPECT_FALSE(system_->isLive(*ending));
    EXPECT_EQ(ending->getPosition(), 0.0f);
    EXPECT_TRUE(looping->hasSource());
    EXPECT_TRUE(system_->isLive(*looping));
    EXPECT_TRUE(paused->isPaused());
    EXPECT_TRUE(system_->isLive(*paused));
    const float where = paused->getPosition();
    EXPECT_NEAR(where, 0.4f, 0.05f);

    // Left running, the paused effect would now be near 0.9 s, so an equal position proves that it
    // stood still.
    render(0.5);
    system_->update();
    EXPECT_TRUE(system_->isLive(*paused));
    EXPECT_FLOAT_EQ(paused->getPosition(), where);
    EXPECT_EQ(system_->freeSources(), 30u);

    // Made and deleted without playing: pool and list untouched.
    instOf(longSound.get()).reset();
    EXPECT_EQ(system_->freeSources(), 30u);
    // Deleting an instance that loops or is paused must also return its source, which brings the
    // pool from 30 back to 32.
    looping.reset();
    paused.reset();
    EXPECT_EQ(system_->freeSources(), 32u);
}

// Each case plays for 0.5 s, acts, lets time pass and plays again; the source offset then shows
// where playback took up.
TEST_F(SoundAlTest, PlayResumesRestartsOrStartsWhereRewound)
{
    IntrusivePtr<SoundAL> sound = load(toneOgg(2.0));
    ASSERT_NE(sound, nullptr);
    struct Case {
        const char* name;
        std::function<void(SoundInstAL&)> between;  // after 0.5 s of playing
        float startsAt;                             // seconds, right after the next play
    };
    // A pause keeps the position at 0.5 s and a stop drops it to 0. In the last case the start is
    // expected at 1.0 s, half of the 2.0 s tone, so a rewind made while stopped has to last until
    // the next play.
    const Case cases[] = {
        {"pause, play", [](SoundInstAL& i) { i.pause(); }, 0.5f},
        {"stop, play", [](SoundInstAL& i) { i.stop(); }, 0.0f},
        {"stop, rewind 0.5, play",
         [](SoundInstAL& i) {
             i.stop();
             i.rewind(0.5f);
         },
         1.0f},
    };
    for (const Case& c : cases) {
        auto inst = instOf(sound.get());
        inst->play();
        render(0.5);
        c.between(*inst);
        // Time that passes between the action and the next play must not count; if it did, the
        // paused case would start at 0.75 s.
        render(0.25);
        inst->play();
        ASSERT_TRUE(inst->getSource()) << c.name;
        EXPECT_NEAR(sourceFloat(*inst->getSource(), AL_SEC_OFFSET), c.startsAt, 0.02f) << c.name;
        EXPECT_EQ(sourceInt(*inst->getSource(), AL_SOURCE_STATE), AL_PLAYING) << c.name;
    }
}

TEST_F(SoundAlTest, PlayWithEverySourceBusyDoesNothing)
{
    IntrusivePtr<SoundAL> sound = load(toneOgg(0.5));
    ASSERT_NE(sound, nullptr);
    std::vector<std::unique_ptr<SoundInstAL>> busy;
    for (int i = 0; i < 32; ++i) {
        busy.push_back(instOf(sound.get()));
        busy.back()->play();
        ASSERT_TRUE(busy.back()->hasSource());
    }
    // With all 32 sources held, play() must fail quietly: the instance gets no source and does not
    // enter the live list either.
    auto extra = instOf(sound.get());
    extra->play();
    EXPECT_FALSE(extra->hasSource());
    EXPECT_FALSE(system_->isLive(*extra));
    EXPECT_EQ(system_->createStream("music/theme", true), nullptr);
}

// The same short file runs in both modes. Looped, a single refill has to wrap around the end of
// the file as often as needed to fill its chunk; unlooped, it stops at the end and leaves a
// smaller buffer.
TEST_F(SoundAlTest, ShortFileLoopedFillsTheChunkBackToBackUnloopedPlaysOnce)
{
    const long frames = 5000;  // 10,000 bytes of mono, under one chunk
    fs_.write("music/short.ogg",
              OggWriter::encode(OggWriter::tone(frames, 1, kLoopbackRate, 441.0, 0.5f), 1, kLoopbackRate));
    for (bool looped : {true, false}) {
        log_.clear();
        // A chunk of 65,536 bytes takes six whole copies of 10,000 bytes and 5,536 bytes of a
        // seventh, so the first refill already crosses the loop point six times.
        auto s = stream("music/short.ogg", looped, 65536);
        ASSERT_TRUE(s->update(1.0f));
        const ALuint source = *s->getSource();
        EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
        // One update fills one buffer only, even though the stream has three.
        EXPECT_EQ(sourceInt(source, AL_BUFFERS_QUEUED), 1);
        const ALint first = bufferInt(s->getBuffers()[0], AL_SIZE);
        if (looped) {
            EXPECT_EQ(first, 65536) << "copies fill the whole chunk";
            EXPECT_TRUE(log_.contains("Stream: looped", 7));
            // Played across several loop points, with refills on the way.
            std::vector<int16_t> heard;
            for (int i = 0; i < 8; ++i) {
                const auto part = render(0.25);
                heard.insert(heard.end(), part.begin(), part.end());
                ASSERT_TRUE(s->update(1.0f));
            }
            // Zero crossings and the codec's edges give a few zeros; a gap
            // would be thousands.
            EXPECT_LT(longestSilence(heard), 64u) << "a gap at a loop point";
        } else {
            EXPECT_EQ(first, frames * 2) << "one short buffer";
            // The file has been read to its end, yet update() has to return true until the queued
            // buffer has been heard.
            EXPECT_TRUE(s->update(1.0f)) << "still playing its one buffer";
            EXPECT_EQ(sourceInt(source, AL_BUFFERS_QUEUED), 1);
            // The extra 0.05 s takes playback safely past the end of the buffer, so the next
            // update sees a stopped source and nothing left to queue.
            render(double(frames) / kLoopbackRate + 0.05);
            EXPECT_FALSE(s->update(1.0f));
        }
    }
}

TEST_F(SoundAlTest, StarvedStreamPlaysAgainAndPausesAreCounted)
{
    fs_.write("music/theme.ogg", toneOgg(3.0));
    auto s = stream("music/theme.ogg", false, 4096);
    // The volume passed to update() becomes the gain of the source.
    ASSERT_TRUE(s->update(0.5f));
    const ALuint source = *s->getSource();
    EXPECT_FLOAT_EQ(sourceFloat(source, AL_GAIN), 0.5f);
    // One buffer of 2048 frames runs dry well within 0.5 s.
    render(0.5);
    // OpenAL stops a source by itself once it has played its whole queue; that is not the end of
    // this 3 s file.
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
    ASSERT_TRUE(s->update(1.0f));
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    // Playing a stopped source starts at the head of its queue, so the used buffer must be taken
    // off before the restart, or its 2048 frames would be heard twice.
    EXPECT_EQ(sourceInt(source, AL_BUFFERS_QUEUED), 1) << "what played before is not played again";
    EXPECT_GT(peakOf(render(0.05)), 1000);

    // Pauses nest: two calls need two unpauses, so the first unpause below leaves the source
    // paused.
    s->pause();
    s->pause();
    EXPECT_TRUE(s->isPaused());
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    ASSERT_TRUE(s->update(1.0f)) << "refills go on while paused";
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    s->unpause();
    EXPECT_TRUE(s->isPaused());
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PAUSED);
    // Past the short fade that pausing makes.
    EXPECT_LT(peakOf(render(0.1), 1000), 50);
    s->unpause();
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
}

// update() must not mistake a source that has never started for one that has finished, or a line
// paused early would be lost before anyone heard it.
TEST_F(SoundAlTest, StreamPausedBeforeItStartsKeepsItsDataUntilUnpausedAndPlayed)
{
    // A voice line that fits one refill, paused before its first update.
    const long frames = 5000;
    fs_.write("voice/line.ogg",
              OggWriter::encode(OggWriter::tone(frames, 1, kLoopbackRate, 441.0, 0.5f), 1, kLoopbackRate));
    auto s = stream("voice/line.ogg", false, 65536);
    s->pause();
    const ALuint source = *s->getSource();
    // The first update queues the whole line; the later ones find the file at its end and must
    // keep reporting the stream as alive.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s->update(1.0f)) << "update " << i;
        EXPECT_LT(peakOf(render(0.2)), 50);
    }
    EXPECT_EQ(sourceInt(source, AL_BUFFERS_QUEUED), 1);
    // unpause() starts the source itself, without waiting for the next update.
    s->unpause();
    EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_TRUE(s->update(1.0f));
    const auto heard = render(double(frames) / kLoopbackRate + 0.05);
    EXPECT_GT(peakOf(heard), 1000);
    EXPECT_FALSE(s->update(1.0f)) << "finished once played";
}

// The three buffers are filled in turn, 0 1 2 0 1 2 0, so the seventh refill overwrites the first
// buffer, and the sizes left at the end show the order.
TEST_F(SoundAlTest, SeventhRefillFillsTheFirstBuffer)
{
    // Six full refills of 4096 bytes and a seventh of 1000 bytes end the data.
    const long frames = (6 * 4096 + 1000) / 2;
    fs_.write("music/seven.ogg",
              OggWriter::encode(OggWriter::tone(frames, 1, kLoopbackRate, 300.0, 0.5f), 1, kLoopbackRate));
    auto s = stream("music/seven.ogg", false, 4096);
    int updates = 0;
    // Each short render lets buffers run out between updates. The limit of 200 ends the loop if
    // the stream never reports that it is done, and the check after it then fails.
    while (s->update(1.0f) && updates < 200) {
        render(0.02);
        ++updates;
    }
    EXPECT_LT(updates, 200);
    const std::vector<ALuint>& buffers = s->getBuffers();
    ASSERT_EQ(buffers.size(), 3u);
    // The short seventh refill sits in buffer 0, while buffers 1 and 2 still have the full size
    // from the fifth and sixth.
    EXPECT_EQ(bufferInt(buffers[0], AL_SIZE), 1000);
    EXPECT_EQ(bufferInt(buffers[1], AL_SIZE), 4096);
    EXPECT_EQ(bufferInt(buffers[2], AL_SIZE), 4096);
}

// Creation can fail before or after a source was obtained. In both cases the counts of free
// sources and live buffers must come out as they were before the call.
TEST_F(SoundAlTest, StreamThatCannotStartGivesBackItsBuffersAndSource)
{
    fs_.write("music/theme.ogg", toneOgg(0.5));
    fs_.write("music/text.ogg", "plain text, no Ogg pages here");
    struct Case {
        const char* name;
        bool takeEverySource;
        const char* message;
        int level;
    };
    const Case cases[] = {
        {"no free source", true, "SoundStreamAL: there are no available sources", 3},
        {"not Ogg", false, "SoundStreamAL: error while opening ogg file", 2},
    };
    for (const Case& c : cases) {
        std::vector<ALuint> taken;
        // Empties the pool for the first case only; in the second `taken` stays empty and the
        // failure comes from the file's contents.
        while (c.takeEverySource && system_->freeSources() > 0)
            taken.push_back(*system_->takeSource());
        // Measured after the pool was emptied: 0 in the first case, 32 in the second.
        const size_t free = system_->freeSources();
        const int buffers = liveBuffers();
        log_.clear();
        EXPECT_EQ(system_->createStream(c.takeEverySource ? "music/theme" : "music/text", true), nullptr) << c.name;
        EXPECT_TRUE(log_.contains(c.message, c.level)) << c.name;
        EXPECT_EQ(system_->freeSources(), free) << c.name;
        EXPECT_EQ(liveBuffers(), buffers) << c.name;
        // Handed back by the test, since no instance owns them; the next case needs a free source
        // to get as far as opening its file.
        for (ALuint source : taken)
            system_->releaseSource(source);
    }
}

// A looped stream goes back to the start when its data ends. If that yields no samples it has to
// give up, or update() would restart the file without end.
TEST_F(SoundAlTest, LoopedStreamWhoseRestartYieldsNothingEnds)
{
    // Headers that open, then nothing but a damaged page: every restart
    // decodes no sample.
    const std::string damaged = rewritePages(toneOgg(0.3), [](size_t i, size_t, std::string& page) {
        // The first two pages carry the headers and stay intact, so creating the stream succeeds
        // and the trouble shows only while decoding.
        if (i >= 2)
            page[page.size() - 3] ^= 0x5A;
    });
    fs_.write("music/empty.ogg", damaged);
    std::unique_ptr<SoundStream> s(system_->createStream("music/empty", true));
    ASSERT_NE(s, nullptr);
    // This result is left open; what counts is that the stream reports its end by the second
    // update.
    s->update(1.0f);
    EXPECT_FALSE(s->update(1.0f));
}

}  // namespace
