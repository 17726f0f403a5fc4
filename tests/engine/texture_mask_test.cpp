/*
 * Writes small pictures into a sandboxed file system, loads them through the texture manager and
 * probes the hit masks that come out. The fixture registers the mask manager as a load callback,
 * so loading a texture builds its mask as a side effect, and the mask is then fetched by name. The
 * tests check which points hit, how many bytes a mask takes, and which mask a name gives before a
 * load and after a reload. One test skips the files and builds a mask straight from an image in
 * memory.
 */
#include "engine/texture_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "test_support/fake_texture_frames.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Alpha is the top byte: 0 here, 255 in kSolid. The clear colour keeps full red, so only its alpha
// marks it as clear.
constexpr uint32_t kClear = 0x00FF0000;
constexpr uint32_t kSolid = 0xFF0000FF;

// The managers are reached through instance() and outlive a test, so the callback is added before
// each test and removed after it.
class TextureMaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        RenderSystem::setInstance(&system_);
        man_ = TextureMan::instance();
        man_->attachILLoadCallback(TextureMaskMan::instance(), false);
    }
    void TearDown() override { man_->detachILLoadCallback(TextureMaskMan::instance()); }

    // Loads a picture made of colour(x, y) (y from the top) and gives its mask.
    TextureMask* load(const std::string& name, ILenum type, uint32_t w, uint32_t h,
                      const std::function<uint32_t(uint32_t, uint32_t)>& colour)
    {
        const std::string path = name + (type == IL_JPG ? ".jpg" : type == IL_TGA ? ".tga" : ".png");
        fs_.write(path, "");
        EXPECT_TRUE(writeImageFile(fs_.real(path), type, w, h, colour));
        Texture* texture = man_->loadResource(name.c_str());
        // A failed load must be caught here: getMask answers an unknown name with the full mask,
        // which would hide the failure.
        EXPECT_NE(texture, man_->getDefaultResource());
        // Masks are filed under the name with a leading slash, though the texture was asked for
        // without one.
        return TextureMaskMan::instance()->getMask("/" + name);
    }

    PhysFsSandbox fs_;
    FrameRenderSystem system_;
    TextureMan* man_ = nullptr;
};

// A point in texture coordinates, 0 to 1 on both axes with v = 0 at the bottom, and the answer
// expected there.
struct Probe {
    float u, v;
    bool hit;
};

void expectProbes(const TextureMask* mask, std::initializer_list<Probe> probes)
{
    // All probes share one source line, so the message adds the coordinates to tell which one
    // failed.
    for (const Probe& p : probes)
        EXPECT_EQ(mask->hitTest(p.u, p.v), p.hit) << "(" << p.u << ", " << p.v << ")";
}

TEST_F(TextureMaskTest, TransparentLeftOpaqueRight)
{
    for (ILenum type : {ILenum(IL_PNG), ILenum(IL_TGA)}) {
        SCOPED_TRACE(type);
        // Each format needs its own name: loadResource gets no extension and could not tell a .png
        // from a .tga of the same name.
        const std::string name = type == IL_PNG ? "masks/half_png" : "masks/half_tga";
        const TextureMask* mask =
            load(name, type, 100, 50, [](uint32_t x, uint32_t) { return x < 50 ? kClear : kSolid; });
        ASSERT_EQ(mask->getWidth(), 100u);
        ASSERT_EQ(mask->getHeight(), 50u);
        // 5000 texels give 625 bytes.
        EXPECT_EQ(mask->getBytes(), 100u * 50u / 8u) << "one bit per texel";
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // The picture changes at x = 50, so u = 0.49 and u = 0.51 fall on either side of the edge.
        // Exactly 1.0 still counts as inside.
        expectProbes(mask, {{0.25f, 0.5f, false}, {0.75f, 0.5f, true}, {0.0f, 0.0f, false}, {1.0f, 1.0f, true},
                            {0.49f, 0.5f, false}, {0.51f, 0.5f, true},
                            // Outside the texture, or not a number: a miss.
                            {1.01f, 0.5f, false}, {0.75f, -0.01f, false}, {0.75f, 1.5f, false},
                            {nan, 0.5f, false}, {0.75f, nan, false}, {INFINITY, 0.5f, false}});
    }
}

TEST_F(TextureMaskTest, RowZeroIsTheBottomOfThePicture)
{
    // Opaque bottom row, and one texel of alpha 1 at the top-left; TGA
    // files store their rows bottom first.
    for (ILenum type : {ILenum(IL_PNG), ILenum(IL_TGA)}) {
        SCOPED_TRACE(type);
        const TextureMask* mask = load(type == IL_PNG ? "masks/floor_png" : "masks/floor_tga", type, 10, 5,
                                       [](uint32_t x, uint32_t y) {
                                           if (y == 4)
                                               return kSolid;
                                           return x == 0 && y == 0 ? 0x01FF0000u : kClear;
                                       });
        // v = 0 reads picture row y = 4 and v = 1 reads row y = 0. The hit at (0, 1) shows that an
        // alpha of 1 out of 255 is already enough.
        expectProbes(mask,
                     {{0.5f, 0.0f, true}, {0.5f, 1.0f, false}, {0.0f, 1.0f, true}, {0.5f, 0.5f, false}});
    }
}

TEST_F(TextureMaskTest, PicturesWithoutAlphaHitEverywhere)
{
    const TextureMask* mask = load("masks/photo", IL_JPG, 16, 16, [](uint32_t, uint32_t) { return 0xFF203040u; });
    // With nothing transparent the mask shrinks to a single texel. Coordinates are still checked
    // against 0 to 1, so the probe at u = 2 misses.
    EXPECT_EQ(mask->getWidth(), 1u);
    expectProbes(mask, {{0.0f, 0.0f, true}, {0.3f, 0.9f, true}, {1.0f, 1.0f, true}, {2.0f, 0.0f, false}});
    // The picture has a mask object of its own, although it answers like the shared one.
    EXPECT_NE(mask, TextureMaskMan::fullMask());
    // An opaque picture with an alpha channel keeps no bits either; an odd
    // size whose last texel alone is clear keeps its shape.
    const TextureMask* opaque = load("masks/opaque", IL_PNG, 33, 7, [](uint32_t, uint32_t) { return kSolid; });
    EXPECT_EQ(opaque->getWidth(), 1u);
    EXPECT_LE(opaque->getBytes(), 1u);
    expectProbes(opaque, {{0.0f, 0.0f, true}, {0.6f, 0.4f, true}, {1.0f, 1.0f, true}});
    const TextureMask* corner =
        load("masks/corner", IL_PNG, 33, 7, [](uint32_t x, uint32_t y) { return x == 32 && y == 0 ? kClear : kSolid; });
    // 231 texels need 29 bytes. Rows follow each other without padding; rounding each row of 33 up
    // to 5 bytes would take 35.
    EXPECT_EQ(corner->getBytes(), (33u * 7u + 7u) / 8u);
    // The probe at 0.97 must land on texel 31: 0.97 * 32 is 31.04, while 0.97 * 33 is 32.01 and
    // would reach the clear texel 32.
    expectProbes(corner, {{1.0f, 1.0f, false}, {0.97f, 1.0f, true}, {0.0f, 0.0f, true}, {1.0f, 0.0f, true}});
}

TEST_F(TextureMaskTest, PicturesBeyondTheSizeCapsHitEverywhere)
{
    // Wider than any picture the loaders accept: no mask is built for it.
    const ILuint image = ilGenImage();
    ilBindImage(image);
    ASSERT_TRUE(ilTexImage(16385, 1, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, nullptr));
    const TextureMask mask(image);
    // The mask is read only after its source image is gone, so it may not refer back to it.
    ilDeleteImage(image);
    EXPECT_EQ(mask.getWidth(), 1u);
    EXPECT_EQ(mask.getHeight(), 1u);
    EXPECT_TRUE(mask.hitTest(0.5f, 0.5f));
}

TEST_F(TextureMaskTest, UnknownNamesShareTheFullMask)
{
    TextureMask* a = TextureMaskMan::instance()->getMask("/never/loaded");
    EXPECT_EQ(a, TextureMaskMan::instance()->getMask("/other"));
    EXPECT_EQ(a, TextureMaskMan::fullMask());
    expectProbes(a, {{0.0f, 0.0f, true}, {1.0f, 1.0f, true}});
    {
        // A caller's reference coming and going leaves it alone.
        IntrusivePtr<TextureMask> held(a);
    }
    EXPECT_TRUE(TextureMaskMan::instance()->getMask("/x")->hitTest(0.5f, 0.5f));
    // The default checker texture has no mask of its own.
    EXPECT_EQ(TextureMaskMan::instance()->getMask("engine.default"), a);
}

TEST_F(TextureMaskTest, ReloadReplacesTheMask)
{
    // Held by a counted pointer because the reload below replaces the manager's mask, and the old
    // one is still probed at the end.
    IntrusivePtr<TextureMask> before(
        load("masks/door", IL_PNG, 8, 8, [](uint32_t x, uint32_t) { return x < 4 ? kClear : kSolid; }));
    EXPECT_FALSE(before->hitTest(0.1f, 0.5f));
    fs_.write("masks/door.png", "");
    ASSERT_TRUE(writeImageFile(fs_.real("masks/door.png"), IL_PNG, 8, 8,
                               [](uint32_t x, uint32_t) { return x < 4 ? kSolid : kClear; }));
    man_->reloadResource("/masks/door");
    const TextureMask* after = TextureMaskMan::instance()->getMask("/masks/door");
    // The addresses can be compared because the old mask is still alive, so the new one cannot
    // have taken its place in memory.
    EXPECT_NE(after, before.get());
    EXPECT_TRUE(after->hitTest(0.1f, 0.5f));
    EXPECT_FALSE(after->hitTest(0.9f, 0.5f));
    // The old mask still answers as before for whoever holds it.
    EXPECT_FALSE(before->hitTest(0.1f, 0.5f));
    EXPECT_TRUE(before->hitTest(0.9f, 0.5f));
}

}  // namespace
