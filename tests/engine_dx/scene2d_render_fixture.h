#pragma once
// A 2D scene drawn on the Direct3D device of a 1024 x 768 scripted display
// through a render stage, with the sample content and the test data
// (tests/data) mounted under a sandbox folder, and frames read back from the
// back buffer (and written as PNG files to the build folder to look at).

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdlib>
#include <string>

#include "engine/material.h"
#include "engine/render_stage.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/scripted_display.h"
#include "platform/d3d9/d3d9_test.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/physfs_sandbox.h"

constexpr uint32_t kBlack = 0xFF000000u;

class SceneStage : public RenderStage {
public:
    explicit SceneStage(SceneOrtho* scene) : scene_(scene) {}
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, kBlack, 1.0f);
        scene_->render();
    }

private:
    SceneOrtho* scene_;
};

class Scene2dRenderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/tests/data").c_str(), nullptr, 1), 0);
        scriptSingleModeAdapter(1024, 768);
        RenderSystemDX::initialize(L"Sprites", 0, 0, 1024, 768);
        system_ = RenderSystemDX::instance();
        ASSERT_NE(system_->getDevice(), nullptr);
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        window_ = system_->getWindow(0);
        scene_ = new Scene2d(*window_, "render test", true);
        window_->addRenderStage(new SceneStage(scene_));
    }
    void TearDown() override
    {
        if (window_)
            window_->clearRenderStages();
        delete scene_;
        if (system_) {
            TextureMan::instance()->detachILLoadCallback(TextureMaskMan::instance());
            RenderSystemDX::shutdown();
        }
        d3d9test::clearScriptedAdapters();
    }

    template <class Colour>
    IntrusivePtr<TextureInst> texture(const std::string& name, uint32_t w, uint32_t h, Colour colour)
    {
        return loadPictureTexture(fs_.real(name + ".png"), name, w, h, colour);
    }
    IntrusivePtr<TextureInst> solid(const std::string& name, uint32_t w, uint32_t h, uint32_t colour)
    {
        return texture(name, w, h, [colour](uint32_t, uint32_t) { return colour; });
    }

    SceneObject2d* sprite(const char* name, TextureInst* tex, float x, float y, float z = 0.0f)
    {
        SceneObject2d* s = SceneObject2d::create(scene_, Name<SceneNode>(name));
        s->setTexture(tex);
        s->setPosition(x, y, z);
        scene_->getRoot()->attachChild(s);
        return s;
    }

    // One frame: scene update, the window's stages, Present; then the
    // presented picture (also written to the build folder).
    d3d9test::Image frame(const std::string& name)
    {
        scene_->update(0.0);
        system_->update(0.0);
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(system_->getDevice(), image));
        if (const char* bin = std::getenv("CORVEL_BINARY_DIR"))
            d3d9test::writePng(std::string(bin) + "/tests/" + name + ".png", image);
        return image;
    }

    PhysFsSandbox fs_;
    RenderSystemDX* system_ = nullptr;
    RenderWnd* window_ = nullptr;
    Scene2d* scene_ = nullptr;
};
