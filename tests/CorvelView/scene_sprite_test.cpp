// Placed-picture records without a device: zeroed records, descriptions,
// creating and releasing sprites in a 2D scene, and hit tests on the sample
// disc's mask.

#include "CorvelView/SceneSprite/scene_sprite.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "test_support/log_capture.h"
#include "test_support/sprite_fixture.h"

namespace {

// The sample disc: 64 x 64, opaque within 30 pixels of its centre (31.5, 31.5).
constexpr const char* kDisc = "samples/disc.png";

class SceneSpriteTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SpriteFixture::SetUp());
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        content_ = std::string(source) + "/tests/data";
        ASSERT_NE(PHYSFS_mount(content_.c_str(), nullptr, 1), 0);
        scene_ = new Scene2d(1024, 768, "sprites", true);
    }
    void TearDown() override
    {
        delete scene_;
        SpriteFixture::TearDown();
    }

    size_t rootChildren() const { return scene_->getRoot()->getChildren().size(); }

    std::string content_;
    Scene2d* scene_ = nullptr;
    LogCapture log_;
};

bool allZero(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

TEST_F(SceneSpriteTest, RecordsStartZeroedAndKeepPathsOfUpTo99Characters)
{
    static TSceneSprite table[3];
    for (const TSceneSprite& s : table) {
        EXPECT_TRUE(allZero(s.texturePath, sizeof(s.texturePath)));
        EXPECT_EQ(s.x | s.y | s.z | s.defined | s.created, 0);
        EXPECT_EQ(s.object, nullptr);
        EXPECT_EQ(s.texture, nullptr);
        EXPECT_FALSE(s.IsDefined());
        EXPECT_FALSE(s.IsCreated());
    }

    const std::string path99(99, 'p');
    TSceneSprite s;
    s.Set(path99.c_str(), 10, -20, 30);
    EXPECT_EQ(std::string(s.texturePath), path99);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, -20);
    EXPECT_EQ(s.z, 30);
    EXPECT_TRUE(s.IsDefined());
    EXPECT_FALSE(log_.contains("truncated"));

    // Longer paths keep their first 99 characters, with a line; nothing lands
    // past the field.
    const std::string path150(150, 'q');
    s.Set(path150.c_str(), 1, 2, 3);
    EXPECT_EQ(std::string(s.texturePath), std::string(99, 'q'));
    EXPECT_EQ(s.texturePath[99], 0);
    EXPECT_EQ(s.x, 1);
    EXPECT_TRUE(log_.contains("TSceneSpriteDesc::Set: text \"" + std::string(99, 'q') +
                                  "...\" is longer than 99 characters, truncated",
                              3));
}

TEST_F(SceneSpriteTest, CreatedSpritesStandAtTheirPlaceUnderTheRoot)
{
    TSceneSprite s;
    s.Create(kDisc, 100, 200, 7, scene_);
    ASSERT_TRUE(s.IsCreated());
    ASSERT_NE(s.object, nullptr);
    EXPECT_EQ(s.object->getParent(), scene_->getRoot());
    EXPECT_EQ(s.object->getName().getGroupName(), "");
    EXPECT_EQ(s.object->getPosition(), Vector3(100.0f, 200.0f, 7.0f));
    EXPECT_EQ(s.object->getPivot(), Vector2(0.0f, 0.0f));
    ASSERT_NE(s.texture, nullptr);
    EXPECT_EQ(s.object->getTexture(), s.texture);
    EXPECT_NE(s.texture->getTexture(), TextureMan::instance()->getDefaultResource());
    scene_->update(0.0);
    EXPECT_EQ(s.object->getWidth(), 64.0f);
    EXPECT_EQ(s.object->getHeight(), 64.0f);

    // A texture that cannot be loaded still gives a sprite, with the
    // manager's default texture.
    TSceneSprite missing;
    missing.Create("samples/no_such_picture.png", 5, 6, 0, scene_);
    ASSERT_TRUE(missing.IsCreated());
    ASSERT_NE(missing.texture, nullptr);
    EXPECT_EQ(missing.texture->getTexture(), TextureMan::instance()->getDefaultResource());
    EXPECT_TRUE(log_.contains("load failed. Replacing with default", 2));
}

TEST_F(SceneSpriteTest, ReleaseLevels)
{
    // The record's own release of a defined, uncreated record clears the
    // description only.
    TSceneSprite defined;
    defined.Set(kDisc, 1, 2, 3);
    defined.Release();
    EXPECT_FALSE(defined.IsDefined());
    EXPECT_TRUE(allZero(&defined, sizeof(TSceneSpriteDesc)));
    EXPECT_EQ(defined.object, nullptr);
    EXPECT_EQ(defined.created, 0);

    // The instance's release keeps the description for the next entry, and
    // a second one does nothing.
    // The root holds the scene's own nodes besides the sprites.
    const size_t before = rootChildren();
    TSceneSprite s;
    s.Create(kDisc, 10, 20, 0, scene_);
    TSceneSprite other;
    other.Create(kDisc, 40, 20, 0, scene_);
    scene_->update(0.0);
    ASSERT_EQ(rootChildren(), before + 2);
    s.TSceneSpriteInstance::Release();
    EXPECT_FALSE(s.IsCreated());
    EXPECT_EQ(s.object, nullptr);
    EXPECT_EQ(s.texture, nullptr);
    s.TSceneSpriteInstance::Release();
    scene_->update(0.0);
    EXPECT_EQ(rootChildren(), before + 1);
    EXPECT_EQ(other.object->getParent(), scene_->getRoot());
    EXPECT_TRUE(s.IsDefined());
    EXPECT_STREQ(s.texturePath, kDisc);

    // Made again from the kept description, then released for good.
    s.Create(scene_);
    EXPECT_EQ(s.object->getPosition(), Vector3(10.0f, 20.0f, 0.0f));
    s.Release();
    other.Release();
    scene_->update(0.0);
    EXPECT_EQ(rootChildren(), before);
    EXPECT_FALSE(s.IsDefined());
    EXPECT_FALSE(s.IsCreated());
}

TEST_F(SceneSpriteTest, HitTestsFollowTheMaskAndTheNodesEnabledFlag)
{
    TSceneSprite s;
    // Without a sprite the answer is "not hit".
    EXPECT_FALSE(s.HitTest(0, 0));
    s.Set(kDisc, 100, 200, 0);
    EXPECT_FALSE(s.HitTest(132, 232));

    s.Create(scene_);
    scene_->update(0.0);
    struct Probe {
        int x, y;
        bool hit;
    } const probes[] = {
        {132, 232, true},   // the disc's centre
        {103, 232, true},   // its left rim
        {101, 232, false},  // clear texels at its left
        {104, 204, false},  // the clear corner
        {99, 232, false},   // outside the picture
    };
    for (const Probe& p : probes)
        EXPECT_EQ(s.HitTest(p.x, p.y), p.hit) << p.x << ", " << p.y;

    // Hidden, it still answers (invisible masks serve as click areas) ...
    s.object->setVisible(false);
    EXPECT_TRUE(s.HitTest(132, 232));
    EXPECT_FALSE(s.HitTest(104, 204));
    // ... but not with its node disabled.
    s.object->setEnabled(false);
    EXPECT_FALSE(s.HitTest(132, 232));
    s.Release();
    EXPECT_FALSE(s.HitTest(132, 232));
}

}  // namespace
