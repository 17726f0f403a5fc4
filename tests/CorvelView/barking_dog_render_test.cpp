// The barking-dog puzzle of the sample content drawn on the device: the
// yard with the figure on its cell and the bark picture for the distance.

#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "game_state_render_fixture.h"
#include "math/random.h"

namespace {

// Figure on (0, 0), dog on (1, 3): distance 4, four sulphur arcs.
int32_t draw()
{
    static const int32_t draws[] = {0, 0, 1, 3};
    static size_t next = 0;
    return draws[next++ % 4];
}

class BarkingDogRenderTest : public GameStateRenderFixture {
protected:
    BarkingDogRenderTest() : GameStateRenderFixture(GameState::Minigame) {}
    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        LuaFsmMan::initialize();
        TSystemSettings::SetCurrentEpisode(1);
        setRandomSource(&draw);
    }
    void TearDown() override
    {
        setRandomSource(nullptr);
        LuaFsmMan::shutdown();
        GameStateRenderFixture::TearDown();
    }
};

TEST_F(BarkingDogRenderTest, TheYardShowsTheFigureAndTheBarkForTheDistance)
{
    TBarkingDogView::Initialize();
    ASSERT_TRUE(TBarkingDogView::IsBuilt());
    EXPECT_EQ(TBarkingDogView::GetDistance(), 4);
    EXPECT_EQ(TBarkingDogView::GetShownBark(), 4);
    EXPECT_EQ(window_->getNumRenderStages(), 1u);
    TBarkingDogView::Update(0.02);
    const d3d9test::Image image = frame("barking_dog");
    const auto sulphur = [](uint32_t c) {
        return ((c >> 16) & 0xFF) > 230 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) < 90;
    };
    int arcs = 0;
    for (uint32_t y = 260; y < 360; ++y)
        for (uint32_t x = 760; x < 920; ++x)
            arcs += sulphur(image.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(arcs, 800) << "no bark picture";
    // The figure's pale body stands on cell (0, 0) at (120, 250), 120 x 120.
    const uint32_t body = image.pixel(120 + 60, 250 + 80);
    EXPECT_GT((body >> 16) & 0xFF, 200u) << std::hex << body;
    EXPECT_GT(body & 0xFF, 180u) << std::hex << body;
    // The yard's night sky elsewhere.
    const uint32_t sky = image.pixel(400, 20);
    EXPECT_LT((sky >> 16) & 0xFF, 80u) << std::hex << sky;
    TBarkingDogView::Uninitialize();
    EXPECT_EQ(window_->getNumRenderStages(), 0u);
    TMessageBoxView::Shutdown();
}

}  // namespace
