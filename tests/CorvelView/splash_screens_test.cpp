// The splash screens on the device, played through the game-state machine:
// the list read by position, a picture and a video each shown full screen
// with its sound on the logo channel, skips, durations, and the way on to
// the start-up state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CorvelView/GameStates/SplashScreens/game_start_screen_view.h"
#include "CorvelView/SplashScreensXmlParser/splash_screens_xml_parser.h"
#include "game_state_render_fixture.h"
#include "test_support/log_capture.h"
#include "video/ogv_writer.h"
#include "video/video_man.h"

namespace P = TSplashScreensXmlParser;

namespace {

const char kList[] = "splashscreens/splashscreens.xml";

// One splash element with its four parts, the named three in the given order.
std::string splash(const std::string& name, const std::string& sound, const std::string& type,
                   const std::string& duration)
{
    return "<splash><picture n=\"" + name + "\"/><screen_sound v=\"" + sound + "\"/><screen_type v=\"" + type +
           "\"/><screen_duration v=\"" + duration + "\"/></splash>";
}

int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// Within a video's colour error of (r, g, b).
bool near(uint32_t argb, int r, int g, int b)
{
    return std::abs(channel(argb, 16) - r) < 24 && std::abs(channel(argb, 8) - g) < 24 &&
           std::abs(channel(argb, 0) - b) < 24;
}

// Which of the test pattern's first frames the left half's colour is, or -1.
int patternFrame(uint32_t argb)
{
    for (uint32_t frame = 0; frame < 5; ++frame) {
        const OgvWriter::Rgb c = OgvWriter::defaultPixel(frame, 0, 0, 64);
        if (near(argb, c.r, c.g, c.b))
            return int(frame);
    }
    return -1;
}

class SplashScreensTest : public GameStateRenderFixture {
protected:
    SplashScreensTest() : GameStateRenderFixture(GameState::SplashScreens) {}
    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        P::Shutdown();
        // Each test starts the program's splashes from the first.
        TGameStartScreenView::Restart();
    }
    void TearDown() override
    {
        GameStateRenderFixture::TearDown();
        P::Shutdown();
    }

    void list(const std::string& splashes) { fs_.write(kList, "<splash_screens>" + splashes + "</splash_screens>"); }
    // The state is entered as at program start.
    void start()
    {
        model().RequestState(GameState::SplashScreens, 0);
        step(0.0);
    }
    // One frame of the loop: the videos, then the game.
    void step(double seconds)
    {
        VideoMan::existing()->update(seconds);
        game().Update(seconds);
    }
    void press()
    {
        TInputListener::Instance().onLeftButtonDown(*window_, 500, 400);
    }
    int count(const std::string& text) const
    {
        int n = 0;
        for (const LoggedLine& line : log_.lines())
            n += line.level == 3 && line.text == text;
        return n;
    }

    LogCapture log_;
};

TEST_F(SplashScreensTest, RecordsAreReadByPositionWithTheNamedPartsInAnyOrder)
{
    const std::string kLongest(249, 'n');
    fs_.write(kList,
              "<splash_screens>"
              "<a><img file=\"splashscreens/logo\" extra=\"x\"/><screen_duration s=\"1.5\"/>"
              "<screen_type t=\"Picture\"/><screen_sound s=\"sfx/logo\"/></a>"
              + splash("splashscreens/reel", "", "Video", "2") + splash("x", "", "video", "0.25") +
              splash(kLongest, kLongest, "Picture", "1") + "</splash_screens>");
    P::Initialize();
    struct Expected {
        const char* name;
        const char* sound;
        int32_t isPicture;
        int32_t noSound;
        double duration;
    };
    // The longest name and sound that fit their 250-character fields.
    const Expected table[] = {{"splashscreens/logo", "sfx/logo", 1, 0, 1.5},
                              {"splashscreens/reel", "", 0, 1, 2.0},
                              {"x", "", 1, 1, 0.25},
                              {kLongest.c_str(), kLongest.c_str(), 1, 0, 1.0}};
    for (int32_t i = 0; i < 4; ++i) {
        const TSplashScreenParameters* record = P::GetSplashScreenParameters(i);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_STREQ(record->name, table[i].name) << i;
        EXPECT_STREQ(record->sound, table[i].sound) << i;
        EXPECT_EQ(record->isPicture, table[i].isPicture) << i << ": only \"Video\" exactly is a video";
        EXPECT_EQ(record->noSound, table[i].noSound) << i;
        EXPECT_DOUBLE_EQ(record->duration, table[i].duration) << i;
    }
    EXPECT_EQ(P::GetSplashScreenParameters(3)->broken, 0);
    EXPECT_EQ(P::GetSplashScreenParameters(4), nullptr);
    EXPECT_EQ(P::GetSplashScreenParameters(-1), nullptr);

    // The text is kept: a changed file is not read again until Shutdown.
    list(splash("other", "", "Video", "1"));
    P::Initialize();
    EXPECT_STREQ(P::GetSplashScreenParameters(0)->name, "splashscreens/logo");
    P::Shutdown();
    P::Initialize();
    EXPECT_STREQ(P::GetSplashScreenParameters(0)->name, "other");
}

TEST_F(SplashScreensTest, AListWithoutItsRootOrFileGivesNoRecord)
{
    fs_.write(kList, "<splashes>" + splash("a", "", "Video", "1") + "</splashes>");
    P::Initialize();
    EXPECT_EQ(P::GetSplashScreenParameters(0), nullptr);
    EXPECT_TRUE(log_.contains("TSplashScreensXmlParser: could not parse file \"/SplashScreens/SplashScreens.xml\": "
                              "TiXmlExt::ElementException caught",
                              3));
    P::Shutdown();
    fs_.write(kList, "<splash_screens><a>");
    P::Initialize();
    EXPECT_EQ(P::GetSplashScreenParameters(0), nullptr);
    EXPECT_TRUE(log_.contains("TSplashScreensXmlParser: could not parse file \"/SplashScreens/SplashScreens.xml\": ", 3));
    P::Shutdown();
    // Without the file anywhere (the sample content has one).
    fs_.remove(kList);
    ASSERT_NE(PHYSFS_unmount((std::string(std::getenv("CORVEL_SOURCE_DIR")) + "/content").c_str()), 0);
    P::Initialize();
    EXPECT_EQ(P::GetSplashScreenParameters(0), nullptr);
    EXPECT_TRUE(log_.contains("TSplashScreensXmlParser: could not open file \"/SplashScreens/SplashScreens.xml\"", 3));
}

TEST_F(SplashScreensTest, APictureThenAVideoShowFullScreenWithTheirSoundsAndLeadToStartUp)
{
    list("");
    solid("splashscreens/logo", 64, 48, 0xFF2080E0u);
    OgvWriter::Options video;
    video.width = 64;
    video.height = 48;
    video.frames = 30;
    fs_.write("splashscreens/reel.ogv", OgvWriter::encode(video));
    list(splash("splashscreens/logo", "sfx/logo_chime", "Picture", "5") +
         splash("splashscreens/reel", "sfx/reel_hum", "Video", "0.5"));

    start();
    ASSERT_EQ(model().GetCurrentState(), GameState::SplashScreens);
    EXPECT_TRUE(log_.contains("Loading Image/Video \"splashscreens/logo\"", 3));
    EXPECT_EQ(window_->getNumRenderStages(), 1u);
    EXPECT_EQ(count("Starting sound \"sfx/logo_chime\""), 1) << "a picture's sound starts at its first update";
    step(0.1);
    EXPECT_EQ(count("Starting sound \"sfx/logo_chime\""), 1) << "once";
    const d3d9test::Image picture = frame("splash_picture");
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{512, 384}, std::pair{1023, 767}})
        EXPECT_EQ(picture.pixel(x, y), 0xFF2080E0u) << x << "," << y;

    // A press skips the picture and stops its sound; the leave stops it again.
    press();
    step(0.1);
    EXPECT_EQ(count("Skip splash image"), 1);
    EXPECT_EQ(count("Stopping sound \"sfx/logo_chime\""), 1);
    EXPECT_EQ(model().GetRequestedState(), GameState::SplashScreens);
    EXPECT_EQ(model().IsReloadRequested(), 1);
    EXPECT_EQ(TInputListener::WasLeftButtonPressed(), 0) << "the controller cleared the frame's input";

    // The video's sound waits for its first decoded frame.
    game().Update(0.0);
    EXPECT_EQ(count("Stopping sound on shutdown \"sfx/logo_chime\""), 1);
    EXPECT_TRUE(log_.contains("Loading Image/Video \"splashscreens/reel\"", 3));
    EXPECT_FALSE(VideoMan::existing()->hasFrame("splashscreens/reel"));
    EXPECT_EQ(count("Starting sound \"sfx/reel_hum\""), 0);
    step(0.05);
    ASSERT_TRUE(VideoMan::existing()->hasFrame("splashscreens/reel"));
    EXPECT_EQ(count("Starting sound \"sfx/reel_hum\""), 1);
    const d3d9test::Image reel = frame("splash_video");
    EXPECT_GE(patternFrame(reel.pixel(200, 384)), 0) << std::hex << reel.pixel(200, 384);
    EXPECT_TRUE(near(reel.pixel(800, 384), 255, 255, 255)) << std::hex << reel.pixel(800, 384);

    // Its duration, not the video's length, ends it; past the last splash
    // the screen stays empty and the next update goes on to start-up.
    for (int i = 0; i < 5; ++i)
        step(0.1);
    EXPECT_EQ(count("Switching to the next splash screen"), 1);
    game().Update(0.0);
    EXPECT_EQ(count("Stopping sound on shutdown \"sfx/reel_hum\""), 1);
    EXPECT_EQ(window_->getNumRenderStages(), 0u);
    EXPECT_EQ(VideoMan::existing()->getNumVideos(), 0u) << "the leave unloaded the unused video";
    EXPECT_EQ(count("Switching to start loading"), 1);
    EXPECT_EQ(model().GetRequestedState(), GameState::Startup);
}

TEST_F(SplashScreensTest, ASplashWhoseTimeRunsOutEndsWithoutItsSoundOrSkip)
{
    list("");
    solid("splashscreens/logo", 8, 8, 0xFF808080u);
    list(splash("splashscreens/logo", "sfx/never", "Picture", "0") +
         splash("splashscreens/logo", "", "Picture", "0.2"));
    start();
    EXPECT_EQ(count("Switching to the next splash screen"), 1) << "duration 0 ends at the first update";
    EXPECT_EQ(count("Starting sound \"sfx/never\""), 0);
    game().Update(0.0);
    EXPECT_EQ(count("Stopping sound on shutdown \"sfx/never\""), 1);

    // A skip in the frame the time runs out: the splash just ends.
    press();
    step(0.25);
    EXPECT_EQ(count("Switching to the next splash screen"), 2);
    EXPECT_EQ(count("Skip splash image"), 0);
    game().Update(0.0);
    // A splash without a sound stops nothing, on its leave either.
    int stops = 0;
    for (const LoggedLine& line : log_.lines())
        stops += line.text.rfind("Stopping sound", 0) == 0;
    EXPECT_EQ(stops, 1);
}

TEST_F(SplashScreensTest, AnEntryLackingAPartOrWithAnOverlongNameIsSkippedWithALog)
{
    list("<splash><picture n=\"splashscreens/no_type\"/><screen_sound v=\"\"/><screen_duration v=\"1\"/></splash>" +
         splash(std::string(250, 'n'), "", "Picture", "1") +
         splash("splashscreens/logo", std::string(250, 's'), "Picture", "1") +
         splash("splashscreens/shown", "", "Picture", "1"));
    start();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window_->getNumRenderStages(), 0u) << i;
        EXPECT_EQ(model().GetRequestedState(), GameState::SplashScreens) << i;
        EXPECT_EQ(model().IsReloadRequested(), 1) << i;
        game().Update(0.0);
    }
    EXPECT_TRUE(log_.contains("TSplashScreensXmlParser: splash 0 of \"/SplashScreens/SplashScreens.xml\" lacks its "
                              "name, sound, type or duration; skipped",
                              3));
    EXPECT_TRUE(log_.contains("TSplashScreensXmlParser: splash 1 of \"/SplashScreens/SplashScreens.xml\" has a name "
                              "or sound of 250 characters or more; skipped",
                              3));
    EXPECT_TRUE(log_.contains("TSplashScreensXmlParser: splash 2 of", 3));
    EXPECT_EQ(count("Loading Image/Video \"splashscreens/shown\""), 1);
    EXPECT_FALSE(log_.contains("Loading Image/Video \"splashscreens/no_type\""));
    EXPECT_FALSE(log_.contains("Stopping sound"));
    EXPECT_EQ(window_->getNumRenderStages(), 1u);
}

TEST_F(SplashScreensTest, AnEmptyListGoesOnToStartUpInTheFirstFrame)
{
    list("");
    start();
    EXPECT_EQ(window_->getNumRenderStages(), 0u);
    EXPECT_EQ(model().GetRequestedState(), GameState::Startup);
    EXPECT_EQ(count("Switching to start loading"), 1);
}

}  // namespace
