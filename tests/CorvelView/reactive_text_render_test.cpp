// The reactive texts' popup drawn on the device and read back frame by
// frame: the bubble and its dialog button with its caption fade in and out
// together, so no caption is ever drawn more opaque than its bubble, on a
// line's first frame as on its last.
//
// The pictures are single colours on black, so each channel of the read
// frame tells one part's opacity: the bubble green, the button blue, the
// caption red.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/game_globals.h"
#include "engine/font_man.h"
#include "engine_dx/scene2d_render_fixture.h"

namespace {

// Where the test's variant puts the bubble (200 x 80) and its button (80 x
// 26); the caption spans the button's width from 2 px below its top.
constexpr int kBubbleX = 100, kBubbleY = 100;
constexpr int kButtonX = 500, kButtonY = 400;

// The level's order for the popup: what lies beneath (black here), then
// the popup.
class PopupStage : public RenderStage {
public:
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, kBlack, 1.0f);
        TReactiveText::Render();
    }
};

// The opacity one frame shows of each part, 0 to 1.
struct Opacities {
    float bubble;
    float button;
    float caption;
};

// The strongest value of a channel (a shift into 0xAARRGGBB) in the
// rectangle, as a fraction of full.
float strongest(const d3d9test::Image& image, int x0, int y0, int width, int height, int shift)
{
    int most = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            most = std::max(most, int((image.pixel(x, y) >> shift) & 0xFF));
    return float(most) / 255.0f;
}

class ReactiveTextRenderTest : public Scene2dRenderFixture {
protected:
    void SetUp() override
    {
        Scene2dRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        fs_.write("gui/reactivetext/config.xml",
                  "<reactive_text><variants><variant name=\"keeper\"><background src=\"frame.png\"/>"
                  "<position x=\"" + std::to_string(kBubbleX) + "\" y=\"" + std::to_string(kBubbleY) +
                      "\"/><font type=\"reactive\"/><text center=\"1\"/>"
                      "<margins left=\"8\" right=\"8\" top=\"4\" bottom=\"4\"/><show_time ms=\"1000\"/>"
                      "<stackable value=\"1\"/><fade_speed alpha_per_sec=\"2\"/><close_by_click value=\"1\"/>"
                      "<button x=\"" + std::to_string(kButtonX) + "\" y=\"" + std::to_string(kButtonY) +
                      "\"/></variant></variants></reactive_text>");
        solid("gui/reactivetext/frame", 200, 80, 0xFF00FF00u);
        solid("gui/reactivetext/button", 80, 26, 0xFF0000FFu);
        std::string gui = "<gui>";
        for (const char* id : {"dialog_next", "dialog_close"})
            gui += std::string("<button id=\"") + id +
                   "\"><view><normal src=\"button.png\"/><hover src=\"button.png\"/><clicked src=\"button.png\"/>"
                   "<disabled src=\"button.png\"/></view><label id=\"" + id +
                   "_caption\"><position x=\"0\" y=\"2\"/><size width=\"80\"/><align hor=\"center\" vert=\"top\"/>"
                   "<text font=\"/fonts/dejavu_sans_24.font\" color=\"FFFF0000\">WWW</text></label></button>";
        fs_.write("gui/reactivetext/buttons.gui", gui + "</gui>");
        FontMan::initialize();
        TFonts::Initialize();
        gRenderWnd = window_;
        gIsEngineRunning = true;
        // With sound output a text without voice shows its variant's second.
        gIsSoundEnabled = true;
        window_->clearRenderStages();
        window_->addRenderStage(new PopupStage());
        TReactiveText::Initialize();
    }
    void TearDown() override
    {
        TReactiveText::Shutdown();
        if (window_)
            window_->clearRenderStages();
        gRenderWnd = nullptr;
        gIsEngineRunning = false;
        gIsSoundEnabled = false;
        TFonts::Shutdown();
        FontMan::shutdown();
        Scene2dRenderFixture::TearDown();
        ResetPlaceholderLog();
    }

    // The frame the game draws after its update, read back.
    Opacities drawn()
    {
        system_->update(0.0);
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(system_->getDevice(), image));
        return {strongest(image, kBubbleX + 20, kBubbleY + 20, 40, 40, 8),
                strongest(image, kButtonX, kButtonY, 80, 26, 0), strongest(image, kButtonX, kButtonY, 80, 26, 16)};
    }

};

// A dialog of two lines (Next, then Close) frame by frame from its first
// frame to the end of its fade out, twice: the second starts its Next where
// the first left it at full strength.  Frames as a free machine makes them
// and as a starved one does (half a second each).  In every frame the
// caption and the button are no more opaque than their bubble (within a
// rounding's worth), and the three stand whole together in some.
TEST_F(ReactiveTextRenderTest, NoCaptionIsDrawnMoreOpaqueThanItsBubble)
{
    for (double dt : {0.05, 0.5}) {
        for (int dialog = 1; dialog <= 2; ++dialog) {
            TReactiveText::Show("t/one", "keeper", "", "defaultState", 0);
            TReactiveText::Show("t/two", "keeper", "", "defaultState", 0);
            bool whole = false;
            int frame = 0;
            for (; frame < 400 && TReactiveText::IsShown(); ++frame) {
                const Opacities o = drawn();
                std::ostringstream at;
                at << "dialog " << dialog << ", frame " << frame << " of " << dt << " s: bubble " << o.bubble
                   << ", button " << o.button << ", caption " << o.caption;
                EXPECT_LE(o.caption, o.bubble + 0.04f) << at.str();
                EXPECT_LE(o.button, o.bubble + 0.04f) << at.str();
                whole = whole || (o.bubble > 0.98f && o.button > 0.98f && o.caption > 0.9f);
                TReactiveText::Update(dt);
            }
            EXPECT_TRUE(whole) << "dialog " << dialog << " at " << dt << " s a frame never stood whole";
            EXPECT_LT(frame, 400) << "dialog " << dialog << " at " << dt << " s a frame never went";
        }
    }
}

}  // namespace
