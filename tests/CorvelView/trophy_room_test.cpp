// The trophy room, the social cards album and the episodes list on the device,
// with the sample content, played through the game-state machine; the sound
// player, the shared save, the tutorials, the message box and the profiles
// are stand-ins that log what the screens ask of them.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SocialCards/social_cards_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/font_man.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "game_state_render_fixture.h"
#include "test_support/log_capture.h"
#include "test_support/source_file.h"

// The setting "use_save" as the stand-in answers it.
extern int32_t gUseSaveDouble;

namespace {

using Lines = std::vector<std::string>;

// The stand-ins' lines of one kind ("sound", "save", ...), in order.
Lines calls(const LogCapture& log, const std::string& kind)
{
    // The prefix must stand at the very start of a line, and the two characters skipped after the
    // kind are the colon and the space: "sound: StopAllMusic" gives "StopAllMusic" for the kind
    // "sound".
    Lines out;
    for (const LoggedLine& line : log.lines())
        if (line.text.rfind(kind + ": ", 0) == 0)
            out.push_back(line.text.substr(kind.size() + 2));
    return out;
}

Gui::Widget* widget(Gui::GuiManager* gui, const char* id)
{
    // A null GUI gives a null widget, so a caller can assert on the result alone.
    return gui ? gui->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

// Pixels of a rectangle for which `test` holds.
int count(const d3d9test::Image& image, int x0, int y0, int w, int h, const std::function<bool(uint32_t)>& test)
{
    // The right and bottom edges are left out, so a 200 by 200 rectangle gives at most 40000, the
    // scale for the thresholds in the card tests.
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += test(image.pixel(x, y));
    return n;
}
// Pixels are read as 0xAARRGGBB: for 0xFF3C2A1A the red is 0x3C, the green 0x2A and the blue 0x1A.
int red(uint32_t c) { return int((c >> 16) & 0xFF); }
int green(uint32_t c) { return int((c >> 8) & 0xFF); }
int blue(uint32_t c) { return int(c & 0xFF); }

// A screen's fixture: the font table, the stand-ins' log, no trophy and no
// card owned.
class ScreenTest : public GameStateRenderFixture {
protected:
    // The state is kept here as well as handed to the base, because enterFrom() requests it and
    // checks that it was reached.
    explicit ScreenTest(int32_t state) : GameStateRenderFixture(state), state_(state) {}
    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        // A fatal failure in the base's SetUp() returns only from that function, so without this
        // check the rest would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        // The font manager comes up before the font table and goes down after it in TearDown().
        FontMan::initialize();
        TFonts::Initialize();
        // Trophies, cards and game parameters are static and would carry over from the test
        // before.
        TTrophyRoomView::Clear();
        TSocialCardsView::Clear();
        TGameParameters::Free();
    }
    void TearDown() override
    {
        // The screen is left first, while the fonts and the base's fixture are still up.
        leaveState();
        TFonts::Shutdown();
        FontMan::shutdown();
        GameStateRenderFixture::TearDown();
    }

    // Into the screen with `previous` as the state before it.
    void enterFrom(int32_t previous)
    {
        // The previous state is made current through the model alone. The request for the screen
        // then goes through the game's update, with no time passing, as it does in play.
        model().RequestState(previous, 0);
        model().SwitchToRequestedState();
        model().RequestState(state_, 0);
        game().Update(0.0);
        // A failed assertion here ends only this helper; the calling test runs on.
        ASSERT_EQ(model().GetCurrentState(), state_);
    }
    // A click on the widget's middle as a hand makes it, after a drawn frame
    // (which places the widgets): a move, a press and a release, each a frame
    // of the screen's view.
    void click(Gui::Widget* target, void (*setInput)(int32_t, int32_t, int32_t), const std::function<void()>& update)
    {
        ASSERT_NE(target, nullptr);
        system_->update(0.0);
        // The middle is found by whole-number halving: a widget at 500 that is 80 wide is clicked
        // at 540.
        const int x = target->getAbsoluteX() + target->getWidth() / 2;
        const int y = target->getAbsoluteY() + target->getHeight() / 2;
        // The input codes are 6 for a move, 0 for a press and 1 for a release. The move comes
        // first so that the pointer is already over the widget when the press arrives.
        setInput(6, x, y);
        update();
        setInput(0, x, y);
        update();
        setInput(1, x, y);
        update();
    }

    // This also holds what was logged on the way into the screen, so a test interested in a later
    // step calls clear() first.
    LogCapture log_;

private:
    int32_t state_;
};

class TrophyRoomTest : public ScreenTest {
protected:
    TrophyRoomTest() : ScreenTest(GameState::TrophyRoom) {}
    // Static, so that the lambda in clickOn() can call it without capturing the fixture; the
    // default of 0.05 seconds stands for one frame.
    static void update(double seconds = 0.05) { TTrophyRoomView::Update(model(), seconds); }
    void clickOn(const char* id)
    {
        click(widget(TTrophyRoomView::GetGui(), id), &TTrophyRoomView::SetInput, [] { update(); });
    }
};

TEST_F(TrophyRoomTest, ATrophyIsOwnedAndSavedOnceInTheOrderEarned)
{
    // Three calls but two trophies: the second golden_spoon adds nothing and does not move the
    // first one behind blue_ribbon.
    for (const char* name : {"golden_spoon", "blue_ribbon", "golden_spoon"})
        TTrophyRoomView::AddTrophy(name);
    TTrophyRoomView::Save();
    EXPECT_EQ(calls(log_, "save"), (Lines{"trophy golden_spoon", "trophy blue_ribbon"}));
}

TEST_F(TrophyRoomTest, TheTrophyTutorialIsQueuedOnceInPlayWithExactlyOneTrophy)
{
    struct Case {
        const char* what;
        int32_t state;
        std::vector<const char*> trophies;
        // Null leaves the parameter unset. The "no" case shows that a value being present is not
        // enough to hold the tutorial back; "yes" is.
        const char* shownBefore;
        Lines expected;
    } cases[] = {
        {"level, one trophy", GameState::Level, {"golden_spoon"}, nullptr, {"queue trophy"}},
        {"hidden-object scene", GameState::HiddenObjectsScene, {"golden_spoon"}, "no", {"queue trophy"}},
        {"two trophies", GameState::Level, {"golden_spoon", "blue_ribbon"}, nullptr, {}},
        {"no trophy", GameState::Level, {}, nullptr, {}},
        {"shown before", GameState::Level, {"golden_spoon"}, "yes", {}},
        {"main menu", GameState::MainMenu, {"golden_spoon"}, nullptr, {}},
    };
    for (const Case& c : cases) {
        TTrophyRoomView::Clear();
        // Without this the "yes" stored by one case would silence the cases after it.
        TGameParameters::Free();
        for (const char* name : c.trophies)
            TTrophyRoomView::AddTrophy(name);
        if (c.shownBefore)
            TGameParameters::SetParameter("trophy_tutorial_shown", c.shownBefore);
        model().RequestState(c.state, 0);
        model().SwitchToRequestedState();
        // Cleared once the case is set up, so that only the two calls below are counted.
        log_.clear();
        // Every frame asks; only the first may queue.
        TTrophyRoomView::ShowTutorialOnce();
        TTrophyRoomView::ShowTutorialOnce();
        EXPECT_EQ(calls(log_, "tutorial"), c.expected) << c.what;
        // Queueing must also store the "yes", since that is what keeps the next frame from
        // queueing again.
        if (!c.expected.empty()) {
            EXPECT_STREQ(TGameParameters::GetParameter("trophy_tutorial_shown"), "yes") << c.what;
        }
    }
    park();
}

TEST_F(TrophyRoomTest, OwnedTrophiesShowAndSparkleUnderThePointer)
{
    TTrophyRoomView::AddTrophy("golden_spoon");
    // Nothing below looks this name up; owning it must not keep the room from opening or the spoon
    // from showing.
    TTrophyRoomView::AddTrophy("no_such_trophy");
    enterFrom(GameState::Level);
    Gui::Widget* spoon = widget(TTrophyRoomView::GetGui(), "golden_spoon");
    ASSERT_NE(spoon, nullptr);
    EXPECT_TRUE(spoon->isVisible());
    // The widget of a trophy not owned is still there, only hidden, so ownership decides
    // visibility and not the presence of the widget.
    EXPECT_FALSE(widget(TTrophyRoomView::GetGui(), "blue_ribbon")->isVisible());
    const int x = spoon->getAbsoluteX(), y = spoon->getAbsoluteY();
    // Counts pixels with both green and blue at 200 or more, in a box 96 wide that starts 40 above
    // the widget's top and, being 136 high, ends 96 below it. The strip above is included because
    // sparks may leave the widget.
    const auto sparkle = [&](const d3d9test::Image& image) {
        return count(image, x, y - 40, 96, 136, [](uint32_t c) { return green(c) >= 200 && blue(c) >= 200; });
    };
    // Away from the trophy, the sparks of the effect's head start die out.
    TTrophyRoomView::SetInput(6, 1000, 20);
    // Four updates of half a second give the first sparks two seconds to fade.
    for (int i = 0; i < 4; ++i)
        update(0.5);
    EXPECT_EQ(TTrophyRoomView::IsOverTrophy(), 0);
    // The limits of 20 here and 150 below lie far apart, so a few stray bright pixels decide
    // neither check.
    EXPECT_LT(sparkle(frame("trophy_room_away")), 20) << "the trophy sparkles with the pointer away";
    TTrophyRoomView::SetInput(6, x + 48, y + 60);
    // Ten frames of 0.05 seconds give the effect half a second to build up. The pointer's place is
    // sent again after each update, so every frame sees it over the trophy.
    for (int i = 0; i < 10; ++i) {
        update();
        TTrophyRoomView::SetInput(6, x + 48, y + 60);
    }
    EXPECT_EQ(TTrophyRoomView::IsOverTrophy(), 1);
    EXPECT_GT(sparkle(frame("trophy_room_sparkle")), 150) << "no sparkle over the trophy under the pointer";
    TTrophyRoomView::SetInput(6, 1000, 20);
    update();
    EXPECT_EQ(TTrophyRoomView::IsOverTrophy(), 0);

    // The room's layout read again: the same trophies show, and the spoon's
    // effects hang on its new widget.
    TTrophyRoomView::GetGui()->reload();
    // Looked up afresh, because the pointer in `spoon` belongs to the layout before the reload.
    // The numbers x and y are still good, as the layout's text is the same.
    ASSERT_NE(widget(TTrophyRoomView::GetGui(), "golden_spoon"), nullptr);
    EXPECT_TRUE(widget(TTrophyRoomView::GetGui(), "golden_spoon")->isVisible());
    EXPECT_FALSE(widget(TTrophyRoomView::GetGui(), "blue_ribbon")->isVisible());
    for (int i = 0; i < 10; ++i) {
        TTrophyRoomView::SetInput(6, x + 48, y + 60);
        update();
    }
    EXPECT_EQ(TTrophyRoomView::IsOverTrophy(), 1);
    EXPECT_GT(sparkle(frame("trophy_room_reloaded")), 150) << "no sparkle after the reload";
}

TEST_F(TrophyRoomTest, ALayoutWithoutAnEffectsWidgetLoadsNoneOfItsEffects)
{
    // Effects of a missing widget would belong to no node (LeakSanitizer
    // reports them at exit).
    std::string layout = sourceFile("content/trophies/trophy_room.gui");
    // The quotes are part of the search, so an id that merely contains the name is not touched.
    // Were an id absent, find() would give npos and replace() would throw, so the test cannot pass
    // on an unchanged layout.
    for (const std::string id : {"\"trophy_back\"", "\"golden_spoon\""})
        layout.replace(layout.find(id), id.size(), "\"gone\"");
    fs_.write("trophies/trophy_room.gui", layout);
    TTrophyRoomView::AddTrophy("golden_spoon");
    // The second visit loads the room again after a first one that already lacked the widgets.
    for (int visit = 0; visit < 2; ++visit) {
        enterFrom(GameState::Level);
        update();
        leaveState();
    }
    EXPECT_TRUE(log_.contains("TTrophyRoomView: could not find widget \"trophy_back\" in GUI layout", 3));
    EXPECT_TRUE(log_.contains("TTrophyRoomView: could not find widget \"golden_spoon\"", 3));
}

TEST_F(TrophyRoomTest, AClickOnATrophyOpensItsBox)
{
    TTrophyRoomView::AddTrophy("blue_ribbon");
    TTrophyRoomView::AddTrophy("golden_spoon");
    enterFrom(GameState::Level);
    log_.clear();
    clickOn("blue_ribbon");
    clickOn("golden_spoon");
    // The type of the box is not simply the trophy's id: the ribbon's has a suffix and the spoon's
    // has none. Clicking both also shows that each widget opens its own box.
    EXPECT_EQ(calls(log_, "box"), (Lines{"show blue_ribbon_trophy_room", "show golden_spoon"}));
}

// Room, album, room, exit: the room entered from play plays the menu's music,
// and the level's sound comes back only when the room is left for good.
TEST_F(TrophyRoomTest, FromTheLevelTheExitLeadsBackWithTheLevelsSound)
{
    enterFrom(GameState::Level);
    // The order counts as well as the content: the level's music, ambients and looping effects
    // stop before the menu's music starts.
    EXPECT_EQ(calls(log_, "sound"),
              (Lines{"StopAllMusic", "StopAllAmbients", "StopSfx SFX/sfx_wheel_long_loop",
                     "StopSfx Episode02/Minigames/pz_music_box/melody/wrong1",
                     "StopSfx Episode02/Minigames/pz_music_box/melody/wrong2",
                     "StopSfx Episode02/Minigames/pz_music_box/melody/win", "StopSfx SFX/stone_water_loop",
                     "PlayMusic /Music/main_menu loop"}));
    log_.clear();
    clickOn("social_cards");
    EXPECT_TRUE(log_.contains("TTrophyRoomView: button \"social_cards\" clicked", 3));
    // The click only requests the album; the change of state happens in the game's update on the
    // next line.
    ASSERT_EQ(model().GetRequestedState(), GameState::SocialCards);
    game().Update(0.0);
    ASSERT_EQ(model().GetCurrentState(), GameState::SocialCards);
    model().RequestState(GameState::TrophyRoom, 0);
    game().Update(0.0);
    ASSERT_EQ(model().GetCurrentState(), GameState::TrophyRoom);
    // Going to the album and back adds nothing but the button's own sound: no music is stopped or
    // started again.
    EXPECT_EQ(calls(log_, "sound"), (Lines{"PlaySfx SFX/sfx_open_journal"})) << "the sound changed on the way";
    log_.clear();
    clickOn("exit_room");
    // The album was the last state before the room, yet the exit asks for the level: the place the
    // room was first entered from must survive the side trip.
    EXPECT_EQ(model().GetRequestedState(), GameState::Level);
    leaveState();
    EXPECT_EQ(calls(log_, "sound"), (Lines{"PlaySfx SFX/sfx_button_click", "StopAllMusic", "RestoreLevelSound"}));
}

TEST_F(TrophyRoomTest, FromTheMenuTheExitLeadsBackAndTheMusicPlaysOn)
{
    enterFrom(GameState::MainMenu);
    // The cut-scene viewer is a side trip like the album, so coming back from it must not replace
    // the main menu as the place to return to.
    model().RequestState(GameState::TrophyCutScenesViewer, 0);
    game().Update(0.0);
    model().RequestState(GameState::TrophyRoom, 0);
    game().Update(0.0);
    ASSERT_EQ(model().GetCurrentState(), GameState::TrophyRoom);
    clickOn("exit_room");
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu);
    leaveState();
    // The log was not cleared since the start, so this covers the whole visit: entering, the side
    // trip and leaving made no sound beyond the exit button's click.
    EXPECT_EQ(calls(log_, "sound"), (Lines{"PlaySfx SFX/sfx_button_click"}));
}

TEST_F(TrophyRoomTest, TheAlbumTutorialShowsOnceACardIsOwned)
{
    enterFrom(GameState::MainMenu);
    EXPECT_EQ(calls(log_, "tutorial"), Lines{});
    leaveState();
    // Added between two visits, because the room decides about this tutorial when it is entered.
    TSocialCardsView::AddCard("socialcards/cards/moth_keeper.gui");
    // AddCard() queues a tutorial of its own, which must not be mixed up with the one the room
    // shows.
    log_.clear();
    enterFrom(GameState::MainMenu);
    EXPECT_EQ(calls(log_, "tutorial"), (Lines{"show social_card_2"}));
}

// A card is known by the path of its layout file: AddCard(), Convert() and the save all use this
// same string.
constexpr const char* kMoth = "socialcards/cards/moth_keeper.gui";
constexpr const char* kLantern = "socialcards/cards/lantern_girl.gui";
constexpr const char* kHound = "socialcards/cards/marsh_hound.gui";

class SocialCardsTest : public ScreenTest {
protected:
    SocialCardsTest() : ScreenTest(GameState::SocialCards) {}
    // Also false when the id is not found or the widget is not a button.
    static bool enabled(const char* id)
    {
        auto* button = dynamic_cast<Gui::Button*>(widget(TSocialCardsView::GetGui(), id));
        return button && button->isEnabled();
    }
    void clickOn(const char* id)
    {
        click(widget(TSocialCardsView::GetGui(), id), &TSocialCardsView::SetInput,
              [] { TSocialCardsView::Update(model(), 0.05); });
    }
    // A card file whose image is the moth keeper's.
    void writeCard(const std::string& path)
    {
        // About the least a card needs to convert: a group holding a label whose text names a
        // font. The text has no colour, so it takes the one of its font.
        fs_.write(path, "<gui><image id=\"image_card\"><file src=\"/socialcards/cards/moth_keeper.png\"/></image>"
                        "<group id=\"labels\"><label><text font=\"title\">x</text></label></group></gui>");
    }
};

TEST_F(SocialCardsTest, WithoutCardsTheAlbumIsOneEmptyPage)
{
    enterFrom(GameState::TrophyRoom);
    // An empty album still has a page 0, which is the first and the last at once, so neither
    // button can turn it.
    EXPECT_EQ(TSocialCardsView::GetCurrentPage(), 0);
    EXPECT_EQ(TSocialCardsView::GetPageCardsCount(0), 0);
    EXPECT_FALSE(enabled("next_page"));
    EXPECT_FALSE(enabled("prev_page"));
}

TEST_F(SocialCardsTest, ThreeCardsOpenOnTheSecondPageAndTurnBack)
{
    for (const char* card : {kMoth, kLantern, kHound})
        TSocialCardsView::AddCard(card);
    // Pages hold two cards and the album opens on the last page in use: the third card has index
    // 2, and 2 / 2 gives page 1.
    enterFrom(GameState::TrophyRoom);
    EXPECT_EQ(TSocialCardsView::GetPageCardsCount(0), 2);
    EXPECT_EQ(TSocialCardsView::GetPageCardsCount(1), 1);
    EXPECT_EQ(TSocialCardsView::GetCurrentPage(), 1);
    EXPECT_TRUE(enabled("prev_page"));
    EXPECT_FALSE(enabled("next_page"));
    clickOn("prev_page");
    EXPECT_EQ(TSocialCardsView::GetCurrentPage(), 0);
    EXPECT_FALSE(enabled("prev_page"));
    EXPECT_TRUE(enabled("next_page"));
    // The album's layout read again keeps the buttons of the page shown.
    TSocialCardsView::GetGui()->reload();
    TSocialCardsView::Update(model(), 0.05);
    // The buttons differ on this page, so a reload that left both in the same state would fail one
    // of the two checks.
    EXPECT_FALSE(enabled("prev_page"));
    EXPECT_TRUE(enabled("next_page"));
    clickOn("next_page");
    EXPECT_EQ(TSocialCardsView::GetCurrentPage(), 1);
    EXPECT_FALSE(enabled("next_page"));
    clickOn("exit_album");
    EXPECT_EQ(model().GetRequestedState(), GameState::TrophyRoom);
}

TEST_F(SocialCardsTest, APageShowsItsTwoCardsSideBySide)
{
    TSocialCardsView::AddCard(kMoth);
    TSocialCardsView::AddCard(kLantern);
    enterFrom(GameState::TrophyRoom);
    TSocialCardsView::Update(model(), 0.05);
    const d3d9test::Image image = frame("social_cards_page");
    // The places to look at come from the same settings that position the cards, so the test
    // follows a change in the album's layout.
    const TAlbumSettings& s = TSocialCardsXmlParser::GetSettings();
    // The moth keeper's indigo on the left, the lantern girl's amber on the right.
    const auto indigo = [](uint32_t c) { return blue(c) >= 80 && blue(c) >= red(c) + 40 && blue(c) >= green(c) + 40; };
    // Amber allows a blue of at most 60 while indigo needs at least 80, so no pixel can count as
    // both.
    const auto amber = [](uint32_t c) { return red(c) >= 130 && red(c) >= green(c) + 40 && blue(c) <= 60; };
    // The inset of 20 pixels keeps clear of the card's edge, and 30000 of the 40000 pixels asks
    // for three quarters of the area in the card's colour.
    EXPECT_GT(count(image, s.pageOneCardX + 20, s.pageOneCardY + 20, 200, 200, indigo), 30000);
    EXPECT_GT(count(image, s.pageTwoCardX + 20, s.pageTwoCardY + 20, 200, 200, amber), 30000);
    // Rules out the right card being drawn over the left one.
    EXPECT_LT(count(image, s.pageOneCardX + 20, s.pageOneCardY + 20, 200, 200, amber), 100);
}

TEST_F(SocialCardsTest, ACardAddedAgainChangesNothing)
{
    TSocialCardsView::AddCard(kMoth);
    TSocialCardsView::AddCard(kLantern);
    TSocialCardsView::AddCard(kMoth);
    // Three calls queue two tutorials: each new card asks, the repeated one does not. Showing the
    // type only once is left to the tutorials.
    EXPECT_EQ(calls(log_, "tutorial"), (Lines{"queue social_card_1", "queue social_card_1"}));
    EXPECT_EQ(TSocialCardsView::GetCardsCount(), 2);
    TSocialCardsView::Save();
    // The repeated card neither adds a line nor moves behind the lantern girl's.
    EXPECT_EQ(calls(log_, "save"), (Lines{"card " + std::string(kMoth), "card " + std::string(kLantern)}));
}

TEST_F(SocialCardsTest, LabelsWithoutColourTakeTheirFontsPathAndColour)
{
    // Convert() leaves its result in the document that GetCardDocument() returns, which is what
    // the rest of the test inspects.
    ASSERT_TRUE(TSocialCardsView::Convert(kMoth));
    TiXmlElement* group = TSocialCardsView::GetCardDocument().FirstChildElement("gui")->FirstChildElement("group");
    ASSERT_NE(group, nullptr);
    TiXmlElement* title = group->FirstChildElement("label")->FirstChildElement("text");
    TiXmlElement* line = group->FirstChildElement("label")->NextSiblingElement("label")->FirstChildElement("text");
    // The font's name has been replaced by its path from the font table, with a slash put in
    // front.
    EXPECT_EQ(std::string(title->Attribute("font")), "/" + std::string(TFonts::GetFontPath("journal_title")));
    // Eight hexadecimal digits and the terminating zero.
    char colour[9];
    std::snprintf(colour, sizeof(colour), "%08X", TFonts::GetFontColor("journal_title"));
    EXPECT_STREQ(title->Attribute("color"), colour);
    // The second label is the contrast: its font is a relative path without the added slash, and
    // its colour is a fixed value and not one looked up in the table.
    EXPECT_STREQ(line->Attribute("font"), "../../fonts/dejavu_sans_16.font");
    EXPECT_STREQ(line->Attribute("color"), "FF3C2A1A");
}

TEST_F(SocialCardsTest, BrokenCardsAreLoggedAndSkipped)
{
    struct Case {
        const char* path;
        const char* text;  // null: no file
        const char* logged;
    } cases[] = {
        {"socialcards/cards/missing.gui", nullptr, "could not open file"},
        {"socialcards/cards/broken.gui", "<gui><group>", "could not parse file"},
        {"socialcards/cards/no_group.gui", "<gui><image id=\"image_card\"/></gui>", "ElementException caught"},
        {"socialcards/cards/no_text.gui", "<gui><group><label/></group></gui>", "ElementException caught"},
        {"socialcards/cards/no_font.gui", "<gui><group><label><text>x</text></label></group></gui>",
         "AttributeException caught"},
    };
    for (const Case& c : cases) {
        // With a null text no file is written, which gives the case of a card that cannot be
        // opened.
        if (c.text)
            fs_.write(c.path, c.text);
        // Cleared for each case, so that a message from the card before cannot satisfy the checks.
        log_.clear();
        EXPECT_FALSE(TSocialCardsView::Convert(c.path)) << c.path;
        EXPECT_TRUE(log_.contains("TSocialCardsView: could", 3)) << c.path;
        EXPECT_TRUE(log_.contains(c.logged, 3)) << c.path;
        // The album is offered the broken card all the same; the checks after the loop show that
        // it was left out.
        TSocialCardsView::AddCard(c.path);
    }
    TSocialCardsView::AddCard(kMoth);
    enterFrom(GameState::TrophyRoom);
    // Five broken cards and a good one leave a single card on the first page, so a skipped card
    // takes up no place.
    EXPECT_EQ(TSocialCardsView::GetPageCardsCount(0), 1);
    EXPECT_NE(TSocialCardsView::GetCardGui(0, 0), nullptr);
}

// The album grows a page for every two cards past its first ten pages.
TEST_F(SocialCardsTest, MoreThanTwentyCardsGetPagesOfTheirOwn)
{
    for (int i = 0; i < 23; ++i) {
        // Each path is different, because a card added again under the same path changes nothing.
        const std::string path = "socialcards/cards/extra" + std::to_string(i) + ".gui";
        writeCard(path);
        TSocialCardsView::AddCard(path.c_str());
    }
    enterFrom(GameState::TrophyRoom);
    // The last of 23 cards has index 22, and 22 / 2 gives page 11. The first ten pages, 0 to 9,
    // hold 20 cards, so pages 10 and 11 are the grown ones, with two cards and one.
    EXPECT_EQ(TSocialCardsView::GetLastPage(), 11);
    EXPECT_EQ(TSocialCardsView::GetCurrentPage(), 11);
    EXPECT_EQ(TSocialCardsView::GetPageCardsCount(10), 2);
    EXPECT_EQ(TSocialCardsView::GetPageCardsCount(11), 1);
    EXPECT_NE(TSocialCardsView::GetCardGui(11, 0), nullptr);
    TSocialCardsView::Update(model(), 0.05);
    // The picture is not examined; the point is that a grown page can be drawn at all.
    frame("social_cards_last_page");
}

TEST_F(SocialCardsTest, SettingsReadBeforeAFaultKeepTheirNewValues)
{
    TSocialCardsXmlParser::InitFromXML();
    // A copy, because the second read changes the settings in place; `after` is a reference and
    // sees the new values.
    const TAlbumSettings before = TSocialCardsXmlParser::GetSettings();
    // The first three pairs are whole and the fourth lacks its y, so the reading breaks off there
    // with the exception that is logged.
    fs_.write("socialcards/album_settings.xml",
              "<album_settings><page_one_card_pos x=\"1\" y=\"2\"/><page_two_card_pos x=\"3\" y=\"4\"/>"
              "<page_one_text_pos x=\"5\" y=\"6\"/><page_two_text_pos x=\"7\"/></album_settings>");
    TSocialCardsXmlParser::InitFromXML();
    const TAlbumSettings& after = TSocialCardsXmlParser::GetSettings();
    EXPECT_EQ(after.pageOneCardX, 1);
    EXPECT_EQ(after.pageOneTextY, 6);
    // The x of 7 was readable, but without its y neither half may be taken.
    EXPECT_EQ(after.pageTwoTextX, before.pageTwoTextX) << "half a pair was stored";
    // The file does not mention this setting, so it must keep the value of the first read and not
    // fall back to zero.
    EXPECT_EQ(after.teethX, before.teethX);
    EXPECT_TRUE(log_.contains("TSocialCardsXmlParser: could not parse file \"SocialCards/album_settings.xml\": "
                              "TiXmlExt::AttributeException caught",
                              3));
}

class EpisodesListTest : public ScreenTest {
protected:
    EpisodesListTest() : ScreenTest(GameState::EpisodesList) {}
    void clickOn(const char* id)
    {
        click(widget(TEpisodesListView::GetGui(), id), &TEpisodesListView::SetInput,
              [] { TEpisodesListView::Update(model(), 0.05); });
    }
    // Episode n's locations list: its content, as far as the list asks.
    void withContentOf(int episode)
    {
        // The zero is fixed text, so this serves one-digit episodes: 3 gives "episode03".
        fs_.write("episode0" + std::to_string(episode) + "/locations/locationslist.xml", "<locations_list/>");
    }
};

TEST_F(EpisodesListTest, AnEpisodeIsChosenAndKeptOnlyWhenSaving)
{
    // The current episode is static and would leak into later tests, so it is put back at the end.
    const int32_t episode = TSystemSettings::GetCurrentEpisode();
    withContentOf(3);
    enterFrom(GameState::MainMenu);
    clickOn("close_button");
    EXPECT_TRUE(TEpisodesListView::WasClosed());
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu);
    EXPECT_EQ(calls(log_, "profiles"), Lines{});
    // The current episode chosen again still counts as a choice.
    clickOn(episode == 2 ? "episode02_button" : "episode01_button");
    // The click on the close button had set this flag; choosing an episode must take it back.
    EXPECT_FALSE(TEpisodesListView::WasClosed());
    log_.clear();
    clickOn("episode03_button");
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 3);
    // The last episode is set before the list is saved, since otherwise the saved list would not
    // hold it.
    EXPECT_EQ(calls(log_, "profiles"), (Lines{"CreateProfileFolders", "SetLastEpisode 3", "SaveProfilesList"}));
    TSystemSettings::SetCurrentEpisode(episode);
}

TEST_F(EpisodesListTest, WithoutSavingOnlyTheFoldersAreMade)
{
    const int32_t episode = TSystemSettings::GetCurrentEpisode();
    gUseSaveDouble = 0;
    withContentOf(4);
    enterFrom(GameState::MainMenu);
    clickOn("episode04_button");
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 4);
    // The episode changes and its folders are made, but neither the last episode nor the profiles
    // list is written.
    EXPECT_EQ(calls(log_, "profiles"), (Lines{"CreateProfileFolders"}));
    gUseSaveDouble = 1;
    TSystemSettings::SetCurrentEpisode(episode);
}

// An episode whose content the resources lack is not taken: the list is
// left as by its close button, and the menu is told which one it was, once.
TEST_F(EpisodesListTest, AnEpisodeWithoutContentChangesNothing)
{
    const int32_t episode = TSystemSettings::GetCurrentEpisode();
    // withContentOf() is not called here, so the resources have no locations list for episode 2.
    enterFrom(GameState::MainMenu);
    clickOn("episode02_button");
    EXPECT_TRUE(TEpisodesListView::WasClosed());
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu);
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), episode);
    EXPECT_EQ(calls(log_, "profiles"), Lines{});
    // The first call hands over the number and forgets it, so the second gives 0, which stands for
    // none.
    EXPECT_EQ(TEpisodesListView::TakeEpisodeWithoutContent(), 2);
    EXPECT_EQ(TEpisodesListView::TakeEpisodeWithoutContent(), 0);
}

}  // namespace
