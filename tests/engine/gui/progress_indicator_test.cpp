// Progress indicators: how each mode chooses among the views, interpolated
// views, what a view puts on the sprite and what it leaves to the widget,
// and the layout elements that build one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gui/progress_indicator.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "widget_fixture.h"

namespace {

using Gui::ProgressIndicator;
using Gui::ProgressIndicatorView;

// These tests give a progress widget a list of views, set a progress value and check which view it
// chooses and what then reaches the sprite. The choice is tested directly through chooseView() and
// also through update(), which applies the chosen view's fields and leaves the others to the
// widget. Views come either from code, through add() and view(), or from layout strings, so both
// ways of building a widget are covered.
class ProgressIndicatorTest : public WidgetFixture {
protected:
    // The widget is complete before the manager gets it, so its first update already sees the mode
    // and all the views.
    ProgressIndicator* add(int mode, const std::vector<ProgressIndicatorView>& views)
    {
        auto* widget = new ProgressIndicator(*gui);
        widget->setViewMode(mode);
        for (const ProgressIndicatorView& view : views)
            widget->addProgressView(view);
        gui->addWidget(widget);
        return widget;
    }
    // Leaving x out keeps the field empty, which means that the view says nothing about it. That
    // differs from an x of 0.
    static ProgressIndicatorView view(uint32_t progress, std::optional<int> x = std::nullopt)
    {
        ProgressIndicatorView v;
        v.progress_ = progress;
        v.x_ = x;
        return v;
    }
    // Compares the shared texture and not the instance, since applying a picture can make a new
    // instance each time. A widget without a picture gives null.
    static const Texture* shown(ProgressIndicator& widget)
    {
        return widget.getTexture() ? widget.getTexture()->getTexture() : nullptr;
    }
};

TEST_F(ProgressIndicatorTest, EachModeChoosesItsView)
{
    struct Case {
        int mode;
        std::vector<uint32_t> views;
        int progress;
        std::optional<uint32_t> chosen;  // empty: nothing, with the noentry check
    };
    using P = ProgressIndicator;
    // With views 0 and 10, progress 5 is equally far from both and takes the lower one, while 6 is
    // 4 away from 10 and takes that. Lerp at 25 returns a new view whose progress is 25, though no
    // such view was added, and at 150 it stops at the last view.
    const Case cases[] = {
        {P::Nearest, {0, 10}, 5, 0u},  // a tie goes below
        {P::Nearest, {0, 10}, 6, 10u},
        {P::Nearest, {10, 20}, 3, 10u},
        {P::Nearest, {10, 20}, 30, 20u},
        {P::NearestBelow, {10, 20}, 15, 10u},
        {P::NearestBelow, {10, 20}, 5, std::nullopt},
        {P::NearestBelow, {10, 20}, 25, 20u},
        {P::NearestAbove, {10, 20}, 11, 20u},
        {P::NearestAbove, {10, 20}, 25, std::nullopt},
        {P::Lerp, {0, 100}, 150, 100u},
        {P::Lerp, {0, 100}, 0, 0u},
        {P::Lerp, {0, 100}, 25, 25u},
        {P::None, {0, 10, 20}, 20, 20u},
        {P::None, {0, 10, 20}, 15, std::nullopt},
        {P::Own, {0, 10}, 3, std::nullopt},
        {P::None, {7}, 7, 7u},  // a lone view at the exact value
    };
    empty();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " progress " << c.progress);
        std::vector<ProgressIndicatorView> views;
        for (uint32_t p : c.views)
            views.push_back(view(p));
        ProgressIndicator* widget = add(c.mode, views);
        widget->setProgress(c.progress);
        // Cleared after setProgress(), so that only what chooseView() logs is counted.
        log.clear();
        const std::optional<ProgressIndicatorView> chosen = widget->chooseView();
        ASSERT_EQ(chosen.has_value(), c.chosen.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->progress_, *c.chosen);
        }
        // The check must be logged exactly when views exist but none is chosen.
        EXPECT_EQ(log.contains("debug check (noentry)"), !c.chosen.has_value());
    }
    log.clear();
    // A widget with no views at all also chooses nothing, but this is an ordinary state and logs
    // no check.
    EXPECT_FALSE(add(ProgressIndicator::Lerp, {})->chooseView().has_value()) << "no views";
    EXPECT_FALSE(log.contains("noentry"));
}

TEST_F(ProgressIndicatorTest, LerpMixesTheFieldsBothViewsGiveAndSwitchesPicturesHalfway)
{
    // Progress, x, width and alpha are given by both views, rotation only by the first and y only
    // by the second, which covers each way a field can be missing.
    ProgressIndicatorView a = view(0, 0);
    a.width_ = 10u;
    a.alpha_ = 0.0f;
    a.rotation_ = 1.0f;
    ProgressIndicatorView b = view(100, 200);
    b.width_ = 21u;
    b.alpha_ = 1.0f;
    b.y_ = 40;
    // Progress 25 between 0 and 100 is a quarter of the way: x is 0 + 0.25 * 200 = 50, width is 10
    // + 0.25 * 11 = 12.75 and alpha is 0.25.
    const ProgressIndicatorView mid = ProgressIndicatorView::lerp(a, b, 25);
    EXPECT_EQ(mid.progress_, 25u);
    EXPECT_EQ(mid.x_, 50);
    EXPECT_EQ(mid.width_, 12u) << "12.75 truncated";
    EXPECT_FLOAT_EQ(*mid.alpha_, 0.25f);
    EXPECT_FALSE(mid.y_) << "only one view has y";
    EXPECT_FALSE(mid.rotation_);
    log.clear();
    // The progress must lie strictly between the two views. 100 equals the upper one, so the check
    // is logged; exact matches have to be settled before lerp() is called.
    ProgressIndicatorView::lerp(a, b, 100);
    EXPECT_TRUE(log.contains("(pv1.progress_ < progress) && (pv2.progress_ > progress)"));

    solid("first", 8, 8);
    solid("second", 8, 8);
    load("<progress id=\"p\"><views default=\"lerp\"><view progress=\"0\" src=\"first.png\"/>"
         "<view progress=\"10\" src=\"second.png\"/></views></progress>");
    ProgressIndicator* p = find<ProgressIndicator>("p");
    ASSERT_NE(p, nullptr);
    // The views keep the order of the layout here, so index 0 is the one with first.png.
    const Texture* first = p->getProgressViews()[0].resource_->getTexture();
    const Texture* second = p->getProgressViews()[1].resource_->getTexture();
    ASSERT_NE(first, second);
    // 0 and 10 match a view exactly, and the others are mixed. The picture can't be blended, so it
    // changes at the middle: 4 still shows the first and 5 already shows the second.
    for (int progress : {0, 4, 5, 9, 10}) {
        p->setProgress(progress);
        update();
        EXPECT_EQ(shown(*p), progress < 5 ? first : second) << progress;
    }
}

TEST_F(ProgressIndicatorTest, AViewPlacesTheSpriteAndKeepsItThereUntilTheNextView)
{
    empty();
    // The views place x at 0 and 200, so progress 25 gives 50. Neither gives y, which leaves that
    // coordinate to the widget's position (7, 9).
    ProgressIndicator* p = add(ProgressIndicator::Lerp, {view(0, 0), view(100, 200)});
    p->setPosition(7, 9);
    p->setProgress(25);
    update();
    EXPECT_FLOAT_EQ(p->getSprite().getPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(p->getSprite().getPosition().y, 9.0f) << "the widget's own y";
    // If an idle frame copied the widget's position to the sprite again, x would jump from 50 to
    // 7.
    update(2);
    EXPECT_FALSE(p->isDirty());
    EXPECT_FLOAT_EQ(p->getSprite().getPosition().x, 50.0f) << "not the widget's x again";

    // The same value again changes nothing.
    p->setProgress(25);
    EXPECT_FALSE(p->isDirty());
    // Beyond the last view that view is used as it is, which puts x at 200.
    p->setProgress(150);
    EXPECT_TRUE(p->isDirty());
    update();
    EXPECT_FLOAT_EQ(p->getSprite().getPosition().x, 200.0f);
}

TEST_F(ProgressIndicatorTest, AFailedChoiceIsTriedAgainAtTheNextDirtyUpdate)
{
    empty();
    // Progress 5 lies under both views, so the mode that looks below finds nothing and no current
    // view is set.
    ProgressIndicator* p = add(ProgressIndicator::NearestBelow, {view(10, 100), view(20, 200)});
    p->setProgress(5);
    update();
    EXPECT_FALSE(p->getCurrentView());
    // The progress does not change, but a new view marks the widget dirty.
    p->addProgressView(view(0, 30));
    // The new view at 0 is now the nearest one below 5, although it was added after 10 and 20. Had
    // the failed choice been remembered as done for progress 5, the sprite would not move to 30.
    update();
    ASSERT_TRUE(p->getCurrentView());
    EXPECT_EQ(p->getCurrentView()->progress_, 0u);
    EXPECT_FLOAT_EQ(p->getSprite().getPosition().x, 30.0f);
}

TEST_F(ProgressIndicatorTest, AViewPictureWithoutWidthBringsItsOwnSize)
{
    solid("bar", 64, 16);
    solid("knob", 24, 12);
    // The view at 0 has neither picture nor size, so the file's picture is stretched to the
    // widget's 300 by 40. The view at 10 brings a 24 by 12 knob and its own height, which gives a
    // width of 24 from the picture and a height of 20 from the view.
    load("<progress id=\"p\"><size width=\"300\" height=\"40\"/><file src=\"bar.png\"/>"
         "<views default=\"nearest\"><view progress=\"0\"/><view progress=\"10\" src=\"knob.png\" height=\"20\"/>"
         "</views></progress>");
    ProgressIndicator* p = find<ProgressIndicator>("p");
    ASSERT_NE(p, nullptr);
    update(3);
    EXPECT_FLOAT_EQ(p->getSprite().getWidth(), 300.0f) << "the widget's size, the file's picture";
    EXPECT_FLOAT_EQ(p->getSprite().getHeight(), 40.0f);
    p->setProgress(10);
    update(3);
    EXPECT_FLOAT_EQ(p->getSprite().getWidth(), 24.0f);
    EXPECT_FLOAT_EQ(p->getSprite().getHeight(), 20.0f);
    EXPECT_EQ(p->getWidth(), 300) << "the widget's size is not taken from the sprite";

    // A widget whose size would follow its picture keeps 0: no content size.
    load("<progress id=\"q\"><file src=\"bar.png\"/></progress>");
    update(3);
    EXPECT_EQ(find<ProgressIndicator>("q")->getWidth(), 0);
    // The sprite still takes the 64 pixels of the picture, so the widget's own width of 0 doesn't
    // hide it.
    EXPECT_FLOAT_EQ(find<ProgressIndicator>("q")->getSprite().getWidth(), 64.0f);
}

TEST_F(ProgressIndicatorTest, LayoutElements)
{
    solid("bar", 64, 16);
    load("<progress id=\"a\"><file src=\"bar.png\"/><identity_scale/>"
         "<views><view progress=\"3\" x=\"-4\" y=\"5\" z=\"0.5\" width=\"10\" height=\"11\" rotationZ=\"90\" "
         "alpha=\"0.25\"/></views><state progress=\"3\"/></progress>"
         "<progress id=\"b\"/>");
    EXPECT_FALSE(loadFailed());
    ProgressIndicator* a = find<ProgressIndicator>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isIdentityScale());
    EXPECT_EQ(a->getViewMode(), ProgressIndicator::None) << "views without default";
    EXPECT_EQ(a->getProgress(), 3);
    ASSERT_EQ(a->getProgressViews().size(), 1u);
    const ProgressIndicatorView& v = a->getProgressViews()[0];
    EXPECT_EQ(v.x_, -4);
    EXPECT_EQ(v.y_, 5);
    EXPECT_FLOAT_EQ(*v.z_, 0.5f);
    EXPECT_EQ(v.width_, 10u);
    EXPECT_EQ(v.height_, 11u);
    // The layout gives the angle in degrees and the view holds radians: 90 becomes pi / 2.
    EXPECT_NEAR(*v.rotation_, 1.5707963f, 1e-6f);
    EXPECT_FLOAT_EQ(*v.alpha_, 0.25f);
    EXPECT_FALSE(v.resource_);
    EXPECT_NE(a->getTexture(), nullptr) << "the file's picture is applied at once";
    // The view's alpha reaches the sprite only with an update, while the file's picture was there
    // right after the load.
    update();
    EXPECT_FLOAT_EQ(a->getSprite().getAlphaBase(), 0.25f);
    EXPECT_FALSE(find<ProgressIndicator>("b")->isIdentityScale()) << "loaded without the element";
    // The constructor starts with true, and a load without the element turns it to false. Widgets
    // made in code and widgets from a layout therefore differ.
    EXPECT_TRUE(ProgressIndicator(*gui).isIdentityScale());

    // The order of the words is the order of the mode numbers, since the index is compared with
    // getViewMode(). Inserting a mode in the middle would shift the numbers after it.
    const char* words[] = {"none", "own", "nearest", "nearest_below", "nearest_above", "lerp"};
    for (int mode = 0; mode < 6; ++mode) {
        load(std::string("<progress id=\"m\"><views default=\"") + words[mode] + "\"/></progress>");
        EXPECT_EQ(find<ProgressIndicator>("m")->getViewMode(), mode) << words[mode];
    }
    struct Case {
        const char* layout;
        const char* exceptionClass;
    };
    // A wrong value and a missing attribute fail under different names: "Lerp" with a capital and
    // "half" for a number are bad values, while a view or state without progress and a file
    // without src lack something required.
    const Case cases[] = {
        {"<progress><views default=\"Lerp\"/></progress>", "ExceptionXml_BadValueFormat"},
        {"<progress><views><view x=\"1\"/></views></progress>", "ExceptionXml_RequiredAttributeMissing"},
        {"<progress><views><view progress=\"1\" alpha=\"half\"/></views></progress>", "ExceptionXml_BadValueFormat"},
        {"<progress><state/></progress>", "ExceptionXml_RequiredAttributeMissing"},
        {"<progress><file/></progress>", "ExceptionXml_RequiredAttributeMissing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        log.clear();
        load(c.layout);
        EXPECT_TRUE(failedWith(c.exceptionClass));
    }
}

}  // namespace
