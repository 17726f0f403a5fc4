// The plague-rat panel: the remarks it queues as it opens (each once, the
// first-time remark at every empty opening), its ingredients' pictures and
// words, its foot, and the rat finished by its close button once all four
// ingredients are in.

#include <string>
#include <vector>

#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/RatView/rat_view.h"
#include "overlay_fixture.h"

namespace {

// Drives the plague-rat panel through its static interface and checks what it leaves in the log,
// the game parameters, the inventory and the message box. Ingredients are given by setting
// parameters, the panel is shown, and its close button gets a press and a release. The two arrays
// here share one index, so ingredient 2 is the parameter "eye_shadow_found" and the widgets
// starting with "color". The fixture writes the layouts and scripts before it initializes the
// views that use them.
const char* const kIngredients[] = {"cotton_balls_found", "mint_jelly_found", "eye_shadow_found",
                                    "rat_tattoo_found"};
const char* const kPictures[] = {"balls", "jelly", "color", "tattoo"};

class RatViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        window_->onSize(1024, 768);
        // All pictures, layouts and scripts go in before the Initialize calls below.
        opaquePicture("gui/rat/part.png", 20, 20);
        opaquePicture("gui/rat/close.png", 40, 40);
        std::string widgets;
        // Four names with four suffixes give 16 images, and the label loop below adds 8 words, so
        // each widget id the tests look up exists.
        for (const char* name : kPictures)
            for (const std::string suffix : {"", "_stick", "_stick_used", "_empty"})
                widgets += "<image id=\"" + std::string(name) + suffix + "\"><file src=\"part.png\"/></image>";
        // The words: an ingredient's "added" and "still missing", the foot's two.
        for (const char* name : kPictures)
            for (const std::string suffix : {"_added", "_missing"})
                widgets += "<label id=\"" + std::string(name) + suffix + "\"><text>" + suffix + "</text></label>";
        for (const char* id : {"rat_status_missing", "rat_status_ready"})
            widgets += "<label id=\"" + std::string(id) + "\"><text>" + id + "</text></label>";
        fs.write("gui/rat/rat.gui", "<gui>" + widgets +
                                        "<button id=\"close_button\"><position x=\"700\" y=\"100\"/><view>"
                                        "<normal src=\"close.png\"/><hover src=\"close.png\"/><clicked "
                                        "src=\"close.png\"/><disabled src=\"close.png\"/></view></button></gui>");
        opaquePicture("gui/messagebox/bg.png", 300, 200);
        fs.write("gui/messagebox/buttons.gui",
                 "<gui><button id=\"button_play\"><position x=\"400\" y=\"600\"/><view><normal src=\"bg.png\"/>"
                 "<hover src=\"bg.png\"/><clicked src=\"bg.png\"/><disabled src=\"bg.png\"/></view></button></gui>");
        fs.write("gui/messagebox/message_boxes_list.xml",
                 "<message_boxes_list><box type=\"plague_rat\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" "
                 "z=\"0\"/><buttons><b id=\"button_play\"/></buttons></box></message_boxes_list>");
        recorder("gui/messagebox/message_box_actions.lua", {"defaultState", "plague_rat"}, {"onClose"});
        fs.write("inventory/_items.xml", "<inventory_items><plague_rat_clean texture=\"a.png\" tooltip=\"a\"/>"
                                         "<plague_rat texture=\"b.png\" tooltip=\"b\"/></inventory_items>");
        // The clean rat must be in the inventory before a test starts, since finishing the rat is
        // checked as its replacement by "plague_rat".
        TInventoryModel::Initialize();
        TInventoryModel::AddItemToInventory("plague_rat_clean");
        // Parameters are shared static state: an ingredient or a said remark left from another
        // test would change which remarks are queued.
        TGameParameters::Free();
        TMessageBoxView::Initialize();
        TRatView::Initialize();
    }
    void TearDown() override
    {
        // The views go first, in the reverse order of their setup, then the inventory and the
        // parameters.
        TRatView::Shutdown();
        TMessageBoxView::Shutdown();
        TInventoryModel::Shutdown();
        TGameParameters::Free();
        OverlayFixture::TearDown();
    }

    // The remarks queued since the last call, by their last key part.
    std::vector<std::string> remarks()
    {
        std::vector<std::string> out;
        const std::string prefix = "TReactiveText::Show(): text \"reactive_text/pz_plague_rat/";
        // The key's last part runs from the end of the prefix to the next quote, so a line for
        // "reactive_text/pz_plague_rat/mint_jelly" gives "mint_jelly".
        for (const LoggedLine& line : log.lines())
            if (line.text.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line.text.substr(prefix.size(), line.text.find('"', prefix.size()) - prefix.size()));
        // Clearing makes each call report only new remarks, but it also drops the other lines
        // logged so far.
        log.clear();
        return out;
    }
    void add(int ingredient) { TGameParameters::SetParameter(kIngredients[ingredient], "true"); }
    // Shows the panel, then closes it with its button.
    std::vector<std::string> openAndClose()
    {
        TRatView::Show();
        EXPECT_TRUE(TRatView::IsVisible());
        // Read before the close, so that lines logged by closing, such as "Finish rat", are still
        // in the log when a test looks for them.
        const std::vector<std::string> said = remarks();
        // Kind 0 is the press and kind 1 the release, an update each. The point (720, 120) is the
        // middle of the 40 x 40 button at (700, 100).
        for (int kind : {0, 1}) {
            TRatView::SetMouseState(kind, 720, 120);
            TRatView::Update(0.02);
        }
        EXPECT_FALSE(TRatView::IsVisible());
        return said;
    }
    // The id must name a loaded widget, since the result is dereferenced at once. The lookup is
    // made afresh on each call, so it also holds after a reload.
    static bool shown(const std::string& id) { return anyWidget(id.c_str())->isVisible(); }
};

TEST_F(RatViewTest, EachRemarkIsSaidOnceButTheFirstOneAtEveryEmptyOpening)
{
    using Said = std::vector<std::string>;
    EXPECT_EQ(openAndClose(), Said{"enter_first_time"});
    EXPECT_EQ(openAndClose(), Said{"enter_first_time"});
    add(2);
    EXPECT_EQ(openAndClose(), Said{"eye_shadow_no_balls"});
    // The remark leaves a parameter of its own name set to "on".
    EXPECT_EQ(TGameParameters::GetParameter("eye_shadow_no_balls"), std::string("on"));
    add(0);
    add(1);
    // One opening can queue several remarks, and their order counts. The parentheses keep the
    // comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(openAndClose(), (Said{"eye_shadow_has_balls", "mint_jelly"}));
    EXPECT_EQ(openAndClose(), Said{});
    // Taking the eye shadow out leaves balls and jelly. The jelly's remark was already said, so
    // only the one for balls without shadow is new.
    TGameParameters::SetParameter(kIngredients[2], "false");
    EXPECT_EQ(openAndClose(), Said{"balls_no_shadow"});
    add(3);
    // A value other than "true", here "no", also counts as not in. Jelly and tattoo remain, and at
    // no opening in this test are all four in.
    TGameParameters::SetParameter(kIngredients[0], "no");
    EXPECT_EQ(openAndClose(), Said{"did_tattoo"});
}

TEST_F(RatViewTest, TheWidgetsFollowTheIngredients)
{
    add(1);
    add(3);
    TRatView::Show();
    // The same after the panel's layout is read again.
    for (const bool reloaded : {false, true}) {
        // No Show follows the reload, so the panel itself has to put the visibility back on the
        // newly read widgets.
        if (reloaded)
            anyWidget("close_button")->getGuiManager().reload();
        for (int i = 0; i < 4; ++i) {
            // For index 0, not added, "balls_stick", "balls_empty" and "balls_missing" show while
            // "balls", "balls_stick_used" and "balls_added" are hidden; index 1 is the reverse.
            const bool added = i == 1 || i == 3;
            const std::string name = kPictures[i];
            EXPECT_EQ(shown(name), added) << name << reloaded;
            EXPECT_EQ(shown(name + "_stick"), !added) << name << reloaded;
            EXPECT_EQ(shown(name + "_stick_used"), added) << name << reloaded;
            EXPECT_EQ(shown(name + "_empty"), !added) << name << reloaded;
            EXPECT_EQ(shown(name + "_added"), added) << name << reloaded;
            EXPECT_EQ(shown(name + "_missing"), !added) << name << reloaded;
        }
        EXPECT_TRUE(shown("rat_status_missing")) << reloaded;
        EXPECT_FALSE(shown("rat_status_ready")) << reloaded;
    }
    // With all four in, the foot says that closing finishes the rat.
    add(0);
    add(2);
    // The panel is still open here, so a second Show must bring the widgets up to date.
    TRatView::Show();
    EXPECT_FALSE(shown("rat_status_missing"));
    EXPECT_TRUE(shown("rat_status_ready"));
    for (const char* name : kPictures)
        EXPECT_FALSE(shown(std::string(name) + "_missing")) << name;
}

TEST_F(RatViewTest, ClosingWithThreeIngredientsOnlyHidesWithFourFinishesTheRat)
{
    // Only the tattoo is left out, the nearest case to a finished rat.
    for (int i : {0, 1, 2})
        add(i);
    openAndClose();
    EXPECT_FALSE(TMessageBoxView::IsShown());
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("plague_rat_clean"));
    // A parameter that was not set reads as "none".
    EXPECT_EQ(TGameParameters::GetParameter("hint_ep4_defeat"), std::string("none"));

    add(3);
    openAndClose();
    EXPECT_TRUE(log.contains("Finish rat", 3));
    EXPECT_FALSE(TInventoryModel::IsItemInInventory("plague_rat_clean"));
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("plague_rat"));
    // The box stays open at the end of the test, and TearDown shuts it down.
    EXPECT_TRUE(TMessageBoxView::IsShown());
    EXPECT_EQ(TGameParameters::GetParameter("hint_ep4_defeat"), std::string("on"));
}

TEST_F(RatViewTest, AHintAlreadySetIsLeftAsItIs)
{
    for (int i = 0; i < 4; ++i)
        add(i);
    // Set before the close that finishes the rat: only an unset hint becomes "on", as in the test
    // above, and "done" must survive.
    TGameParameters::SetParameter("hint_ep4_defeat", "done");
    openAndClose();
    EXPECT_EQ(TGameParameters::GetParameter("hint_ep4_defeat"), std::string("done"));
}

}  // namespace
