/*
 * Checks how material instances hold their material, texture instances and parameters, largely by
 * watching reference counts, and how calls and assigned content pass between an instance and its
 * material. A recording material takes the place of a real one, so no material files are read. The
 * expected counts include the references of the test's own smart pointers: a material held by the
 * test and by one instance reads 2.
 */
#include "engine/material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/texture.h"
#include "name/name.h"

namespace {

// A material that records the protocol calls it receives.
struct RecordingMaterial : Material {
    explicit RecordingMaterial(const char* name, uint32_t group = 1) : Material(Name<Material>(name)), group_(group) {}
    uint32_t getRenderGroup() const override { return group_; }
    uint32_t getNumPasses() const override { return 1; }
    void beginRender(View*) override { calls.push_back("begin"); }
    void individualProcess(const RenderContext& context) override
    {
        calls.push_back("process " + std::to_string(context.subset));
    }
    void endRender(View*) override { calls.push_back("end"); }
    // Copies the base content and the render group but leaves the recorded calls alone, so a
    // material keeps its own log when new content is assigned to it.
    Material& assign(const Material& material) override
    {
        Material::assign(material);
        group_ = material.getRenderGroup();
        return *this;
    }
    uint32_t group_;
    std::vector<std::string> calls;
};

// Parameters are stored under 32-bit keys, here the CRC of the parameter's name.
const uint32_t kDiffuse = crc32OfString("textureDiffuse");

TEST(MaterialInst, NewInstanceHasNoParameters)
{
    IntrusivePtr<Material> material(new RecordingMaterial("materials/a"));
    IntrusivePtr<MaterialInst> inst(material->createInst());
    EXPECT_EQ(inst->getMaterial(), material.get());
    EXPECT_EQ(material->getRefCount(), 2);
    EXPECT_EQ(inst->getTexture(kDiffuse), nullptr);
    // Key 0 is no special case: it reads as absent like the key above.
    EXPECT_EQ(inst->getTexture(0), nullptr);
    EXPECT_EQ(inst->getVector3(kDiffuse), nullptr);
    EXPECT_EQ(inst->getVector2(kDiffuse), nullptr);
    EXPECT_EQ(inst->getFloat(kDiffuse), nullptr);
    inst.reset();
    EXPECT_EQ(material->getRefCount(), 1);  // the instance released its material
}

TEST(MaterialInst, TexturesKeyedByCrcHoldOneReferenceEach)
{
    IntrusivePtr<Texture> texture(new Texture("tex/material_inst"));
    IntrusivePtr<TextureInst> first(texture->createInst());
    IntrusivePtr<TextureInst> second(texture->createInst());
    IntrusivePtr<Material> material(new RecordingMaterial("materials/b"));
    IntrusivePtr<MaterialInst> inst(material->createInst());

    inst->setTexture(kDiffuse, first.get());
    // One reference is the test's, the other belongs to the stored entry. Replacing the entry
    // below takes first from 2 to 1 and second from 1 to 2, and the map still has one entry.
    EXPECT_EQ(first->getRefCount(), 2);
    inst->setTexture(kDiffuse, second.get());
    EXPECT_EQ(inst->getTexture(kDiffuse), second.get());
    EXPECT_EQ(inst->getTextures().size(), 1u);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(second->getRefCount(), 2);

    // Storing the instance already stored must not destroy it on the way.
    TextureInst* only = texture->createInst();
    // No smart pointer holds this instance, so the entry is its sole owner. If the second call
    // released the old value before taking the new one, the count would go from 1 to 0 and the
    // object would be deleted while being stored.
    inst->setTexture(7, only);
    inst->setTexture(7, only);
    EXPECT_EQ(inst->getTexture(7), only);
    EXPECT_EQ(only->getRefCount(), 1);

    // A stored null keeps the key and reads as no texture.
    inst->setTexture(kDiffuse, nullptr);
    EXPECT_EQ(inst->getTexture(kDiffuse), nullptr);
    EXPECT_EQ(inst->getTextures().count(kDiffuse), 1u);
    EXPECT_EQ(second->getRefCount(), 1);

    // Stored again so that the destruction below has a reference to give back.
    inst->setTexture(kDiffuse, second.get());
    inst.reset();  // destruction releases every texture instance
    EXPECT_EQ(second->getRefCount(), 1);
}

TEST(MaterialInst, ScalarAndVectorParameters)
{
    IntrusivePtr<Material> material(new RecordingMaterial("materials/c"));
    IntrusivePtr<MaterialInst> inst(material->createInst());
    // The same key serves three stores. A Vector3, a Vector2 and a float live side by side under
    // it, and writing one leaves the others as they were.
    const uint32_t key = crc32OfString("tint");
    inst->setVector3(key, Vector3(1, 2, 3));
    inst->setVector3(key, Vector3(4, 5, 6));  // overwrites
    inst->setVector2(key, Vector2(7, 8));     // separate store
    inst->setFloat(key, 0.25f);
    ASSERT_NE(inst->getVector3(key), nullptr);
    EXPECT_EQ(*inst->getVector3(key), Vector3(4, 5, 6));
    EXPECT_EQ(*inst->getVector2(key), Vector2(7, 8));
    EXPECT_EQ(*inst->getFloat(key), 0.25f);
    EXPECT_EQ(inst->getFloat(key + 1), nullptr);
}

TEST(MaterialInst, InstancesAndClonesKeepSeparateParameters)
{
    IntrusivePtr<Texture> texture(new Texture("tex/material_inst_clone"));
    IntrusivePtr<TextureInst> picture(texture->createInst());
    IntrusivePtr<Material> material(new RecordingMaterial("materials/d"));
    IntrusivePtr<Material> other(new RecordingMaterial("materials/e", 2));
    IntrusivePtr<MaterialInst> a(material->createInst());
    IntrusivePtr<MaterialInst> b(material->createInst());
    a->setTexture(kDiffuse, picture.get());
    a->setFloat(1, 2.0f);
    EXPECT_EQ(b->getTexture(kDiffuse), nullptr);

    IntrusivePtr<MaterialInst> clone(a->clone());
    EXPECT_EQ(clone->getTexture(kDiffuse), picture.get());
    EXPECT_EQ(*clone->getFloat(1), 2.0f);
    // The holders are the test, a and the clone: cloning shares the texture instance. The float is
    // copied by value, so setting 3 in the clone leaves 2 in a.
    EXPECT_EQ(picture->getRefCount(), 3);
    clone->setFloat(1, 3.0f);
    EXPECT_EQ(*a->getFloat(1), 2.0f);

    // Changing the material of one instance keeps its parameters and leaves
    // the other instances alone.
    a->setMaterial(other.get());
    EXPECT_EQ(a->getMaterial(), other.get());
    EXPECT_EQ(a->getTexture(kDiffuse), picture.get());
    EXPECT_EQ(b->getMaterial(), material.get());
    EXPECT_EQ(clone->getMaterial(), material.get());
    EXPECT_EQ(material->getRefCount(), 3);  // b, clone and this test
}

TEST(MaterialInst, ForwardsTheProtocolToItsMaterial)
{
    IntrusivePtr<RecordingMaterial> material(new RecordingMaterial("materials/f"));
    IntrusivePtr<MaterialInst> inst(material->createInst());
    RenderContext context;
    context.subset = 3;
    context.params = inst.get();
    // The view may be null here because the recording material ignores it.
    inst->beginRender(nullptr);
    inst->individualProcess(context);
    inst->endRender(nullptr);
    EXPECT_EQ(material->calls, (std::vector<std::string>{"begin", "process 3", "end"}));
    EXPECT_EQ(context.reserved[0], 0u);
    EXPECT_EQ(context.reserved[1], 0u);
}

// Assigning puts new content into the object the instances already point to. They see the new
// group, 1 instead of 2, without being given another material.
TEST(Material, AssignCopiesContentIntoTheHeldObject)
{
    IntrusivePtr<RecordingMaterial> held(new RecordingMaterial("materials/g", 2));
    IntrusivePtr<MaterialInst> inst(held->createInst());
    RecordingMaterial reloaded("materials/g_reloaded", 1);
    EXPECT_EQ(&held->assign(reloaded), held.get());
    EXPECT_EQ(inst->getMaterial()->getRenderGroup(), 1u);
    // The name is part of the copied content.
    EXPECT_EQ(held->getName().getGroupName(), "materials/g_reloaded");
    EXPECT_EQ(held->getRefCount(), 2);  // identity and counts untouched
}

}  // namespace
