// The HUD without a device, its sounds played on OpenAL Soft's loopback
// device: the three set-ups and their buttons, the pointer input with the
// panel flag and its sounds, an object carried over the HUD, the buttons'
// reactions and the hint list, the map's event, the cinema slide and the
// ability queries.

#include <lua.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/LUA/lua_exports/lua_exports.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "engine/gui/check_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/scene_object2d.h"
#include "loopback_sound_player.h"
#include "overlay_fixture.h"

namespace {

// Pointer kinds.
const int32_t kPress = 0;
const int32_t kRelease = 1;
const int32_t kMove = 6;

std::string widget(const char* tag, const char* id, int x, int y, const char* inner = "")
{
    const std::string view = std::string(tag) == "image"
                                 ? "<file src=\"b.png\"/>"
                                 : "<view><normal src=\"b.png\"/><hover src=\"b.png\"/><clicked src=\"b.png\"/>"
                                   "<disabled src=\"b.png\"/></view>";
    return std::string("<") + tag + " id=\"" + id + "\"><position x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/>" + view + inner + "</" + tag + ">";
}

// The buttons every HUD has: journal (20, 700), map (80, 700), bottle
// (840, 700), menu (900, 700), trophies (960, 700), each 40 x 40, and the
// hint list at x 500.
std::string strip()
{
    std::string out = widget("checkbox", "journal", 20, 700) + widget("checkbox", "map", 80, 700) +
                      widget("button", "bottle_blood", 840, 700) + widget("button", "menu", 900, 700) +
                      widget("button", "trophies", 960, 700) + widget("button", "close_hint_list", 460, 300);
    for (int i = 0; i < 10; ++i)
        out += widget("button", ("button_hint" + std::to_string(i)).c_str(), 500, 300 - 40 * i);
    return out + "<label id=\"hints_list_title\"><text font=\"/fonts/small.font\" color=\"FFFFFFFF\">t</text></label>";
}

class HudViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        window_->onSize(1024, 768);
        opaquePicture("gui/hud/b.png", 40, 40);
        opaquePicture("gui/hud/panel.png", 300, 88);
        // The level layout adds the panel, 300 x 88 at (200, 680) in the
        // layout, and its threshold, the handle at y 720.
        fs.write("gui/hud/hud.gui", "<gui>" + strip() + widget("image", "inventory_button", 400, 720) +
                                        "<group id=\"inventory_panel\"><position x=\"200\" y=\"680\"/>"
                                        "<image id=\"panel_bg\"><file src=\"panel.png\"/></image></group></gui>");
        fs.write("gui/hud/hud_hob.gui", "<gui>" + strip() + "</gui>");
        fs.write("gui/hud/config.xml", "<hud_config><inventory><num_visible_items value=\"4\"/>"
                                       "<open_close_speed px_per_sec=\"400\"/></inventory></hud_config>");
        recorder("gui/mini-map/map.lua", {"map"}, {"onShowMap"});
        recorder("episode01/gui.lua", {"Gui"}, {"onShowMap"});
        for (const char* name : {"sfx_inv_show", "sfx_inv_hide", "sfx_add_thing", "sfx_button_click",
                                 "sfx_open_journal", "sfx_reactive"})
            fs.write(std::string("sfx/") + name + ".ogg", toneOgg(0.2, 440.0));
        sound_.start(std::make_unique<LoopbackOpener>());
    }
    void TearDown() override
    {
        THudView::Shutdown();
        THudView::ShutdownForMinigame();
        THudView::ShutdownForHiddenObjects();
        TJournalView::Shutdown();
        TReactiveText::Shutdown();
        sound_.stop();
        OverlayFixture::TearDown();
    }

    // One HUD update with a pointer event (none when kind is -1).
    bool step(int32_t kind, int32_t x, int32_t y, double dt = 0.02)
    {
        if (kind >= 0)
            THudView::SetInput(kind, x, y);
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
        step(kMove, x, y);
        step(kPress, x, y);
        step(kRelease, x, y);
    }
    static bool enabled(const char* id) { return anyWidget(id) && anyWidget(id)->isEnabled(); }
    static bool visible(const char* id) { return anyWidget(id) && anyWidget(id)->isVisible(); }
    static int32_t rootY() { return THudView::GetGui()->getRootWidget().getY(); }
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
        bool panel, map, journal, trophies;
    };
    const Case cases[] = {
        {"level", THudView::Initialize, THudView::Shutdown, true, true, true, true},
        {"puzzle", THudView::InitializeForMinigame, THudView::ShutdownForMinigame, true, false, true, false},
        {"hidden-object scene", THudView::InitializeForHiddenObjects, THudView::ShutdownForHiddenObjects, false, false,
         false, true},
    };
    for (const Case& c : cases) {
        c.setUp();
        ASSERT_NE(THudView::GetGui(), nullptr) << c.name;
        EXPECT_EQ(anyWidget("inventory_panel") != nullptr, c.panel) << c.name;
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
    ASSERT_EQ(THudView::GetPanelThreshold(), 720);
    step(kMove, 600, 730);
    EXPECT_TRUE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 1u);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_inv_show"), nullptr);
    step(kMove, 600, 740);
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 1u) << "the panel was open already";
    // Over the journal button above the threshold: still open.
    step(kMove, 30, 705);
    EXPECT_TRUE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(THudView::IsCursorOverHud(), 1);
    step(kMove, 600, 300);
    EXPECT_FALSE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(THudView::IsCursorOverHud(), 0);
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 2u);
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_inv_hide"), nullptr);
    step(kMove, 600, 200);
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 2u);
    THudView::Shutdown();

    // The hidden-object HUD has no handle: its threshold stays where the
    // level's was; the flag follows, silently.
    atState(GameState::HiddenObjectsScene);
    THudView::InitializeForHiddenObjects();
    step(kMove, 600, 730);
    EXPECT_TRUE(THudView::IsInventoryPanelOpen());
    step(kMove, 600, 300);
    EXPECT_FALSE(THudView::IsInventoryPanelOpen());
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), 2u);
}

TEST_F(HudViewTest, AnObjectCarriedOverTheHudIsTakenAndItsEventKeptPending)
{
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
    ASSERT_TRUE(TInteractiveObjectsView::IsAnyObjectDragged());

    THudView::Initialize();
    step(-1, 0, 0);
    // A release over "menu": taken, and nothing reacts while it waits.
    EXPECT_TRUE(step(kRelease, 910, 710));
    EXPECT_TRUE(step(-1, 0, 0)) << "the event stayed pending";
    EXPECT_EQ(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
    // Off the HUD the event is the level's.
    EXPECT_FALSE(step(kRelease, 600, 300));
    EXPECT_FALSE(step(-1, 0, 0));
}

TEST_F(HudViewTest, MenuAndTrophiesKeepTheHintListJournalAndMapCloseIt)
{
    THudView::Initialize();
    const auto openList = [] {
        anyWidget("button_hint3")->setVisible(true);
        anyWidget("close_hint_list")->setVisible(true);
    };
    openList();
    click(910, 710);
    EXPECT_TRUE(visible("button_hint3")) << "menu";
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
    click(970, 710);
    EXPECT_TRUE(visible("button_hint3")) << "trophies";
    EXPECT_EQ(TCorvelGame::Instance().GetModel().GetRequestedState(), GameState::TrophyRoom);
    atState(GameState::Level);

    click(30, 710);
    EXPECT_FALSE(visible("button_hint3")) << "journal";
    EXPECT_FALSE(visible("close_hint_list"));
    EXPECT_TRUE(TJournalView::IsShown());
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_open_journal"), nullptr);

    openList();
    clearReports();
    click(90, 710);
    EXPECT_FALSE(visible("button_hint3")) << "map";
    EXPECT_EQ(reports(), (std::vector<std::string>{"map onShowMap []"}));
    EXPECT_TRUE(THudView::WasMapButtonClicked());
    EXPECT_FALSE(dynamic_cast<Gui::CheckBox*>(anyWidget("map"))->isChecked());
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_add_thing"), nullptr);
    EXPECT_TRUE(log.contains("THudView::OnClickMap() begin", 3));
    EXPECT_TRUE(log.contains("THudView::OnClickMap() before map show", 3));
    THudView::ResetMapButtonClicked();
    EXPECT_FALSE(THudView::WasMapButtonClicked());

    // A press outside the HUD closes the list too.
    openList();
    EXPECT_FALSE(step(kPress, 600, 300));
    EXPECT_FALSE(visible("button_hint3"));
}

TEST_F(HudViewTest, ButtonsAreEnabledByNameAndOtherNamesAreOnlyLogged)
{
    THudView::Initialize();
    for (const char* name : {"map", "journal", "trophies"}) {
        THudView::SetHUDButtonVisible(name, false);
        EXPECT_FALSE(enabled(name)) << name;
        EXPECT_TRUE(log.contains(std::string("HUD Button ") + name + " state disabled", 2));
        THudView::SetHUDButtonVisible(name, true);
        EXPECT_TRUE(enabled(name)) << name;
    }
    THudView::SetHUDButtonVisible("menu", false);
    THudView::SetHUDButtonVisible("Map", false);
    EXPECT_TRUE(log.contains("HUD Button menu state disabled", 2));
    for (const char* name : {"map", "journal", "trophies", "menu"})
        EXPECT_TRUE(enabled(name)) << name;

    THudView::SetJournalButtonChecked(true);
    EXPECT_TRUE(dynamic_cast<Gui::CheckBox*>(anyWidget("journal"))->isChecked());
    THudView::SetMapButtonChecked(true);
    EXPECT_TRUE(dynamic_cast<Gui::CheckBox*>(anyWidget("map"))->isChecked());
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_add_thing"), nullptr);

    // Without a HUD nothing happens, and nothing plays.
    THudView::Shutdown();
    const size_t sounds = TSoundPlayer::GetSfxCount();
    THudView::SetMapButtonChecked(true);
    THudView::SetJournalButtonChecked(true);
    THudView::SlideInventoryClosed();
    EXPECT_EQ(TSoundPlayer::GetSfxCount(), sounds);
}

TEST_F(HudViewTest, TheScriptExportsReachTheHudAndTheCursor)
{
    THudView::Initialize();
    TCursorView::Initialize();
    lua_State* L = luaL_newstate();
    LuaExports::registerAll(L);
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
    EXPECT_FALSE(dynamic_cast<Gui::CheckBox*>(anyWidget("map"))->isChecked());
    run("ShowVStrikeHit()");
    TCursorView::Update(0.5);
    EXPECT_EQ(TCursorView::GetKind(), TCursorKind::VStrikeHit);
    TCursorView::Update(0.5);
    EXPECT_EQ(TCursorView::GetKind(), TCursorKind::Idle);
    lua_close(L);
    TCursorView::Shutdown();
}

TEST_F(HudViewTest, TheCinemaSlideMovesTheHudAndTheBarsInHalfASecondEachWay)
{
    THudView::Initialize();
    ASSERT_EQ(rootY(), 0);
    ASSERT_EQ(topBarY(), -96);
    ASSERT_EQ(bottomBarY(), 768);
    struct Expect {
        double dt;
        int32_t root, top, bottom;
    };
    const auto run = [&](const std::vector<Expect>& steps, const char* what) {
        for (size_t i = 0; i < steps.size(); ++i) {
            step(-1, 0, 0, steps[i].dt);
            EXPECT_EQ(rootY(), steps[i].root) << what << " step " << i;
            EXPECT_EQ(topBarY(), steps[i].top) << what << " step " << i;
            EXPECT_EQ(bottomBarY(), steps[i].bottom) << what << " step " << i;
        }
    };
    THudView::SlideInventoryClosed();
    run({{0.125, 50, -72, 744}, {0.125, 100, -48, 720}}, "down");
    THudView::SlideInventoryClosed();  // ignored: the slide goes on
    run({{0.25, 200, 0, 672}, {0.25, 200, 0, 672}}, "down, rest");
    THudView::SlideInventoryOpen();
    run({{0.25, 100, -48, 720}, {0.25, 0, -96, 768}, {0.25, 0, -96, 768}}, "up");

    // Opening halfway down reverses from there; the end check stops it at
    // the rest position.
    THudView::SlideInventoryClosed();
    run({{0.25, 100, -48, 720}}, "down again");
    THudView::SlideInventoryOpen();
    run({{0.25, 0, -48, 720}, {0.25, 0, -96, 768}}, "reversed");

    // While the HUD slides it takes no input.
    THudView::SlideInventoryClosed();
    EXPECT_FALSE(step(kPress, 910, 710));
    EXPECT_FALSE(step(kRelease, 910, 710));
    EXPECT_EQ(TSoundPlayer::FindSfx("SFX/sfx_reactive"), nullptr);
}

TEST_F(HudViewTest, ThePuzzleHudSlidesWithoutEndChecksAndSkipsTheRestOfItsUpdate)
{
    THudView::InitializeForMinigame();
    THudView::SlideInventoryClosed();
    step(-1, 0, 0, 0.25);
    THudView::SlideInventoryOpen();
    step(-1, 0, 0, 0.25);
    EXPECT_EQ(rootY(), 0);
    step(-1, 0, 0, 0.25);
    EXPECT_EQ(rootY(), -100) << "nothing holds the puzzle HUD at its rest position";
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
    for (const auto& setUp : setUps) {
        setUp();
        step(kMove, 500, 710);
        THudView::ResetAbilities();
        for (const auto& query : queries)
            EXPECT_EQ(query(), 0);
    }
}

}  // namespace
