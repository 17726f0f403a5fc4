// The map overlay: opening regions and locations, the region switch buttons,
// header and location clicks with their script events, the active marks,
// the saved section and its loading, the refused names and the missing
// layouts.

#include <lua.hpp>

#include <string>
#include <vector>

#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/LUA/lua_exports/lua_exports.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "engine/gui/check_box.h"
#include "overlay_fixture.h"
#include "save_folder.h"

namespace {

// The id is pasted into the markup unescaped. An apostrophe, as in "it's_button", is fine because
// the attribute stands in double quotes, but an id with a double quote or an ampersand would break
// the layout.
std::string checkBox(const std::string& id, int x, int y)
{
    return "<checkbox id=\"" + id + "\"><position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><view><normal src=\"plate.png\"/><normal_checked src=\"plate.png\"/></view></checkbox>";
}

// Unlike the check box, a button has four pictures and no checked state, so the tests can judge it
// only by its visibility and by what a click on it does.
std::string button(const std::string& id, int x, int y)
{
    return "<button id=\"" + id + "\"><position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><view><normal src=\"plate.png\"/><hover src=\"plate.png\"/><clicked src=\"plate.png\"/>"
           "<disabled src=\"plate.png\"/></view></button>";
}

// Every region page: the locations "hall" and "cellar" (check boxes at
// (300, 100) and (300, 150)), and the three region switch buttons along
// y 400.
std::string regionPage()
{
    // The ids carry the link between names and widgets: a location's group has the bare location
    // name, its box the name plus "_button", and a switch button "to_" plus a name. Since each
    // region gets this same text, one id yields one widget per built page, and a point hits the
    // same widget whichever page is shown.
    return "<gui><group id=\"hall\">" + checkBox("hall_button", 300, 100) + "</group><group id=\"cellar\">" +
           checkBox("cellar_button", 300, 150) + "</group><group id=\"it's\">" + checkBox("it's_button", 300, 200) +
           "</group>" + button("to_old_marrow", 300, 400) + button("to_brindle", 420, 400) +
           button("to_saltmarshe", 540, 400) + "</gui>";
}

class MapViewTest : public OverlayFixture {
protected:
    // The layouts and scripts must be in place before Initialize(), which loads the main and close
    // pages. Reports are cleared last so that each test counts only its own.
    void SetUp() override
    {
        OverlayFixture::SetUp();
        // The plate's 100 by 40 size fixes the spacing of the widgets: rows 50 apart and switch
        // buttons 120 apart never overlap. A click 10 pixels inside a corner, such as (310, 110)
        // for the box at (300, 100), therefore hits exactly one widget.
        opaquePicture("gui/mini-map/plate.png", 100, 40);
        // Main page: header groups under "headers", the header check boxes
        // beside them at (10, 10) and (10, 60).
        fs.write("gui/mini-map/map.gui",
                 "<gui><group id=\"headers\"><group id=\"old_marrow\"><image id=\"flag\"><file src=\"plate.png\"/>"
                 "</image></group><group id=\"brindle\"/>" +
                     checkBox("old_marrow_button", 10, 10) + checkBox("brindle_button", 10, 60) + "</group></gui>");
        fs.write("gui/mini-map/map_button_close.gui", "<gui>" + button("exit_map", 900, 10) + "</gui>");
        for (const char* region : {"old_marrow", "brindle", "saltmarsh", "it's"})
            fs.write(std::string("gui/mini-map/") + region + ".gui", regionPage());
        // Each recorded call is reported as state, function and argument, for example "old_marrow
        // onHeaderClick [old_marrow]" after a click on that header.
        recorder("gui/mini-map/headersscript.lua", {"default", "old_marrow", "brindle"}, {"onHeaderClick"});
        // States named after the locations, one with a quote in its name.
        std::string regions;
        // Each pass adds a "---name" line and a handler that logs its argument, so a click on
        // "hall" reports "location [hall]". The handlers are alike, so a report shows the argument
        // passed, not which state ran.
        for (const char* location : {"hall", "cellar", "it's"})
            regions += std::string("---") + location +
                       "\nfunction onLocationClick(a)\n  ShowLogWarning(\"location [\" .. a .. \"]\")\nend\n";
        fs.write("gui/mini-map/regionsscript.lua", regions);
        TMapView::Initialize();
        clearReports();
    }
    // The map is used through static calls, so its state outlives the fixture object. The current
    // region and the shown state are reset here by hand, because some tests end with the map still
    // open and the next one must start with it closed.
    void TearDown() override
    {
        TMapView::Shutdown();
        TMapView::SetCurrentRegion("");
        if (TMapView::IsShown())
            TMapView::OnClickClose();
        OverlayFixture::TearDown();
    }

    // A press and a release at the point, a frame each.
    static void click(int x, int y)
    {
        for (int kind : {0, 1}) {
            TMapView::SetInput(kind, x, y);
            TMapView::Update(0.02);
        }
    }
    // The widget of that id in the page of each opened region with a page.
    static std::vector<Gui::Widget*> inPages(const char* id)
    {
        // At most one widget is taken per page, so the size of the result also counts the pages
        // holding that id. The main page is left out by an exact, case-sensitive path comparison;
        // the close page is searched too but holds none of the ids asked for.
        std::vector<Gui::Widget*> found;
        for (Gui::GuiManager* manager : Gui::GuiManager::managers)
            if (manager->getSourcePath() != "GUI/Mini-Map/map.gui")
                if (Gui::Widget* widget = manager->getRootWidget().findChild(Gui::WidgetId(id), true))
                    found.push_back(widget);
        return found;
    }
    // The cast gives null for anything but a check box and the callers use the result at once, so
    // pass only widgets built by checkBox().
    static Gui::CheckBox* box(Gui::Widget* widget) { return dynamic_cast<Gui::CheckBox*>(widget); }
};

TEST_F(MapViewTest, OpeningARegionOrLocationTwiceChangesNothing)
{
    TMapView::OpenNewRegion("old_marrow");
    TMapView::OpenNewLocation("hall");
    // Clearing here leaves only what the repeated calls log, which must be nothing at all, not
    // even a notice.
    log.clear();
    TMapView::OpenNewRegion("old_marrow");
    TMapView::OpenNewLocation("hall");
    EXPECT_EQ(TMapView::GetRegionsCount(), 1);
    EXPECT_EQ(TMapView::GetLocationsCount(), 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(inPages("to_old_marrow").size(), 1u) << "a second page was built";
}

TEST_F(MapViewTest, RegionButtonsFollowTheOpenedRegionsAndLocationsShowTheirGroups)
{
    // The location is opened between the two regions on purpose: the second page is built after
    // "hall" was opened, which is the case checked further down.
    TMapView::OpenNewRegion("old_marrow");
    TMapView::OpenNewLocation("hall");
    TMapView::OpenNewRegion("brindle");
    // The size is asserted first because a loop over an empty result would pass without checking
    // anything.
    ASSERT_EQ(inPages("to_old_marrow").size(), 2u);
    for (Gui::Widget* widget : inPages("to_old_marrow"))
        EXPECT_TRUE(widget->isVisible());
    for (Gui::Widget* widget : inPages("to_brindle"))
        EXPECT_TRUE(widget->isVisible());
    for (Gui::Widget* widget : inPages("to_saltmarshe"))
        EXPECT_FALSE(widget->isVisible());
    // "hall" was opened before the brindle page existed: only the first page
    // shows it; a location opened now shows on both.
    const std::vector<Gui::Widget*> hall = inPages("hall");
    ASSERT_EQ(hall.size(), 2u);
    // Comparing the two for inequality demands one shown and one hidden group without relying on
    // the order of the manager list.
    EXPECT_NE(hall[0]->isVisible(), hall[1]->isVisible());
    TMapView::OpenNewLocation("cellar");
    for (Gui::Widget* widget : inPages("cellar"))
        EXPECT_TRUE(widget->isVisible());
    // Header groups stay hidden.
    EXPECT_FALSE(anyWidget("flag")->isShownInTree());
}

TEST_F(MapViewTest, HeaderClickSetsTheRegionAndKeepsTheMapOpenLocationClickClosesIt)
{
    TMapView::OpenNewRegion("old_marrow");
    TMapView::OpenNewRegion("brindle");
    // Opened after both regions, so that the group is visible on the brindle page, where it is
    // clicked later.
    TMapView::OpenNewLocation("hall");
    TMapView::Show();
    click(20, 20);
    EXPECT_STREQ(TMapView::GetCurrentRegion(), "old_marrow");
    EXPECT_TRUE(TMapView::IsShown());
    // A click on a check box would leave it checked; the map has to take the mark off again for
    // the header to act like a plain button.
    EXPECT_FALSE(box(anyWidget("old_marrow_button"))->isChecked());
    // A region switch button of the shown page.
    click(430, 410);
    EXPECT_STREQ(TMapView::GetCurrentRegion(), "brindle");
    EXPECT_TRUE(TMapView::IsShown());
    click(310, 110);
    EXPECT_FALSE(TMapView::IsShown());
    for (Gui::Widget* widget : inPages("hall_button"))
        EXPECT_FALSE(box(widget)->isChecked());
    // Only two reports for three clicks: the switch button changes the region without calling a
    // script handler.
    EXPECT_EQ(reports(), (std::vector<std::string>{"old_marrow onHeaderClick [old_marrow]", "location [hall]"}));
    // The close button, and nothing reacts while the map is hidden.
    clearReports();
    click(310, 110);
    EXPECT_TRUE(reports().empty());
    TMapView::Show();
    click(910, 20);
    EXPECT_FALSE(TMapView::IsShown());
}

// In a call pasted together as onLocationClick('it's') the apostrophe would end the string early
// and the chunk would not compile. The exact report and the absence of "error" in the log rule
// that out.
TEST_F(MapViewTest, ANameWithAQuoteReachesTheScriptAsTheSameString)
{
    TMapView::OpenNewRegion("it's");
    TMapView::OpenNewLocation("it's");
    TMapView::SetCurrentRegion("it's");
    TMapView::Show();
    click(310, 210);
    EXPECT_EQ(reports(), (std::vector<std::string>{"location [it's]"}));
    EXPECT_FALSE(log.contains("error"));
}

TEST_F(MapViewTest, ActiveMarksAreSetEverywhereAndUncheckedBeforeTheMapOpens)
{
    TMapView::OpenNewRegion("old_marrow");
    TMapView::OpenNewRegion("brindle");
    TMapView::OpenNewLocation("cellar");
    // The setters take bare names and mark the box whose id is that name plus "_button": "cellar"
    // on both region pages, "brindle" on the main page. The map is never shown here, so the marks
    // must work on hidden pages.
    TMapView::SetActiveLocation("cellar");
    TMapView::SetActiveRegion("brindle");
    for (Gui::Widget* widget : inPages("cellar_button"))
        EXPECT_TRUE(box(widget)->isChecked());
    EXPECT_TRUE(box(anyWidget("brindle_button"))->isChecked());
    TMapView::UncheckAllLocations();
    for (Gui::Widget* widget : inPages("cellar_button"))
        EXPECT_FALSE(box(widget)->isChecked());
    EXPECT_TRUE(log.contains("Location unchecked!", 3));
}

TEST_F(MapViewTest, TheSectionListsRegionsLocationsThenTheCurrentRegionAndLoadsBack)
{
    SaveFolder folder;
    TMapView::OpenNewRegion("brindle");
    TMapView::OpenNewRegion("old_marrow");
    TMapView::OpenNewLocation("cellar");
    TMapView::OpenNewLocation("hall");
    TMapView::SetCurrentRegion("old_marrow");
    // Two steps in this order: the map first hands its lists to TSaveLoadView, which then writes
    // them to the file.
    TMapView::Save();
    TSaveLoadView::Save();
    const std::string text = SaveFolder::read(folder.savePath());
    // Each search starts where the previous element was found, so an element out of order is not
    // found. If "<map>" itself is missing, the position is npos and the first assertion fails.
    size_t at = text.find("<map>");
    for (const char* element : {"<region name=\"brindle\" />", "<region name=\"old_marrow\" />",
                                "<location name=\"cellar\" />", "<location name=\"hall\" />",
                                "<current_region name=\"old_marrow\" />", "</map>"}) {
        const size_t next = text.find(element, at);
        ASSERT_NE(next, std::string::npos) << element << " missing or out of order in " << text;
        at = next;
    }

    // The map is started afresh and its current region emptied, so that the name checked below has
    // to come from the file.
    TMapView::Shutdown();
    TMapView::SetCurrentRegion("");
    TMapView::Initialize();
    // Loading mirrors saving: Load() reads the file, and only LoadMap() passes the entries on to
    // the map.
    ASSERT_TRUE(TSaveLoadView::Load());
    TSaveLoadView::LoadMap();
    EXPECT_EQ(TMapView::GetRegionsCount(), 2);
    EXPECT_EQ(TMapView::GetLocationsCount(), 2);
    EXPECT_STREQ(TMapView::GetCurrentRegion(), "old_marrow");
    // Loaded regions came before the locations, so both pages show both.
    for (Gui::Widget* widget : inPages("hall"))
        EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(inPages("hall").size(), 2u);
}

TEST_F(MapViewTest, NamesWithoutRoomAreRefusedWithALog)
{
    const std::string long40(40, 'a');
    TMapView::OpenNewRegion(long40.c_str());
    TMapView::OpenNewLocation(long40.c_str());
    EXPECT_EQ(TMapView::GetRegionsCount(), 0);
    EXPECT_EQ(TMapView::GetLocationsCount(), 0);
    EXPECT_TRUE(log.contains("is longer than 39 characters, refused", 3));
    // The boundary from the other side: 39 characters are accepted. The region counts as opened
    // although no layout of that name exists.
    TMapView::OpenNewRegion(std::string(39, 'a').c_str());
    EXPECT_EQ(TMapView::GetRegionsCount(), 1);

    // The 39-character region already takes one place, so r1 to r9 make ten and r10 is the
    // eleventh, the one refused. If kMaxRegions grows, this loop must grow with it.
    for (int i = 1; i < 11; ++i)
        TMapView::OpenNewRegion(("r" + std::to_string(i)).c_str());
    EXPECT_EQ(TMapView::GetRegionsCount(), TMapView::kMaxRegions);
    EXPECT_FALSE(TMapView::IsRegionOpened("r10"));
    // The refused long name took no place, so l0 to l79 make eighty and l80 is the first without
    // room.
    for (int i = 0; i < 81; ++i)
        TMapView::OpenNewLocation(("l" + std::to_string(i)).c_str());
    EXPECT_EQ(TMapView::GetLocationsCount(), TMapView::kMaxLocations);
    EXPECT_FALSE(TMapView::IsLocationOpened("l80"));
    EXPECT_TRUE(log.contains("no room for region \"r10\"", 3));
    EXPECT_TRUE(log.contains("no room for location \"l80\"", 3));
}

TEST_F(MapViewTest, ANameWithoutRoomInASaveIsRefusedTheRestLoads)
{
    SaveFolder folder;
    const std::string long40(40, 'b');
    // The entries go straight to TSaveLoadView, because the map refuses such a name and could
    // never save it itself. The long name comes first to show that loading carries on after a
    // refusal.
    for (const std::string& region : {long40, std::string("brindle")})
        TSaveLoadView::SaveRegion(region.c_str());
    TSaveLoadView::SaveLocation(long40.c_str());
    TSaveLoadView::SaveLocation("hall");
    TSaveLoadView::SaveCurrentRegion("brindle");
    ASSERT_TRUE(TSaveLoadView::Save());
    ASSERT_TRUE(TSaveLoadView::Load());
    TSaveLoadView::LoadMap();
    EXPECT_EQ(TMapView::GetRegionsCount(), 1);
    EXPECT_TRUE(TMapView::IsRegionOpened("brindle"));
    EXPECT_EQ(TMapView::GetLocationsCount(), 1);
    EXPECT_TRUE(TMapView::IsLocationOpened("hall"));
    EXPECT_TRUE(log.contains("TMapView: region name \"" + long40 + "\" is longer than 39 characters, refused", 3));
    EXPECT_TRUE(log.contains("TMapView: location name \"" + long40 + "\" is longer than 39 characters, refused", 3));
}

TEST_F(MapViewTest, TheScriptExportsReachTheMap)
{
    lua_State* L = luaL_newstate();
    LuaExports::registerAll(L);
    const char* chunks[] = {"OpenNewRegion('old_marrow')", "OpenNewRegion('brindle')", "OpenNewLocation('cellar')",
                            "SetCurrentRegion('brindle')", "SetActiveRegion('old_marrow')",
                            "SetActiveLocation('cellar')"};
    // luaL_dostring returns 0 only if the chunk compiles and runs, so an export that is not
    // registered fails here with its chunk named. Both regions are opened before the location,
    // which puts "cellar" on both pages.
    for (const char* chunk : chunks)
        EXPECT_EQ(luaL_dostring(L, chunk), 0) << chunk;
    lua_close(L);
    EXPECT_TRUE(TMapView::IsRegionOpened("old_marrow"));
    EXPECT_TRUE(TMapView::IsRegionOpened("brindle"));
    EXPECT_TRUE(TMapView::IsLocationOpened("cellar"));
    EXPECT_STREQ(TMapView::GetCurrentRegion(), "brindle");
    // The current region and the active mark are separate: brindle is current, yet only the
    // old_marrow header is checked.
    EXPECT_TRUE(box(anyWidget("old_marrow_button"))->isChecked());
    EXPECT_FALSE(box(anyWidget("brindle_button"))->isChecked());
    ASSERT_EQ(inPages("cellar_button").size(), 2u);
    for (Gui::Widget* widget : inPages("cellar_button"))
        EXPECT_TRUE(box(widget)->isChecked());
}

TEST_F(MapViewTest, APageThatDoesNotLoadIsSkippedAndItsSlotStaysFree)
{
    TMapView::OpenNewRegion("nowhere");
    EXPECT_TRUE(log.contains("TMapView ERROR! region manager is NULL", 3));
    EXPECT_TRUE(TMapView::IsRegionOpened("nowhere"));
    // Makes the region without a page the current one, so that the click and the render below run
    // with no region page to use.
    TMapView::SetCurrentRegion("nowhere");
    TMapView::Show();
    click(310, 110);
    TMapView::Render();
    // The five pages still go to regions whose layouts load.
    for (const char* region : {"old_marrow", "brindle", "saltmarsh", "it's"})
        TMapView::OpenNewRegion(region);
    // Every region page holds "to_brindle", so this counts the pages built: four, and none for
    // "nowhere".
    EXPECT_EQ(inPages("to_brindle").size(), 4u);
}

TEST_F(MapViewTest, TheRenderLinesComeWithTheFirstFrameAfterEachShow)
{
    TMapView::SetActiveRegion("old_marrow");
    TMapView::OpenNewRegion("old_marrow");
    TMapView::SetCurrentRegion("old_marrow");
    // Counts the log lines that equal the text exactly; each comparison adds 0 or 1.
    const auto logged = [&](const char* text) {
        int count = 0;
        for (const auto& line : log.lines())
            count += line.text == text;
        return count;
    };
    // The log is not cleared between the rounds, so the expected total equals the round number:
    // one line after the first five frames, two after the next five. A line logged per frame would
    // give five.
    for (int showing = 1; showing <= 2; ++showing) {
        TMapView::Show();
        for (int frame = 0; frame < 5; ++frame)
            TMapView::Render();
        for (const char* text : {"TMapView::Render() main render start", "TMapView::Render() region render end",
                                 "TMapView::Render() close render end"})
            EXPECT_EQ(logged(text), showing) << text;
        TMapView::OnClickClose();
        EXPECT_FALSE(TMapView::IsShown());
    }
}

TEST_F(MapViewTest, AfterTheMainLoopOnlyTheListsChange)
{
    // Switched off only after SetUp(), so the map itself was initialized normally and just the
    // opening calls meet the stopped engine.
    gIsEngineRunning = false;
    TMapView::OpenNewRegion("old_marrow");
    TMapView::OpenNewLocation("hall");
    EXPECT_TRUE(log.contains("TMapView::OpenNewRegion() when engine is dead! Region name: \"old_marrow\"", 3));
    EXPECT_TRUE(log.contains("TMapView::OpenNewLocation() when engine is dead! Location name: \"hall\"", 3));
    EXPECT_TRUE(inPages("to_brindle").empty());
    EXPECT_TRUE(TMapView::IsLocationOpened("hall"));
}

TEST_F(MapViewTest, WithoutItsLayoutsTheMapLogsAndUsesNothingMissing)
{
    // SetUp() has already loaded both layouts, so the map is shut down and initialized again once
    // the files are gone.
    TMapView::Shutdown();
    fs.remove("gui/mini-map/map.gui");
    fs.remove("gui/mini-map/map_button_close.gui");
    TMapView::Initialize();
    EXPECT_TRUE(log.contains("TMapView ERROR! main manager is NULL", 3));
    EXPECT_TRUE(log.contains("TMapView ERROR! close manager is NULL", 3));
    TMapView::SetActiveRegion("old_marrow");
    TMapView::OpenNewRegion("old_marrow");
    TMapView::Show();
    // The point where the old_marrow header would be. With neither header nor close button loaded,
    // the click must change nothing, and the map stays open until TearDown() closes it.
    click(20, 20);
    TMapView::Render();
    EXPECT_TRUE(TMapView::IsShown());
}

}  // namespace
