/*
 * Tests sounds and the instances created from them: dummy instances stay silent, a volume is
 * clamped before it is applied, and an instance keeps its sound alive by a reference. The fixture
 * supplies a channel on a scripted clock, and small subclasses expose what a test has to observe,
 * such as a destruction or the applied gain.
 */
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_sound.h"
#include "sound/sound_thread.h"

namespace {

// A sound that tells when it is destroyed and whose length is its data size.
class TrackedSound : public DummySound {
public:
    TrackedSound(const std::string& name, float length, bool* destroyed = nullptr)
        : DummySound(name), length_(length), destroyed_(destroyed)
    {
    }
    ~TrackedSound() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }
    float getLength() const override { return length_; }

private:
    float length_;
    // May be null; otherwise the flag has to outlive the sound, since the destructor writes to it.
    bool* destroyed_;
};

// Records the gain that setVolumeImpl would apply.
class GainInst : public DummySoundInst {
public:
    using DummySoundInst::DummySoundInst;
    void setVolumeImpl(float volume) override { applied = getChannel()->getMasterVolume() * volume; }
    // A clamped volume times a clamped master cannot be negative, so -1 means that nothing was
    // applied yet.
    float applied = -1.0f;
};

class SoundTest : public ::testing::Test {
protected:
    FakeSoundSystem system_;
    SoundThread channel_{std::make_unique<ScriptedTiming>()};
};

TEST_F(SoundTest, DummyInstancesAreSilentAndStoppedAtOnce)
{
    IntrusivePtr<Sound> sound(new DummySound("default"));
    EXPECT_FLOAT_EQ(sound->getLength(), 0.0f);
    std::unique_ptr<SoundInst> inst(sound->createInst(&channel_));
    ASSERT_TRUE(dynamic_cast<DummySoundInst*>(inst.get()));
    EXPECT_EQ(inst->getChannel(), &channel_);
    EXPECT_EQ(inst->getSound(), sound.get());
    inst->setLooping(true);
    inst->play();
    // Whatever was set before, a dummy counts as stopped after play(): it neither loops nor has a
    // source.
    EXPECT_FALSE(inst->isLooping());
    EXPECT_FALSE(inst->hasSource());
    EXPECT_FALSE(inst->isPaused());
    inst->pause();
    EXPECT_FALSE(inst->isPaused());
    inst->rewind(0.5f);
    inst->setVolume(2.0f);
    EXPECT_FLOAT_EQ(inst->getVolume(), 1.0f);
    inst->stop();
    EXPECT_FALSE(inst->hasSource());
}

TEST_F(SoundTest, SetVolumeClampsThenAppliesTheChannelsMasterVolume)
{
    channel_.setMasterVolume(0.4f);
    IntrusivePtr<Sound> sound(new DummySound("sfx/click"));
    GainInst inst(&channel_, sound.get());
    EXPECT_FLOAT_EQ(inst.getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(inst.getPosition(), 0.0f);
    struct Case {
        float given, stored;
    };
    // For the last case the applied gain is 0.4 * 0.5 = 0.2, while getVolume() still returns 0.5
    // without the master volume.
    for (Case c : {Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}}) {
        inst.setVolume(c.given);
        EXPECT_FLOAT_EQ(inst.getVolume(), c.stored) << c.given;
        EXPECT_FLOAT_EQ(inst.applied, 0.4f * c.stored) << c.given;
    }
}

TEST_F(SoundTest, SoundLivesWhileAnyInstanceHoldsIt)
{
    bool destroyed = false;
    IntrusivePtr<Sound> sound(new TrackedSound("sfx/bell", 1.5f, &destroyed));
    std::unique_ptr<SoundInst> a(sound->createInst(&channel_));
    std::unique_ptr<SoundInst> b(sound->createInst(&channel_));
    // One reference is held here and one by each of the two instances.
    EXPECT_EQ(sound->getRefCount(), 3);
    sound.reset();
    a->setVolume(0.2f);
    a.reset();
    EXPECT_FALSE(destroyed);
    // The 0.2 set on the other instance did not reach this one: volume belongs to the instance,
    // not to the sound.
    EXPECT_FLOAT_EQ(b->getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(b->getSound()->getLength(), 1.5f);
    b.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(SoundTest, AssignTakesTheNameOnly)
{
    // Both sounds live on the stack, so no IntrusivePtr may hold them: the last one released would
    // delete the object.
    TrackedSound first("sfx/first", 1.0f);
    TrackedSound second("sfx/second", 2.0f);
    first.assign(second);
    EXPECT_EQ(first.getName(), Name<Sound>("sfx/second"));
    EXPECT_EQ(first.getName().getGroupName(), "sfx/second");
    EXPECT_FLOAT_EQ(first.getLength(), 1.0f);
}

} // namespace
