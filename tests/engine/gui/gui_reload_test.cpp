// Hot reload of GUIs through the resource update listener's watcher: a saved
// layout, include or template rebuilds the GUI; a broken file is reported
// and leaves the GUI as it was, and a fixed one reloads again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/resource_update_listener.h"
#include "engine/update_handler.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

class GuiReloadTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceUpdateListener::initialize(); }
    void TearDown() override { ResourceUpdateListener::shutdown(); }

    // Writes the file with a modification time of its own, so the watcher
    // sees a change even within one second.
    void save(const std::string& path, const std::string& text)
    {
        fs.write(path, text);
        fs.setModTime(path, 1000000000 + ++saves_ * 100);
    }
    // Runs frames until the predicate holds or a few seconds passed.
    template <class Predicate>
    bool runUntil(Predicate predicate)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!predicate()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(6))
                return false;
            UpdateHandler::root().update(0.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    int xOf(Gui::GuiManager& gui, const char* id)
    {
        Gui::Widget* w = gui.getRootWidget().findChild(Gui::WidgetId(id), false);
        return w ? w->getX() : -1;
    }

    PhysFsSandbox fs;
    LogCapture capture;
    int saves_ = 0;
};

TEST_F(GuiReloadTest, SavedLayoutIncludeOrTemplateRebuildsTheGui)
{
    save("gui/main.xml", "<gui><group id=\"t\" template=\"T.xml#box\"/><include src=\"Part.xml\"/>"
                         "<include src=\"part.xml\"/></gui>");
    save("gui/t.xml", "<templates><box><position x=\"1\"/></box></templates>");
    save("gui/part.xml", "<gui><group id=\"p\"><position x=\"2\"/></group></gui>");
    // Mixed case in the layout: the files are watched as they are stored.
    std::unique_ptr<Gui::GuiManager> gui(Gui::GuiManager::loadLayout(1024, 768, "gui", "GUI/Main.xml"));
    ASSERT_EQ(xOf(*gui, "t"), 1);
    ASSERT_EQ(xOf(*gui, "p"), 2);
    int adds = 0;
    for (const LoggedLine& line : capture.lines())
        adds += line.text.find("adding file \"gui/part.xml\"") != std::string::npos;
    EXPECT_EQ(adds, 1);
    int clicks = 0;
    auto click = [&] { ++clicks; };
    gui->attachWidgetCallback(Gui::WidgetId("p"), new Gui::WidgetClickReaction<decltype(click)>(click), true);

    save("gui/t.xml", "<templates><box><position x=\"10\"/></box></templates>");
    EXPECT_TRUE(runUntil([&] { return xOf(*gui, "t") == 10; }));
    save("gui/part.xml", "<gui><group id=\"p\"><position x=\"20\"/></group></gui>");
    EXPECT_TRUE(runUntil([&] { return xOf(*gui, "p") == 20; }));
    save("gui/main.xml", "<gui><include src=\"part.xml\"/><group id=\"new\"/></gui>");
    EXPECT_TRUE(runUntil([&] { return xOf(*gui, "new") == 0; }));
    EXPECT_TRUE(capture.contains("GuiUpdateListener: gui/main.xml has changed, reloading", 4));
    gui->getRootWidget().findChild(Gui::WidgetId("p"), false)->notifyClick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiReloadTest, ABrokenSaveIsReportedAndTheFixedOneReloads)
{
    save("gui/a.xml", "<gui><group id=\"g\"/></gui>");
    std::unique_ptr<Gui::GuiManager> gui(Gui::GuiManager::loadLayout(1024, 768, "gui", "gui/a.xml"));
    ASSERT_EQ(xOf(*gui, "g"), 0);
    save("gui/a.xml", "<gui><group id=\"g\"></gui>");
    EXPECT_TRUE(runUntil([&] {
        return capture.contains("GuiUpdateListener: reload failed (Gui::ExceptionXml_InvalidXml caught)", 3);
    }));
    // The old widgets stay until a read succeeds.
    EXPECT_EQ(gui->getNumTopmostWidgets(), 1u);
    EXPECT_EQ(xOf(*gui, "g"), 0);
    save("gui/a.xml", "<gui><group id=\"g\"><position x=\"5\"/></group></gui>");
    EXPECT_TRUE(runUntil([&] { return xOf(*gui, "g") == 5; }));
}

}  // namespace
