// Sliders dragged along their slide lines through a GUI manager, their
// states and views, and images with their pictures and templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/image.h"
#include "engine/gui/slider.h"
#include "engine/gui/widget_reactions.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "widget_fixture.h"

namespace {

using Gui::Slider;

// Each drag test builds a slider from a layout, sends it pointer events through the manager and
// reads back its value, position and state, with two counters for the change and click reactions.
// A drag is measured from the point of the press, projected onto the slide line and limited to its
// ends. The knob's position is brought up to date by a frame, so pointer() runs one after every
// event. The last tests cover failing layouts and images, which need no dragging.
class SliderTest : public WidgetFixture {
protected:
    // A slider "s" with a 20-pixel knob on the line, reporting to counters.
    Slider* slider(const std::string& line)
    {
        solid("knob", 20, 20);
        load("<slider id=\"s\"><view><normal src=\"knob.png\"/></view><slideline>" + line + "</slideline></slider>");
        // The reactions count into members of the fixture, so one test can compare running totals
        // over several events.
        auto changed = [this] { ++changes; };
        auto clicked = [this] { ++clicks; };
        gui->attachWidgetCallback(Gui::WidgetId("s"), new Gui::WidgetChangedReaction<decltype(changed)>(changed), true);
        gui->attachWidgetCallback(Gui::WidgetId("s"), new Gui::WidgetClickReaction<decltype(clicked)>(clicked), true);
        // Gives the knob time to take its size from the picture; without a size it could not be
        // pressed.
        update(2);
        return find<Slider>("s");
    }
    // A pointer event, then a frame.
    void pointer(int kind, int x, int y)
    {
        // In these tests kind 0 presses, 1 releases and 6 moves the pointer.
        gui->onMouseEvent(kind, x, y);
        update();
    }

    int changes = 0;
    int clicks = 0;
};

TEST_F(SliderTest, TheHeldKnobFollowsThePointerAlongTheLine)
{
    Slider* s = slider("<start x=\"100\" y=\"50\"/><end x=\"300\" y=\"50\"/>");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getX(), 100);
    EXPECT_EQ(s->getY(), 50);

    // Pressing inside the knob doesn't move it to the pointer: only the distance from here counts.
    pointer(0, 110, 60);  // pressed at value 0, 10 pixels into the knob
    ASSERT_EQ(s->getState(), Slider::Clicked);
    EXPECT_EQ(gui->getLockedWidget(), s);
    EXPECT_EQ(gui->getFocusedWidget(), s);
    // The line is 200 pixels long, so 50 to the right gives 50 / 200 = 0.25 and x = 150. Moving
    // 400 would give 2 and is cut to 1, moving -100 is cut to 0. The last column is the running
    // total of reports, not the count for each move.
    const struct {
        int dx, dy;
        float value;
        int x;
        int changes;
    } moves[] = {
        {50, 0, 0.25f, 150, 1},
        {50, -30, 0.25f, 150, 1},  // across the line: dropped, nothing reported
        {50, -30, 0.25f, 150, 1},  // held still
        {400, 0, 1.0f, 300, 2},
        {-100, 0, 0.0f, 100, 3},   // left of the start
    };
    for (const auto& m : moves) {
        pointer(6, 110 + m.dx, 60 + m.dy);
        EXPECT_FLOAT_EQ(s->getValue(), m.value) << m.dx << "," << m.dy;
        EXPECT_EQ(s->getX(), m.x) << m.dx << "," << m.dy;
        EXPECT_EQ(s->getY(), 50);
        EXPECT_EQ(changes, m.changes) << m.dx << "," << m.dy;
    }
    // Leaving the knob while held keeps it clicked; the release away from it
    // clicks and ends in the normal state.
    pointer(6, 10, 600);  // off the knob, below the line's start
    EXPECT_EQ(s->getState(), Slider::Clicked);
    EXPECT_EQ(s->getX(), 100);
    // The slider has the pointer locked, so it receives the release even far away from the knob.
    pointer(1, 10, 600);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s->getState(), Slider::Normal);
    EXPECT_EQ(gui->getLockedWidget(), nullptr);

    // A release without any change still clicks, over the knob in hover.
    pointer(0, 105, 55);
    pointer(1, 105, 55);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(s->getState(), Slider::Hover);
}

TEST_F(SliderTest, ASlantedLineProjectsThePointerAndTruncatesThePosition)
{
    Slider* s = slider("<start x=\"0\" y=\"0\"/><end x=\"100\" y=\"100\"/>");
    pointer(0, 5, 5);
    pointer(6, 40, 5);  // 35 to the right: halfway onto the diagonal
    // The movement (35, 0) along (100, 100) gives 3500 / 20000 = 0.175. The position would be 17.5
    // on both axes and is cut to 17.
    EXPECT_NEAR(s->getValue(), 0.175f, 1e-5f);
    EXPECT_EQ(s->getX(), 17);
    EXPECT_EQ(s->getY(), 17);
}

TEST_F(SliderTest, ALineWithoutLengthKeepsTheValue)
{
    // Start and end are the same point, so there is no length to divide the movement by. The value
    // must stay 0 and nothing may be reported.
    Slider* s = slider("<start x=\"40\" y=\"30\"/><end x=\"40\" y=\"30\"/>");
    pointer(0, 45, 35);
    pointer(6, 200, 90);
    EXPECT_EQ(s->getValue(), 0.0f);
    EXPECT_EQ(s->getX(), 40);
    EXPECT_EQ(s->getY(), 30);
    EXPECT_EQ(changes, 0);
}

TEST_F(SliderTest, AWrittenValueMovesTheKnobSilently)
{
    Slider* s = slider("<start x=\"100\" y=\"50\"/><end x=\"300\" y=\"50\"/>");
    // Setting the value from code only stores it. The next frame moves the knob to 100 + 0.5 * 200
    // = 200, and the change reaction is kept for the user's own dragging.
    s->setValue(0.5f);
    EXPECT_EQ(s->getX(), 100);
    update();
    EXPECT_EQ(s->getX(), 200);
    EXPECT_EQ(changes, 0);
}

TEST_F(SliderTest, StatesFollowThePointerAndShowTheirViews)
{
    solid("knob", 20, 20);
    solid("lit", 20, 20);
    load("<slider id=\"s\" enabled=\"0\"><view><normal src=\"knob.png\"/><hover src=\"lit.png\"/></view>"
         "<slideline><start x=\"10\" y=\"10\"/></slideline></slider>");
    Slider* s = find<Slider>("s");
    ASSERT_NE(s, nullptr);
    update(2);
    EXPECT_EQ(s->getState(), Slider::Disabled);
    EXPECT_FALSE(s->isEnabled());
    // The disabled slider neither changes state nor takes the lock, but the manager still learns
    // where the pointer is.
    gui->onMouseEvent(0, 15, 15);
    EXPECT_EQ(s->getState(), Slider::Disabled);
    EXPECT_EQ(gui->getLockedWidget(), nullptr);

    s->enable();  // the pointer rests on it
    EXPECT_EQ(s->getState(), Slider::Hover);
    Texture* lit = TextureMan::instance()->findOrLoadResource("gui/lit");
    EXPECT_EQ(s->getTexture()->getTexture(), lit);
    // The move leaves the knob, and state and picture change with the event itself, without
    // waiting for a frame.
    gui->onMouseEvent(6, 500, 500);
    EXPECT_EQ(s->getState(), Slider::Normal);
    EXPECT_NE(s->getTexture()->getTexture(), lit);
}

TEST_F(SliderTest, BadSliderElementsFailTheLoad)
{
    const struct {
        const char* layout;
        const char* failure;
    } cases[] = {
        {"<slider><view><hover/></view></slider>", "ExceptionXml_RequiredAttributeMissing"},
        {"<slider><mask width=\"4\"/></slider>", "ExceptionXml_RequiredAttributeMissing"},
        {"<slider enabled=\"yes\"/>", "ExceptionXml_BadValueFormat"},
        {"<slider><slideline><end x=\"far\"/></slideline></slider>", "ExceptionXml_BadValueFormat"},
        {"<image><file/></image>", "ExceptionXml_RequiredAttributeMissing"},
    };
    for (const auto& c : cases) {
        log.clear();
        load(c.layout);
        EXPECT_TRUE(failedWith(c.failure)) << c.layout;
        // A failed load must not leave a half-built widget in the manager.
        EXPECT_EQ(gui->getNumTopmostWidgets(), 0u) << c.layout;
    }
}

TEST_F(SliderTest, AnImageAppliesItsTemplatesPictureThenItsOwn)
{
    solid("a", 8, 8);
    solid("b", 16, 16);
    fs.write("gui/t.xml", "<templates><pic><file src=\"a.png\"/></pic></templates>");
    // The third image gets the template's picture first and its own after it, so the later one
    // stays. The first has neither and keeps no texture.
    load("<image id=\"bare\"/>"
         "<image id=\"inherits\" template=\"t.xml#pic\"/>"
         "<image id=\"own\" template=\"t.xml#pic\"><file src=\"b.png\"/></image>");
    Texture* a = TextureMan::instance()->findOrLoadResource("gui/a");
    Texture* b = TextureMan::instance()->findOrLoadResource("gui/b");
    auto* bare = find<Gui::Image>("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTexture(), nullptr);
    EXPECT_FALSE(bare->isEnabled());
    EXPECT_EQ(find<Gui::Image>("inherits")->getTexture()->getTexture(), a);
    EXPECT_EQ(find<Gui::Image>("own")->getTexture()->getTexture(), b);
    update(2);
    // The width comes from the 16-pixel picture of its own and not from the 8-pixel one of the
    // template.
    EXPECT_EQ(find<Gui::Image>("own")->getWidth(), 16);

    // A file naming an animation set plays it.
    fadeSet("fade", 1.0);
    load("<image id=\"anim\"><file src=\"../anims/fade.animset\"/></image>");
    const SceneNode::Controller& controller = find<Gui::Image>("anim")->getSprite().getAnimationController();
    // Exactly one entry shows that the file was applied once, as a set and not as a picture.
    ASSERT_EQ(controller.getNumEntries(), 1u);
    EXPECT_TRUE(controller.isEntryLive(0));
}

}  // namespace
