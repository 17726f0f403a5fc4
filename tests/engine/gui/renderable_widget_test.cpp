// Renderable widgets (size, hit test, pivot, alpha), the resources that
// make up their views, and influences read from layout elements.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <typeinfo>

#include "engine/gui/influence.h"
#include "engine/gui/label.h"
#include "engine/gui/renderable_resource.h"
#include "engine/gui/renderable_widget.h"
#include "engine/gui/test_widget.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "widget_fixture.h"

namespace {

using Gui::Influence;
using Gui::RenderableResource;
using Gui::RenderableWidget;

// The tests put plain renderable widgets into a manager, give them pictures or animation sets
// through resources, and step frames to see what reaches the widget and its sprite. Influences are
// parsed from small XML strings and applied to widgets found by id, and they use the same
// resources and controllers. Several results appear only a frame or more later, so the number and
// length of the update() calls are part of what is tested.
class RenderableWidgetTest : public WidgetFixture {
protected:
    // A null id makes a widget without an id, which can't be found by name.
    RenderableWidget* add(const char* id, int x = 0, int y = 0)
    {
        auto* widget = new RenderableWidget(*gui, id ? std::optional<Gui::WidgetId>(Gui::WidgetId(id)) : std::nullopt);
        widget->setPosition(x, y);
        gui->addWidget(widget);
        return widget;
    }
    // The resource is released at the end of the statement, so the widget has to hold on to
    // whatever was applied to it.
    static void show(RenderableWidget& widget, const std::string& name)
    {
        RenderableResource::create(name)->applyTo(widget);
    }
    // The number of entries alone is not enough, because a slot can remain in the controller
    // without being live.
    static size_t liveSets(RenderableWidget& widget)
    {
        const SceneNode::Controller& controller = widget.getSprite().getAnimationController();
        size_t live = 0;
        for (size_t i = 0; i < controller.getNumEntries(); ++i)
            live += controller.isEntryLive(i);
        return live;
    }
    // The document is destroyed on return, so the influence must have taken over all it needs by
    // then. The path makes names in the XML relative to gui/.
    static IntrusivePtr<Influence> influence(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        EXPECT_NE(document.RootElement(), nullptr) << xml;
        return Influence::createFromXml(*document.RootElement(), "gui/layout.xml");
    }
};

TEST_F(RenderableWidgetTest, SizeFollowsThePictureUnlessTheLayoutGivesIt)
{
    solid("pic", 64, 32);
    empty();
    RenderableWidget* fixed = add("fixed");
    // Only the width is fixed. The height keeps following the picture, so this sprite ends up 200
    // by 32 and the two directions prove independent.
    fixed->setWidthFromContent(false);
    fixed->setWidth(200);
    RenderableWidget* free = add("free");
    EXPECT_EQ(free->getWidthFromContent(), 0) << "no texture";
    show(*fixed, "gui/pic.png");
    show(*free, "gui/pic.png");
    EXPECT_EQ(free->getWidthFromContent(), 64);
    EXPECT_EQ(free->getHeightFromContent(), 32);

    // The sprite takes the picture's size in the scene step of the first
    // frame; the widget takes it from the sprite and is dirty once more.
    update();
    update();
    EXPECT_EQ(free->getWidth(), 64);
    EXPECT_EQ(free->getHeight(), 32);
    EXPECT_TRUE(free->isDirty());
    // The third frame takes up the size found in the second and leaves nothing more to do.
    update();
    EXPECT_FALSE(free->isDirty());
    EXPECT_FLOAT_EQ(fixed->getSprite().getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(fixed->getSprite().getHeight(), 32.0f);
    EXPECT_EQ(fixed->getWidth(), 200);

    // Pivot and alpha reach the sprite at the next update.
    fixed->setPivot(10, 5);
    fixed->setAlpha(0.5f);
    // The setters only store the values, and this frame carries them to the sprite.
    update();
    EXPECT_EQ(fixed->getSprite().getPivot(), Vector2(10.0f, 5.0f));
    EXPECT_FLOAT_EQ(fixed->getSprite().getAlphaBase(), 0.5f);
}

TEST_F(RenderableWidgetTest, TheMaskDecidesHitsAndMissesFallToTheWidgetBehind)
{
    // 20 x 10: left half transparent, right half opaque.
    picture("half", 20, 10, [](uint32_t x, uint32_t) { return x < 10 ? kClear : kOpaque; });
    empty();
    std::vector<std::string> events;
    auto* back = new TestWidget(*gui, "back", 100, 100, 50, 50, &events);
    gui->addWidget(back);
    // Same corner as the widget behind and added later, so it is asked first wherever the two
    // overlap.
    RenderableWidget* front = add("front", 100, 100);
    show(*front, "gui/half.png");
    // The front widget gets its 20 by 10 size from the picture, which takes two frames. Before
    // that it has no area to hit.
    update(2);
    // Column 115 - 100 = 15 falls in the opaque half and hits. Column 5 is transparent, so the
    // search goes on to the widget behind.
    EXPECT_EQ(gui->getWidgetAt(115, 105), front);
    EXPECT_EQ(gui->getWidgetAt(105, 105), back);
    EXPECT_FALSE(front->isEnabled()) << "a plain renderable widget is never enabled";
    // An invisible widget is skipped even where its picture is opaque.
    front->setVisible(false);
    EXPECT_EQ(gui->getWidgetAt(115, 105), back);
}

TEST_F(RenderableWidgetTest, LayoutReadsPivotAndMaterial)
{
    empty();
    RenderableWidget* widget = add("w");
    TiXmlDocument document;
    document.Parse("<w><pivot x=\"3\" y=\"-4\"/><material src=\"shiny.material\"/></w>");
    // Loading an existing widget directly, without a layout around it, leaves exceptions to the
    // caller, and this is what the broken elements below rely on.
    widget->load(*document.RootElement(), "gui/layout.xml");
    EXPECT_EQ(widget->getPivotX(), 3);
    EXPECT_EQ(widget->getPivotY(), -4);
    // One pivot lacks y and one material lacks src: neither attribute has a default, so the load
    // throws instead of filling in a value.
    for (const char* bad : {"<w><pivot x=\"3\"/></w>", "<w><material/></w>"}) {
        TiXmlDocument broken;
        broken.Parse(bad);
        EXPECT_THROW(widget->load(*broken.RootElement(), "gui/layout.xml"), TiXmlExt::AttributeException) << bad;
    }
}

TEST_F(RenderableWidgetTest, ResourcesOfBothKindsApplyRemoveAndSwitch)
{
    solid("pic", 8, 8);
    fadeSet("fade", 1.0);
    fadeSet("other", 1.0);
    empty();
    RenderableWidget* widget = add("w");

    IntrusivePtr<RenderableResource> texture = RenderableResource::create("gui/pic.png");
    ASSERT_EQ(texture->getKind(), RenderableResource::TextureKind);
    // Asking a resource for the kind it doesn't hold throws, so callers check getKind() first.
    EXPECT_THROW(texture->getAnimationSet(), std::bad_cast);
    texture->applyTo(*widget);
    TextureInst* first = widget->getTexture();
    ASSERT_NE(first, nullptr);
    // Applying the same resource again builds a new instance around the same texture. The old
    // pointer is only compared and never followed, since its instance may be gone.
    texture->applyTo(*widget);
    EXPECT_NE(widget->getTexture(), first) << "a second instance replaces the first";
    EXPECT_EQ(widget->getTexture()->getTexture(), texture->getTexture());

    IntrusivePtr<RenderableResource> set = RenderableResource::create("anims/fade.animset");
    ASSERT_EQ(set->getKind(), RenderableResource::AnimationSetKind);
    EXPECT_THROW(set->getTexture(), std::bad_cast);
    // Applying a set removes the sets that played before it.
    widget->playAnimationSet(AnimationSetMan::instance()->findOrLoadResource("anims/other"), false, nullptr);
    // The switch takes away the old view's texture and then applies the set, which also clears the
    // "other" set started above. One live set remains, not two.
    RenderableResource::switchView(*widget, texture.get(), set.get());
    EXPECT_EQ(widget->getTexture(), nullptr);
    EXPECT_EQ(liveSets(*widget), 1u);
    EXPECT_NE(widget->getSprite().getAnimationController().findEntry(set->getAnimationSet()), nullptr);
    EXPECT_TRUE(widget->getSprite().getAnimationController().isPlaying(set->getAnimationSet()->getName()));
    // The way back removes the set and restores a texture, so the two kinds never stay on the
    // widget together.
    RenderableResource::switchView(*widget, set.get(), texture.get());
    EXPECT_EQ(liveSets(*widget), 0u);
    EXPECT_NE(widget->getTexture(), nullptr);
    widget->removeAllResources();
    EXPECT_EQ(widget->getTexture(), nullptr);

    // A name that is neither gives the default texture.
    IntrusivePtr<RenderableResource> missing = RenderableResource::create("gui/missing.png");
    // An unknown name still gives a usable resource of the texture kind, so callers don't have to
    // handle null.
    ASSERT_EQ(missing->getKind(), RenderableResource::TextureKind);
    EXPECT_EQ(missing->getTexture(), TextureMan::instance()->getDefaultResource());
}

TEST_F(RenderableWidgetTest, InfluencesChangeTheirTargetAndReportWhatTheyCannot)
{
    solid("pic", 8, 8);
    load("<label id=\"title\"><text>T</text></label>");
    RenderableWidget* pic = add("pic");
    auto* title = find<Gui::Label>("title");
    ASSERT_NE(title, nullptr);

    log.clear();
    IntrusivePtr<Influence> nobody = influence("<nobody visible=\"0\"/>");
    nobody->apply(*gui);
    // The target is looked up at every apply, so a missing widget is reported each time and the
    // influence can be made before its target exists.
    nobody->apply(*gui);
    EXPECT_EQ(count("Gui::Influence: target widget (\"nobody\") not found!"), 2);

    influence("<title visible=\"0\" text_color=\"FFFF0000\"/>")->apply(*gui);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(title->getColor(), 0xFFFF0000u);
    // What can be done is done: the picture is hidden even though it has no text colour to change,
    // and only the colour is reported.
    influence("<pic visible=\"0\" text_color=\"FFFF0000\"/>")->apply(*gui);
    EXPECT_FALSE(pic->isVisible());
    EXPECT_TRUE(log.contains(
        "Gui::Influence: text color change requested, but target widget (\"pic\") is not a label!", 3));
    // The colour's preset is opaque white; the visuals need a renderable.
    IntrusivePtr<Influence> white = influence("<title visible=\"1\" text_color=\"none\" texture=\"pic.png\"/>");
    // "none" starts with no hex digit, so the colour falls back to the preset. It is white here,
    // unlike the black a label starts with.
    white->apply(*gui);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->getColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(log.contains(
        "Gui::Influence: visual change requested, but target widget (\"title\") is not renderable!", 3));

    influence("<pic texture=\"pic.png\"/>")->apply(*gui);
    ASSERT_NE(pic->getTexture(), nullptr);
    // The short name was resolved against the layout path given to influence(), which gives the
    // gui directory.
    EXPECT_EQ(pic->getTexture()->getTexture()->getName().getGroupName(), "/gui/pic");
    influence("<pic remove_texture=\"1\"/>")->apply(*gui);
    EXPECT_EQ(pic->getTexture(), nullptr);

    log.clear();
    // The animation is looked up while the influence is made, so the message appears without any
    // apply(), and the pointer stays null.
    IntrusivePtr<Influence> none = influence("<pic anim=\"none.animset\"/>");
    EXPECT_TRUE(log.contains("Gui::Influence: could not load animation \"gui/none.animset\"!", 3));
    EXPECT_EQ(none->animationSet, nullptr);
}

TEST_F(RenderableWidgetTest, NestedInfluencesRunWhenTheAnimationFinishes)
{
    fadeSet("fade", 0.1);
    load("<label id=\"title\"><text>T</text></label>");
    RenderableWidget* pic = add("pic");
    auto* title = find<Gui::Label>("title");

    // The element inside is a second influence, held back until the fade of the first has ended.
    IntrusivePtr<Influence> chain = influence("<pic anim=\"../anims/fade.animset\"><title visible=\"0\"/></pic>");
    // The influence must stay referenced until the animation finishes, because a released one is
    // never called back.
    chain->apply(*gui);
    EXPECT_EQ(liveSets(*pic), 1u);
    // 0.05 of the 0.1 has passed, so the nested influence must not have run yet.
    update(1, 0.05);
    EXPECT_TRUE(title->isVisible());
    // The set stops in this step and tells its callbacks in the next one.
    update(1, 0.1);
    // The step before reached 0.15, past the end of the fade. This one adds no time and only lets
    // the callback arrive.
    update(1, 0.0);
    EXPECT_FALSE(title->isVisible());

    // "reset_anim" alone removes what plays and starts nothing.
    influence("<pic anim=\"../anims/fade.animset\"/>")->apply(*gui);
    // The finished set is still a live entry, so starting it again gives two. Only a reset or a
    // removal clears them.
    EXPECT_EQ(liveSets(*pic), 2u) << "without reset the sets add up";
    influence("<pic reset_anim=\"1\"/>")->apply(*gui);
    EXPECT_EQ(liveSets(*pic), 0u);
}

TEST_F(RenderableWidgetTest, AnInfluenceResettingItsOwnWidgetFromTheFinishCallbackIsSafe)
{
    fadeSet("fade", 0.1);
    load("<label id=\"title\"><text>T</text></label>");
    RenderableWidget* pic = add("pic");
    // The nested influences run inside the controller's update of the very
    // widget whose sets they remove and start.
    IntrusivePtr<Influence> chain = influence(
        "<pic anim=\"../anims/fade.animset\"><pic reset_anim=\"1\"/>"
        "<pic reset_anim=\"1\" anim=\"../anims/fade.animset\"><title visible=\"0\"/></pic></pic>");
    chain->apply(*gui);
    // One step of 0.2 carries the 0.1 fade past its end, and the empty step after it delivers the
    // callback.
    update(1, 0.2);
    update(1, 0.0);
    // The first nested influence clears the widget, the second clears it again and starts a new
    // fade. A controller that lost track of its entries during its own update would not end with
    // exactly one.
    EXPECT_EQ(liveSets(*pic), 1u) << "the last nested influence started its set";
    auto* title = find<Gui::Label>("title");
    // The title belongs to the second fade, which has only just begun.
    EXPECT_TRUE(title->isVisible());
    update(1, 0.2);
    update(1, 0.0);
    EXPECT_FALSE(title->isVisible()) << "the second level ran when its own animation finished";

    // An influence deleted while its animation plays is never called.
    IntrusivePtr<Influence> gone = influence("<pic anim=\"../anims/fade.animset\"><title visible=\"1\"/></pic>");
    gone->apply(*gui);
    // Drops the only reference while the fade still runs. Had the callback reached the influence
    // anyway, visible="1" would show the title again.
    gone.reset();
    update(1, 0.2);
    update(1, 0.0);
    EXPECT_FALSE(title->isVisible());
}

}  // namespace
