/*
 * Checks video playback through fake texture frames that count uploads and keep the pixels. The
 * tests encode a clip with OgvWriter into a sandboxed file system, or take a stored one, and load
 * it by name through TextureMan, which also brings a player into VideoMan. VideoMan::update() then
 * moves the clip on by a time step, and the tests compare upload counts, playing state and
 * colours. Clips run at 25 frames per second unless told otherwise, so a step of 0.04 seconds is
 * one frame, and colours are compared with a tolerance because the encoding is lossy.
 */
#include "video/video_man.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "video/ogv_writer.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Packs a colour as an opaque 0xAARRGGBB value, the form the fake frame's pixels are compared in:
// {230, 30, 30} becomes 0xFFE61E1E.
uint32_t argb(OgvWriter::Rgb c)
{
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// A damaged file kept with the video fuzz target.
std::string regressionFile(const char* name)
{
    // Without the variable the path is relative to the working directory, which must then be the
    // source root. A file that does not open fails the test but still returns an empty string.
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/fuzz/regressions/video/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test its own sandbox and fake render system. The managers are shared instances,
// fetched after the render system is installed.
class VideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        RenderSystem::setInstance(&system_);
        textures_ = TextureMan::instance();
        videos_ = VideoMan::instance();
        ASSERT_NE(videos_, nullptr);
    }

    void writeVideo(const std::string& path, const OgvWriter::Options& options)
    {
        const std::string data = OgvWriter::encode(options);
        // A failed assertion leaves only this helper, not the calling test; the file is then not
        // written and the test goes on to its own checks.
        ASSERT_FALSE(data.empty());
        fs_.write(path, data);
    }

    // The video texture's frame.
    FakeFramePlain& frameOf(Texture* texture) { return static_cast<FakeFramePlain&>(texture->getFrame(0)); }

    // The default pattern's left-half colour of frame i.
    static uint32_t leftColour(uint32_t i, uint32_t width = 64)
    {
        return argb(OgvWriter::defaultPixel(i, 0, 0, width));
    }

    // Declared before the render system, so it is destroyed after it.
    PhysFsSandbox fs_;
    FrameRenderSystem system_;
    TextureMan* textures_ = nullptr;
    VideoMan* videos_ = nullptr;
};

TEST_F(VideoTest, PlaysOneFramePerUpdateAndKeepsTheLastPicture)
{
    OgvWriter::Options options;
    options.frames = 5;
    writeVideo("videos/clip.ogv", options);
    // The name has other case, a backslash and no extension, yet must lead to videos/clip.ogv.
    Texture* texture = textures_->loadResource("Videos\\Clip");
    ASSERT_NE(texture, textures_->getDefaultResource());
    FakeFramePlain& frame = frameOf(texture);
    EXPECT_TRUE(frame.dynamic);
    EXPECT_EQ(frame.getWidth(), 64);
    EXPECT_EQ(frame.getHeight(), 48);
    ASSERT_NE(videos_->findPlayer("videos/clip"), nullptr);
    EXPECT_TRUE(videos_->isPlaying("videos/clip"));
    // Loading alone shows nothing: the first picture arrives with the first update.
    EXPECT_FALSE(videos_->hasFrame("videos/clip"));

    // Below zero, so that a first frame at time 0 still counts as an advance.
    double lastTime = -1.0;
    for (uint32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        videos_->update(0.04);
        EXPECT_EQ(frame.uploads, int(i + 1));
        // Column 10 is in the coloured half and column 50 in the white half, which starts at 32.
        EXPECT_TRUE(nearColour(frame.pixel(10, 24), leftColour(i), 24)) << std::hex << frame.pixel(10, 24);
        EXPECT_TRUE(nearColour(frame.pixel(50, 5), kWhite, 16)) << std::hex << frame.pixel(50, 5);
        EXPECT_TRUE(videos_->hasFrame("videos/clip"));
        // Holds after the fifth and last frame too, since the end is only noticed by the next
        // update.
        EXPECT_TRUE(videos_->isPlaying("videos/clip"));
        EXPECT_GT(videos_->getTime("videos/clip"), lastTime);
        lastTime = videos_->getTime("videos/clip");
    }
    // A copy, so that the updates past the end can be shown to leave the picture untouched.
    const std::vector<uint8_t> last = frame.pixels;
    for (int i = 0; i < 3; ++i)
        videos_->update(0.04);
    EXPECT_FALSE(videos_->hasFrame("videos/clip"));
    EXPECT_FALSE(videos_->isPlaying("videos/clip"));
    EXPECT_EQ(frame.uploads, 5);
    EXPECT_EQ(frame.pixels, last);
}

// Pins down how elapsed time picks frames: the first update shows frame 0 whatever its step, a
// later frame waits until its time is reached, and one update brings at most one new frame.
TEST_F(VideoTest, PicturesFollowTheGameTime)
{
    struct Case {
        double dt;
        // Running totals. With steps of 0.02, the second update reaches 0.04 and brings frame 1,
        // the fourth reaches 0.08 and brings frame 2, the sixth reaches 0.12 and brings frame 3;
        // after that the total stays at 4.
        std::vector<int> uploadsAfterEachUpdate;
    };
    // A 25 frames-per-second video of 4 frames.
    const Case cases[] = {
        {0.0, {1, 1, 1, 1}},                    // the first picture, then it holds
        {0.1, {1, 2, 3, 4, 4}},                 // a slower game shows every frame, one per update
        {0.02, {1, 2, 2, 3, 3, 4, 4, 4, 4}},    // a faster one holds each frame for two updates
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        OgvWriter::Options options;
        options.frames = 4;
        // A name of its own gives each case a new player that starts from the beginning.
        const std::string name = "videos/timing" + std::to_string(n++);
        writeVideo(name + ".ogv", options);
        FakeFramePlain& frame = frameOf(textures_->loadResource(name.c_str()));
        std::vector<int> uploads;
        std::vector<uint32_t> colours;
        for (size_t i = 0; i < c.uploadsAfterEachUpdate.size(); ++i) {
            videos_->update(c.dt);
            uploads.push_back(frame.uploads);
            // Records a colour only when the upload count has grown. As an update uploads at most
            // once, entry i belongs to frame i, and a skipped or repeated frame shows up as a
            // wrong colour.
            if (colours.size() < size_t(frame.uploads))
                colours.push_back(frame.pixel(10, 10));
        }
        EXPECT_EQ(uploads, c.uploadsAfterEachUpdate);
        for (size_t i = 0; i < colours.size(); ++i)
            EXPECT_TRUE(nearColour(colours[i], leftColour(uint32_t(i)), 24)) << i;
    }
}

TEST_F(VideoTest, OddSizedPictureIsUprightAndUnsheared)
{
    // 50 x 30 at (4, 6) inside a 64 x 48 coded frame: a red band on top, then
    // green on the left and blue on the right of a slanted edge.
    const auto colour = [](uint32_t x, uint32_t y) -> OgvWriter::Rgb {
        if (y < 8)
            return {230, 30, 30};
        // The edge moves right by one column every two rows, from 24 in row 8 to 34 in row 29. A
        // wrong row length or a flipped picture therefore puts many pixels on the wrong side.
        return x < 20 + y / 2 ? OgvWriter::Rgb{30, 200, 40} : OgvWriter::Rgb{40, 60, 220};
    };
    OgvWriter::Options options;
    options.width = 50;
    options.height = 30;
    options.offsetX = 4;
    options.offsetY = 6;
    options.frames = 1;
    // Refers to the local function above. That is enough because the pictures are all asked for
    // inside writeVideo().
    options.pixel = [&](uint32_t, uint32_t x, uint32_t y) { return colour(x, y); };
    writeVideo("videos/odd.ogv", options);
    Texture* texture = textures_->loadResource("videos/odd");
    FakeFramePlain& frame = frameOf(texture);
    ASSERT_EQ(frame.getWidth(), 50);
    ASSERT_EQ(frame.getHeight(), 30);
    videos_->update(0.04);
    ASSERT_EQ(frame.uploads, 1);

    // Mismatches are counted, so a bad picture gives one failure instead of hundreds. The loop
    // leaves out rows 7 and 8 and four columns around the slanted edge: in row 20 the edge is at
    // 30 and columns 28 to 31 are skipped.
    int wrong = 0;
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 50; ++x) {
            // Away from the edges, where chroma is shared between colours.
            if (y == 7 || y == 8 || (y >= 8 && (x + 2 >= 20 + y / 2 && x <= 21 + y / 2)))
                continue;
            if (!nearColour(frame.pixel(int32_t(x), int32_t(y)), argb(colour(x, y)), 32))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);

    // The picture, for looking at.
    if (const char* dir = std::getenv("CORVEL_BINARY_DIR")) {
        const ILuint image = ilGenImage();
        ilBindImage(image);
        ilTexImage(50, 30, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, frame.pixels.data());
        // The rows are top first, and DevIL has to be told so or it would save the picture upside
        // down.
        ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
        // DevIL refuses to save over an existing file by default, which would keep the picture of
        // an earlier run.
        ilEnable(IL_FILE_OVERWRITE);
        ilSave(IL_PNG, (std::string(dir) + "/video_odd_picture.png").c_str());
        ilDeleteImage(image);
    }
}

// The file opens with a one-packet stream that has its own serial number. The loader must pass
// over it and still find the Theora headers behind it.
TEST_F(VideoTest, TheoraStreamAfterAnotherStreamPlays)
{
    OgvWriter::Options options;
    options.frames = 2;
    options.leadingOtherStream = true;
    writeVideo("videos/second.ogv", options);
    FakeFramePlain& frame = frameOf(textures_->loadResource("videos/second"));
    EXPECT_EQ(frame.getWidth(), 64);
    videos_->update(0.04);
    EXPECT_TRUE(nearColour(frame.pixel(10, 10), leftColour(0), 24));
    EXPECT_TRUE(videos_->hasFrame("videos/second"));
}

// Each broken file must leave a log message, no player and a usable blank texture, and must not
// throw.
TEST_F(VideoTest, BrokenFilesAreLoggedAndSkipped)
{
    OgvWriter::Options options;
    options.frames = 3;
    const std::string good = OgvWriter::encode(options);
    struct Case {
        const char* name;
        std::string data;
        const char* message;  // null: nothing to report
    };
    // The 120 bytes of "cut" hold the whole first page, with the identification header, but end
    // inside the page after it, so the headers are never complete.
    const Case cases[] = {
        {"garbage", std::string(20000, 'x'), "eof searched, terminate..."},
        {"cut", good.substr(0, 120), "cannot be played"},
        {"empty", std::string(), "cannot be played: the file is empty"},
        // A header claiming 16384 x 16384 would have the decoder allocate
        // gigabytes for a 4 KB file.
        {"huge", regressionFile("theora_16384x16384.ogv"), "Unable to init theora for decoding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("videos/") + c.name;
        fs_.write(name + ".ogv", c.data);
        // Made before the load, so that it sees the messages written while loading.
        LogCapture log;
        Texture* texture = nullptr;
        EXPECT_NO_THROW(texture = textures_->loadResource(name.c_str()));
        if (c.message) {
            EXPECT_TRUE(log.contains(c.message, 2));
        }
        EXPECT_TRUE(log.contains("does not play, a blank picture stands in", 2));
        EXPECT_EQ(videos_->findPlayer(name.c_str()), nullptr);
        EXPECT_FALSE(videos_->isPlaying(name.c_str()));
        // A blank placeholder of the usual video size stands in.
        ASSERT_NE(texture, textures_->getDefaultResource());
        EXPECT_EQ(frameOf(texture).getWidth(), TextureMan::kVideoPlaceholderWidth);
        EXPECT_EQ(frameOf(texture).getHeight(), TextureMan::kVideoPlaceholderHeight);
    }
    // None of the four cases may leave a player behind, and an update with no videos must do
    // nothing.
    EXPECT_EQ(videos_->getNumVideos(), 0u);
    EXPECT_NO_THROW(videos_->update(0.04));
}

// Frames 0 and 1 play, then the third update meets the bad packet and stops the video. The
// remaining updates must neither throw nor resume it, so the texture stays on frame 1 although two
// good frames follow.
TEST_F(VideoTest, PacketThatDoesNotDecodeStopsTheVideo)
{
    OgvWriter::Options options;
    options.frames = 4;
    options.badPacketAfter = 2;
    writeVideo("videos/bad.ogv", options);
    FakeFramePlain& frame = frameOf(textures_->loadResource("videos/bad"));
    LogCapture log;
    // Six updates are more than the four frames need, so a video that carried on past the packet
    // would show in the upload count.
    for (int i = 0; i < 6; ++i)
        EXPECT_NO_THROW(videos_->update(0.04));
    EXPECT_TRUE(log.contains("VideoMan::update: video \"/videos/bad\" stopped", 2));
    EXPECT_EQ(frame.uploads, 2);
    EXPECT_TRUE(nearColour(frame.pixel(10, 10), leftColour(1), 24));
    EXPECT_FALSE(videos_->isPlaying("videos/bad"));
    EXPECT_FALSE(videos_->hasFrame("videos/bad"));
}

TEST_F(VideoTest, NamesAndUnloading)
{
    OgvWriter::Options options;
    options.frames = 2;
    writeVideo("videos/intro.ogv", options);
    writeVideo("videos/outro.ogv", options);
    textures_->loadResource("videos/intro");
    textures_->loadResource("videos/outro");
    // Lookup ignores case, slash direction, the extension and a leading slash. Both spellings must
    // give the same player, not merely some player.
    VideoPlayer* intro = videos_->findPlayer("VIDEOS\\Intro.ogv");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro, videos_->findPlayer("/videos/intro"));

    // Unloading compares the name exactly.
    videos_->unloadVideo("VIDEOS\\Intro");
    EXPECT_EQ(videos_->findPlayer("videos/intro"), intro);
    videos_->unloadVideo("/videos/intro");
    EXPECT_EQ(videos_->findPlayer("videos/intro"), nullptr);

    // The texture manager's unloading takes the video along.
    ASSERT_NE(videos_->findPlayer("videos/outro"), nullptr);
    // Unlike unloadVideo() above, this call accepts a name in different case.
    textures_->unloadResource("Videos/Outro");
    EXPECT_EQ(videos_->findPlayer("videos/outro"), nullptr);
    EXPECT_EQ(videos_->getNumVideos(), 0u);
    EXPECT_NO_THROW(videos_->update(0.04));
}

// Two files share the name "movie". Their widths, 32 for the video and 4 for the image, tell which
// one was loaded.
TEST_F(VideoTest, VideoWinsOverPng)
{
    OgvWriter::Options options;
    options.width = 32;
    options.height = 16;
    options.frames = 1;
    writeVideo("movie.ogv", options);
    fs_.write("movie.png", "");
    ASSERT_TRUE(writeImageFile(fs_.real("movie.png"), IL_PNG, 4, 4, [](uint32_t, uint32_t) { return 0xFFFF0000u; }));
    FakeFramePlain& frame = frameOf(textures_->loadResource("movie"));
    EXPECT_TRUE(frame.dynamic);
    EXPECT_EQ(frame.getWidth(), 32);
    EXPECT_NE(videos_->findPlayer("movie"), nullptr);
}

TEST_F(VideoTest, UnusedVideoTexturesUnloadWithTheirVideos)
{
    OgvWriter::Options options;
    options.frames = 2;
    writeVideo("videos/kept.ogv", options);
    writeVideo("videos/dropped.ogv", options);
    // The held reference is what makes this texture count as used. The other one is loaded without
    // keeping a reference, so unloadUnused() drops it together with its player.
    IntrusivePtr<Texture> kept(textures_->loadResource("videos/kept"));
    textures_->loadResource("videos/dropped");
    textures_->unloadUnused();
    EXPECT_FALSE(textures_->hasResource("videos/dropped"));
    EXPECT_EQ(videos_->findPlayer("videos/dropped"), nullptr);
    EXPECT_TRUE(textures_->hasResource("videos/kept"));
    EXPECT_NE(videos_->findPlayer("videos/kept"), nullptr);
    videos_->update(0.04);
    EXPECT_EQ(frameOf(kept.get()).uploads, 1);
}

// Code that holds a texture must see the new clip after a reload without fetching the texture
// again.
TEST_F(VideoTest, ReloadedVideoPlaysIntoTheHeldTexture)
{
    OgvWriter::Options options;
    options.frames = 3;
    writeVideo("videos/hot.ogv", options);
    IntrusivePtr<Texture> held(textures_->loadResource("videos/hot"));
    // Two updates take the old clip past its first frame, so a reload that kept the old position
    // would be noticed.
    videos_->update(0.04);
    videos_->update(0.04);

    // A new file: a different size and colours from the start.
    options.width = 32;
    options.height = 32;
    options.pixel = [](uint32_t, uint32_t, uint32_t) { return OgvWriter::Rgb{240, 240, 20}; };
    writeVideo("videos/hot.ogv", options);
    textures_->reloadResource("/videos/hot");
    // Taken only after the reload and through the held pointer, so it is the frame a holder sees
    // now.
    FakeFramePlain& frame = frameOf(held.get());
    EXPECT_EQ(frame.getWidth(), 32);
    // The new clip starts over: it has no picture until the next update.
    EXPECT_FALSE(videos_->hasFrame("videos/hot"));
    videos_->update(0.04);
    EXPECT_TRUE(videos_->hasFrame("videos/hot"));
    EXPECT_TRUE(nearColour(frame.pixel(16, 16), 0xFFF0F014u, 24)) << std::hex << frame.pixel(16, 16);
    // The new player replaces the old one instead of joining it.
    EXPECT_EQ(videos_->getNumVideos(), 1u);
}

// Loads the files under tests/data and checks the properties each was made to have. It needs
// CORVEL_SOURCE_DIR and fails without it.
TEST_F(VideoTest, SampleContentLoads)
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string content = std::string(source) + "/tests/data";
    ASSERT_NE(PHYSFS_mount(content.c_str(), nullptr, 1), 0);
    // Attached before the images load, because their masks are built from the load callback.
    textures_->attachILLoadCallback(TextureMaskMan::instance(), false);

    Texture* blink = textures_->loadResource("samples/blink");
    ASSERT_EQ(blink->getNumFrames(), 2u);
    EXPECT_NEAR(blink->getFrameTime(1), 0.12, 1e-6);
    EXPECT_EQ(static_cast<FakeFramePlain&>(blink->getFrame(1)).pixel(0, 0), 0xFF2040FFu);

    textures_->loadResource("samples/disc");
    const TextureMask* disc = TextureMaskMan::instance()->getMask("/samples/disc");
    EXPECT_TRUE(disc->hitTest(0.5f, 0.5f));
    // This point is close to a corner, outside the disc, and must not count as a hit.
    EXPECT_FALSE(disc->hitTest(0.02f, 0.02f));
    textures_->loadResource("samples/half_alpha");
    const TextureMask* half = TextureMaskMan::instance()->getMask("/samples/half_alpha");
    // The left half is too transparent to be hit and the right half is not.
    EXPECT_FALSE(half->hitTest(0.25f, 0.5f));
    EXPECT_TRUE(half->hitTest(0.75f, 0.5f));

    FakeFramePlain& video = frameOf(textures_->loadResource("samples/test_pattern"));
    EXPECT_EQ(video.getWidth(), 64);
    EXPECT_EQ(video.getHeight(), 48);
    int frames = 0;
    // The counter grows only when the video still plays after an update. Updates 1 to 25 each show
    // a frame and count; update 26 finds the end and does not, which leaves 25. The limit of 100
    // stops the loop if the video never ends.
    do {
        videos_->update(0.04);
    } while (videos_->isPlaying("samples/test_pattern") && ++frames < 100);
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(video.uploads, 25);

    // Undone by hand, since the fixture has no TearDown() and both the callback and the mount are
    // global state.
    textures_->detachILLoadCallback(TextureMaskMan::instance());
    PHYSFS_unmount(content.c_str());
}

}  // namespace
