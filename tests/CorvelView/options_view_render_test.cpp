// The options panel of the sample content drawn on the Direct3D device over
// a level's picture, clicked through its controller, and the 4:3 picture
// between black bars that wide-screen support gives in full screen, read
// back from the back buffer.

#include <gtest/gtest.h>
#include <physfs.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/options_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Localization/localizer_string_base.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/game_globals.h"
#include "engine/font_man.h"
#include "engine/gui/check_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/render_stage.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "platform/d3d9/d3d9_test.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
// The level under the panel, and the colours of content/gui/options.
constexpr uint32_t kLevel = 0xFF206040u;
constexpr uint32_t kCobalt = 0xFF1C2878u;
constexpr uint32_t kCrimson = 0xFF961E28u;
// Points of the 1024 x 768 screen: inside the panel's card clear of its
// widgets, on the exit button's plate beside the button, and beside the panel.
constexpr int kCardX = 308, kCardY = 244;
constexpr int kPlateX = 337, kPlateY = 544;
constexpr int kLevelX = 100, kLevelY = 100;

// A level's stage: its picture, then the panel over it.
class LevelStage : public RenderStage {
public:
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, kLevel, 1.0f);
        TOptionsView::Render();
    }
};

class OptionsViewRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
        d3d9test::ScriptedAdapter adapter;
        adapter.description = "Scripted adapter";
        adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}, {1920, 1080, 60, D3DFMT_X8R8G8B8}};
        adapter.desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
        d3d9test::setScriptedAdapters({adapter});
        RenderSystemDX::initialize(L"Options", 0, 0, 1024, 768);
        system_ = RenderSystemDX::instance();
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        FontMan::initialize();
        StringBase::initialize();
        Gui::setLocalizer(new LocalizerStringBase());
        window_ = system_->getRenderWnd();
        gRenderWnd = window_;
        gIsEngineRunning = true;
        TInputListener::Attach();
        window_->addRenderStage(new LevelStage());
        TOptionsView::Initialize();
        TOptionsView::ReadDesktopSize();
    }
    void TearDown() override
    {
        TOptionsView::Shutdown();
        if (window_)
            window_->clearRenderStages();
        gRenderWnd = nullptr;
        gIsEngineRunning = false;
        StringBase::shutdown();
        FontMan::shutdown();
        if (system_) {
            TextureMan::instance()->detachILLoadCallback(TextureMaskMan::instance());
            RenderSystemDX::shutdown();
        }
        d3d9test::clearScriptedAdapters();
    }

    // One frame as a level runs it: the options controller passes the
    // frame's pointer event on, the panel updates, the window draws.
    d3d9test::Image frame(const std::string& name)
    {
        TOptionsController::Update(TCorvelGame::Instance().GetModel());
        TOptionsView::Update(0.02);
        system_->update(0.0);
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(window_->getDevice(), image));
        if (const char* bin = std::getenv("CORVEL_BINARY_DIR"))
            d3d9test::writePng(std::string(bin) + "/tests/" + name + ".png", image);
        return image;
    }
    // A left click of the player at a point of the logical screen, the
    // release left for the next frame.  The pointer is put there again at
    // each step: the window system's own pointer moves in after a mode
    // switch.
    void click(int x, int y)
    {
        window_->notifyMouseMove(x, y);
        frame("options_hover");
        window_->notifyMouseMove(x, y);
        window_->notifyLeftButtonDown(x, y);
        frame("options_press");
        window_->notifyMouseMove(x, y);
        window_->notifyLeftButtonUp(x, y);
    }

    PhysFsSandbox fs_;
    LogCapture log_;
    RenderSystemDX* system_ = nullptr;
    RenderWndDX* window_ = nullptr;
};

TEST_F(OptionsViewRenderTest, ThePanelLiesOverTheLevelWithTheExitPlateOnlyOverPlay)
{
    d3d9test::Image image = frame("options_closed");
    EXPECT_EQ(image.pixel(kCardX, kCardY), kLevel);

    TOptionsView::Show(false);
    image = frame("options_in_play");
    EXPECT_EQ(image.pixel(kLevelX, kLevelY), kLevel);
    EXPECT_EQ(image.pixel(kCardX, kCardY), kCobalt);
    EXPECT_EQ(image.pixel(kPlateX, kPlateY), kCrimson);

    TOptionsView::Show(true);
    image = frame("options_from_menu");
    EXPECT_EQ(image.pixel(kCardX, kCardY), kCobalt);
    EXPECT_EQ(image.pixel(kPlateX, kPlateY), kCobalt);
}

TEST_F(OptionsViewRenderTest, WideScreenInFullScreenResetsAtOnceToAFourToThreePictureBetweenBars)
{
    TOptionsView::Show(false);
    frame("options_windowed");
    // The player ticks "full screen" (at 36, 256 on the panel at 292, 174):
    // the 1024 x 768 mode at the next frame.
    click(292 + 46, 174 + 266);
    frame("options_full_screen_asked");
    ASSERT_EQ(system_->getFullscreenWindow(), window_);
    ASSERT_EQ(*window_->getFullscreenSize(), (ScreenSize{1024, 768}));
    auto* wide = dynamic_cast<Gui::CheckBox*>(
        Gui::GuiManager::managers.back()->getRootWidget().findChild(Gui::WidgetId("wide_screen"), true));
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(wide->isEnabled());

    // Then "wide screen": the device is reset at once, for the desktop's mode.
    const int resets = d3d9test::counters(window_->getDevice()).resets;
    click(292 + 46, 174 + 310);
    TOptionsController::Update(TCorvelGame::Instance().GetModel());
    TOptionsView::Update(0.02);
    EXPECT_TRUE(wide->isChecked());
    EXPECT_EQ(d3d9test::counters(window_->getDevice()).resets, resets + 1);
    EXPECT_EQ(*window_->getFullscreenSize(), (ScreenSize{1920, 1080}));
    EXPECT_TRUE(log_.contains("TOptionsView::OnClickWide() reset result: 1", 3));

    // The window system resizes the window for the new mode in its own time.
    d3d9test::Image image = frame("options_wide_full_screen");
    for (int i = 0; i < 100 && image.pixel(300, 100) != kLevel; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        image = frame("options_wide_full_screen");
    }
    ASSERT_EQ(image.width, 1920);
    ASSERT_EQ(image.height, 1080);
    // Bars of 240 pixels left and right; the picture scaled by 1.40625.
    for (int y : {5, 540, 1074}) {
        EXPECT_EQ(image.pixel(5, y), kBlack);
        EXPECT_EQ(image.pixel(239, y), kBlack);
        EXPECT_EQ(image.pixel(1680, y), kBlack);
        EXPECT_EQ(image.pixel(1914, y), kBlack);
        EXPECT_EQ(image.pixel(241, y), kLevel);
        EXPECT_EQ(image.pixel(1678, y), kLevel);
    }
    EXPECT_EQ(image.pixel(240 + int(kCardX * 1.40625), int(kCardY * 1.40625)), kCobalt);
    EXPECT_EQ(image.pixel(240 + int(kPlateX * 1.40625), int(kPlateY * 1.40625)), kCrimson);
}

}  // namespace
