// A device that gives fewer sources than the pool asks for.  OpenAL Soft
// reads its configuration once per process, so this has a program of its own
// whose configuration limits every device to 20 sources.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "loopback.h"
#include "sound/sound_man.h"
#include "sound_al/ogg_writer.h"
#include "sound_al/sound_al.h"
#include "sound_al/sound_system_al.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Named before anything calls OpenAL; the test writes it before it opens the
// first device.
const std::filesystem::path kConf =
    std::filesystem::temp_directory_path() / ("corvel-alsoft-20-" + std::to_string(getpid()) + ".conf");
const bool kTwentySources = setenv("ALSOFT_CONF", kConf.c_str(), 1) == 0;

TEST(SoundSystemAlSources, TwentySourcesArePooledAndTheTwentyFirstFindsNone)
{
    ASSERT_TRUE(kTwentySources);
    std::ofstream(kConf) << "[general]\nsources = 20\n";
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("music/theme.ogg",
             OggWriter::encode(OggWriter::tone(kLoopbackRate, 1, kLoopbackRate, 440.0, 0.5f), 1, kLoopbackRate));
    LogCapture log;
    SoundSystemAL system(std::make_unique<LoopbackOpener>());
    std::filesystem::remove(kConf);
    ASSERT_TRUE(system.isInitialized());
    EXPECT_TRUE(log.contains("OpenAL: 20 sources pooled", 6));
    EXPECT_EQ(system.freeSources(), 20u);

    Sound* sound = SoundMan::instance()->getDefaultResource();
    std::vector<std::unique_ptr<SoundInst>> playing;
    for (int i = 0; i < 20; ++i) {
        playing.emplace_back(sound->createInst(nullptr));
        playing.back()->play();
        EXPECT_TRUE(playing.back()->hasSource()) << i;
    }
    std::unique_ptr<SoundInst> extra(sound->createInst(nullptr));
    extra->play();
    EXPECT_FALSE(extra->hasSource());
    EXPECT_EQ(system.createStream("music/theme", true), nullptr);
    EXPECT_TRUE(log.contains("SoundStreamAL: there are no available sources", 3));
}

}  // namespace
