// The credits on the device, played through the game-state machine: the
// lines and their three styles laid out from the text file, the scroll and
// its end, a click, the files that are missing, and the window mid-scroll.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GameStates/Credits/credits_view.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/scene_text.h"
#include "game_state_render_fixture.h"
#include "script_state.h"
#include "test_support/log_capture.h"

namespace {

// These must match the color attributes SetUp writes for cr_heading, cr_section and cr_general.
// The tests compare them with each line's colour, so a change on one side needs the same change on
// the other.
constexpr uint32_t kHeadingColour = 0xFFE8C040u;
constexpr uint32_t kSectionColour = 0xFF40C0E8u;
constexpr uint32_t kGeneralColour = 0xFFF0F0F0u;

// Picks one byte out of an ARGB value: shift 16 gives red, 8 green and 0 blue. For 0xFFE8C040 a
// shift of 16 yields 0xE8, which is 232.
int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

class CreditsViewTest : public GameStateRenderFixture {
protected:
    CreditsViewTest() : GameStateRenderFixture(GameState::Credits) {}
    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so without this
        // check the font setup would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        FontMan::initialize();
        // The three styles: a large heading font and two small ones.
        fs_.write(TFonts::kFontsFileName,
                  "<fonts><font name=\"cr_general\" file=\"fonts/dejavu_sans_16\" color=\"FFF0F0F0\"/>"
                  "<font name=\"cr_section\" file=\"fonts/dejavu_sans_16\" color=\"FF40C0E8\"/>"
                  "<font name=\"cr_heading\" file=\"fonts/dejavu_sans_24\" color=\"FFE8C040\"/></fonts>");
        // The font table has to be on the virtual disk before this call, and FontMan must already
        // exist for the lookups made in font().
        TFonts::Initialize();
        fs_.write("gui/credits/credits.gui", "<gui/>");
        fs_.write("gui/credits/credits_overlay.gui", "<gui/>");
        // Defaults for the tests that don't call config() themselves: start at 700, end at 100,
        // move 100 pixels per second.
        config(700, 100, 100.0);
    }
    void TearDown() override
    {
        // The roll's texts hold their fonts: they go first.
        leaveState();
        // From here the teardown mirrors SetUp in reverse: the font table goes before the font
        // manager, and the base fixture goes last.
        TFonts::Shutdown();
        FontMan::shutdown();
        GameStateRenderFixture::TearDown();
    }

    // Only writes the file. A test that wants other values must call this before enter(), since a
    // roll already on screen is not told of the change.
    void config(int startTop, int endBottom, double speed)
    {
        fs_.write("gui/credits/config.xml",
                  "<credits><text_y start_top=\"" + std::to_string(startTop) + "\" end_bottom=\"" +
                      std::to_string(endBottom) + "\"/><scroll_speed px_per_sec=\"" + std::to_string(speed) +
                      "\"/><font_general font=\"cr_general\"/><font_section font=\"cr_section\"/>"
                      "<font_heading font=\"cr_heading\"/></credits>");
    }
    void text(const std::string& content) { fs_.write("gui/credits/credits.txt", content); }
    // Requests the state and runs one update of zero seconds, which both enters the credits and
    // gives them their first update without moving the text. A roll that is already over therefore
    // asks for the main menu within this call.
    void enter()
    {
        model().RequestState(GameState::Credits, 0);
        game().Update(0.0);
        ASSERT_EQ(model().GetCurrentState(), GameState::Credits);
    }
    // Returns the roll's children in layout order, or an empty list when there is no container. A
    // child that is not a SceneText becomes a null entry, so a test can notice it. The pointers
    // are borrowed and must not be used after the state is left.
    static std::vector<SceneText*> lines()
    {
        std::vector<SceneText*> out;
        if (SceneObject2d* container = TCreditsView::GetTextContainer())
            for (SceneNode& child : container->getChildren())
                out.push_back(dynamic_cast<SceneText*>(&child));
        return out;
    }
    // Resolves a table name to its path and asks the manager for it. The tests compare the result
    // by pointer, which relies on the manager handing out one object per path.
    static Font* font(const char* name) { return FontMan::existing()->loadResource(TFonts::GetFontPath(name)); }
    // Needs a live container, so call it only after enter() has built the roll.
    static float containerY() { return TCreditsView::GetTextContainer()->getPosition().y; }

    LogCapture log_;
};

TEST_F(CreditsViewTest, LinesTakeTheirStyleFromTheMarkerAndStackByTheirHeight)
{
    // Windows line ends keep the blank line; a marker inside a line is text;
    // the text is UTF-8.
    text("!Our Crew\r\n\r\n#Drawing\r\nAda Quill\r\n!\r\nsee # and ! here\r\nZo\xc3\xab \xe2\x80\x94 Lamps\r\n");
    enter();
    // Seven lines are expected from seven line ends: a leading ! or # is stripped and sets the
    // style, and a lone ! leaves an empty heading line.
    const std::vector<SceneText*> shown = lines();
    struct Expected {
        const char* text;
        uint32_t colour;
        const char* font;
    };
    const Expected table[] = {{"Our Crew", kHeadingColour, "cr_heading"},  {"", kGeneralColour, "cr_general"},
                              {"Drawing", kSectionColour, "cr_section"},    {"Ada Quill", kGeneralColour, "cr_general"},
                              {"", kHeadingColour, "cr_heading"},           {"see # and ! here", kGeneralColour, "cr_general"},
                              {"Zo\xc3\xab \xe2\x80\x94 Lamps", kGeneralColour, "cr_general"}};
    ASSERT_EQ(shown.size(), std::size(table));
    // The first line sits at the ascender of its own font, here the heading's, rounded to the
    // nearest whole pixel: floor(22.4 + 0.5) gives 22, floor(22.5 + 0.5) gives 23.
    float y = std::floor(font("cr_heading")->getAscender() + 0.5f);
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_NE(shown[i], nullptr);
        // The fallback "?" makes a missing text fail even on the rows where an empty string is
        // expected.
        EXPECT_EQ(shown[i]->getUtf8Text().value_or("?"), table[i].text) << i;
        EXPECT_EQ(shown[i]->getColor(), table[i].colour) << i;
        EXPECT_EQ(shown[i]->getFont(), font(table[i].font)) << i;
        EXPECT_EQ(shown[i]->getPosition().y, y) << i;
        // An empty line may have no height of its own, so the font's line height is the least any
        // line advances.
        const float height = std::max(shown[i]->getHeight(), font(table[i].font)->getLineHeight());
        // Rounding at every step, not once at the end, must follow the view's own layout, or the
        // exact comparison above would drift apart further down.
        y = std::floor(y + height + 0.5f);
    }
    EXPECT_EQ(containerY(), 700.0f) << "an update of no time puts it at start top";
}

TEST_F(CreditsViewTest, BareLineFeedsDropBlankLinesAndATallLineAdvancesByItsOwnHeight)
{
    // The second line wraps in the 1024-pixel box: taller than a line.
    std::string words;
    for (int i = 0; i < 150; ++i)
        words += "word ";
    text("one\n\ntwo " + words + "\nthree\n");
    enter();
    const std::vector<SceneText*> shown = lines();
    // With bare line feeds the empty line between "one" and "two" produces no entry, unlike the
    // Windows line ends in the test before.
    ASSERT_EQ(shown.size(), 3u);
    const float lineHeight = font("cr_general")->getLineHeight();
    // Guards the check below: if the second line had not wrapped, its own height and the font's
    // line height could not be told apart.
    ASSERT_GT(shown[1]->getHeight(), lineHeight);
    EXPECT_EQ(shown[2]->getPosition().y,
              std::floor(shown[1]->getPosition().y + shown[1]->getHeight() + 0.5f));
}

TEST_F(CreditsViewTest, TheTextScrollsFromStartTopAndTheEndReturnsToTheMenu)
{
    text("a\nb\n");
    enter();
    const std::vector<SceneText*> shown = lines();
    // The text's full height is where a further line would start: the last line's position plus
    // its advance, rounded as in the layout.
    const int32_t height = int32_t(std::floor(shown[1]->getPosition().y +
                                              std::max(shown[1]->getHeight(), font("cr_general")->getLineHeight()) + 0.5f));
    game().Update(0.25);
    EXPECT_EQ(containerY(), 675.0f) << "start top less the first frame's scroll";
    // The end position is end bottom less the text's height.
    const int32_t end = 100 - height;
    // With a height of 50, for example, the end is -50, the way is 750 pixels and the roll takes
    // 7.5 seconds.
    const double secondsToEnd = (700.0 - end) / 100.0;
    double t = 0.25;
    // Stops one step short of the end. For 7.5 seconds it leaves t at 7.25, and the update after
    // the loop reaches the end. Steps of 0.25 are exact in binary, so the sum gathers no error.
    while (t + 0.25 < secondsToEnd) {
        game().Update(0.25);
        t += 0.25;
        ASSERT_EQ(model().GetRequestedState(), GameState::Credits) << t;
    }
    game().Update(0.25);
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu);
}

TEST_F(CreditsViewTest, WithoutSpeedOnlyAClickEndsThemUnlessStartTopIsAlreadyPastTheEnd)
{
    text("a\n");
    config(700, 100, 0.0);
    enter();
    // Ten seconds pass, more than the roll would need at the default speed, yet nothing moves and
    // no end is reached.
    for (int i = 0; i < 10; ++i)
        game().Update(1.0);
    EXPECT_EQ(model().GetRequestedState(), GameState::Credits);
    TInputListener::Instance().onLeftButtonUp(*window_, 10, 10);
    // The click is delivered between updates, so its effect is looked for after the next one.
    game().Update(0.1);
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu) << "a left release";

    // The credits must be left first, so that enter() builds them anew from the changed config.
    model().RequestState(GameState::Reserved01, 0);
    game().Update(0.0);
    // The end is 100 less one line's height, far above -500 in value, so the roll counts as
    // finished before it has moved.
    config(-500, 100, 0.0);
    enter();
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu) << "at the first update";
}

TEST_F(CreditsViewTest, MissingFilesGiveAnEmptyRollThatReturnsAtOnce)
{
    text("a\n");
    // The scroll speed and the fonts are absent, so the whole parse fails, and even the valid text
    // file yields no lines.
    fs_.write("gui/credits/config.xml", "<credits><text_y start_top=\"1\" end_bottom=\"2\"/></credits>");
    enter();
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu) << "at the first update";
    EXPECT_TRUE(log_.contains("TCreditsView: could not parse file \"GUI/Credits/config.xml\": "
                              "TiXmlExt::ElementException caught",
                              3));

    model().RequestState(GameState::Reserved01, 0);
    game().Update(0.0);
    // The config is valid again, so only the missing text can end the roll. A start of 700 is well
    // short of the end, which shows that an empty roll returns without scrolling.
    config(700, 100, 10.0);
    fs_.remove("gui/credits/credits.txt");
    // The sample content has its own text: take it away too.
    ASSERT_NE(PHYSFS_unmount((std::string(std::getenv("CORVEL_SOURCE_DIR")) + "/content").c_str()), 0);
    enter();
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu);
    EXPECT_TRUE(log_.contains("TCreditsView: could not open file \"GUI/Credits/credits.txt\"; no credits", 3));
}

TEST_F(CreditsViewTest, AnUnknownFontIsNamedAndTheDefaultStandsIn)
{
    fs_.write("gui/credits/config.xml",
              "<credits><text_y start_top=\"700\" end_bottom=\"100\"/><scroll_speed px_per_sec=\"100\"/>"
              "<font_general font=\"no_such_font\"/><font_section font=\"cr_section\"/>"
              "<font_heading font=\"cr_heading\"/></credits>");
    text("plain\n");
    enter();
    EXPECT_TRUE(log_.contains("TCreditsView: font \"no_such_font\" of \"GUI/Credits/config.xml\" is not in the font "
                              "table",
                              3));
    // The unknown name must not end up as a request to load an empty path.
    EXPECT_FALSE(log_.contains("resource \"\" load failed"));
    ASSERT_EQ(lines().size(), 1u);
}

TEST_F(CreditsViewTest, AScriptShowsTheCredits)
{
    text("a\n");
    ScriptState script;
    EXPECT_EQ(script.run("ShowCredits()"), "");
    // The script's request is carried out by the next update, just as in enter().
    game().Update(0.0);
    EXPECT_EQ(model().GetCurrentState(), GameState::Credits);
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(CreditsViewTest, MidScrollTheHeadingShowsInItsColour)
{
    text("!Our Crew\nAda Quill\n");
    // One second at 50 pixels per second takes the container from 300 to 250, the top row of the
    // area searched below.
    config(300, 100, 50.0);
    enter();
    game().Update(1.0);
    const d3d9test::Image image = frame("credits_mid_scroll");
    // The heading's row lies at 250 plus its baseline; its glyphs in the
    // middle of the screen are drawn in the heading's gold.
    int gold = 0;
    for (int y = 250; y < 290; ++y)
        for (int x = 400; x < 624; ++x) {
            const uint32_t p = image.pixel(x, y);
            // The heading's colour is 232, 192, 64 and passes all three limits. The general colour
            // has 240 in blue and fails the last, so the white line below cannot be counted.
            gold += channel(p, 16) > 200 && channel(p, 8) > 160 && channel(p, 0) < 110;
        }
    // A low threshold, because the blended edges of the glyphs may miss the limits.
    EXPECT_GT(gold, 20);
}

}  // namespace
