// The HUD without a device, its sounds played on OpenAL Soft's loopback
// device: the three set-ups and their buttons, the pointer input with the
// panel flag and its sounds, an object carried over the HUD, the buttons'
// reactions and the hint list, the map's event, the cinema slide and the
// ability queries.

#include <algorithm>
#include <cstring>
#include <functional>
#include <lua.hpp>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Hud/inventory_fly_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_settings.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_exports/lua_exports.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "engine/gui/check_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/label.h"
#include "engine/gui/widget.h"
#include "engine/scene_object2d.h"
#include "engine/scene_text.h"
#include "loopback_sound_player.h"
#include "overlay_fixture.h"
#include "test_support/settings_file.h"

namespace {

// An image has one picture, any other tag the four pictures of its states. The inner text is
// placed inside the element, which is how each hint button gets its own label. Positions count
// from the parent: a slot at (40, 20) in the panel at (200, 680) lies at (240, 700) on the screen.
std::string widget(const char* tag, const char* id, int x, int y, const char* inner = "")
{
    const std::string view = std::string(tag) == "image"
                                 ? "<file src=\"b.png\"/>"
                                 : "<view><normal src=\"b.png\"/><hover src=\"b.png\"/><clicked src=\"b.png\"/>"
                                   "<disabled src=\"b.png\"/></view>";
    return std::string("<") + tag + " id=\"" + id + "\"><position x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/>" + view + inner + "</" + tag + ">";
}

std::string label(const std::string& id)
{
    return "<label id=\"" + id + "\"><text font=\"/fonts/small.font\" color=\"FFFFFFFF\">t</text></label>";
}

// The buttons every HUD has: journal (20, 700), map (80, 700), bottle
// (840, 700) with its gauge, menu (900, 700), trophies (960, 700), each
// 40 x 40, and the hint list at x 500, each entry with its label.
std::string strip()
{
    std::string out = widget("checkbox", "journal", 20, 700) + widget("checkbox", "map", 80, 700) +
                      widget("button", "bottle_blood", 840, 700) + widget("button", "menu", 900, 700) +
                      widget("button", "trophies", 960, 700) + widget("button", "close_hint_list", 460, 300) +
                      "<progress id=\"hint_bottle\"><position x=\"840\" y=\"650\"/></progress>";
    // The entries stand 40 apart upwards, from y 300 for entry 0 to y -60 for entry 9, so the 40 x
    // 40 buttons do not overlap here. Opening the list through the bottle gives the offered
    // entries new places.
    for (int i = 0; i < 10; ++i)
        out += widget("button", ("button_hint" + std::to_string(i)).c_str(), 500, 300 - 40 * i,
                      label("label_hint" + std::to_string(i)).c_str());
    return out + label("hints_list_title");
}

// The inventory panel's insides: four slots of 40 x 40 at (40 + 50 i, 20)
// between the two arrows at (0, 20) and (250, 20).
std::string bar()
{
    // On the screen, with the panel up at (200, 680), the left arrow covers x 200 to 240, the
    // slots begin at x 240 and the right arrow covers x 450 to 490, all at y 700 to 740. The
    // clicks in the tests below aim into these boxes.
    std::string out = widget("button", "inventory_arrow_left", 0, 20) + widget("button", "inventory_arrow_right", 250, 20);
    // The widget names count the slots from 1, while GetSlotItem() and the tests count them from
    // 0.
    for (int i = 0; i < 4; ++i)
        out += widget("button", ("inventory_slot_" + std::to_string(i + 1)).c_str(), 40 + 50 * i, 20);
    return out;
}

// Sets up the files, the window and the sound that a HUD needs but no HUD, so that each test can
// choose among the level, puzzle and hidden-object set-ups and can change files before the HUD
// reads them.
class HudViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // The positions expected below rest on this size: the closed panel and the lower cinema
        // bar wait at y 768, and the open panel, 88 high at y 680, ends exactly at the bottom
        // edge.
        window_->onSize(1024, 768);
        // The layouts give the buttons no size of their own, so the 40 x 40 of this picture is
        // what the click positions count on.
        opaquePicture("gui/hud/b.png", 40, 40);
        opaquePicture("gui/hud/panel.png", 300, 88);
        // The level layout adds the panel, 300 x 88 at (200, 680) in the
        // layout, and its threshold, the handle at y 720.
        fs.write("gui/hud/hud.gui", "<gui>" + strip() + widget("image", "inventory_button", 400, 720) +
                                        "<group id=\"inventory_panel\"><position x=\"200\" y=\"680\"/>"
                                        "<image id=\"panel_bg\"><file src=\"panel.png\"/></image>" +
                                        bar() + "</group></gui>");
        // This layout has neither the panel nor "inventory_button", so the hidden-object HUD has
        // no slots and no handle to take a threshold from.
        fs.write("gui/hud/hud_hob.gui", "<gui>" + strip() + "</gui>");
        // At 400 pixels a second the 88 pixels between closed and open take 0.22 seconds, less
        // than one of the half-second steps in openPanel().
        fs.write("gui/hud/config.xml", "<hud_config><inventory><num_visible_items value=\"4\"/>"
                                       "<open_close_speed px_per_sec=\"400\"/></inventory></hud_config>");
        // These scripts only record the calls they get. A test reads them back through reports(),
        // in the form "map onShowMap []".
        recorder("gui/mini-map/map.lua", {"map"}, {"onShowMap"});
        recorder("episode01/gui.lua", {"Gui"}, {"onShowMap"});
        // Every sound that a test looks up with FindSfx() has a short tone here, since the player
        // works with real Ogg files.
        for (const char* name : {"sfx_inv_show", "sfx_inv_hide", "sfx_add_thing", "sfx_button_click",
                                 "sfx_open_journal", "sfx_reactive", "sfx_inv_item_pick", "sfx_item_drop",
                                 "sfx_tutorial", "sfx_m_button_click", "sfx_detect_activation",
                                 "sfx_congratulation_message_box"})
            fs.write(std::string("sfx/") + name + ".ogg", toneOgg(0.2, 440.0));
        sound_.start(std::make_unique<LoopbackOpener>());
    }
    void TearDown() override
    {
        // All three shutdowns run whichever set-up the test used, so they must also work for a HUD
        // that was not set up or is already gone.
        TInventoryFlyView::Shutdown();
        // The bottle's charge outlives the HUD it is shown on. Without this reset the next test
        // would begin with whatever charge this one left.
        THudView::ResetHintBottle();
        TInventoryModel::Shutdown();
        THudView::Shutdown();
        THudView::ShutdownForMinigame();
        THudView::ShutdownForHiddenObjects();
        TJournalView::Shutdown();
        // The HUD's menu button opens the options panel.
        TOptionsView::Shutdown();
        TReactiveText::Shutdown();
        sound_.stop();
        OverlayFixture::TearDown();
    }

    // One HUD update with a pointer event (none when kind is -1).
    bool step(int32_t kind, int32_t x, int32_t y, double dt = 0.02)
    {
        // With a negative kind no input is set, which is not the same as clearing it: an event
        // that is still pending from an earlier step is seen again by this update.
        if (kind >= 0)
            THudView::SetInput(kind, x, y);
        // The update has to match the set-up in use, which the HUD itself knows. The result tells
        // whether the HUD took the pointer event; false leaves it to the scene.
        switch (THudView::GetLayout()) {
        case THudView::TLayout::Level:
            return THudView::Update(dt);
        case THudView::TLayout::Minigame:
            return THudView::UpdateForMinigame(dt);
        default:
            return THudView::UpdateForHiddenObjects(dt);
        }
    }
    // The pointer comes to (x, y), is pressed and released, a frame each.
    void click(int32_t x, int32_t y)
    {
        // The move comes first so that the widget is under the pointer before the press. Three
        // frames of 0.02 seconds pass, 0.06 in all, which the bottle's timer counts when it is
        // charging.
        step(TPointerEvent::kMove, x, y);
        step(TPointerEvent::kLeftPressed, x, y);
        step(TPointerEvent::kLeftReleased, x, y);
    }
    // The inventory holds the first `count` of the items "a" to "f" (40 x 40
    // pictures; "a" and "b" with tooltips).
    void holdItems(int count)
    {
        // All six items are defined whatever the count is, so a test can add further ones later.
        // holdItems(0) gives a working but empty inventory. It is called before the HUD is set up.
        std::string items = "<inventory_items>";
        for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
            opaquePicture(std::string("inventory/") + name + ".png", 40, 40);
            items += std::string("<") + name + " texture=\"" + name + ".png\" tooltip=\"" +
                     (name[0] == 'a' ? "t/one" : name[0] == 'b' ? "t/two" : "t/none") + "\"/>";
        }
        fs.write("inventory/_items.xml", items + "</inventory_items>");
        TInventoryModel::Initialize();
        // The names follow from the index: 'a' + 2 gives "c", so a count of 3 adds "a", "b" and
        // "c" in that order, the order the slots show.
        for (int i = 0; i < count; ++i)
            TInventoryModel::AddItemToInventory(std::string(1, char('a' + i)).c_str());
    }
    // The pointer at the bottom edge for a second: the panel is up at y 680,
    // its slot i at (240 + 50 i, 700).
    void openPanel()
    {
        // The point is below the threshold of 720 and so opens the panel, but right of the panel's
        // edge at x 500, so no slot is hovered, and no tooltip appears.
        step(TPointerEvent::kMove, 700, 740, 0.5);
        step(TPointerEvent::kMove, 700, 740, 0.5);
    }
    static std::vector<std::string> slots()
    {
        // One entry for each slot the configuration asks for. A slot that shows nothing gives an
        // empty string, not a shorter list.
        std::vector<std::string> out;
        for (int32_t i = 0; i < THudView::GetSlotCount(); ++i)
            out.push_back(THudView::GetSlotItem(i));
        return out;
    }
    // A widget that the layout lacks counts as not enabled, and below as not visible, so these can
    // be asked in any set-up without a null check.
    static bool enabled(const char* id) { return anyWidget(id) && anyWidget(id)->isEnabled(); }
    static bool visible(const char* id) { return anyWidget(id) && anyWidget(id)->isVisible(); }
    static int32_t rootY() { return THudView::GetGui()->getRootWidget().getY(); }
    // The position is a float and is cut to whole pixels towards zero. The bars exist for the
    // level and puzzle set-ups only, so neither of these two may be called with the hidden-object
    // HUD.
    static int32_t topBarY() { return int32_t(THudView::GetTopCinemaBar()->getPosition().y); }
    static int32_t bottomBarY() { return int32_t(THudView::GetBottomCinemaBar()->getPosition().y); }

    LoopbackSoundPlayer sound_;
};

TEST_F(HudViewTest, EachSetUpLoadsItsLayoutAndDisablesItsButtons)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<void()> shutdown;
        // These say which set-up has the panel and which of its buttons are enabled. The panel
        // flag also stands for the configuration and the cinema bars, which come and go with it.
        bool panel, map, journal, trophies;
    };
    const Case cases[] = {
        {"level", THudView::Initialize, THudView::Shutdown, true, true, true, true},
        {"puzzle", THudView::InitializeForMinigame, THudView::ShutdownForMinigame, true, false, true, false},
        {"hidden-object scene", THudView::InitializeForHiddenObjects, THudView::ShutdownForHiddenObjects, false, false,
         false, true},
    };
    for (const Case& c : cases) {
        // Each set-up is shut down at the end of its turn, so that the widgets found in the next
        // turn belong to the next layout.
        c.setUp();
        ASSERT_NE(THudView::GetGui(), nullptr) << c.name;
        EXPECT_EQ(anyWidget("inventory_panel") != nullptr, c.panel) << c.name;
        // The layout puts the panel at y 680. The set-up moves it down to 768, its closed place,
        // before the first update.
        if (c.panel)
            EXPECT_EQ(anyWidget("inventory_panel")->getY(), 768) << c.name << ": the panel starts below the screen";
        EXPECT_EQ(enabled("map"), c.map) << c.name;
        EXPECT_EQ(enabled("journal"), c.journal) << c.name;
        EXPECT_EQ(enabled("trophies"), c.trophies) << c.name;
        EXPECT_TRUE(enabled("menu")) << c.name;
        EXPECT_FALSE(visible("button_hint0")) << c.name;
        EXPECT_FALSE(visible("close_hint_list")) << c.name;
        EXPECT_EQ(THudView::GetConfig() != nullptr, c.panel) << c.name;
        EXPECT_EQ(THudView::GetTopCinemaBar() != nullptr, c.panel) << c.name;
        EXPECT_NE(THudView::GetTooltipBackground(), nullptr) << c.name;
        c.shutdown();
        EXPECT_EQ(THudView::GetGui(), nullptr) << c.name;
    }
}

TEST_F(HudViewTest, ThePanelFlagFollowsThePointerWithItsSoundsOutsideHiddenObjectScenes)
{
    THudView::Initialize();
    // The threshold is the y of the "inventory_button" image in the level layout. The pointer at y
    // 730 is past it, at y 300 it is not.
    ASSERT_EQ(THudView::GetPanelThreshold(), 720);
    step(TPointerEvent::kMove, 600, 730);
    EXPECT_TRUE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 1u);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_inv_show"), nullptr);
    step(TPointerEvent::kMove, 600, 740);
    // The sound belongs to the change from closed to open. Further moves below the threshold must
    // not add another one.
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 1u) << "the panel was open already";
    // Over the journal button above the threshold: still open.
    step(TPointerEvent::kMove, 30, 705);
    // The journal button spans y 700 to 740, so at y 705 the pointer is above the threshold of 720
    // yet still over the HUD, and that alone keeps the panel open.
    EXPECT_TRUE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(THudView::IsCursorOverHud(), 1);
    step(TPointerEvent::kMove, 600, 300);
    EXPECT_FALSE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(THudView::IsCursorOverHud(), 0);
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 2u);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_inv_hide"), nullptr);
    step(TPointerEvent::kMove, 600, 200);
    // The same holds for closing: a second move off the HUD finds the panel closed and stays
    // silent.
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 2u);
    THudView::Shutdown();

    // The hidden-object HUD has no handle: its threshold stays where the
    // level's was; the flag follows, silently.
    atState(GameState::HiddenObjectsScene);
    // The sound count is still 2 at the end: opening and closing in this set-up changes the flag
    // without adding a sound.
    THudView::InitializeForHiddenObjects();
    step(TPointerEvent::kMove, 600, 730);
    EXPECT_TRUE(THudView::IsInventoryPanelOpen());
    step(TPointerEvent::kMove, 600, 300);
    EXPECT_FALSE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 2u);
}

TEST_F(HudViewTest, AnObjectCarriedOverTheHudIsTakenAndItsEventKeptPending)
{
    // The object has to be on the pointer before the HUD exists. It is pressed and released at
    // (130, 130), then the pointer moves away for eight updates until the scene reports a drag.
    levelObject(TCursorKind::None, 1);
    TInteractiveObjectsView::Update(0.05, true);
    TInteractiveObjectsView::SetMousePosition(130, 130);
    TInteractiveObjectsView::SetLeftButtonPressed();
    TInteractiveObjectsView::Update(0.05, true);
    TInteractiveObjectsView::SetMousePosition(130, 130);
    TInteractiveObjectsView::SetLeftClick(130, 130);
    TInteractiveObjectsView::Update(0.05, true);
    for (int i = 0; i < 8; ++i) {
        TInteractiveObjectsView::SetMousePosition(300, 400);
        TInteractiveObjectsView::SetHover(300, 400, 0);
        TInteractiveObjectsView::Update(0.05, true);
    }
    // Without a dragged object the release over "menu" would be an ordinary button event and the
    // checks below would test something else, so the test ends here if the drag did not start.
    ASSERT_TRUE(TInteractiveObjectsView::IsAnyObjectDragged());

    THudView::Initialize();
    step(-1, 0, 0);
    // A release over "menu": taken, and nothing reacts while it waits.
    EXPECT_TRUE(step(TPointerEvent::kLeftReleased, 910, 710));
    // No new input was set for this step. The HUD answers true again because the release over it
    // was not used up while the object is dragged.
    EXPECT_TRUE(step(-1, 0, 0)) << "the event stayed pending";
    EXPECT_EQ(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
    // Off the HUD the event is the level's.
    EXPECT_FALSE(step(TPointerEvent::kLeftReleased, 600, 300));
    // The step before moved the pending event off the HUD, so an update without new input now
    // answers false as well.
    EXPECT_FALSE(step(-1, 0, 0));
}

TEST_F(HudViewTest, MenuAndTrophiesKeepTheHintListJournalAndMapCloseIt)
{
    THudView::Initialize();
    // The list is made visible by hand, without the journal and its hints. Only whether it is
    // hidden again matters here, and one entry with the close button is enough to see that.
    const auto openList = [] {
        anyWidget("button_hint3")->setVisible(true);
        anyWidget("close_hint_list")->setVisible(true);
    };
    openList();
    // The menu button spans (900, 700) to (940, 740), and the trophies button begins at x 960, so
    // each click hits one button only.
    click(910, 710);
    EXPECT_TRUE(visible("button_hint3")) << "menu";
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
    click(970, 710);
    EXPECT_TRUE(visible("button_hint3")) << "trophies";
    EXPECT_EQ(TCorvelGame::Instance().GetModel().GetRequestedState(), GameState::TrophyRoom);
    // The trophies button has requested another state. The level state is set again, since the
    // journal and map clicks that follow belong to a level.
    atState(GameState::Level);

    click(30, 710);
    EXPECT_FALSE(visible("button_hint3")) << "journal";
    EXPECT_FALSE(visible("close_hint_list"));
    EXPECT_TRUE(TJournalView::IsShown());
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_open_journal"), nullptr);

    openList();
    // Earlier reports are dropped, so the comparison below also proves that the click called the
    // script once and called nothing else.
    clearReports();
    click(90, 710);
    EXPECT_FALSE(visible("button_hint3")) << "map";
    EXPECT_EQ(reports(), (std::vector<std::string>{"map onShowMap []"}));
    EXPECT_TRUE(THudView::WasMapButtonClicked());
    // The click on a check box would leave it checked. The handler unchecks it, so the map button
    // does not stay pressed in.
    EXPECT_FALSE(dynamic_cast<Gui::CheckBox*>(anyWidget("map"))->isChecked());
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_add_thing"), nullptr);
    EXPECT_TRUE(log.contains("THudView::OnClickMap() begin", 3));
    EXPECT_TRUE(log.contains("THudView::OnClickMap() before map show", 3));
    // The flag lasts until somebody resets it; neither the click nor its frames clear it.
    THudView::ResetMapButtonClicked();
    EXPECT_FALSE(THudView::WasMapButtonClicked());

    // A press outside the HUD closes the list too.
    openList();
    // The result is false although the press has closed the list: the level still gets the press.
    EXPECT_FALSE(step(TPointerEvent::kLeftPressed, 600, 300));
    EXPECT_FALSE(visible("button_hint3"));
}

TEST_F(HudViewTest, ButtonsAreEnabledByNameAndOtherNamesAreOnlyLogged)
{
    THudView::Initialize();
    for (const char* name : {"map", "journal", "trophies"}) {
        THudView::SetHUDButtonVisible(name, false);
        EXPECT_FALSE(enabled(name)) << name;
        // The log line is written for any name, so it does not show that a button was found. The
        // widget's own state is checked for that.
        EXPECT_TRUE(log.contains(std::string("HUD Button ") + name + " state disabled", 2));
        THudView::SetHUDButtonVisible(name, true);
        EXPECT_TRUE(enabled(name)) << name;
    }
    THudView::SetHUDButtonVisible("menu", false);
    // Names are compared exactly. "Map" with a capital letter is logged but leaves the map button
    // enabled, and "menu" is not among the names that can be disabled.
    THudView::SetHUDButtonVisible("Map", false);
    EXPECT_TRUE(log.contains("HUD Button menu state disabled", 2));
    for (const char* name : {"map", "journal", "trophies", "menu"})
        EXPECT_TRUE(enabled(name)) << name;

    THudView::SetJournalButtonChecked(true);
    EXPECT_TRUE(dynamic_cast<Gui::CheckBox*>(anyWidget("journal"))->isChecked());
    THudView::SetMapButtonChecked(true);
    EXPECT_TRUE(dynamic_cast<Gui::CheckBox*>(anyWidget("map"))->isChecked());
    // Checking the map box from code plays the same sound as the click does.
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_add_thing"), nullptr);

    // Without a HUD nothing happens, and nothing plays.
    THudView::Shutdown();
    // Counted after the shutdown, so a sound belonging to the shutdown itself could not be
    // mistaken for one of the three calls that follow.
    const size_t sounds = TSoundPlayer::GetSfxCount();
    THudView::SetMapButtonChecked(true);
    THudView::SetJournalButtonChecked(true);
    THudView::SlideInventoryClosed();
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), sounds);
}

TEST_F(HudViewTest, TheScriptExportsReachTheHudAndTheCursor)
{
    // The exported functions act on the one HUD and the one cursor, so both are set up before the
    // scripts run.
    THudView::Initialize();
    TCursorView::Initialize();
    lua_State* L = luaL_newstate();
    LuaExports::registerAll(L);
    // An ASSERT inside the lambda leaves only the lambda. The test goes on after a chunk that
    // fails, and the checks after it then fail too. Loading and running are asserted apart, so the
    // failure tells a syntax error from a runtime one.
    const auto run = [L](const char* chunk) {
        ASSERT_EQ(luaL_loadstring(L, chunk), 0) << chunk;
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << chunk;
    };
    run("HUDButtonEnabled('trophies', false)");
    EXPECT_FALSE(enabled("trophies"));
    run("SetMapChecked()");
    EXPECT_TRUE(dynamic_cast<Gui::CheckBox*>(anyWidget("map"))->isChecked());
    clearReports();
    run("ShowMap()");
    EXPECT_EQ(reports(), (std::vector<std::string>{"map onShowMap []"}));
    // The box was checked by SetMapChecked() before. ShowMap() ends with it unchecked, like a
    // click on the map button.
    EXPECT_FALSE(dynamic_cast<Gui::CheckBox*>(anyWidget("map"))->isChecked());
    // The map is open: the cursor stays idle until it closes.
    EXPECT_TRUE(TMapView::IsShown());
    // The map must be closed before the cursor can leave its idle picture, so this comes ahead of
    // the script call and of the cursor's updates.
    TMapView::OnClickClose();
    run("ShowVStrikeHit()");
    TCursorView::Update(0.5);
    // The hit picture still shows after half a second, and is gone after a whole one.
    EXPECT_EQ(TCursorView::GetKind(), TCursorKind::VStrikeHit);
    TCursorView::Update(0.5);
    EXPECT_EQ(TCursorView::GetKind(), TCursorKind::Idle);
    lua_close(L);
    TCursorView::Shutdown();
}

TEST_F(HudViewTest, TheCinemaSlideMovesTheHudAndTheBarsInHalfASecondEachWay)
{
    THudView::Initialize();
    // These are the rest positions: the HUD in place, the upper bar 96 pixels high just above the
    // screen and the lower one just below it.
    ASSERT_EQ(rootY(), 0);
    ASSERT_EQ(topBarY(), -96);
    ASSERT_EQ(bottomBarY(), 768);
    struct Expect {
        double dt;
        int32_t root, top, bottom;
    };
    // Every step passes no event and checks the three positions after it, so a list of steps
    // describes a slide over time. The index in the message counts from 0.
    const auto run = [&](const std::vector<Expect>& steps, const char* what) {
        for (size_t i = 0; i < steps.size(); ++i) {
            step(-1, 0, 0, steps[i].dt);
            EXPECT_EQ(rootY(), steps[i].root) << what << " step " << i;
            EXPECT_EQ(topBarY(), steps[i].top) << what << " step " << i;
            EXPECT_EQ(bottomBarY(), steps[i].bottom) << what << " step " << i;
        }
    };
    THudView::SlideInventoryClosed();
    // The HUD goes 200 pixels and each bar 96 in half a second. An eighth of a second is a quarter
    // of that: 50 for the HUD, 24 for the bars, so -96 + 24 = -72 and 768 - 24 = 744.
    run({{0.125, 50, -72, 744}, {0.125, 100, -48, 720}}, "down");
    THudView::SlideInventoryClosed();  // ignored: the slide goes on
    // A quarter second completes the half second. The second entry shows that the slide rests
    // there and does not run past 200, 0 and 672.
    run({{0.25, 200, 0, 672}, {0.25, 200, 0, 672}}, "down, rest");
    THudView::SlideInventoryOpen();
    run({{0.25, 100, -48, 720}, {0.25, 0, -96, 768}, {0.25, 0, -96, 768}}, "up");

    // Opening halfway down reverses from there; the end check stops it at
    // the rest position.
    THudView::SlideInventoryClosed();
    run({{0.25, 100, -48, 720}}, "down again");
    THudView::SlideInventoryOpen();
    // The HUD was only 100 down, so it is back at 0 after a quarter second. The bars are then at
    // -48 and 720, where a full opening also has them after that time, and reach their rest one
    // step later.
    run({{0.25, 0, -48, 720}, {0.25, 0, -96, 768}}, "reversed");

    // While the HUD slides it takes no input.
    THudView::SlideInventoryClosed();
    // This is the place of the menu button at rest. The slide has begun, so neither press nor
    // release is taken, and no button sound is heard.
    EXPECT_FALSE(step(TPointerEvent::kLeftPressed, 910, 710));
    EXPECT_FALSE(step(TPointerEvent::kLeftReleased, 910, 710));
    EXPECT_EQ(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
}

TEST_F(HudViewTest, ThePuzzleHudSlidesWithoutEndChecksAndSkipsTheRestOfItsUpdate)
{
    // The level's HUD was left in the middle of a slide: the puzzle's starts at rest.
    THudView::Initialize();
    THudView::SlideInventoryClosed();
    // A tenth of a second is a fifth of the slide, so the level's HUD is shut down while it is
    // still moving. The puzzle's set-up must not inherit that motion.
    step(-1, 0, 0, 0.1);
    THudView::Shutdown();
    THudView::InitializeForMinigame();
    THudView::SlideInventoryClosed();
    // Down 100 pixels in a quarter second, then up 100 to y 0 in the next. Another quarter second
    // carries the root on to -100, where the level's HUD would have stopped at 0.
    step(-1, 0, 0, 0.25);
    THudView::SlideInventoryOpen();
    step(-1, 0, 0, 0.25);
    EXPECT_EQ(rootY(), 0);
    step(-1, 0, 0, 0.25);
    EXPECT_EQ(rootY(), -100) << "nothing holds the puzzle HUD at its rest position";
    // The bars do stop: they are at their rest places although the root has gone past its own.
    EXPECT_EQ(topBarY(), -96);
    EXPECT_EQ(bottomBarY(), 768);
}

TEST_F(HudViewTest, TheAbilityQueriesAnswerZeroEverywhere)
{
    const std::function<int32_t()> queries[] = {THudView::IsVStrikeCursorOn, THudView::IsVSmellCursorOn,
                                                THudView::IsBloodDetectCursorOn, THudView::IsBloodDetectOn,
                                                THudView::IsVStrikeOn, THudView::IsVSmellOn};
    const std::function<void()> setUps[] = {THudView::Initialize, THudView::InitializeForMinigame,
                                            THudView::InitializeForHiddenObjects};
    // The set-ups follow one another without a shutdown between them; TearDown() shuts down all
    // three. The queries must answer 0 after pointer input and after the reset in each of them.
    for (const auto& setUp : setUps) {
        setUp();
        step(TPointerEvent::kMove, 500, 710);
        THudView::ResetAbilities();
        for (const auto& query : queries)
            EXPECT_EQ(query(), 0);
    }
}

}  // namespace

using Items = std::vector<std::string>;

TEST_F(HudViewTest, TheBarShowsTheItemsFromItsOffsetAndTheArrowsScrollWithinTheirLimits)
{
    // These points lie inside the two arrows while the panel is up: x 210 in the left one, x 460
    // in the right one, both at y 700 to 740.
    const int32_t left = 210, right = 460, y = 710;
    holdItems(2);
    THudView::Initialize();
    openPanel();
    EXPECT_EQ(anyWidget("inventory_panel")->getY(), 680);
    EXPECT_EQ(slots(), (Items{"a", "b", "", ""}));
    // Two items fit into four slots, so there is nothing to scroll to and both arrows are
    // disabled. The click that follows proves that a disabled arrow leaves the offset at 0.
    EXPECT_FALSE(enabled("inventory_arrow_right"));
    EXPECT_FALSE(enabled("inventory_arrow_left"));
    click(right, y);
    EXPECT_EQ(THudView::GetScrollOffset(), 0);

    for (const char* more : {"c", "d", "e", "f"})
        TInventoryModel::AddItemToInventory(more);
    // The arrows and slots are brought up to date by an update, so one must pass after the
    // inventory has changed.
    step(-1, 0, 0);
    EXPECT_TRUE(enabled("inventory_arrow_right"));
    // Six items in four slots allow offsets up to 6 - 4 = 2. The third click finds the arrow
    // disabled and leaves the offset at 2.
    for (int32_t expected : {1, 2, 2}) {
        click(right, y);
        EXPECT_EQ(THudView::GetScrollOffset(), expected);
    }
    EXPECT_EQ(slots(), (Items{"c", "d", "e", "f"}));
    EXPECT_FALSE(enabled("inventory_arrow_right")) << "at count - N";
    EXPECT_TRUE(enabled("inventory_arrow_left"));
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_m_button_click"), nullptr);

    // The inventory shrank under the offset: from count + 1 the left arrow
    // goes down by one, from count + 2 straight to 0.
    for (const char* gone : {"b", "c", "d", "e", "f"})
        TInventoryModel::RemoveItemFromInventory(gone);
    step(-1, 0, 0);
    // Only "a" is left, at index 0, and the offset is still 2, so the first slot looks past the
    // end of the inventory and all four are empty.
    EXPECT_EQ(slots(), (Items{"", "", "", ""}));
    click(left, y);
    EXPECT_EQ(THudView::GetScrollOffset(), 1) << "offset 2, one item";
    // A shutdown and a new set-up are needed to see this: the offset of 1 from the click is not
    // carried over.
    THudView::Shutdown();
    THudView::Initialize();
    EXPECT_EQ(THudView::GetScrollOffset(), 0) << "every set-up starts at 0";
}

TEST_F(HudViewTest, FromTwoPastTheCountTheLeftArrowDropsTheOffsetToZero)
{
    holdItems(6);
    THudView::Initialize();
    openPanel();
    click(460, 710);
    click(460, 710);
    ASSERT_EQ(THudView::GetScrollOffset(), 2);
    // With no items left, the offset 2 is two past the count of 0. The click then gives 0 and not
    // 1, as it would with one item left.
    for (const char* gone : {"a", "b", "c", "d", "e", "f"})
        TInventoryModel::RemoveItemFromInventory(gone);
    step(-1, 0, 0);
    click(210, 710);
    EXPECT_EQ(THudView::GetScrollOffset(), 0);
}

TEST_F(HudViewTest, TheItemOnThePointerLeavesNoGapAndARightClickOrThePanelGroundReturnsIt)
{
    holdItems(3);
    THudView::Initialize();
    openPanel();
    // Slot 0 begins at x 240, so this hits it 10 pixels in. The click takes the item, and the HUD
    // and the cursor both name it afterwards.
    click(240 + 10, 710);
    EXPECT_STREQ(THudView::GetDraggedItem(), "a");
    EXPECT_EQ(TCursorView::GetHeldItem(), "a");
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_inv_item_pick"), nullptr);
    step(-1, 0, 0);
    // The carried item is left out of the bar, and those behind it move up one slot, so "b" is now
    // in slot 0.
    EXPECT_EQ(slots(), (Items{"b", "c", "", ""}));
    EXPECT_EQ(TSoundPlayer::FindSfx("SFX/sfx_item_drop"), nullptr);

    // A right release anywhere returns it and counts as taken.
    EXPECT_TRUE(step(3, 600, 300));
    EXPECT_EQ(THudView::GetDraggedItem(), nullptr);
    EXPECT_EQ(TCursorView::GetHeldItem(), "");
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_item_drop"), nullptr);
    step(-1, 0, 0);
    // The item comes back to its old place in the order, not to the end of the bar.
    EXPECT_EQ(slots(), (Items{"a", "b", "c", ""}));
    // With nothing on the pointer: the sound, but not taken.
    const size_t sounds = TSoundPlayer::GetSfxCount();
    EXPECT_FALSE(step(3, 600, 300));
    // The count grows by one although the same sound has been played before, so it counts sounds
    // started and not different names.
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), sounds + 1);

    // A press on the panel's ground, where no widget takes it, ends a drag.
    openPanel();
    click(290 + 10, 710);
    EXPECT_STREQ(THudView::GetDraggedItem(), "b");
    // The point is inside the panel, which spans (200, 680) to (500, 768), but 20 pixels below the
    // right arrow and away from the slots, so no button is there to take the press.
    step(TPointerEvent::kMove, 480, 760);
    EXPECT_TRUE(step(TPointerEvent::kLeftPressed, 480, 760));
    EXPECT_EQ(THudView::GetDraggedItem(), nullptr);
    // An empty slot takes nothing.
    click(390 + 10, 710);
    EXPECT_EQ(THudView::GetDraggedItem(), nullptr);
}

// A press on a slot carries its item once the pointer is off the slot
// before the release, seen by the HUD controller ahead of the level or
// puzzle; the release ends that carry, and an item nothing took then goes
// back to the bar.  Let go on its slot the press is the slot's click; a
// press made with an item on the pointer, or one whose release went unseen,
// carries nothing.
TEST_F(HudViewTest, APressOnASlotMovedOffItCarriesItsItemUntilItsRelease)
{
    holdItems(3);
    THudView::InitializeForMinigame();
    // One frame: the HUD controller's part, then the HUD's update.
    const auto frame = [&](int32_t kind, int32_t x, int32_t y, bool leftDown) {
        // FollowSlotPress() has to come first, because it decides whether the item is carried, and
        // the update that follows handles the release of a carried item. leftDown is the state of
        // the button at this frame, not the event.
        THudView::FollowSlotPress(kind, x, y, leftDown);
        step(kind, x, y);
    };
    // GetDraggedItem() is null when nothing is carried, and a std::string must not be built from
    // null, so that case becomes an empty string.
    const auto carried = [] { return std::string(THudView::GetDraggedItem() ? THudView::GetDraggedItem() : ""); };

    // Moved within its slot and let go there: the slot's click.
    openPanel();
    frame(TPointerEvent::kLeftPressed, 260, 720, true);
    // Slot 0 spans (240, 700) to (280, 740), so this move stays inside it and the press is still
    // an ordinary click.
    frame(TPointerEvent::kMove, 265, 725, true);
    EXPECT_EQ(carried(), "") << "taken before the pointer left its slot";
    frame(TPointerEvent::kLeftReleased, 265, 725, false);
    EXPECT_EQ(carried(), "a");
    // The item taken by a click stays on the pointer after the release. This flag is what
    // separates it from an item carried by a held button, which its release lets go.
    EXPECT_FALSE(THudView::IsCarriedByPress());
    // Puts "a" back into the bar, so that the next part starts with nothing on the pointer and
    // slot 1 showing "b".
    step(TPointerEvent::kRightReleased, 600, 300);

    // Moved off its slot: on the pointer at once; let go where nothing
    // takes it, it is back in the bar.
    openPanel();
    // Slot 1 begins at x 290. The move after it leaves the slot with the button still down, and
    // that starts the carry.
    frame(TPointerEvent::kLeftPressed, 310, 720, true);
    frame(TPointerEvent::kMove, 600, 300, true);
    EXPECT_EQ(carried(), "b");
    EXPECT_EQ(TCursorView::GetHeldItem(), "b");
    EXPECT_TRUE(THudView::IsCarriedByPress());
    frame(TPointerEvent::kLeftReleased, 600, 300, false);
    EXPECT_EQ(carried(), "");
    EXPECT_EQ(TCursorView::GetHeldItem(), "");
    EXPECT_FALSE(THudView::IsCarriedByPress());

    // Let go off its slot with no frame between: carried for the release.
    openPanel();
    frame(TPointerEvent::kLeftPressed, 260, 720, true);
    // Only the controller's part runs here, so the state between it and the update can be seen:
    // the item is carried for the length of the release, and the update after it puts the item
    // back.
    THudView::FollowSlotPress(TPointerEvent::kLeftReleased, 600, 300, false);
    EXPECT_EQ(carried(), "a");
    EXPECT_TRUE(THudView::IsCarriedByPress());
    step(TPointerEvent::kLeftReleased, 600, 300);
    EXPECT_EQ(carried(), "");

    // The release went unseen: a move with the button up forgets the press.
    openPanel();
    frame(TPointerEvent::kLeftPressed, 260, 720, true);
    // The button is reported as up although no release was seen. If the press were kept, this move
    // off the slot would pick up "a".
    frame(TPointerEvent::kMove, 600, 300, false);
    EXPECT_EQ(carried(), "");

    // With an item on the pointer, a press on another slot carries nothing.
    openPanel();
    frame(TPointerEvent::kLeftPressed, 260, 720, true);
    frame(TPointerEvent::kLeftReleased, 260, 720, false);
    // "a" is on the pointer through a click. With it gone from the bar, slot 1 shows "c", and the
    // press there followed by a move must not replace "a".
    ASSERT_EQ(carried(), "a");
    frame(TPointerEvent::kLeftPressed, 310, 720, true);
    frame(TPointerEvent::kMove, 600, 300, true);
    EXPECT_EQ(carried(), "a");
    EXPECT_FALSE(THudView::IsCarriedByPress());
}

TEST_F(HudViewTest, ThePanelSlidesAtTheConfiguredSpeedBetweenItsPlaceAndTheScreenBottom)
{
    THudView::Initialize();
    const auto panelY = [] { return anyWidget("inventory_panel")->getY(); };
    ASSERT_EQ(panelY(), 768);
    step(TPointerEvent::kMove, 600, 740, 0.05);
    // 0.05 seconds at 400 pixels a second are 20 pixels, so 768 - 20 = 748. The move that opens
    // the panel already moves it in the same update.
    EXPECT_EQ(panelY(), 748) << "400 px/s";
    step(TPointerEvent::kMove, 600, 740, 0.5);
    // Half a second would be 200 pixels, but only 68 are left to y 680, and the panel stops there.
    // On the way down 0.1 seconds give 40 pixels, to 720, and the long step stops at 768.
    EXPECT_EQ(panelY(), 680) << "no higher than its place in the layout";
    step(TPointerEvent::kMove, 600, 300, 0.1);
    EXPECT_EQ(panelY(), 720);
    step(TPointerEvent::kMove, 600, 300, 1.0);
    EXPECT_EQ(panelY(), 768);
}

TEST_F(HudViewTest, TheTooltipOfASlotNamesTheItemThatSlotShows)
{
    holdItems(3);
    THudView::Initialize();
    openPanel();
    SceneObject2d* background = THudView::GetTooltipBackground();
    SceneText* text = THudView::GetTooltipText();
    // The pointer is in slot 1, which shows "b". Its tooltip key is "t/two", and the tooltip's
    // text below must be the words of that key.
    step(TPointerEvent::kMove, 290 + 10, 710);
    ASSERT_TRUE(background->isVisible());
    EXPECT_TRUE(text->isVisible());
    // The tooltip's place follows the slot's index by a fixed step of 69, not the position of the
    // slot widget, which is 50 apart in this layout. For slot 1 that gives x 159 for the
    // background and 169 for the text.
    EXPECT_EQ(background->getPosition(), Vector3(69 * 1 + 90, 600, 0));
    EXPECT_EQ(text->getPosition(), Vector3(69 * 1 + 100, 630, -1));
    EXPECT_EQ(text->getWidth(), 250.0f);
    EXPECT_EQ(text->getHeight(), 40.0f);
    EXPECT_EQ(text->getText(), L"Second words");
    EXPECT_EQ(text->getColor(), TFonts::GetFontColor("HUD_Tooltip_Text"));
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_tutorial"), nullptr);
    step(TPointerEvent::kMove, 600, 300);
    EXPECT_FALSE(background->isVisible());
    EXPECT_FALSE(text->isVisible());

    // With "a" on the pointer the first slot shows "b", and so does its tooltip.
    openPanel();
    click(240 + 10, 710);
    // The pointer leaves the slot and comes back, so the tooltip is built anew after the bar has
    // shifted. At y 740 it stays below the threshold, and the panel stays open.
    step(TPointerEvent::kMove, 600, 740);
    step(TPointerEvent::kMove, 240 + 10, 710);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getText(), L"Second words");
    // A slot without an item shows none.
    step(TPointerEvent::kMove, 340 + 10, 710);
    // While "a" is carried only "b" and "c" are in the bar, in slots 0 and 1. Slot 2, which held
    // "c" before, is empty now.
    EXPECT_FALSE(text->isVisible());
}

// The hint list's setting: the journal (its script reports "onCheckHints"),
// hint pages as records, the list's corner at (100, 600) with entries 6
// apart, the localized titles, and the "reactive_small" texts.
class HintBottleTest : public HudViewTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first. It provides the sandbox, the layouts and the sounds, and
        // the files written here add to them.
        HudViewTest::SetUp();
        fs.write("strings.xml",
                 "<strings><journal><hint_list_title_hints_empty text=\"No hints\"/>"
                 "<hint_list_title_hints_not_empty text=\"Hints on offer\"/></journal><h>"
                 "<h0 text=\"A\"/><h1 text=\"Bb\"/><h2 text=\"The second hint\"/><h3 text=\"Dd\"/><h4 text=\"Ee\"/>"
                 "<h5 text=\"Fifth\"/></h></strings>");
        // The strings were loaded before this file was written, so the string base is started
        // again to read the new one.
        StringBase::shutdown();
        StringBase::initialize();
        fs.write("gui/journal/base.gui", "<gui></gui>");
        recorder("gui/journal/journalscript.lua", {"journal"}, {"onCheckHints"});
        // The variant shows its text for 3 seconds and fades by 4 a second, so a full fade takes a
        // quarter second. The test of the hidden-object bottle counts on both numbers.
        fs.write("gui/reactivetext/config.xml",
                 "<reactive_text><variants><variant name=\"reactive_small\"><background src=\"f.png\"/>"
                 "<position x=\"0\" y=\"0\"/><font type=\"plain\"/><text center=\"1\"/>"
                 "<margins left=\"0\" right=\"0\" top=\"0\" bottom=\"0\"/><show_time ms=\"3000\"/>"
                 "<stackable value=\"0\"/><fade_speed alpha_per_sec=\"4\"/><close_by_click value=\"1\"/>"
                 "</variant></variants></reactive_text>");
        TReactiveText::Initialize();
        TJournalView::Initialize();
        TJournalSettings& settings = TJournalView::GetSettings();
        // The corner is the lower left one: entries are stacked upwards from y 600, each taking
        // its label's height plus the step of 6.
        settings.hintListLeftBottomX = 100;
        settings.hintListLeftBottomY = 600;
        settings.hintListStep = 6;
        for (int i = 0; i < 6; ++i)
            fs.write(page(i), "<gui><group id=\"b\"><size width=\"200\" height=\"10\"/></group></gui>");
    }
    // The page is the file a hint opens, the key below names its text in strings.xml. A hint is
    // registered with both and afterwards looked up by its page.
    static std::string page(int i) { return "hints/h" + std::to_string(i) + ".gui"; }
    static std::string key(int i) { return "h/h" + std::to_string(i); }
    // These read the widget without a null check, so they may only be given names that the layout
    // contains.
    static int32_t x(const char* id) { return anyWidget(id)->getX(); }
    static int32_t y(const char* id) { return anyWidget(id)->getY(); }
    static Vector3 at(const char* sprite) { return THudView::GetHintFrameSprite(sprite)->getPosition(); }
    // Empties a full bottle the way a hint without a page does.
    static void empty() { THudView::OnClickHint(9); }
};

TEST_F(HintBottleTest, AFullBottleWithoutHintsFramesOnlyTheTitleAndTheCloseButton)
{
    THudView::Initialize();
    clearReports();
    click(850, 710);
    // The journal's script is asked once for its hints before the list is laid out, and here it
    // offers none.
    EXPECT_EQ(reports(), (std::vector<std::string>{"journal onCheckHints []"}));
    EXPECT_TRUE(log.contains("THudView: the hint bottle clicked, the hint list shown", 3));
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_button_click"), nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(visible(("button_hint" + std::to_string(i)).c_str())) << i;
    ASSERT_TRUE(visible("hints_list_title"));
    const auto* title = dynamic_cast<Gui::Label*>(anyWidget("hints_list_title"));
    EXPECT_EQ(title->getWideText(), L"No hints");
    const int32_t w = title->getWidth(), h = title->getHeight();
    ASSERT_GT(w, 0);
    // Without entries the title is the whole list, so its own height and one step of 6 are the
    // list's height.
    const int32_t height = h + 6;
    EXPECT_EQ(x("hints_list_title"), 100);
    EXPECT_EQ(y("hints_list_title"), 600 - height);
    ASSERT_TRUE(visible("close_hint_list"));
    // The button is 40 wide. It stands left of the corner by its width, the step of 6 and another
    // 25, which gives x 29.
    EXPECT_EQ(x("close_hint_list"), 100 - 40 - 6 - 25);
    EXPECT_EQ(y("close_hint_list"), 598);
    EXPECT_EQ(THudView::GetBottleTimer(), 60.0) << "opening the list empties nothing";

    // The frame around it: L 94, R 100 + w + 6, T 600 - height - 3, B 597.
    const float l = 94, r = float(106 + w), t = float(600 - height - 3), b = 597;
    struct Piece {
        const char* name;
        Vector3 position;
    };
    const Piece pieces[] = {
        {"centerTexture", {l, t, 1}},      {"topTexture", {l, t, 1}},         {"bottomTexture", {l, b, 1}},
        {"leftTexture", {l, t, 1}},        {"rightTexture", {r, t, 1}},       {"topLeftTexture", {l, t, 1}},
        {"topRightTexture", {r, t, 1}},    {"bottomLeftTexture", {l, b, 1}},  {"bottomRightTexture", {r, b, 1}},
        {"connectionTexture", {l - 10, b - 10, -1}},
    };
    for (const Piece& piece : pieces) {
        // The pieces are looked up by name, and one that is missing must stop the test here,
        // before its position is read through a null pointer.
        ASSERT_NE(THudView::GetHintFrameSprite(piece.name), nullptr) << piece.name;
        EXPECT_TRUE(THudView::GetHintFrameSprite(piece.name)->isVisible()) << piece.name;
        EXPECT_EQ(at(piece.name), piece.position) << piece.name;
    }
    // The width is the distance between the two sides: (106 + w) - 94 = w + 12. The height from
    // 600 - height - 3 to 597 is the list's height again.
    EXPECT_EQ(THudView::GetHintFrameSprite("centerTexture")->getWidth(), float(w + 12));
    EXPECT_EQ(THudView::GetHintFrameSprite("centerTexture")->getHeight(), float(height));
    EXPECT_EQ(THudView::GetHintFrameSprite("topTexture")->getWidth(), float(w + 12));
    EXPECT_EQ(THudView::GetHintFrameSprite("rightTexture")->getHeight(), float(height));

    // Aims 5 pixels into the close button at its new place, (29, 598), not at its place in the
    // layout. The frame must disappear together with the list.
    click(29 + 5, 598 + 5);
    EXPECT_FALSE(visible("hints_list_title"));
    EXPECT_FALSE(visible("close_hint_list"));
    EXPECT_FALSE(THudView::GetHintFrameSprite("centerTexture")->isVisible());
}

TEST_F(HintBottleTest, AChosenHintEmptiesTheBottleAndTheJournalOpensOnItsPageWhenItHasRunOut)
{
    for (int i = 0; i < 6; ++i)
        TJournalView::SetHintEnabled(key(i).c_str(), page(i).c_str(), 1);
    // Four of the six hints are disabled again, which leaves gaps. The paths below show that hints
    // 2 and 5 keep their own numbers and are not moved up.
    for (int i : {0, 1, 3, 4})
        TJournalView::SetHintDisabled(page(i).c_str());
    ASSERT_EQ(TJournalView::GetHintPath(2), page(2));
    ASSERT_EQ(TJournalView::GetHintPath(5), page(5));
    THudView::Initialize();
    click(850, 710);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(visible(("button_hint" + std::to_string(i)).c_str()), i == 2 || i == 5) << i;
    // Entry 2 sits on the corner, entry 5 directly above it, the title over both.
    const int32_t h2 = anyWidget("label_hint2")->getHeight(), h5 = anyWidget("label_hint5")->getHeight();
    const int32_t w2 = anyWidget("label_hint2")->getWidth(), w5 = anyWidget("label_hint5")->getWidth();
    // The title is centred over the widest label. This makes sure that entry 5 is not the widest,
    // so the maximum below can leave it out.
    ASSERT_GT(w2, w5);
    EXPECT_EQ(x("button_hint2"), 100);
    EXPECT_EQ(y("button_hint2"), 600 - (h2 + 6));
    EXPECT_EQ(x("button_hint5"), 100);
    EXPECT_EQ(y("button_hint5"), 600 - (h2 + 6) - (h5 + 6));
    const auto* title = dynamic_cast<Gui::Label*>(anyWidget("hints_list_title"));
    EXPECT_EQ(title->getWideText(), L"Hints on offer");
    const int32_t widest = std::max(w2, title->getWidth());
    // The middle of the widest label is at 100 + widest / 2, and half the title's width is taken
    // off it. If the title is the widest itself, this comes to 100, up to the rounding of the
    // halves.
    EXPECT_EQ(x("hints_list_title"), widest / 2 + 100 - title->getWidth() / 2);
    EXPECT_EQ(y("hints_list_title"), 600 - (h2 + 6) - (h5 + 6) - (title->getHeight() + 6));
    EXPECT_TRUE(log.contains("Hint Name: h/h5", 3));

    // Entry 5 takes its label's height plus 6 above entry 2, so a point 4 pixels below its top
    // lies above entry 2 whatever the font's height is.
    click(105, y("button_hint5") + 4);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_detect_activation"), nullptr);
    // Choosing a hint makes its page a record of the journal and marks it as used at once, before
    // the journal opens.
    EXPECT_EQ(TJournalView::GetRecords(), (std::vector<std::string>{page(5)}));
    EXPECT_TRUE(TJournalView::IsHintUsed(page(5).c_str()));
    EXPECT_TRUE(TJournalView::WasHintClicked());
    EXPECT_FALSE(visible("button_hint2"));
    EXPECT_FALSE(visible("hints_list_title"));
    EXPECT_EQ(THudView::GetBottleProgress(), 200);

    // 200 while it runs out, then 0 and the journal; then 60 s to refill.
    struct Expect {
        double dt;
        int32_t progress;
        bool journal;
    };
    // The bottle is still running out at 0.5 seconds and empty by 0.8. After that the display
    // rises by 9 for each full 6 seconds: 6 seconds give 9, and 59 give nine full steps, 81.
    const Expect steps[] = {{0.5, 200, false}, {0.3, 0, true}, {6.0, 9, true}, {53.0, 81, true}};
    for (const Expect& e : steps) {
        step(-1, 0, 0, e.dt);
        EXPECT_EQ(THudView::GetBottleProgress(), e.progress) << e.dt;
        EXPECT_EQ(TJournalView::IsShown(), e.journal) << e.dt;
    }
    EXPECT_FALSE(TJournalView::WasHintClicked());
    EXPECT_TRUE(log.contains("Showing journal", 3));
    EXPECT_EQ(TSoundPlayer::FindSfx("SFX/sfx_congratulation_message_box"), nullptr);
    EXPECT_FALSE(log.contains("THudView: the hint bottle is full")) << "the charging bottle was logged full";
    step(-1, 0, 0, 1.0);
    // This second makes the charge 60 seconds, the tenth step: 90 is the full display. The sound
    // and the log line belong to this moment and must not come earlier.
    EXPECT_EQ(THudView::GetBottleProgress(), 90);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_congratulation_message_box"), nullptr);
    EXPECT_TRUE(log.contains("THudView: the hint bottle is full", 3));
}

TEST_F(HintBottleTest, AClickOnAChargingBottleOnlySaysItIsNotFull)
{
    THudView::Initialize();
    empty();
    // Entry 9 has no hint, so its path is empty. The error is logged, but the bottle is emptied
    // all the same, which is what empty() relies on.
    EXPECT_TRUE(log.contains("ERROR Hint path is empty", 3));
    step(-1, 0, 0, 0.79);
    EXPECT_TRUE(TJournalView::IsShown()) << "the journal opens without a record";
    TJournalView::OnClickExit();
    step(-1, 0, 0, 59.9);
    // The whole 59.9 seconds count as charge. The 0.79 seconds before them went into running out
    // and added nothing.
    ASSERT_NEAR(THudView::GetBottleTimer(), 59.9, 1e-9);
    // The handler is called directly, because a click through the pointer would take three frames
    // and add 0.06 seconds. This way the charge can be checked as unchanged below.
    THudView::OnBottleHintClick();
    EXPECT_TRUE(log.contains("THudView: the hint bottle clicked, not full", 3));
    EXPECT_FALSE(log.contains("the hint list shown")) << "the charging bottle was logged as showing the list";
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
    EXPECT_TRUE(TReactiveText::IsShown());
    EXPECT_FALSE(visible("hints_list_title"));
    EXPECT_NEAR(THudView::GetBottleTimer(), 59.9, 1e-9);
    EXPECT_EQ(THudView::GetBottleProgress(), 81);
}

TEST_F(HintBottleTest, AReloadedLayoutShowsTheChargeTheItemsAndTheDisabledButtonsOnItsNewWidgets)
{
    holdItems(2);
    THudView::Initialize();
    THudView::SetHUDButtonVisible("trophies", false);
    empty();
    step(-1, 0, 0, 0.79);
    TJournalView::OnClickExit();
    // Twelve seconds are two full steps of 6, so the display stands at 2 x 9 = 18.
    step(-1, 0, 0, 12.0);
    ASSERT_EQ(THudView::GetBottleProgress(), 18);
    // The reload replaces the widgets with new ones in their layout state. The charge, the
    // disabled button, the hidden hint entries and the items all have to be put on them again.
    THudView::GetGui()->reload();
    EXPECT_EQ(THudView::GetBottleProgress(), 18);
    // Six more seconds make 18, the third step, 27. This needs the HUD to write to the new widget
    // and not to the one from before the reload.
    step(-1, 0, 0, 6.0);
    EXPECT_EQ(THudView::GetBottleProgress(), 27) << "the new bottle does not follow the charge";
    EXPECT_FALSE(enabled("trophies"));
    EXPECT_FALSE(visible("button_hint0"));
    EXPECT_EQ(slots(), (Items{"a", "b", "", ""}));
}

TEST_F(HintBottleTest, F2FillsTheBottleInPuzzlesAndWithCheatsInLevels)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int cheats;
        bool fills;
    };
    const Case cases[] = {
        {"level", THudView::Initialize, 0, false},
        {"level with cheats", THudView::Initialize, 1, true},
        {"puzzle", THudView::InitializeForMinigame, 0, true},
    };
    for (const Case& c : cases) {
        // The setting is read before the HUD is set up. The puzzle case leaves cheats off, to show
        // that its key works without them.
        readSettingsFile("<game_settings><use_cheats value=\"" + std::to_string(c.cheats) + "\"/></game_settings>");
        c.setUp();
        empty();
        // 113 is the Windows key code of F2. The key is held down over two updates and released
        // after them.
        TInputListener::Instance().onKeyDown(*window_, 113);
        step(-1, 0, 0, 0.1);
        step(-1, 0, 0, 0.1);
        TInputListener::Instance().onKeyUp(*window_, 113);
        // Only the key can have filled the bottle: the two updates amount to 0.2 seconds, far from
        // the 60 that a full charge takes.
        EXPECT_EQ(THudView::GetBottleTimer() >= 60.0, c.fills) << c.name;
        if (c.fills) {
            EXPECT_EQ(THudView::GetBottleProgress(), 90) << c.name;
        }
        // The charge is kept from one set-up to the next, so it is reset to let every case start
        // with a full bottle before empty() runs.
        THudView::ResetHintBottle();
    }
}

// A hidden-object scene's bottle shows its charge from the start (its layout
// starts empty); once emptied, a click plays the reactive sound and shows the
// small text for 5 seconds (its variant's own 3 seconds raised); the bottle
// keeps charging, and a HUD set up again shows where it stands.
TEST_F(HintBottleTest, InAHiddenObjectSceneTheEmptiedBottleSaysItIsNotFullForFiveSeconds)
{
    atState(GameState::HiddenObjectsScene);
    THudView::InitializeForHiddenObjects();
    EXPECT_EQ(THudView::GetBottleProgress(), 90) << "the full bottle shows empty";
    // This first click finds the bottle full and empties it. The two seconds after it are enough
    // for it to run out and begin to charge.
    click(850, 710);
    step(-1, 0, 0, 2.0);
    ASSERT_FALSE(TReactiveText::IsShown()) << "a text at the full bottle's click";
    ASSERT_EQ(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
    // Taken before the second click, to show that clicking a charging bottle neither empties it
    // again nor adds to it beyond the time that passes.
    const double charge = THudView::GetBottleTimer();
    click(850, 710);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
    EXPECT_TRUE(TReactiveText::IsShown());
    EXPECT_NEAR(THudView::GetBottleTimer(), charge + 0.06, 1e-9) << "only the click's three frames charged it";
    double shown = 0.0;
    // The limit of 10 seconds ends the loop if the text never goes away; the upper bound below
    // then fails. The text has its own update and is moved on by the same time as the HUD.
    while (shown < 10.0 && TReactiveText::IsShown()) {
        step(-1, 0, 0, 0.05);
        TReactiveText::Update(0.05);
        shown += 0.05;
    }
    // 5 seconds, then the fade of a quarter second.
    EXPECT_GT(shown, 5.0);
    EXPECT_LT(shown, 5.5);
    step(-1, 0, 0, 2.0);
    const int32_t charged = THudView::GetBottleProgress();
    EXPECT_EQ(charged, 9) << "some 7 seconds of charge";
    // The level's HUD replaces the hidden-object one here with a different layout, and its new
    // bottle must show the charge already reached.
    THudView::Initialize();
    EXPECT_EQ(THudView::GetBottleProgress(), charged) << "a HUD set up again shows its layout's start";
}

TEST_F(HintBottleTest, InAHiddenObjectSceneTheBottleEmptiesAndRefillsWithoutTheJournal)
{
    atState(GameState::HiddenObjectsScene);
    THudView::InitializeForHiddenObjects();
    click(850, 710);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_m_button_click"), nullptr);
    // One click is enough here: no list is opened, and the bottle begins to run out at once, with
    // its timer at 0 and the display at 200.
    EXPECT_EQ(THudView::GetBottleTimer(), 0.0);
    EXPECT_EQ(THudView::GetBottleProgress(), 200);
    EXPECT_FALSE(visible("hints_list_title"));
    // In a level the journal would open at this moment, when the bottle has run out.
    step(-1, 0, 0, 0.8);
    EXPECT_FALSE(TJournalView::IsShown());
    step(-1, 0, 0, 6.0);
    EXPECT_EQ(THudView::GetBottleProgress(), 9);
    EXPECT_FALSE(TJournalView::IsShown());
}

// Item flights start at the pointer and end at the bar; the panel is closed,
// so slot i waits at (240 + 50 i, 788).
class InventoryFlightTest : public HudViewTest {
protected:
    void SetUp() override
    {
        HudViewTest::SetUp();
        // The items are defined but none is held, so the first one that flies is also the first in
        // the bar. The HUD comes before the flights, which aim at its slots.
        holdItems(0);
        THudView::Initialize();
        TInventoryFlyView::Initialize();
    }
    // One frame of the level: the HUD, then the flights.
    void frame(double dt)
    {
        // The HUD is updated first, so it learns of a flight's end one frame later than the flight
        // itself.
        step(-1, 0, 0, dt);
        TInventoryFlyView::Update(dt);
    }
    // Valid only while the record has a flight: its sprite is null before the start and after the
    // end.
    static Vector3 spriteAt(int32_t record) { return TInventoryFlyView::GetSprite(record)->getPosition(); }
};

TEST_F(InventoryFlightTest, AnItemFliesForOneSecondInAStraightLineWithItsSlotHidden)
{
    struct Case {
        const char* item;
        int32_t y;
    };
    // From above the bar it moves down, from below up.
    for (const Case& c : {Case{"a", 100}, Case{"b", 1000}}) {
        // Taken before the item is added, so it is also the index of the slot that the new item
        // will show in.
        const int32_t count = TInventoryModel::GetVisibleItemsQuantity();
        TInventoryFlyView::AddFlyingItem(c.item, 600, c.y);
        EXPECT_TRUE(TInventoryModel::IsItemInInventory(c.item)) << "added at once";
        ASSERT_NE(TInventoryFlyView::GetSprite(0), nullptr);
        // The aim is the slot whose index is the number of items after the addition, less 25
        // pixels. For "a" that is slot 1 and x 290 - 25 = 265, for "b" slot 2 and x 315.
        const int32_t tx = 240 + 50 * (count + 1) - 25, ty = 788;
        EXPECT_EQ(TInventoryFlyView::GetTargetX(0), tx);
        EXPECT_EQ(TInventoryFlyView::GetTargetY(0), ty);
        frame(0.25);
        frame(0.25);
        // Half a second is half the way. For "a", which flies from (600, 100) to (265, 788), that
        // is (432.5, 444).
        EXPECT_NEAR(spriteAt(0).x, 600 - 0.5f * float(600 - tx), 0.01) << c.item;
        EXPECT_NEAR(spriteAt(0).y, float(c.y) + 0.5f * float(ty - c.y), 0.01) << c.item;
        EXPECT_TRUE(TInventoryFlyView::IsItemFlying(c.item));
        // The slot already names the item while it is in the air. Only its button is hidden, so
        // the picture is not seen twice.
        EXPECT_EQ(THudView::GetSlotItem(count), c.item);
        EXPECT_FALSE(anyWidget(("inventory_slot_" + std::to_string(count + 1)).c_str())->isVisible()) << c.item;
        frame(0.25);
        frame(0.25);
        EXPECT_EQ(TInventoryFlyView::GetSprite(0), nullptr) << c.item << ": ended after a second";
        EXPECT_FALSE(TInventoryFlyView::IsItemFlying(c.item));
        // The flight has ended, but the slot is shown again only by the next update of the HUD, so
        // one more short frame is needed.
        frame(0.02);
        EXPECT_TRUE(anyWidget(("inventory_slot_" + std::to_string(count + 1)).c_str())->isVisible()) << c.item;
    }
}

TEST_F(InventoryFlightTest, ItemsOfOneFrameAimFurtherRightUpToTheLastSlotAndAFifthIsOnlyAdded)
{
    for (const char* item : {"a", "b", "c", "d", "e"})
        TInventoryFlyView::AddFlyingItem(item, 600, 100);
    // k = items after the addition + record index, limited to slot 3.
    const int32_t expected[] = {240 + 50 * 1 - 25, 240 + 50 * 3 - 25, 240 + 50 * 3 - 25, 240 + 50 * 3 - 25};
    for (int32_t record = 0; record < TInventoryFlyView::kRecords; ++record) {
        ASSERT_NE(TInventoryFlyView::GetSprite(record), nullptr) << record;
        EXPECT_EQ(TInventoryFlyView::GetTargetX(record), expected[record]) << record;
    }
    EXPECT_FALSE(TInventoryFlyView::IsItemFlying("e"));
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("e")) << "a fifth item is added without a flight";

    // Leaving the level removes the sprites; the items stay.
    TInventoryFlyView::Shutdown();
    EXPECT_EQ(TInventoryFlyView::GetSprite(0), nullptr);
    EXPECT_FALSE(TInventoryFlyView::IsItemFlying("a"));
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 5);
}

TEST_F(InventoryFlightTest, WithoutALevelViewSlotsOrTheItemNothingFlies)
{
    // No fly scene.
    TInventoryFlyView::Shutdown();
    TInventoryFlyView::AddFlyingItem("a", 600, 100);
    // Without the fly scene no picture moves, but the item must not be lost, so it is still put
    // into the inventory.
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("a"));
    EXPECT_FALSE(TInventoryFlyView::IsItemFlying("a"));
    // An item the inventory does not know.
    TInventoryFlyView::Initialize();
    TInventoryFlyView::AddFlyingItem("ghost", 600, 100);
    EXPECT_EQ(TInventoryFlyView::GetSprite(0), nullptr);
    // The one item is "a" from before. The unknown name was neither added nor given a flight.
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 1);
    // A bar of no slots.
    THudView::Shutdown();
    // The HUD reads its configuration when it is set up, so the file is rewritten between the
    // shutdown and the new set-up.
    fs.write("gui/hud/config.xml", "<hud_config><inventory><num_visible_items value=\"0\"/>"
                                   "<open_close_speed px_per_sec=\"400\"/></inventory></hud_config>");
    THudView::Initialize();
    TInventoryFlyView::AddFlyingItem("b", 600, 100);
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("b"));
    EXPECT_EQ(TInventoryFlyView::GetSprite(0), nullptr);
}

TEST_F(HudViewTest, ASlotThatIsNoButtonOrMissingStaysEmptyAndTheOthersWork)
{
    // Slot 2 is an image instead of a button, and slot 3 is left out. The configuration still asks
    // for four slots.
    std::string layout = "<gui>" + strip() + widget("image", "inventory_button", 400, 720) +
                         "<group id=\"inventory_panel\"><position x=\"200\" y=\"680\"/>" +
                         widget("button", "inventory_slot_1", 40, 20) + widget("image", "inventory_slot_2", 90, 20) +
                         widget("button", "inventory_slot_4", 190, 20) + "</group></gui>";
    // Replaces the layout that SetUp() wrote, and has to happen before the HUD is set up and loads
    // it.
    fs.write("gui/hud/hud.gui", layout);
    holdItems(4);
    THudView::Initialize();
    step(-1, 0, 0);
    // The items keep their places by index: "b" and "c" belong to the two slots that cannot show
    // them and are not moved on, so "d" is still in the last one.
    EXPECT_EQ(slots(), (Items{"a", "", "", "d"}));
    EXPECT_TRUE(log.contains("THudView: widget \"inventory_slot_2\" in GUI layout \"GUI/Hud/hud.gui\" is not a button!", 3));
    EXPECT_TRUE(log.contains("THudView: could not find widget \"inventory_slot_3\" in GUI layout \"GUI/Hud/hud.gui\"", 3));
}

TEST_F(InventoryFlightTest, TheScriptExportsStartTheFlight)
{
    lua_State* L = luaL_newstate();
    LuaExports::registerAll(L);
    // AddInventoryObject() is given no position and starts at the cursor, so the cursor's place is
    // set first. The other export is given its own.
    TCursorView::SetX(600);
    TCursorView::SetY(120);
    for (const char* chunk : {"AddInventoryObject('a')", "AddInventoryObjectFromPosition('b', 700, 50)"})
        ASSERT_EQ(luaL_dostring(L, chunk), 0) << chunk;
    lua_close(L);
    EXPECT_TRUE(TInventoryFlyView::IsItemFlying("a"));
    EXPECT_TRUE(TInventoryFlyView::IsItemFlying("b"));
    // No frame has passed since the calls, so the sprites still stand at their starting points.
    // The records are filled in the order of the calls, "a" in 0 and "b" in 1.
    EXPECT_EQ(TInventoryFlyView::GetSprite(0)->getPosition(), Vector3(600, 120, 0));
    EXPECT_EQ(TInventoryFlyView::GetSprite(1)->getPosition(), Vector3(700, 50, 0));
}
