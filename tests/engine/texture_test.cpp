/*
 * Checks how a texture keeps its frames and how instances play them, using frames that need no
 * graphics device. A texture holds counted references to an ordered list of frames with a duration
 * for each. An instance has its own frame index and its own time within that frame, and
 * handleUpdate moves both. Frames are read through the shared texture, so assigning new content to
 * it reaches the instances already made. The stepping tests call handleUpdate by hand, while the
 * last one goes through the update tree.
 */
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/update_handler.h"
#include "test_support/log_capture.h"

namespace {

// A frame with no device behind it.
class FakeFrame : public TextureFramePlain {
public:
    // The group becomes the first part of the frame's name; a running number follows it.
    explicit FakeFrame(const char* group) : TextureFramePlain(group) {}
    void bind(uint32_t) override {}
    void update(uint32_t) override {}
    // Only records the size and the flag, so the getters have something to report.
    void updateRenderTarget(int32_t w, int32_t h, TextureFormat) override
    {
        width_ = w;
        height_ = h;
        renderTarget_ = true;
    }
    void createDynamic(int32_t w, int32_t h) override { updateRenderTarget(w, h, X8R8G8B8); }
    void updateFromBuffer(const void*) override {}
};

IntrusivePtr<Texture> makeTexture(const std::vector<double>& durations,
                                  const char* name = "tex/anim.ifl")
{
    IntrusivePtr<Texture> texture(new Texture(name));
    // Each frame is handed over as a bare pointer, so the texture's reference is the only one and
    // the frame lives as long as the texture keeps it.
    for (double d : durations)
        texture->addFrame(new FakeFrame(name), d);
    return texture;
}

TEST(TextureTest, FramesKeepOrderAndDurations)
{
    IntrusivePtr<Texture> texture = makeTexture({0.25, 0.5});
    IntrusivePtr<TextureFrame> third(new FakeFrame("tex/anim.ifl"));
    texture->addFrame(third, 0.75);
    ASSERT_EQ(texture->getNumFrames(), 3u);
    EXPECT_EQ(&texture->getFrame(2), third.get());
    EXPECT_DOUBLE_EQ(texture->getFrameTime(1), 0.5);
    // One reference is the test's own pointer, the other belongs to the texture.
    EXPECT_EQ(third->getRefCount(), 2);

    IntrusivePtr<TextureFrame> single(new FakeFrame("tex/still.png"));
    // This constructor takes the first frame directly, which gives a one-frame texture without a
    // call to addFrame.
    IntrusivePtr<Texture> still(new Texture("tex/still.png", single.get(), 0.0));
    ASSERT_EQ(still->getNumFrames(), 1u);
    EXPECT_EQ(&still->getFrame(0), single.get());
    EXPECT_TRUE(still->getFrame(0).asPlain());
    EXPECT_FALSE(still->getFrame(0).asCubic());
}

TEST(TextureTest, EmptyTextureThrowsAndReports)
{
    LogCapture log;
    IntrusivePtr<Texture> texture(new Texture("tex/empty.png"));
    try {
        texture->getFrame(0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No textures");
    }
    // The instance is made all the same; its frame cannot be read.
    IntrusivePtr<TextureInst> inst(texture->createInst());
    // Making the instance logs the failed check and goes on; it does not throw.
    EXPECT_TRUE(log.contains("debug check (frames_.size()) failed", 1));
    EXPECT_THROW(inst->getCurrentFrame(), std::runtime_error);
    // Stepping without frames has to return quietly, and the factor falls back to 0 as there is no
    // duration to divide by.
    inst->handleUpdate(1.0);
    EXPECT_EQ(inst->getAnimFactor(), 0.0f);
}

TEST(TextureTest, FrameNamesAreNumberedPerGroup)
{
    // No other test here uses these two groups. The expected numbers count from the first frame of
    // a group, so frames made elsewhere under the same name could shift them.
    FakeFrame a("tex/names.png");
    FakeFrame b("tex/names.png");
    FakeFrame other("tex/other.png");
    EXPECT_EQ(a.getName().getFullName(), "tex/names.png_00");
    EXPECT_EQ(b.getName().getFullName(), "tex/names.png_01");
    EXPECT_EQ(other.getName().getFullName(), "tex/other.png_00");
    // A name made from the group alone, with no frame behind it, ends in a star in place of a
    // number.
    EXPECT_EQ(Name<TextureFrame>("tex/names.png").getFullName(), "tex/names.png_*");
    EXPECT_FALSE(a.isRenderTarget());
    EXPECT_EQ(a.getWidth(), 0);
    EXPECT_EQ(a.getHeight(), 0);
}

TEST(TextureInstTest, StillTextureNeverMoves)
{
    IntrusivePtr<Texture> texture = makeTexture({0.5});
    IntrusivePtr<TextureInst> inst(texture->createInst());
    // Steps far beyond the 0.5 s duration still leave the time at 0: with a single frame there is
    // nothing to advance to.
    for (double dt : {0.0, 0.25, 10.0, 1e9}) {
        inst->handleUpdate(dt);
        EXPECT_EQ(inst->getCurrentFrameIndex(), 0u);
        EXPECT_EQ(inst->getTime(), 0.0);
    }
}

TEST(TextureInstTest, StepsFollowDurations)
{
    IntrusivePtr<Texture> texture = makeTexture({0.25, 0.5, 0.75});
    IntrusivePtr<TextureInst> inst(texture->createInst());
    struct Step {
        double dt;
        uint32_t frame;
        double time;
    };
    // One turn lasts 1.5 s, and a frame is left only when the time exceeds its duration. 0.375 -
    // 0.25 leaves 0.125 in frame 1; adding 1.125 gives 1.25, less 0.5 is 0.75 in frame 2. The next
    // 0.125 makes 0.875, which passes 0.75 and wraps to frame 0 with 0.125 left.
    const Step steps[] = {
        {0.375, 1, 0.125},
        {1.125, 2, 0.75},  // equal to the frame's duration: it stays
        {0.125, 0, 0.125},
        {0.125, 0, 0.25},
        {3.0, 0, 0.25 + 3.0 - 1.5 - 1.5},  // two whole turns in one step
        {0.0, 0, 0.25},
    };
    // The steps build on each other: each starts from the position the one before it left, so
    // their order matters.
    for (const Step& s : steps) {
        inst->handleUpdate(s.dt);
        EXPECT_EQ(inst->getCurrentFrameIndex(), s.frame) << "after " << s.dt;
        EXPECT_DOUBLE_EQ(inst->getTime(), s.time) << "after " << s.dt;
        EXPECT_EQ(&inst->getCurrentFrame(), &texture->getFrame(s.frame));
    }
}

TEST(TextureInstTest, AnimFactor)
{
    IntrusivePtr<Texture> texture = makeTexture({0.0, 0.5, 0.25});
    IntrusivePtr<TextureInst> inst(texture->createInst());
    EXPECT_EQ(inst->getAnimFactor(), 0.0f);  // duration 0: no division
    inst->handleUpdate(0.125);                // frame 0 is passed over at once
    EXPECT_EQ(inst->getCurrentFrameIndex(), 1u);
    // The factor is the time in the frame over its duration: 0.125 / 0.5.
    EXPECT_FLOAT_EQ(inst->getAnimFactor(), 0.25f);
    inst->handleUpdate(0.375);
    EXPECT_EQ(inst->getCurrentFrameIndex(), 1u);
    // 0.125 + 0.375 equals the duration and does not pass it, so the factor can reach a full 1.0.
    EXPECT_FLOAT_EQ(inst->getAnimFactor(), 1.0f);
}

TEST(TextureInstTest, InstancesAreIndependentAndCopiesKeepPosition)
{
    IntrusivePtr<Texture> texture = makeTexture({0.25, 0.5, 0.75});
    IntrusivePtr<TextureInst> a(texture->createInst());
    IntrusivePtr<TextureInst> b(texture->createInst());
    a->handleUpdate(0.375);
    EXPECT_EQ(a->getCurrentFrameIndex(), 1u);
    EXPECT_EQ(b->getCurrentFrameIndex(), 0u);
    EXPECT_EQ(b->getTime(), 0.0);

    IntrusivePtr<TextureInst> copy(new TextureInst(*a));
    IntrusivePtr<TextureInst> clone(a->clone());
    for (TextureInst* c : {copy.get(), clone.get()}) {
        EXPECT_EQ(c->getTexture(), texture.get());
        EXPECT_EQ(c->getCurrentFrameIndex(), 1u);
        EXPECT_DOUBLE_EQ(c->getTime(), 0.125);
        // A copy has to join the update group by itself; otherwise the update tree would never
        // step it.
        EXPECT_TRUE(UpdateGroup<TextureInst>::instance().isMember(c));
    }
    // 0.125 + 0.5 passes the 0.5 s of frame 1, which moves the copy on while the instance it came
    // from stays.
    copy->handleUpdate(0.5);
    EXPECT_EQ(copy->getCurrentFrameIndex(), 2u);
    EXPECT_EQ(a->getCurrentFrameIndex(), 1u);
}

TEST(TextureInstTest, ReloadReplacesFramesForEveryHolder)
{
    IntrusivePtr<Texture> texture = makeTexture({0.25, 0.5, 0.75}, "tex/reload.ifl");
    // Keeps the first frame alive past the reload, so that its reference count can be read
    // afterwards.
    IntrusivePtr<TextureFrame> oldFrame(&texture->getFrame(0));
    IntrusivePtr<TextureInst> inst(texture->createInst());
    // 0.875 less 0.25 and 0.5 leaves 0.125 s in frame 2.
    inst->handleUpdate(0.375 + 0.5);  // frame 2
    ASSERT_EQ(inst->getCurrentFrameIndex(), 2u);

    // The new content has two frames: the instance must not point past them.
    IntrusivePtr<Texture> fresh = makeTexture({1.0, 2.0}, "tex/reload.ifl");
    *texture = *fresh;
    EXPECT_EQ(texture->getNumFrames(), 2u);
    // The texture has let go of its old frames, so only the test's pointer is left.
    EXPECT_EQ(oldFrame->getRefCount(), 1);
    // The assignment shares the frames and does not duplicate them: both textures hold a
    // reference.
    EXPECT_EQ(texture->getFrame(1).getRefCount(), 2);
    // Index 2 was valid before the assignment. It has to be in range again at once, with no update
    // in between.
    EXPECT_LT(inst->getCurrentFrameIndex(), 2u);
    EXPECT_EQ(&inst->getCurrentFrame(), &texture->getFrame(inst->getCurrentFrameIndex()));
    inst->handleUpdate(0.5);
    EXPECT_LT(inst->getCurrentFrameIndex(), 2u);

    // Down to one frame: frame 0 is shown.
    IntrusivePtr<Texture> one = makeTexture({1.0}, "tex/reload.ifl");
    // The 0.125 s from before the reload plus 0.5 made 0.625 in frame 0. Adding 1.0 gives 1.625,
    // which passes that frame's 1.0 and leaves 0.625 in frame 1.
    inst->handleUpdate(1.0);
    *texture = *one;
    EXPECT_EQ(inst->getCurrentFrameIndex(), 0u);
    EXPECT_EQ(&inst->getCurrentFrame(), &texture->getFrame(0));
    // 0.625 s into the frame shown, which now lasts 1 s (frame 1 of the
    // previous content lasted 2 s).
    EXPECT_DOUBLE_EQ(inst->getTime(), 0.625);
    EXPECT_FLOAT_EQ(inst->getAnimFactor(), 0.625f);
}

TEST(TextureInstTest, ZeroDurationFramesDoNotHang)
{
    IntrusivePtr<Texture> texture = makeTexture({0.0, 0.0, 0.0});
    IntrusivePtr<TextureInst> inst(texture->createInst());
    inst->handleUpdate(0.1);  // returns: the loop stops after one whole turn
    EXPECT_EQ(inst->getCurrentFrameIndex(), 0u);
    // Frames of length 0 use up none of the 0.1 s, so the remainder is dropped; kept, it would set
    // off the same search at the next update.
    EXPECT_EQ(inst->getTime(), 0.0);
    inst->handleUpdate(0.0);
    EXPECT_EQ(inst->getCurrentFrameIndex(), 0u);
}

TEST(TextureInstTest, LongStepsWithShortFramesEndQuickly)
{
    IntrusivePtr<Texture> texture = makeTexture({0.001, 0.0, 0.002});
    IntrusivePtr<TextureInst> inst(texture->createInst());
    // Walking frame by frame would take about 1e11 turns. Of the 0.0015 s left after whole turns,
    // frame 0 uses 0.001 and frame 1 nothing.
    inst->handleUpdate(3e8 + 0.0015);  // frame 2, 0.0005 s in (whole turns of 0.003 s dropped)
    EXPECT_EQ(inst->getCurrentFrameIndex(), 2u);
    // Doubles near 3e8 are about 6e-8 apart, so the remainder cannot be exact.
    EXPECT_NEAR(inst->getTime(), 0.0005, 1e-6);
    EXPECT_LE(inst->getTime(), 0.002);
}

TEST(TextureInstTest, TheGroupStepsLiveInstancesFromTheUpdateTree)
{
    IntrusivePtr<Texture> texture = makeTexture({0.25, 0.5, 0.75});
    IntrusivePtr<TextureInst> a(texture->createInst());
    IntrusivePtr<TextureInst> b(texture->createInst());
    EXPECT_TRUE(UpdateGroup<TextureInst>::instance().isMember(a.get()));
    b.reset();  // its entry is dropped by the next dispatch
    UpdateHandler::updateRoot(0.375);
    EXPECT_EQ(a->getCurrentFrameIndex(), 1u);
    EXPECT_DOUBLE_EQ(a->getTime(), 0.125);
    // A second dispatch, after the dead entry has been dropped, must still work; with 0 s elapsed
    // the position stays.
    UpdateHandler::updateRoot(0.0);
    EXPECT_EQ(a->getCurrentFrameIndex(), 1u);
}

}  // namespace
