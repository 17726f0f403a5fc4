/*
 * Tests how SoundMan answers a request for a sound by name, with the default resource when nothing
 * can be loaded and with a loader's sound when a file is there. Each test starts with a newly
 * initialized manager that holds a default sound. Files come from a PhysFsSandbox, and a sound's
 * length stands for the contents it was loaded from.
 */
#include "sound/sound_man.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_sound.h"
#include "sound/sound_thread.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// A sound whose length is the size of the data it was loaded from.
class SizedSound : public DummySound {
public:
    SizedSound(const std::string& name, float length) : DummySound(name), length_(length) {}
    float getLength() const override { return length_; }

private:
    float length_;
};

class SoundManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoundMan::initialize();
        SoundMan::instance()->setDefaultResource(new DummySound("default"));
    }
    void TearDown() override { SoundMan::shutdown(); }

    // Members are built in this order and destroyed in reverse, so a sound system exists for the
    // channel's whole life.
    FakeSoundSystem system_;
    SoundThread channel_{std::make_unique<ScriptedTiming>()};
};

TEST_F(SoundManTest, WithoutLoadersEverySoundIsTheSilentDefault)
{
    LogCapture log;
    Sound* sound = SoundMan::instance()->loadResource("SFX/sfx_button_click");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound, SoundMan::instance()->getDefaultResource());
    EXPECT_EQ(sound->getName().getGroupName(), "default");
    EXPECT_TRUE(log.contains("SoundMan: resource \"SFX/sfx_button_click\" load failed. Replacing with default", 2));
    std::unique_ptr<SoundInst> inst(sound->createInst(&channel_));
    inst->play();
    EXPECT_FALSE(inst->hasSource());
}

TEST_F(SoundManTest, LoadsOncePerNameAndReloadKeepsTheHeldSound)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("sfx/click.ogg", std::string(10, 'x'));
    SoundMan::instance()->registerLoader(
        "ogg",
        [](const char* name, const uint8_t*, uint32_t size) -> Sound* {
            return new SizedSound(name, static_cast<float>(size));
        },
        nullptr);
    LogCapture log;
    // Backslash, capitals and the missing leading slash are evened out to "/sfx/click", so the
    // three spellings used in this test reach one sound.
    IntrusivePtr<Sound> held(SoundMan::instance()->loadResource("SFX\\Click"));
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held.get(), SoundMan::instance()->getDefaultResource());
    EXPECT_EQ(held->getName().getGroupName(), "/sfx/click");
    EXPECT_FLOAT_EQ(held->getLength(), 10.0f);
    EXPECT_EQ(SoundMan::instance()->loadResource("/sfx/click"), held.get());

    fs.write("sfx/click.ogg", std::string(20, 'y'));
    SoundMan::instance()->reloadResource("/sfx/click");
    EXPECT_EQ(SoundMan::instance()->loadResource("sfx/click"), held.get());
    EXPECT_EQ(held->getName().getGroupName(), "/sfx/click");
    // The file holds 20 bytes by now, yet the length stays 10: a reload keeps the object, and with
    // it the pointers others hold.
    EXPECT_FLOAT_EQ(held->getLength(), 10.0f);
    // The manager's reference goes with shut-down; ours stays good.
    EXPECT_EQ(held->getRefCount(), 2);
    SoundMan::shutdown();
    EXPECT_EQ(held->getRefCount(), 1);
    // TearDown shuts the manager down again, so it needs one to exist.
    SoundMan::initialize();
}

} // namespace
