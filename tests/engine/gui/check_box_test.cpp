// Check boxes: the value a click toggles, the order of their influences,
// their views per state and value, and their layout groups.
#include <gtest/gtest.h>

#include "engine/gui/check_box.h"
#include "engine/gui/test_widget.h"
#include "engine/texture.h"
#include "widget_fixture.h"

namespace {

using Gui::CheckBox;
using Log = std::vector<std::string>;

// Tests drive the box in two ways, by mouse events through the GUI and by direct calls, and then
// compare two separate records: `events` for the callbacks and `log` for the influences. Both are
// cleared just before the step being measured, so earlier steps don't count.
class CheckBoxTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // These four images serve all of views(); a box loaded with it has no other picture to
        // show.
        for (const char* name : {"off", "on", "off_disabled", "on_disabled"})
            solid(name, 20, 20);
    }
    // A 20 x 20 check box "c" at (100, 100) whose callbacks are heard.
    CheckBox* loadBox(const std::string& attributes, const std::string& children)
    {
        // The attributes go inside the opening tag and the children after the position, so views
        // and influences must come in through the second argument.
        load("<checkbox id=\"c\" " + attributes + "><position x=\"100\" y=\"100\"/>" + children + "</checkbox>");
        EXPECT_FALSE(loadFailed());
        // Attached only after the load, so `events` holds nothing from the reading of the layout.
        gui->attachWidgetCallback(Gui::WidgetId("c"), new RecordingCallback("c", &events), true);
        update(2);
        return find<CheckBox>("c");
    }
    static std::string shown(CheckBox& box)
    {
        // A box without a view has no texture; "none" stands for that. Otherwise the name comes
        // without its extension: "off.png" gives "/gui/off".
        TextureInst* texture = box.getTexture();
        return texture ? texture->getTexture()->getName().getGroupName() : "none";
    }
    // The targets of the influences applied since the log was cleared: every
    // influence below names a widget the GUI does not have.
    Log applied() const
    {
        Log targets;
        const std::string head = "target widget (\"";
        for (const LoggedLine& line : log.lines()) {
            // The name runs from the end of `head` to the next quote, so a line with target widget
            // ("check") yields "check". Targets are kept in log order, which is what lets the
            // tests check the order of influences.
            const size_t at = line.text.find(head);
            if (at != std::string::npos)
                targets.push_back(line.text.substr(at + head.size(), line.text.find('"', at + head.size()) -
                                                                          at - head.size()));
        }
        return targets;
    }
    static std::string views()
    {
        // Plain hover and both clicked states are left out on purpose: a state without a view
        // leaves the previous picture up, and the tests rely on that.
        return "<view><normal src=\"off.png\"/><disabled src=\"off_disabled.png\"/>"
               "<normal_checked src=\"on.png\"/><hover_checked src=\"on.png\"/>"
               "<disabled_checked src=\"on_disabled.png\"/></view>";
    }

    Log events;
};

TEST_F(CheckBoxTest, AClickChecksWithItsInfluencesInOrderThenReports)
{
    // Every list names itself as its target.
    std::string influences = "<influence>";
    // "hover_common" is missing here because the box doesn't read it; the next test shows this.
    for (const char* group : {"normal", "hover", "clicked", "normal_checked", "hover_checked", "clicked_checked",
                              "normal_common", "checked_common", "clicked_common"})
        influences += std::string("<") + group + "><onEnter><" + group + "_enter/></onEnter><onLeave><" + group +
                      "_leave/></onLeave></" + group + ">";
    influences += "<onCheck><check/></onCheck><onUncheck><uncheck/></onUncheck></influence>";
    CheckBox* c = loadBox("", views() + influences);
    EXPECT_EQ(shown(*c), "/gui/off");
    EXPECT_FALSE(c->isChecked());
    // In these calls 6 moves the pointer, 0 presses and 1 releases; (110, 110) is the middle of
    // the box.
    gui->onMouseEvent(6, 110, 110);
    gui->onMouseEvent(0, 110, 110);
    EXPECT_EQ(c->getState(), CheckBox::Clicked);
    log.clear();
    events.clear();
    EXPECT_TRUE(gui->onMouseEvent(1, 110, 110));
    // The value flips while the state is still Clicked, hence "clicked_leave" and
    // "clicked_checked_enter" with no common influence. Then the state goes from Clicked to Hover
    // with the box checked, and on each side the common influence comes before the one for the
    // exact pair.
    EXPECT_EQ(applied(), (Log{"check", "clicked_leave", "clicked_checked_enter", "clicked_common_leave",
                              "clicked_checked_leave", "checked_common_enter", "hover_checked_enter"}));
    EXPECT_EQ(events, (Log{"c click c", "c changed c", "c over c"}));
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(c->getState(), CheckBox::Hover);
    EXPECT_EQ(shown(*c), "/gui/on");

    // The same value again changes nothing; setChecked reports nothing.
    log.clear();
    events.clear();
    c->setChecked(true);
    EXPECT_TRUE(applied().empty());
    c->setChecked(false);
    // Only the value changes here and the state stays Hover, so no common influence runs.
    EXPECT_EQ(applied(), (Log{"uncheck", "hover_checked_leave", "hover_enter"}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(shown(*c), "/gui/on") << "no unchecked hover view: the shown view stays";
}

TEST_F(CheckBoxTest, HoverCommonInfluencesAreReadOnlyUnderTheirOddName)
{
    CheckBox* c = loadBox("", views() + "<influence><hover_common><onEnter><odd/></onEnter></hover_common>"
                              "<checked_common><onEnter><common/></onEnter></checked_common></influence>");
    log.clear();
    gui->onMouseEvent(6, 110, 110);
    // Both groups are in the layout, yet only the target from "checked_common" turns up: that is
    // the name under which the common hover influences are read.
    EXPECT_EQ(applied(), Log{"common"});
    EXPECT_EQ(c->getState(), CheckBox::Hover);
}

TEST_F(CheckBoxTest, ADisabledBoxTakesItsValueAndShowsItsCheckedView)
{
    CheckBox* c = loadBox("enabled=\"0\"", views());
    EXPECT_EQ(shown(*c), "/gui/off_disabled");
    gui->onMouseEvent(6, 110, 110);
    // A disabled box still answers true to the press and release, but neither toggles nor reports
    // a click.
    EXPECT_TRUE(gui->onMouseEvent(0, 110, 110));
    EXPECT_TRUE(gui->onMouseEvent(1, 110, 110));
    EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(std::count(events.begin(), events.end(), "c click c"), 0);
    c->setChecked(true);
    EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(shown(*c), "/gui/on_disabled");
    c->enable();
    // The pointer has been over the box since the move above, so enabling leads to Hover rather
    // than Normal.
    EXPECT_EQ(c->getState(), CheckBox::Hover);
    EXPECT_EQ(shown(*c), "/gui/on");
}

TEST_F(CheckBoxTest, WithoutCheckedViewsTheUncheckedViewStays)
{
    CheckBox* c = loadBox("", "<view><normal src=\"off.png\"/></view>");
    c->setChecked(true);
    EXPECT_EQ(shown(*c), "/gui/off");
    c->setStateView(true, CheckBox::Normal, Gui::RenderableResource::create("gui/on.png"));
    EXPECT_EQ(shown(*c), "/gui/on") << "the current pair's view shows at once";
    c->clearStateViews();
    EXPECT_EQ(shown(*c), "none");
}

TEST_F(CheckBoxTest, PressLeaveAndReleaseElsewhereChangesNothing)
{
    CheckBox* c = loadBox("", views());
    gui->onMouseEvent(6, 110, 110);
    gui->onMouseEvent(0, 110, 110);
    EXPECT_EQ(gui->getFocusedWidget(), c);
    // The pointer leaves with the button held, so the release lands outside the box and doesn't
    // count as a click.
    gui->onMouseEvent(6, 500, 500);
    gui->onMouseEvent(1, 500, 500);
    EXPECT_EQ(c->getState(), CheckBox::Normal);
    EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(std::count(events.begin(), events.end(), "c changed c"), 0);
}

TEST_F(CheckBoxTest, NamesAndLayoutFailures)
{
    // With the last argument true the name is that of a common group, and Hover gives
    // "checked_common" even for an unchecked box.
    EXPECT_STREQ(CheckBox::getStateName(false, CheckBox::Hover, true), "checked_common");
    EXPECT_STREQ(CheckBox::getStateName(true, CheckBox::Disabled, false), "disabled_checked");
    EXPECT_STREQ(CheckBox::getStateName(false, CheckBox::Clicked, false), "clicked");
    EXPECT_EQ(CheckBox::getStateName(false, 4, false), nullptr);
    for (const char* layout : {"<checkbox><view><hover_checked/></view></checkbox>", "<checkbox><mask/></checkbox>"}) {
        log.clear();
        load(layout);
        EXPECT_TRUE(failedWith("ExceptionXml_RequiredAttributeMissing")) << layout;
    }
    log.clear();
    load("<checkbox enabled=\"no\"/>");
    EXPECT_TRUE(failedWith("ExceptionXml_BadValueFormat"));
}

}  // namespace
