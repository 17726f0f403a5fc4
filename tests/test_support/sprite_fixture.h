#pragma once
// The setting sprites are made in without a device: a PhysicsFS sandbox, a
// render system whose texture frames keep their pixels and whose meshes need
// no device, a plain default material, and hit masks built as textures load.
// Tests of sprites and of the views made of them derive their fixtures from
// it; a derived SetUp calls this one first (ASSERT_NO_FATAL_FAILURE), a
// derived TearDown this one last.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/material.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/physfs_sandbox.h"

// A material of one pass in the render group it is given (sprites draw in 2).
struct PlainMaterial : Material {
    explicit PlainMaterial(const char* name, uint32_t group = 2) : Material(Name<Material>(name)), group_(group) {}
    uint32_t getRenderGroup() const override { return group_; }
    uint32_t getNumPasses() const override { return 1; }
    uint32_t group_;
};

class SpriteFixture : public ::testing::Test {
protected:
    // Installs the render system, the default material and the mask callback.
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        RenderSystem::setInstance(&system_);
        MaterialMan::instance()->setDefaultResource(new PlainMaterial("engine/materials/default"));
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
    }
    // Takes the mask callback off; the render system goes with the fixture.
    void TearDown() override
    {
        if (TextureMan::existing())
            TextureMan::existing()->detachILLoadCallback(TextureMaskMan::instance());
    }

    // The sandbox goes after the render system, which may still release
    // resources read through it.
    PhysFsSandbox fs_;
    MeshFrameRenderSystem system_;
};
