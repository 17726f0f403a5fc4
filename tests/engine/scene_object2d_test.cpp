// Sprites without a device: quads in the mesh's vertex data, sizes from
// texture frames, hit tests against the masks of real image files, picking,
// and hiding with particle effects underneath.
#include <gtest/gtest.h>

#include <string>

#include "engine/mesh_component.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "test_support/log_capture.h"
#include "test_support/sprite_fixture.h"

namespace {

// Each run bursts exactly one particle and ignores the time step, so a particle count equals the
// number of generator runs as long as no particle has died.
class CountingGenerator : public ParticleGenerator {
protected:
    void generateParticlesImpl(ParticleEmitter& emitter, double) override { emitter.burstParticles(1); }
};

// Pixels of kOpaque take a hit in the mask tests below; pixels of kClear let it through to
// whatever lies behind.
constexpr uint32_t kOpaque = 0xFF20A040;
constexpr uint32_t kClear = 0x00000000;

class SpriteTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns here, before a scene is made. TearDown still
        // runs then, and deleting the null scene_ does nothing.
        ASSERT_NO_FATAL_FAILURE(SpriteFixture::SetUp());
        scene_ = new Scene2d(1024, 768, "sprites", true);
    }
    void TearDown() override
    {
        // The scene goes first, while what the base fixture set up for its sprites and textures
        // still exists.
        delete scene_;
        SpriteFixture::TearDown();
    }

    // An image file of w x h pixels, colour(x, y) with y from the top, loaded
    // as a texture instance.
    template <class Colour>
    IntrusivePtr<TextureInst> texture(const std::string& name, uint32_t w, uint32_t h, Colour colour)
    {
        // The file is called name.png, which is how the frame list in walk.ifl refers to its
        // pictures.
        return loadPictureTexture(fs_.real(name + ".png"), name, w, h, colour);
    }
    IntrusivePtr<TextureInst> solid(const std::string& name, uint32_t w, uint32_t h)
    {
        return texture(name, w, h, [](uint32_t, uint32_t) { return kOpaque; });
    }

    // Without a parent the sprite goes under the root. The scene's tree deletes it, so tests keep
    // a plain pointer and do not delete it themselves.
    SceneObject2d* sprite(const char* name, SceneNode* parent = nullptr)
    {
        SceneObject2d* s = SceneObject2d::create(scene_, Name<SceneNode>(name));
        (parent ? parent : scene_->getRoot())->attachChild(s);
        return s;
    }

    // Vertex data is read straight from the mesh and shows the last rebuild, so a test calls
    // scene_->update() between changing a sprite and reading its vertices.
    static const MeshVertexData& vertices(const SceneObject2d* s) { return s->getMesh()->getVertexData(); }
    // Gives x and y of vertex i, 0 to 3, and checks on the way that the quad lies flat at z = 0.
    static Vector2 position(const SceneObject2d* s, int i)
    {
        const Vector3& p = vertices(s).getPositions()[i];
        EXPECT_EQ(p.z, 0.0f);
        return Vector2(p.x, p.y);
    }

    Scene2d* scene_ = nullptr;
};

// Takes one quad through three states: as built, then mirrored on both axes with part of the
// texture and half alpha, then plain again without the texel offset. Each state needs its own
// update before the vertices show it.
TEST_F(SpriteTest, QuadLayoutWithPivotTexelOffsetFlipsTexRectAndAlpha)
{
    SceneObject2d* s = sprite("quad");
    s->setTexture(solid("quad", 4, 2).get());
    s->setPivot(Vector2(1.0f, 0.5f));
    scene_->update(0.0);

    ASSERT_EQ(vertices(s).getNumVertices(), 4u);
    const MeshIndexData& indices = s->getMesh()->getIndexData();
    ASSERT_EQ(indices.getNumIndices(), 6u);
    // Two triangles that share the edge between vertices 1 and 2 and have the same winding;
    // reordering just one of them would make it face the other way.
    const uint32_t expectedIndices[6] = {0, 2, 1, 2, 3, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indices.getIndices()[i], expectedIndices[i]);

    // Corners (0,0) (0,h) (w,0) (w,h), minus the pivot and the texel offset.
    EXPECT_EQ(position(s, 0), Vector2(-1.5f, -1.0f));
    EXPECT_EQ(position(s, 1), Vector2(-1.5f, 1.0f));
    // For a 4 x 2 quad with pivot (1, 0.5) and a texel offset of 0.5 on both axes: x = 4 - 1 - 0.5
    // = 2.5 and y = 0 - 0.5 - 0.5 = -1.
    EXPECT_EQ(position(s, 2), Vector2(2.5f, -1.0f));
    EXPECT_EQ(position(s, 3), Vector2(2.5f, 1.0f));
    const float* uv = vertices(s).getTexChannelCoords(0);
    EXPECT_EQ(std::vector<float>(uv, uv + 8), (std::vector<float>{0, 0, 0, 1, 1, 0, 1, 1}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vertices(s).getColors()[i], 0xFFFFFFFFu);

    // Mirrored about the node's origin; the texel offset is not mirrored and
    // the texture coordinates stay.
    s->setFlipX(true);
    s->setFlipY(true);
    s->setTexRect(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_TRUE(s->setAlphaBase(0.5f));
    scene_->update(0.0);
    // The corner is negated after the pivot is taken off and before the offset: x = -(0 - 1) - 0.5
    // = 0.5 and y = -(0 - 0.5) - 0.5 = 0.
    EXPECT_EQ(position(s, 0), Vector2(0.5f, 0.0f));
    EXPECT_EQ(position(s, 3), Vector2(-3.5f, -2.0f));
    uv = vertices(s).getTexChannelCoords(0);
    EXPECT_EQ(std::vector<float>(uv, uv + 8),
              (std::vector<float>{0.25f, 0.5f, 0.25f, 1.0f, 0.75f, 0.5f, 0.75f, 1.0f}));
    // Alpha sits in the top byte and is cut, not rounded: 0.5 * 255 = 127.5 gives 127, which is
    // 0x7F. The other three bytes stay at full white.
    EXPECT_EQ(vertices(s).getColors()[2], 0x7FFFFFFFu);

    s->setTexelOffsetEnabled(false);
    s->setFlipX(false);
    s->setFlipY(false);
    scene_->update(0.0);
    // Only the pivot is left to take off: 0 - 1 = -1 and 0 - 0.5 = -0.5.
    EXPECT_EQ(position(s, 0), Vector2(-1.0f, -0.5f));
    EXPECT_EQ(position(s, 3), Vector2(3.0f, 1.5f));
}

// The setters return whether the value changed, and isDirty() tells whether the next update has to
// rebuild the quad. Setting the current value must leave both false.
TEST_F(SpriteTest, AlphaSettersReportChangesAndRebuildOnlyWhenNeeded)
{
    SceneObject2d* s = sprite("alpha");
    s->setTexture(solid("alpha", 2, 2).get());
    scene_->update(0.0);
    EXPECT_FALSE(s->isDirty());
    EXPECT_FALSE(s->setAlphaBase(1.0f)) << "the current value";
    EXPECT_FALSE(s->isDirty());
    EXPECT_TRUE(s->setAlphaBase(0.25f));
    EXPECT_TRUE(s->isDirty());
    scene_->update(0.0);
    // 0.25 * 255 = 63.75, cut to 63, which is 0x3F.
    EXPECT_EQ(vertices(s).getColors()[0], 0x3FFFFFFFu);
    EXPECT_FALSE(s->isDirty());

    // An animation writing only the addition during the update pass still
    // leads to a rebuild in that update.
    s->getMeshComponent()->setAlphaAddition(0.5f);
    scene_->updateTransforms();
    EXPECT_FLOAT_EQ(s->getAlphaAddition(), 0.5f);
    scene_->update(0.0);  // resets the addition to 1
    EXPECT_EQ(vertices(s).getColors()[0], 0x3FFFFFFFu);
    // Reports a change because the update has put the addition back to 1; had the earlier 0.5
    // survived, this would be the current value.
    EXPECT_TRUE(s->setAlphaAddition(0.5f));

    // The capture has to exist before the call whose message it looks for.
    LogCapture capture;
    s->setAlphaBase(1.5f);
    EXPECT_TRUE(capture.contains("alpha >= 0.f && alpha <= 1.f", 1));
    EXPECT_FLOAT_EQ(s->getAlphaBase(), 1.5f) << "stored unchanged";
}

// Width and height follow the texture separately. Setting one stops its following until it is
// reset, while the other goes on.
TEST_F(SpriteTest, SizeFollowsTheTextureUnlessSetAndIsZeroWithoutOne)
{
    SceneObject2d* s = sprite("sized");
    scene_->update(0.0);
    EXPECT_EQ(s->getWidth(), 0.0f);
    EXPECT_FALSE(s->hitTest(0.0f, 0.0f));

    // An explicit width without a texture becomes 0 and stays so.
    EXPECT_TRUE(s->setWidth(30.0f));
    scene_->update(0.0);
    EXPECT_EQ(s->getWidth(), 0.0f);
    s->setTexture(solid("sized", 16, 8).get());
    scene_->update(0.0);
    // The explicit width was settled at 0 while there was no texture, so the new texture changes
    // only the height, which still follows.
    EXPECT_EQ(s->getWidth(), 0.0f);
    EXPECT_EQ(s->getHeight(), 8.0f);
    s->resetWidth();
    scene_->update(0.0);
    EXPECT_EQ(s->getWidth(), 16.0f);

    // Setting the current value ends following but reports no change.
    EXPECT_FALSE(s->setWidth(16.0f));
    EXPECT_FALSE(s->isAutoWidth());
    EXPECT_TRUE(s->setHeight(3.0f));
    scene_->update(0.0);
    EXPECT_EQ(s->getHeight(), 3.0f);
    // The far corner is the size minus the texel offset, with the pivot at its default of zero: 16
    // - 0.5 = 15.5 and 3 - 0.5 = 2.5.
    EXPECT_EQ(position(s, 3), Vector2(15.5f, 2.5f));
    EXPECT_TRUE(s->resetSize());
    scene_->update(0.0);
    EXPECT_EQ(s->getHeight(), 8.0f);

    // Both sizes follow again after resetSize(), so losing the texture takes them to 0 instead of
    // leaving 16 x 8 behind.
    s->clearTexture();
    scene_->update(0.0);
    EXPECT_EQ(s->getWidth(), 0.0f);
    EXPECT_EQ(s->getHeight(), 0.0f);
}

TEST_F(SpriteTest, TextureWithoutFramesIsReportedStoredAndShowsNothing)
{
    SceneObject2d* s = sprite("frameless");
    // Gives the sprite a size of 8 x 8 first, so the zero width further down shows that the old
    // size was really dropped and not just never set.
    s->setTexture(solid("sized first", 8, 8).get());
    scene_->update(0.0);
    IntrusivePtr<Texture> empty(new Texture("empty"));
    IntrusivePtr<TextureInst> inst(empty->createInst());
    LogCapture capture;
    s->setTexture(inst.get());
    EXPECT_TRUE(capture.contains("debug check (textureInst.getTexture().getNumFrames() > 0)", 1));
    EXPECT_TRUE(s->hasTexture());
    scene_->update(0.0);
    EXPECT_EQ(s->getWidth(), 0.0f);
    EXPECT_FALSE(s->hitTest(1.0f, 1.0f));
    EXPECT_EQ(scene_->pick(1, 1), nullptr);
}

TEST_F(SpriteTest, SizeFollowsTheFramesOfAnAnimatedFrameList)
{
    // Called for the picture files they write; the returned instances are not needed.
    solid("frame_a", 10, 4);
    solid("frame_b", 6, 12);
    fs_.write("walk.ifl", "frame_a.png 25\nframe_b.png 25\n");
    Texture* walk = TextureMan::instance()->loadResource("walk.ifl");
    ASSERT_EQ(walk->getNumFrames(), 2u);
    IntrusivePtr<TextureInst> inst(walk->createInst());
    SceneObject2d* s = sprite("walker");
    s->setTexture(inst.get());
    scene_->update(0.0);
    EXPECT_EQ(Vector2(s->getWidth(), s->getHeight()), Vector2(10, 4));
    // Only the texture instance is moved on to its second frame. The sprite is not told; its next
    // update picks up the size of the frame now showing.
    inst->handleUpdate(1.5);
    scene_->update(0.0);
    EXPECT_EQ(Vector2(s->getWidth(), s->getHeight()), Vector2(6, 12));
    EXPECT_EQ(position(s, 3), Vector2(5.5f, 11.5f));
}

TEST_F(SpriteTest, HitTestFollowsTheMaskInsideTheQuadsOwnFrame)
{
    // 20 x 10: left half transparent, right half opaque.
    auto half = texture("half", 20, 10, [](uint32_t x, uint32_t) { return x < 10 ? kClear : kOpaque; });
    SceneObject2d* s = sprite("half");
    s->setTexture(half.get());
    s->setPosition(100.0f, 50.0f, 0.0f);
    scene_->update(0.0);
    struct Probe {
        float x, y;
        bool hit;
    };
    const auto probe = [&](std::initializer_list<Probe> probes) {
        for (const Probe& p : probes)
            EXPECT_EQ(s->hitTest(p.x, p.y), p.hit) << p.x << ", " << p.y;
    };
    // The quad covers x 100 to 120 and y 50 to 60. Point 115 falls on column 15, which is opaque,
    // and 105 on column 5, which is clear. 119.9 still hits although the texel offset would end
    // the quad at 119.5, so the hit test leaves that offset out.
    probe({{115, 55, true}, {105, 55, false}, {119.9f, 59.9f, true},
           // the border is outside
           {120, 55, false}, {115, 50, false}, {115, 60, false}, {100, 55, false}});

    // Turned a quarter about z, the quad runs downwards from the node.
    s->setRotation(glm::angleAxis(1.5707963f, Vector3(0, 0, 1)));
    scene_->update(0.0);
    // The turn takes local (x, y) to (-y, x). World (95, 65) is (-5, 15) from the node, so local
    // (15, 5), which is opaque; (95, 55) becomes (5, 5), which is clear; (115, 55) becomes (5,
    // -15), outside.
    probe({{95, 65, true}, {95, 55, false}, {115, 55, false}});

    // Scale is not applied: tested at the unscaled size.
    s->setRotation(quaternionIdentity());
    s->setScale(2.0f);
    s->setPivot(Vector2(10.0f, 5.0f));
    scene_->update(0.0);
    // Local is world minus position plus pivot: 105 gives column 15 and 95 gives column 5. 115
    // gives 25, past the edge; with the scale applied it would be 15 / 2 + 10 = 17.5 and hit.
    probe({{105, 50, true}, {95, 50, false}, {115, 50, false}});

    // Flags: hidden still hits; disabled or switched off does not.
    s->setVisible(false);
    probe({{105, 50, true}});
    s->setHitTestEnabled(false);
    probe({{105, 50, false}});
    // Switched back on so that the next miss can come only from the disabled node.
    s->setHitTestEnabled(true);
    s->setEnabled(false);
    probe({{105, 50, false}});
}

TEST_F(SpriteTest, PickReturnsTheNearestOpaqueSprite)
{
    EXPECT_EQ(scene_->pick(10, 10), nullptr) << "empty scene";
    auto tex = solid("pickable", 32, 32);
    // Clear for x below 16, so the front sprite lets picks through on its left half.
    auto hole = texture("holed", 32, 32, [](uint32_t x, uint32_t) { return x < 16 ? kClear : kOpaque; });
    SceneObject2d* back = sprite("back");
    back->setTexture(tex.get());
    back->setPosition(0, 0, 5);
    SceneObject2d* front = sprite("front");
    front->setTexture(hole.get());
    front->setPosition(0, 0, 0);
    SceneNode* off = SceneNode::create(scene_, Name<SceneNode>("off"));
    scene_->getRoot()->attachChild(off);
    SceneObject2d* below = sprite("below", off);
    below->setTexture(tex.get());
    below->setPosition(100, 0, 0);
    scene_->update(0.0);
    // Disabled only after the update, so that the sprite below it already has its size and place
    // when it is picked.
    off->setEnabled(false);
    EXPECT_EQ(scene_->pick(20, 10), front);
    EXPECT_EQ(scene_->pick(5, 10), back) << "through the transparent half";
    EXPECT_EQ(scene_->pick(110, 10), below) << "ancestors' flags are not looked at";
    EXPECT_EQ(scene_->pick(500, 500), nullptr);

    back->setPosition(0, 0, 0);
    // Only a position changed, so refreshing the transforms is enough; a new sprite, as further
    // down, needs a full update to get its size.
    scene_->updateTransforms();
    EXPECT_EQ(scene_->pick(20, 10), front) << "equal z: the later in pre-order";
    SceneObject2d* child = sprite("child", back);
    child->setTexture(tex.get());
    scene_->update(0.0);
    // All three sprites here are at z = 0 and pre-order is back, child, front. At x = 5 the front
    // one is clear, so the later of the other two wins.
    EXPECT_EQ(scene_->pick(5, 10), child);
    EXPECT_EQ(scene_->pick(20, 10), front);
}

// Uses one effect on the sprite itself and one two levels down, to show that hiding reaches
// generators in the whole subtree and that showing undoes it.
TEST_F(SpriteTest, HidingHidesTheQuadDisablesChildrenAndStopsParticles)
{
    SceneObject2d* s = sprite("parent");
    SceneObject2d* child = sprite("child", s);
    SceneNode* grandChild = SceneNode::create(scene_, Name<SceneNode>("grandchild"));
    child->attachChild(grandChild);
    IntrusivePtr<Material> material(new PlainMaterial("particles"));
    IntrusivePtr<MaterialInst> inst(material->createInst());
    auto makeEffect = [&](SceneNode* node) {
        auto* emitter = new ParticleEmitter(10);
        emitter->setGenerator(new CountingGenerator);
        auto* effect = new ParticleMesh::Component(emitter, inst.get());
        node->attachComponent(effect);
        return effect;
    };
    ParticleMesh::Component* own = makeEffect(s);
    ParticleMesh::Component* deep = makeEffect(grandChild);
    scene_->update(0.1);
    EXPECT_EQ(own->getEmitter()->getNumParticles(), 1u);

    s->setVisible(false);
    EXPECT_FALSE(s->isVisible());
    EXPECT_FALSE(s->getMeshComponent()->isVisible());
    EXPECT_TRUE(own->isVisible()) << "particles already out live on";
    EXPECT_FALSE(own->getEmitter()->getGenerator()->isEnabled());
    EXPECT_FALSE(deep->getEmitter()->getGenerator()->isEnabled());
    EXPECT_FALSE(child->isEnabled());
    EXPECT_TRUE(s->isEnabled());
    // The child's own visibility flag is untouched; it is the disabled child node that takes it
    // out, so showing the parent has only that to restore.
    EXPECT_TRUE(child->getMeshComponent()->isVisible());
    scene_->update(0.1);
    EXPECT_EQ(own->getEmitter()->getNumParticles(), 1u) << "no new particles";

    s->setVisible(true);
    EXPECT_TRUE(s->getMeshComponent()->isVisible());
    EXPECT_TRUE(child->isEnabled());
    EXPECT_TRUE(deep->getEmitter()->getGenerator()->isEnabled());
    scene_->update(0.1);
    // One particle from the first update, none while hidden, one from this update.
    EXPECT_EQ(own->getEmitter()->getNumParticles(), 2u);
}

TEST_F(SpriteTest, CloneSharesMaterialInstanceAndTexture)
{
    SceneObject2d* s = sprite("original");
    s->setTexture(solid("first", 8, 8).get());
    s->setPivot(Vector2(2, 2));
    s->setFlipX(true);
    scene_->update(0.0);
    auto* copy = static_cast<SceneObject2d*>(s->clone(scene_));
    scene_->getRoot()->attachChild(copy);
    EXPECT_EQ(copy->getMaterial(), s->getMaterial());
    EXPECT_EQ(copy->getMesh(), s->getMesh());
    EXPECT_EQ(copy->getPivot(), Vector2(2, 2));
    EXPECT_NE(copy->getMeshComponent(), s->getMeshComponent());
    // The component is the copy's own although mesh and material instance are shared; the
    // assertion keeps the next line from going through a null pointer.
    ASSERT_NE(copy->getMeshComponent(), nullptr);
    EXPECT_EQ(copy->getMeshComponent()->getParent(), copy);
    EXPECT_TRUE(copy->isDirty());

    auto second = solid("second", 4, 4);
    copy->setTexture(second.get());
    // Setting the copy's texture writes into the shared material instance, so the original now
    // shows it too.
    EXPECT_EQ(s->getMaterial()->getTexture(crc32OfString("textureDiffuse")), second.get());
}

TEST_F(SpriteTest, MissingQuadMaterialFallsBackToTheDefault)
{
    SceneObject2d* s = sprite("fallback");
    // The scene has no quad material to offer here, so a new sprite starts on the manager's
    // default resource.
    EXPECT_EQ(s->getMaterial()->getMaterial(), MaterialMan::instance()->getDefaultResource());
    // setMaterial keeps the parameters.
    auto tex = solid("kept", 2, 2);
    s->setTexture(tex.get());
    IntrusivePtr<Material> other(new PlainMaterial("other", 1));
    s->setMaterial(other.get());
    EXPECT_EQ(s->getMaterial()->getMaterial(), other.get());
    // The texture was set on the old material's instance and has to be carried over to the new
    // material.
    EXPECT_EQ(s->getMaterial()->getTexture(crc32OfString("textureDiffuse")), tex.get());
}

TEST_F(SpriteTest, TestObjectShowsItsTextureUnderTheRoot)
{
    // Loaded beforehand so that createTestObject() can find it; the 12 x 6 size checked below
    // proves that it did.
    solid("testobject", 12, 6);
    SceneObject2d* s = scene_->createTestObject();
    EXPECT_EQ(s->getParent(), scene_->getRoot());
    EXPECT_EQ(s->getName().getGroupName(), "testObject");
    scene_->update(0.0);
    EXPECT_EQ(Vector2(s->getWidth(), s->getHeight()), Vector2(12, 6));
    EXPECT_EQ(scene_->pick(5, 5), s);
}

}  // namespace
