// The save-and-exit state's picture drawn on the device and read back.

#include "CorvelView/GameStates/MainMenu/main_menu_loading_stub_view.h"

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"
#include "engine_dx/scene2d_render_fixture.h"

namespace {

// Colours of content/gui/mainmenu/loading_background.png.
constexpr uint32_t kNight = 0xFF0E1434u;
constexpr uint32_t kMoss = 0xFF245C3Cu;
constexpr uint32_t kAmber = 0xFFEC9622u;

using LoadingStubViewTest = Scene2dRenderFixture;

TEST_F(LoadingStubViewTest, TheLoadingPictureFillsTheScreenOnceAfterASecondEnter)
{
    gRenderWnd = window_;
    TCorvelGame& game = TCorvelGame::Instance();
    TMainMenuLoadingStubView::Initialize(game.GetModel(), game.GetView());
    TMainMenuLoadingStubView::Initialize(game.GetModel(), game.GetView());
    // One stage, the state's own: the window shows nothing of the state before.
    EXPECT_EQ(window_->getNumRenderStages(), 1u);
    EXPECT_EQ(TMainMenuLoadingStubView::Update(0.1), 0);

    const d3d9test::Image image = frame("loading_stub");
    EXPECT_EQ(image.pixel(5, 5), kNight);
    EXPECT_EQ(image.pixel(100, 384), kMoss);
    EXPECT_EQ(image.pixel(1018, 384), kMoss);
    EXPECT_EQ(image.pixel(511, 340), kAmber);

    TMainMenuLoadingStubView::Shutdown();
    EXPECT_EQ(window_->getNumRenderStages(), 0u);
    gRenderWnd = nullptr;
}

}  // namespace
