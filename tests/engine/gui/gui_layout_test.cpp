// Layout files: the reader, the widget factory, includes, templates and the
// errors they report; the default localizer and the allowed characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/group.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget_reactions.h"
#include "engine/scene_node.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Each test writes its files into the sandbox, loads one of them, and then looks at the widget
// tree and the captured log. The managers are locals of the tests, so they are gone before the
// sandbox and the capture are.
class GuiLayoutTest : public ::testing::Test {
protected:
    PhysFsSandbox fs;
    LogCapture capture;

    std::unique_ptr<Gui::GuiManager> load(const std::string& path)
    {
        // The caller owns the manager. A failed load is expected to give one as well, holding
        // whatever was read before the failure, so failures have to be looked for in the log.
        return std::unique_ptr<Gui::GuiManager>(Gui::GuiManager::loadLayout(1024, 768, "gui", path));
    }
    bool failedWith(const char* exceptionClass)
    {
        // The text is matched through " caught)", so a class whose name merely begins with
        // `exceptionClass` doesn't pass.
        return capture.contains(std::string("GuiManager::loadLayout(): load failed (Gui::") + exceptionClass +
                                    " caught)",
                                3);
    }
    static Gui::Widget* find(Gui::GuiManager& gui, const char* id)
    {
        // The search goes below the direct children of the root, as the nested "leaf" further down
        // needs, and gives null for an unknown id.
        return gui.getRootWidget().findChild(Gui::WidgetId(id), false);
    }
};

TEST_F(GuiLayoutTest, FailuresAreLoggedByClassAndKeepTheManager)
{
    struct Case {
        const char* file;
        const char* exceptionClass;
    };
    // In each case the faulty element comes first, so no widget may remain. Root names are
    // case-sensitive, a template path needs a "#name" part, and whole numbers refuse "1.5". In the
    // last case the bad "presim" fails the load although "p.psysl" was never written; a missing
    // effect alone would not.
    const Case cases[] = {
        {"<GUI><group id=\"a\"/></GUI>", "ExceptionXml_InvalidRootElement"},
        {"<gui><group id=\"a\"></gui>", "ExceptionXml_InvalidXml"},
        {"<gui><group template=\"t.xml\"/></gui>", "ExceptionXml_InvalidTemplatePath"},
        {"<gui><group template=\"t.xml#nothing\"/></gui>", "ExceptionXml_TemplateNotFound"},
        {"<gui><group template=\"missing.xml#t\"/></gui>", "ExceptionFileReadError"},
        {"<gui><include/></gui>", "ExceptionXml_RequiredAttributeMissing"},
        {"<gui><group visible=\"yes\"/></gui>", "ExceptionXml_BadValueFormat"},
        {"<gui><group><position x=\"1.5\"/></group></gui>", "ExceptionXml_BadValueFormat"},
        {"<gui><include src=\"notgui.xml\"/></gui>", "ExceptionXml_InvalidRootElement"},
        {"<gui><group><particles presim=\"1\"/></group></gui>", "ExceptionXml_RequiredAttributeMissing"},
        {"<gui><group><particles src=\"p.psysl\" presim=\"soon\"/></group></gui>", "ExceptionXml_BadValueFormat"},
    };
    // The root here is <root>, and the cases still get as far as looking for the template: only
    // layouts and included files must start with <gui>.
    fs.write("gui/t.xml", "<root><templates><t/></templates></root>");
    fs.write("gui/notgui.xml", "<layout/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // All cases share one path and one log, so the log is emptied or an earlier failure could
        // satisfy a later case.
        capture.clear();
        fs.write("gui/case.xml", c.file);
        auto gui = load("gui/case.xml");
        ASSERT_TRUE(gui);
        EXPECT_TRUE(failedWith(c.exceptionClass));
        EXPECT_EQ(gui->getNumTopmostWidgets(), 0u);
    }
    capture.clear();
    auto missing = load("gui/none.xml");
    EXPECT_TRUE(failedWith("ExceptionFileReadError"));
}

TEST_F(GuiLayoutTest, UnknownTagsAreLoggedAndReadingGoesOn)
{
    // The unknown tag stands before the group, so finding "g" proves that reading went on past it.
    fs.write("gui/a.xml", "<gui><gadget/><group id=\"g\"/></gui>");
    auto gui = load("gui/a.xml");
    EXPECT_TRUE(capture.contains("GuiManager::privateLoadFromXml(): unknown or invalid widget <gadget>", 3));
    EXPECT_NE(find(*gui, "g"), nullptr);
    EXPECT_FALSE(capture.contains("load failed"));
}

TEST_F(GuiLayoutTest, AFailingWidgetKeepsTheWidgetsBeforeIt)
{
    fs.write("gui/a.xml", "<gui><group id=\"first\"/><group id=\"bad\"><size width=\"-\"/></group>"
                          "<group id=\"after\"/></gui>");
    auto gui = load("gui/a.xml");
    EXPECT_TRUE(failedWith("ExceptionXml_BadValueFormat"));
    EXPECT_NE(find(*gui, "first"), nullptr);
    EXPECT_EQ(find(*gui, "bad"), nullptr);
    // A bad value ends the whole load, unlike an unknown tag: "first" was already added, "bad" is
    // dropped and "after" is never reached.
    EXPECT_EQ(find(*gui, "after"), nullptr);
}

TEST_F(GuiLayoutTest, AParticleEffectThatDoesNotLoadLeavesThePlainWidget)
{
    fs.write("gui/a.xml", "<gui><group id=\"g\"><particles src=\"particles/none.psysl\"/></group>"
                          "<group id=\"h\"/></gui>");
    auto gui = load("gui/a.xml");
    EXPECT_FALSE(capture.contains("load failed"));
    ASSERT_NE(find(*gui, "g"), nullptr);
    // The widget is kept without the effect, so its node has no component, and the sibling after
    // it is still read.
    EXPECT_EQ(find(*gui, "g")->getSceneNode()->getNumComponents(), 0u);
    EXPECT_NE(find(*gui, "h"), nullptr);
}

TEST_F(GuiLayoutTest, CommonAttributesAreRead)
{
    // The second <rotationZ/> has no "degrees" and must leave the angle set by the first one
    // alone.
    fs.write("gui/a.xml",
             "<gui><group id=\"g\" visible=\"0\" transparent=\"1\"><position x=\"10\" y=\"-20\" z=\"0.5\"/>"
             "<size height=\"30\"/><rotationZ degrees=\"90\"/><rotationZ/></group></gui>");
    auto gui = load("gui/a.xml");
    Gui::Widget* g = find(*gui, "g");
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->isVisible());
    EXPECT_TRUE(g->isTransparent());
    EXPECT_EQ(g->getX(), 10);
    EXPECT_EQ(g->getY(), -20);
    EXPECT_FLOAT_EQ(g->getZ(), 0.5f);
    // Giving a size turns off sizing from content for that dimension only: the height is fixed at
    // 30 while the width still follows the content.
    EXPECT_TRUE(g->isWidthFromContent());
    EXPECT_FALSE(g->isHeightFromContent());
    EXPECT_EQ(g->getHeight(), 30);
    // Layouts use degrees and the widget radians: 90 * pi / 180 = 1.5707963.
    EXPECT_FLOAT_EQ(g->getRotationZ(), 1.5707963f);
    EXPECT_EQ(g->getSceneNode()->getName(), Name<SceneNode>("g"));
}

TEST_F(GuiLayoutTest, IncludesLandInPlaceInsideTheirParent)
{
    // A relative "src" is taken from the folder of the file that names it, so this one is
    // gui/parts/two.xml. The leading slash in the next file starts from the root of the file
    // system instead.
    fs.write("gui/main.xml", "<gui><group id=\"box\"><group id=\"before\"/><include src=\"parts/two.xml\"/>"
                             "<group id=\"after\"/></group></gui>");
    fs.write("gui/parts/two.xml", "<gui><group id=\"i1\"><include src=\"/gui/parts/leaf.xml\"/></group>"
                                  "<thing/><group id=\"i2\"/></gui>");
    fs.write("gui/parts/leaf.xml", "<gui><group id=\"leaf\"/></gui>");
    auto gui = load("gui/main.xml");
    EXPECT_FALSE(capture.contains("load failed"));
    EXPECT_TRUE(capture.contains("WidgetFactory::includeFactory(): unknown or invalid widget <thing>", 3));
    Gui::Widget* box = find(*gui, "box");
    ASSERT_NE(box, nullptr);
    std::vector<std::string> ids;
    for (size_t i = 0; i < box->getNumChildren(); ++i)
        ids.push_back(box->getChild(i)->getId()->getGroupName());
    // The included widgets take the place of the <include> element itself, with no widget wrapped
    // around them, and the unknown <thing> leaves no gap.
    EXPECT_EQ(ids, (std::vector<std::string>{"before", "i1", "i2", "after"}));
    EXPECT_EQ(find(*gui, "leaf")->getParent(), find(*gui, "i1"));
}

TEST_F(GuiLayoutTest, TemplatesGiveValuesTheElementDoesNotOverride)
{
    // "frame" is defined in two <templates> blocks and the first one counts, giving a width of 300
    // and not 1. "deep" stands only in the second block, so later blocks are searched too.
    fs.write("gui/t/templates.xml",
             "<anything><templates><frame visible=\"0\" transparent=\"1\"><position x=\"5\" y=\"6\"/>"
             "<size width=\"300\" height=\"200\"/><group id=\"inner\"/></frame></templates>"
             "<templates><frame><size width=\"1\"/></frame><deep template=\"templates.xml#frame\"/></templates></anything>");
    fs.write("gui/a.xml", "<gui><group id=\"g\" template=\"t/templates.xml#frame\"><position x=\"50\"/></group>"
                          "<group id=\"h\" template=\"t/templates.xml#deep\"/></gui>");
    auto gui = load("gui/a.xml");
    EXPECT_FALSE(capture.contains("load failed"));
    Gui::Widget* g = find(*gui, "g");
    ASSERT_NE(g, nullptr);
    // The element's own "visible" and "transparent" defaults win.
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(g->isTransparent());
    // Merging goes attribute by attribute, even within one element: x = 50 comes from the group's
    // own <position>, y = 6 from the template's.
    EXPECT_EQ(g->getX(), 50);
    EXPECT_EQ(g->getY(), 6);
    EXPECT_EQ(g->getWidth(), 300);
    EXPECT_EQ(g->getHeight(), 200);
    // Children of the template become children of the widget that uses it.
    ASSERT_EQ(g->getNumChildren(), 1u);
    EXPECT_EQ(g->getChild(0)->getId()->getGroupName(), "inner");
    // A template naming another, resolved against the template's own file.
    Gui::Widget* h = find(*gui, "h");
    ASSERT_NE(h, nullptr);
    // "deep" says "templates.xml#frame", which is found in gui/t/ beside the file it is written
    // in; taken from the layout's folder it would be gui/templates.xml, which doesn't exist.
    EXPECT_EQ(h->getWidth(), 300);
}

TEST_F(GuiLayoutTest, FilesAndTemplatesNamingThemselvesFailTheLoad)
{
    struct Case {
        const char* path;
        const char* file;
    };
    fs.write("gui/self.xml", "<gui><include src=\"self.xml\"/></gui>");
    fs.write("gui/ping.xml", "<gui><group><include src=\"pong.xml\"/></group></gui>");
    // The loop closes through a different spelling, ping to pong to PING, so comparing paths by
    // exact case would miss it.
    fs.write("gui/pong.xml", "<gui><include src=\"PING.xml\"/></gui>");
    fs.write("gui/tself.xml", "<gui><group template=\"tself.xml#a\"/><templates><a template=\"tself.xml#b\"/>"
                              "<b template=\"tself.xml#a\"/></templates></gui>");
    // This loop crosses both mechanisms: the group takes template "a", "a" includes the file, and
    // the file's group takes "a" again. Tracking includes and templates apart could miss it.
    fs.write("gui/mixed.xml", "<gui><group template=\"mixed.xml#a\"/><templates><a>"
                              "<include src=\"mixed.xml\"/></a></templates></gui>");
    for (const char* path : {"gui/self.xml", "gui/ping.xml", "gui/tself.xml", "gui/mixed.xml"}) {
        SCOPED_TRACE(path);
        capture.clear();
        auto gui = load(path);
        EXPECT_TRUE(failedWith("ExceptionXml_RecursiveReference"));
    }
    // The same file twice, side by side, is no loop.
    fs.write("gui/twice.xml", "<gui><include src=\"leaf.xml\"/><include src=\"leaf.xml\"/></gui>");
    fs.write("gui/leaf.xml", "<gui><group/></gui>");
    capture.clear();
    auto gui = load("gui/twice.xml");
    EXPECT_FALSE(capture.contains("load failed"));
    // A file counts as open only while it is being read; the second include comes after the first
    // has ended, so both add their group.
    EXPECT_EQ(gui->getNumTopmostWidgets(), 2u);
}

TEST_F(GuiLayoutTest, ALongChainOfTemplatesLoadsUpToTheBoundAndIsRefusedBeyondIt)
{
    // Template t<k> takes t<k+1> as its own template; the last is a plain group.
    auto chain = [](int length) {
        // With a length of 2 this gives top -> t0 -> t1 -> t2, where t2 has no template. The
        // templates sit in the layout file itself, and their block adds no widget, so only "top"
        // is counted below.
        std::string text = "<gui><group id=\"top\" template=\"chain.xml#t0\"/><templates>";
        for (int k = 0; k < length; ++k)
            text += "<t" + std::to_string(k) + " template=\"chain.xml#t" + std::to_string(k + 1) + "\"/>";
        return text + "<t" + std::to_string(length) + "/></templates></gui>";
    };
    fs.write("gui/chain.xml", chain(40));
    capture.clear();
    auto gui = load("gui/chain.xml");
    EXPECT_FALSE(capture.contains("load failed"));
    EXPECT_EQ(gui->getNumTopmostWidgets(), 1u);

    // No name repeats in this chain, so the check for loops can't stop it; the bound of 64 has to.
    // The 40 links above stay under it.
    fs.write("gui/chain.xml", chain(3000));
    capture.clear();
    gui = load("gui/chain.xml");
    EXPECT_TRUE(failedWith("ExceptionXml_NestedTooDeeply"));
    EXPECT_TRUE(capture.contains("chain.xml#t", 3));
    EXPECT_TRUE(capture.contains("\" is reached through more than 64 includes and templates", 3));
}

TEST_F(GuiLayoutTest, ReloadRebuildsAndCallbacksByIdKeepFiring)
{
    fs.write("gui/a.xml", "<gui><group id=\"g\"/></gui>");
    auto gui = load("gui/a.xml");
    std::vector<std::string> order;
    auto a = [&] { order.push_back("A"); };
    auto b = [&] { order.push_back("B"); };
    gui->attachWidgetCallback(Gui::WidgetId("g"), new Gui::WidgetClickReaction<decltype(a)>(a), true);
    gui->attachWidgetCallback(Gui::WidgetId("g"), new Gui::WidgetClickReaction<decltype(b)>(b), true);
    struct Reloaded : Gui::GuiManagerCallback {
        int count = 0;
        void onGuiReloaded(Gui::GuiManager*) override { ++count; }
    } reloaded;
    // This callback lives on the stack and is passed with false, while the ones made with new are
    // passed with true.
    gui->attachCallback(&reloaded, false);
    Gui::Widget* old = find(*gui, "g");
    // The drag is started so that the reload has a dragged widget to let go of. `old` belongs to
    // the tree being replaced and isn't used after the reload.
    old->startDrag(false);

    // "x" now comes first, so "g" has a new place as well as a new position and can only be
    // matched by its id.
    fs.write("gui/a.xml", "<gui><group id=\"x\"/><group id=\"g\"><position x=\"7\"/></group></gui>");
    gui->reload();
    EXPECT_EQ(reloaded.count, 1);
    EXPECT_EQ(gui->getDraggedWidget(), nullptr);
    Gui::Widget* g = find(*gui, "g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getX(), 7);
    g->notifyClick();
    // Nothing was attached again after the reload, yet both reactions fire, the one attached last
    // going first.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
}

TEST(GuiLocalizerTest, DefaultShowsTheKeyAndAllowedCharactersSortAndMerge)
{
    Gui::GuiManager gui("loc", 10, 10);
    // The key is read as UTF-8: the two bytes C3 A9 become the single character U+00E9.
    EXPECT_EQ(gui.getLocalizer()->localize("Caf\xC3\xA9"), L"Caf\u00E9");
    EXPECT_EQ(Gui::defaultAllowedCharacters.size(), 95u);
    EXPECT_EQ(gui.getAllowedCharacters(), Gui::defaultAllowedCharacters);
    EXPECT_EQ(Gui::makeAllowedCharacters(false, L"cba"), L"abc");
    const std::wstring merged = Gui::makeAllowedCharacters(true, L"a");
    // 'a' is already among the defaults, so merging it adds nothing and the size stays at 95. The
    // loop then checks the order: index 0 is the space (32) and index 94 is '~' (126).
    ASSERT_EQ(merged.size(), 95u);
    for (size_t i = 0; i < merged.size(); ++i)
        EXPECT_EQ(merged[i], wchar_t(32 + i));

    // A manager keeps the localizer it was made with.
    struct Upper : Gui::Localizer {
        std::wstring localize(const std::string&) override { return L"X"; }
    };
    // The default localizer is shared by the whole process. Holding it here keeps it alive while
    // another one is set, and it must be put back at the end. The checks in between are EXPECT,
    // since a failing ASSERT would return before that.
    const IntrusivePtr<Gui::Localizer> previous = Gui::defaultLocalizer;
    Gui::setLocalizer(new Upper());
    Gui::GuiManager later("loc2", 10, 10);
    EXPECT_EQ(later.getLocalizer()->localize("k"), L"X");
    EXPECT_EQ(gui.getLocalizer()->localize("k"), L"k");
    Gui::setLocalizer(previous);
}

}  // namespace
