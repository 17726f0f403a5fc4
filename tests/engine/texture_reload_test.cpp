// Hot reload of textures through the resource update listener's watcher.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/resource_update_listener.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine/update_handler.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/physfs_sandbox.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

TEST(TextureReloadTest, ChangedPictureReachesEveryHolderWithinASecondOrSo)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    FrameRenderSystem system;
    RenderSystem::setInstance(&system);
    TextureMan* man = TextureMan::instance();
    man->attachILLoadCallback(TextureMaskMan::instance(), false);
    ResourceUpdateListener::initialize();

    const auto write = [&](uint32_t left, uint32_t right) {
        ASSERT_TRUE(writeImageFile(fs.real("hot/pic.png"), IL_PNG, 8, 2,
                                   [&](uint32_t x, uint32_t) { return x < 4 ? left : right; }));
    };
    fs.write("hot/pic.png", "");
    // The right half starts with alpha 0 and later becomes solid blue, so the mask probe at u =
    // 0.9 turns from a miss into a hit only if the mask is rebuilt too.
    write(kRed, 0x00000000);
    // The times are set by hand, 100 seconds apart, because two quick writes could otherwise carry
    // the same time stamp and look unchanged.
    fs.setModTime("hot/pic.png", 1000000000);
    IntrusivePtr<Texture> held(man->loadResource("hot/pic"));
    IntrusivePtr<TextureInst> inst(held->createInst());
    // Asks the instance for its frame on each call, so a replaced frame is seen without making a
    // new instance.
    const auto pixel = [&](int x) { return static_cast<FakeFramePlain&>(inst->getCurrentFrame()).pixel(x, 0); };
    ASSERT_EQ(pixel(0), kRed);
    EXPECT_FALSE(TextureMaskMan::instance()->getMask("/hot/pic")->hitTest(0.9f, 0.5f));

    write(kGreen, kBlue);
    fs.setModTime("hot/pic.png", 1000000100);
    const auto start = std::chrono::steady_clock::now();
    // Stops as soon as the new colour shows, or after 5 seconds. The updates pass 0 as elapsed
    // time, and the sleep lets real time go by for the watcher.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5) && pixel(0) != kGreen) {
        UpdateHandler::root().update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(pixel(0), kGreen);
    EXPECT_EQ(pixel(7), kBlue);
    // The reload changes the content of the same Texture object, which is why pointers taken
    // earlier stay good.
    EXPECT_EQ(man->loadResource("hot/pic"), held.get());
    EXPECT_TRUE(TextureMaskMan::instance()->getMask("/hot/pic")->hitTest(0.9f, 0.5f));

    ResourceUpdateListener::shutdown();
    man->detachILLoadCallback(TextureMaskMan::instance());
}

}  // namespace
