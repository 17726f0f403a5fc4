/*
 * Loads textures through TextureMan from files in a PhysicsFS sandbox and reads back the pixels
 * that arrive in fake frames. A name is reduced to a lower-case path with a leading slash and no
 * extension, and the manager then looks for a picture or a frame list under it. Failures end in
 * the default checker texture, so the tests compare pointers with getDefaultResource() and use the
 * captured log to tell which route was taken and why it failed. The render system has to be
 * installed before loading, since it creates the frames.
 */
#include "engine/texture_man.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/texture_generator.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "test_support/zip_writer.h"
#include "video/video_man.h"

namespace {

// Red and blue trade places if the channel order is wrong, so the pixel checks also cover BGRA
// against RGBA.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

class TextureManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        RenderSystem::setInstance(&system_);
        man_ = TextureMan::instance();
        ASSERT_NE(man_, nullptr);
    }

    // An image file under the sandbox: left half `left`, right half `right`.
    void writeImage(const std::string& path, ILenum type, uint32_t left, uint32_t right, uint32_t w = 8,
                    uint32_t h = 4)
    {
        // Creates the file through the sandbox first, so the path exists when the picture is
        // written over it. A failed ASSERT here leaves only this helper, and the calling test goes
        // on.
        fs_.write(path, "");
        ASSERT_TRUE(writeImageFile(fs_.real(path), type, w, h,
                                   [&](uint32_t x, uint32_t) { return x < w / 2 ? left : right; }))
            << path;
    }

    // The cast holds because the fixture's render system creates frames of this class.
    static FakeFramePlain& frameOf(Texture* texture, uint32_t index = 0)
    {
        return static_cast<FakeFramePlain&>(texture->getFrame(index));
    }

    static int countLevel(const LogCapture& log, int level)
    {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.level == level;
        return n;
    }

    PhysFsSandbox fs_;
    FrameRenderSystem system_;
    TextureMan* man_ = nullptr;
};

// Backslashes, upper case, dot segments and a wrong or absent extension must all lead to the same
// resource. JPEG and DDS are lossy, so their colours may be off by up to 40; the other formats
// have to match exactly.
TEST_F(TextureManTest, EveryImageFormatLoadsByAnySpellingOfItsName)
{
    struct Case {
        const char* path;
        ILenum type;
        const char* spelling;
        int tolerance;
    };
    const Case cases[] = {
        {"pics/a_png.png", IL_PNG, "Pics\\A_PNG.PNG", 0},
        {"pics/a_jpg.jpg", IL_JPG, "./pics/sub/../a_jpg", 40},
        {"pics/a_tga.tga", IL_TGA, "/PICS/a_tga.bmp", 0},
        {"pics/a_bmp.bmp", IL_BMP, "pics\\a_bmp", 0},
        {"pics/a_dds.dds", IL_DDS, "pics/A_Dds.DDS", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        writeImage(c.path, c.type, kRed, kBlue);
        LogCapture log;
        Texture* texture = man_->loadResource(c.spelling);
        ASSERT_NE(texture, man_->getDefaultResource());
        std::string name = c.path;
        // "pics/a_png.png" becomes "/pics/a_png", the form under which the texture is stored.
        name = "/" + name.substr(0, name.rfind('.'));
        EXPECT_EQ(texture->getName().getGroupName(), name);
        // Loading by the stored name must return the same object and not decode a second copy.
        EXPECT_EQ(man_->loadResource(name.c_str()), texture);
        ASSERT_EQ(texture->getNumFrames(), 1u);
        EXPECT_EQ(texture->getFrameTime(0), 0.0);
        FakeFramePlain& frame = frameOf(texture);
        ASSERT_EQ(frame.getWidth(), 8);
        ASSERT_EQ(frame.getHeight(), 4);
        // The two corners lie on either side of the colour change at x 4 and well away from it,
        // where lossy formats blur the edge.
        EXPECT_TRUE(nearColour(frame.pixel(0, 0), kRed, c.tolerance)) << std::hex << frame.pixel(0, 0);
        EXPECT_TRUE(nearColour(frame.pixel(7, 3), kBlue, c.tolerance)) << std::hex << frame.pixel(7, 3);
        EXPECT_EQ(frame.getName().getGroupName(), name);
        // Decoded through the PhysicsFS callbacks: the whole-file path was not needed.
        EXPECT_FALSE(log.contains("loading resource"));
    }
}

// A file inside an archive has no path of its own on disk, so the decoder can reach it only
// through PhysicsFS.
TEST_F(TextureManTest, ImagesInsideAnArchiveDecodeThroughPhysicsFs)
{
    writeImage("tmp/inner.png", IL_PNG, kGreen, kRed);
    std::ifstream in(fs_.real("tmp/inner.png"), std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZipWriter zip;
    // The entry has a folder name that the loose file does not use, so finding it proves that the
    // archive was read.
    zip.add("zipped/inner.png", png);
    // The archive is put beside the sandbox folder and not inside it, which is why the test
    // removes it by hand at the end.
    const std::string zipPath = fs_.root() + "-textures.zip";
    ASSERT_TRUE(zip.write(zipPath));
    ASSERT_NE(PHYSFS_mount(zipPath.c_str(), nullptr, 1), 0);

    LogCapture log;
    Texture* texture = man_->loadResource("zipped/inner");
    ASSERT_NE(texture, man_->getDefaultResource());
    EXPECT_EQ(frameOf(texture).pixel(0, 0), kGreen);
    EXPECT_EQ(frameOf(texture).pixel(7, 0), kRed);
    EXPECT_FALSE(log.contains("loading resource"));
    // Unmounted before the file is removed, because PhysicsFS holds the archive open while it is
    // mounted.
    PHYSFS_unmount(zipPath.c_str());
    std::remove(zipPath.c_str());
}

// The name asks for the .jpg, but the extension is dropped and .png is tried first, so the red
// picture is the one loaded.
TEST_F(TextureManTest, PngWinsOverJpg)
{
    writeImage("bottle.png", IL_PNG, kRed, kRed);
    writeImage("bottle.jpg", IL_JPG, kBlue, kBlue);
    Texture* texture = man_->loadResource("bottle.jpg");
    EXPECT_EQ(frameOf(texture).pixel(3, 2), kRed);
}

TEST_F(TextureManTest, MissingNameGivesTheCheckerWithOneMessage)
{
    LogCapture log;
    Texture* texture = man_->loadResource("no/such/texture");
    EXPECT_EQ(texture, man_->getDefaultResource());
    EXPECT_EQ(texture->getName().getGroupName(), "default");
    FakeFramePlain& frame = frameOf(texture);
    ASSERT_EQ(frame.getWidth(), 128);
    ASSERT_EQ(frame.getHeight(), 128);
    EXPECT_EQ(frame.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame.pixel(16, 0), 0x40FFFFFFu);
    EXPECT_EQ(frame.pixel(16, 16), 0xFFFF0000u);
    EXPECT_EQ(frame.pixel(127, 0), 0x40FFFFFFu);
    // Level 2 is counted and must occur exactly once, so a missing name may not add a message for
    // each extension tried.
    EXPECT_EQ(countLevel(log, 2), 1);
    EXPECT_TRUE(log.contains("TextureMan: resource \"no/such/texture\" load failed. Replacing with default", 2));
    // The default texture is not stored under the missing name.
    EXPECT_FALSE(man_->hasResource("no/such/texture"));
}

TEST_F(TextureManTest, DamagedImageIsReportedPerAttemptAndReplaced)
{
    // The eight signature bytes are correct and what follows is no PNG chunk, so the file is
    // recognised as a PNG but cannot be decoded.
    fs_.write("broken.png", "\x89PNG\r\n\x1a\nthis is not a picture");
    LogCapture log;
    EXPECT_EQ(man_->loadResource("broken"), man_->getDefaultResource());
    int attempts = 0;
    for (const auto& line : log.lines())
        attempts += line.level == 2 && line.text.rfind("Error while loading texture \"/broken\": \"", 0) == 0;
    // The picture is tried through the PhysicsFS callbacks and then once more from the whole file
    // in memory. Both attempts report the error.
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(log.contains("TextureMan: loadMemFunc_ failed!", 2));
}

class RecordingCallback : public TextureManILLoadCallback {
public:
    void onImageLoaded(const char* name, uint32_t image) override
    {
        // The image must be the current one during the call, since the size queries below take no
        // image name and read whatever is bound.
        EXPECT_EQ(uint32_t(ilGetInteger(IL_CUR_IMAGE)), image);
        seen.push_back(std::string(name) + " " + std::to_string(ilGetInteger(IL_IMAGE_WIDTH)) + "x" +
                       std::to_string(ilGetInteger(IL_IMAGE_HEIGHT)));
    }
    std::vector<std::string> seen;
};

// The damaged files kept with the fuzz targets: each once crashed, hung or
// exhausted the decoder; now each is refused before decoding.
TEST_F(TextureManTest, DamagedPicturesAreRefusedBeforeTheDecoderSeesThem)
{
    // The damaged files are read from the source tree, so this variable has to be set or the test
    // fails at the next line.
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    struct Case {
        const char* file;
        const char* storedAs;
        const char* reason;
    };
    // Each picture is stored under a name of its own, so no case can be answered by the result of
    // an earlier one.
    const Case cases[] = {
        {"png_32768x32768.png", "bad/a.png", "picture too large (32768 x 32768)"},
        {"jpeg_41887x34179.jpg", "bad/b.jpg", "picture too large (41887 x 34179)"},
        {"png_chunk_beyond_file.png", "bad/c.png", "PNG chunk longer than the file"},
        {"hdr_as_png.png", "bad/d.png", "not a PNG, JPEG, DDS, TGA or BMP picture"},
        {"dds_short_linear_size.dds", "bad/e.dds", "DDS linear size does not match the picture"},
        {"tga_rle_16bit_cut_short.tga", "bad/f.tga", "the decoder gave an inconsistent picture"},
        {"bmp_palette_1018036224.bmp", "bad/g.bmp", "BMP palette larger than its pixel format allows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(source) + "/tests/fuzz/regressions/image/" + c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        fs_.write(c.storedAs, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        std::string name = c.storedAs;
        name = "/" + name.substr(0, name.rfind('.'));
        LogCapture log;
        EXPECT_EQ(man_->loadResource(name.c_str()), man_->getDefaultResource());
        // The reason has to match in full, so a file turned away for a different fault fails the
        // test.
        EXPECT_TRUE(log.contains("Error while loading texture \"" + name + "\": \"" + c.reason + "\"", 2));
        EXPECT_TRUE(log.contains("load failed. Replacing with default", 2));
    }
}

// The extension only decides what is tried first. The bytes are refused as a PNG, which is logged,
// and then recognised by their content, so the texture loads although an error was reported.
TEST_F(TextureManTest, PicturesUnderAnotherExtensionDecodeByTheirOwnBytes)
{
    const ILenum types[] = {IL_JPG, IL_TGA, IL_BMP, IL_DDS};
    const char* extensions[] = {"jpg", "tga", "bmp", "dds"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(extensions[i]);
        const std::string real = std::string("tmp/pic.") + extensions[i];
        writeImage(real, types[i], kRed, kBlue);
        std::ifstream in(fs_.real(real), std::ios::binary);
        // The old extension serves as the new file's stem, giving "renamed/jpg.png" for the JPEG.
        const std::string name = std::string("renamed/") + extensions[i];
        fs_.write(name + ".png", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        LogCapture log;
        Texture* texture = man_->loadResource(name.c_str());
        ASSERT_NE(texture, man_->getDefaultResource());
        EXPECT_TRUE(nearColour(frameOf(texture).pixel(0, 0), kRed, 40));
        EXPECT_TRUE(log.contains("Error while loading texture \"/" + name + "\": \"not a PNG file\"", 2));
    }
}

// Frames whose upload never gives a picture.
class RefusingFrame : public FakeFramePlain {
public:
    using FakeFramePlain::FakeFramePlain;
    // Counts the upload but keeps no pixels, so the frame is left without a picture.
    void update(uint32_t) override { ++uploads; }
};

class RefusingRenderSystem : public FrameRenderSystem {
public:
    TextureFramePlain* createTextureFramePlain(const std::string& groupName) override
    {
        return new RefusingFrame(groupName);
    }
};

// Stands outside the fixture because it has to install its own render system before the manager is
// asked for.
TEST(TextureManUpload, APictureThatDoesNotUploadIsTheDefaultWithoutMask)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    RefusingRenderSystem system;
    RenderSystem::setInstance(&system);
    TextureMan* man = TextureMan::instance();
    RecordingCallback masks;
    man->attachILLoadCallback(&masks, false);
    fs.write("pic.png", "");
    ASSERT_TRUE(writeImageFile(fs.real("pic.png"), IL_PNG, 4, 4, [](uint32_t, uint32_t) { return kRed; }));
    LogCapture log;
    EXPECT_EQ(man->loadResource("pic"), man->getDefaultResource());
    EXPECT_TRUE(log.contains("Error while loading texture \"/pic\": \"the picture did not upload\"", 2));
    // The callback must hear only of pictures that reached a frame, so a failed upload is not
    // announced even though the file was decoded.
    EXPECT_TRUE(masks.seen.empty());
    // The manager holds a plain pointer to the callback, which is a local variable here and has to
    // be detached before it goes.
    man->detachILLoadCallback(&masks);
}

// Each line names a picture and may add a duration in units of 0.04 seconds, with 1 as the
// default: 3 gives 0.12 and 0.5 gives 0.02. Names are relative to the list's folder unless they
// begin with a slash. Text after a semicolon, and extra words after the duration, are ignored.
TEST_F(TextureManTest, FrameListDurationsCommentsAndBlankLines)
{
    writeImage("anim/frame1.png", IL_PNG, kRed, kRed);
    writeImage("anim/frame2.png", IL_PNG, kBlue, kBlue);
    writeImage("common/black.png", IL_PNG, 0xFF000000, 0xFF000000);
    fs_.write("anim/fire.ifl",
              "frame1.png\r\n; slow part\n\n\r\r  \t frame2.png \t 3  ignored ; note\r\n"
              "\\Common\\Black.png 0.5\nframe1.png\t2");
    Texture* texture = man_->loadResource("Anim/Fire");
    ASSERT_EQ(texture->getNumFrames(), 4u);
    const double expected[] = {0.04, 0.12, 0.02, 0.08};
    const char* sources[] = {"/anim/frame1", "/anim/frame2", "/common/black", "/anim/frame1"};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(texture->getFrameTime(i), expected[i], 1e-6) << i;
        // The list shares the frame of each picture's own texture and makes no copy, so entries 0
        // and 3 refer to the same object.
        EXPECT_EQ(&texture->getFrame(i), &man_->loadResource(sources[i])->getFrame(0)) << i;
    }
}

// A picture that cannot be loaded still takes up an entry, filled with the checker, so the timing
// of the list is kept. A line with a bad duration is dropped altogether: of the three lines in
// "badtime" only the last remains. A list without entries is replaced by the default texture.
TEST_F(TextureManTest, FrameListFailures)
{
    writeImage("anim/ok.png", IL_PNG, kRed, kRed);
    struct Case {
        const char* name;
        const char* text;
        uint32_t frames;  // 0: the default texture
        const char* message;
    };
    const Case cases[] = {
        // A missing frame shows the checker for its time.
        {"missing", "gone.png 2", 1, "TextureMan: resource \"/anim/gone\" load failed"},
        {"comments", "; nothing\n\n;here\r\n", 0, "ifl texture \"/anim/comments\" has no frames"},
        {"badtime", "ok.png abc\nok.png 1x\nok.png 2", 1, "bad frame time \"abc\""},
        // Lists that reach themselves again are cut there.
        {"self", "self\nok.png", 2, "ifl texture \"/anim/self\" lists \"/anim/self\", which is being loaded"},
        {"loop_a", "loop_b.ifl", 1, "lists \"/anim/loop_a\", which is being loaded"},
        // A frame name with a dot in its stem loses only its extension: the
        // list does not reach itself through walk.0 -> walk.
        {"walk", "walk.0.png\nwalk.ifl", 2, "lists \"/anim/walk\", which is being loaded"},
    };
    // Written before the loop because loop_a loads it. Inside loop_b the name loop_a is already
    // being loaded, so it becomes a checker frame there, and loop_a takes over that one frame.
    fs_.write("anim/loop_b.ifl", "loop_a\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs_.write(std::string("anim/") + c.name + ".ifl", c.text);
        LogCapture log;
        Texture* texture = man_->loadResource((std::string("anim/") + c.name).c_str());
        EXPECT_TRUE(log.contains(c.message, 2));
        if (c.frames == 0) {
            EXPECT_EQ(texture, man_->getDefaultResource());
            continue;
        }
        ASSERT_NE(texture, man_->getDefaultResource());
        ASSERT_EQ(texture->getNumFrames(), c.frames);
    }
    Texture* missing = man_->loadResource("anim/missing");
    EXPECT_EQ(&missing->getFrame(0), &man_->getDefaultResource()->getFrame(0));
    // The duration 2 * 0.04 = 0.08 is kept although the picture was missing.
    EXPECT_NEAR(missing->getFrameTime(0), 0.08, 1e-6);
    Texture* badtime = man_->loadResource("anim/badtime");
    EXPECT_NEAR(badtime->getFrameTime(0), 0.08, 1e-6);
    // Two pictures differ only by the ".0" in the stem. Blue shows that the list took frame.0 and
    // did not shorten the name to frame.
    writeImage("anim/frame.png", IL_PNG, kRed, kRed);
    writeImage("anim/frame.0.png", IL_PNG, kBlue, kBlue);
    fs_.write("anim/dotted.ifl", "frame.0.png\n");
    Texture* dotted = man_->loadResource("anim/dotted");
    ASSERT_EQ(dotted->getNumFrames(), 1u);
    EXPECT_EQ(static_cast<FakeFramePlain&>(dotted->getFrame(0)).pixel(0, 0), kBlue);
    EXPECT_NE(man_->findResource("/anim/frame.0"), nullptr);
    Texture* self = man_->loadResource("anim/self");
    // The entry that names the list itself becomes the checker, and the entry after it still loads
    // normally.
    EXPECT_EQ(&self->getFrame(0), &man_->getDefaultResource()->getFrame(0));
    EXPECT_EQ(&self->getFrame(1), &man_->loadResource("anim/ok")->getFrame(0));
}

TEST_F(TextureManTest, CreatedTexturesAreFoundWithoutFiles)
{
    Texture* atlas = man_->createTexture("Fonts/Atlas");
    EXPECT_EQ(atlas->getNumFrames(), 0u);
    // The texture keeps the spelling it was created with, while the lookup below ignores case.
    EXPECT_EQ(atlas->getName().getGroupName(), "Fonts/Atlas");
    EXPECT_EQ(man_->loadResource("fonts/atlas"), atlas);

    const uint32_t image = TextureGenerator::createCheckersImage(4, 4, 2, 2, kRed, kBlue);
    Texture* made = man_->createTextureFromImage("made/Board", image);
    ASSERT_EQ(made->getNumFrames(), 1u);
    EXPECT_EQ(frameOf(made).pixel(0, 0), kRed);
    EXPECT_EQ(frameOf(made).pixel(3, 0), kBlue);
    // A name that differs only in case and slashes returns the existing texture, not a second one.
    EXPECT_EQ(man_->createTextureFromImage("MADE\\board", image), made);
    // The image still belongs to the caller after the texture has been made from it.
    ilDeleteImage(image);
}

TEST_F(TextureManTest, ImageCallbacksHearOfEveryDecodedImage)
{
    RecordingCallback first, second;
    man_->attachILLoadCallback(&first, false);
    man_->attachILLoadCallback(&second, false);
    writeImage("gui/panel.png", IL_PNG, kRed, kBlue, 6, 2);
    writeImage("gui/icon.tga", IL_TGA, kRed, kBlue, 2, 2);
    man_->loadResource("gui/panel");
    man_->loadResource("gui/icon");
    // A failed load adds no entry, and the checker that replaces it is not announced either.
    man_->loadResource("gui/missing");
    const std::vector<std::string> expected = {"/gui/panel 6x2", "/gui/icon 2x2"};
    EXPECT_EQ(first.seen, expected);
    EXPECT_EQ(second.seen, expected);
    man_->detachILLoadCallback(&first);
    // A reload decodes the picture again and announces it again. The detached callback stays at
    // two entries, and the one still attached gets its third.
    man_->reloadResource("/gui/icon");
    EXPECT_EQ(first.seen.size(), 2u);
    EXPECT_EQ(second.seen.size(), 3u);
    // Both callbacks are local variables, so the second has to be detached too before the test
    // ends.
    man_->detachILLoadCallback(&second);
}

}  // namespace
