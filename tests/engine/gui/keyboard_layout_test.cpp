// The active keyboard layout through the GUI's platform functions, and the
// layouts of GUI managers with the notices their widgets hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui_manager.h"
#include "engine/gui/platform_specific.h"
#include "engine/gui/widget.h"
#include "platform/win32/win32.h"

namespace {

using Gui::PlatformSpecific::canSetKeyboardLayout;
using Gui::PlatformSpecific::getKeyboardLayout;
using Gui::PlatformSpecific::setKeyboardLayout;

// Writes each layout change it hears as "old>new".
class LayoutListener : public Gui::Widget {
public:
    LayoutListener(Gui::GuiManager& manager, std::vector<std::string>& heard) : Widget(manager), heard_(heard) {}

protected:
    void onKeyboardLayoutChangeImpl(const std::string& oldLayout, const std::string& newLayout) override
    {
        heard_.push_back(oldLayout + ">" + newLayout);
    }

private:
    std::vector<std::string>& heard_;
};

class KeyboardLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadKeyboardLayoutA("00000409", KLF_ACTIVATE)); }
    void TearDown() override { Gui::GuiManager::setDefaultKeyboardLayout(Gui::PlatformSpecific::kDefaultKeyboardLayout); }
};

TEST_F(KeyboardLayoutTest, SetAndProbeLeaveTheActiveLayoutAsTheySay)
{
    EXPECT_EQ(Gui::PlatformSpecific::defaultKeyboardLayout, "00000409");
    EXPECT_EQ(Gui::GuiManager::defaultKeyboardLayout, "00000409");
    EXPECT_EQ(getKeyboardLayout(), "00000409");

    EXPECT_TRUE(setKeyboardLayout("00000419"));
    EXPECT_EQ(getKeyboardLayout(), "00000419");
    // Only a malformed identifier cannot be loaded; nothing changes then.
    for (const char* bad : {"", "0000041", "russian!", "000004190"}) {
        EXPECT_FALSE(setKeyboardLayout(bad)) << bad;
        EXPECT_FALSE(canSetKeyboardLayout(bad)) << bad;
        EXPECT_EQ(getKeyboardLayout(), "00000419") << bad;
    }
    // A probe answers without leaving the layout active.
    EXPECT_TRUE(canSetKeyboardLayout("00000407"));
    EXPECT_EQ(getKeyboardLayout(), "00000419");
}

TEST_F(KeyboardLayoutTest, ManagersTellTheirWidgetsWhenTheLayoutInEffectChanges)
{
    Gui::GuiManager own("own", 100, 100);
    Gui::GuiManager follower("follower", 100, 100);
    std::vector<std::string> ownHeard;
    std::vector<std::string> followerHeard;
    auto* group = new Gui::Widget(own);
    own.addWidget(group);
    group->addChild(new LayoutListener(own, ownHeard));
    follower.addWidget(new LayoutListener(follower, followerHeard));

    own.setKeyboardLayout(std::string("00000419"));
    own.setKeyboardLayout(std::string("00000419"));
    EXPECT_EQ(own.getKeyboardLayout(), "00000419");
    EXPECT_EQ(ownHeard, (std::vector<std::string>{"00000409>00000419"}));

    // A manager with a layout of its own ignores the default.
    Gui::GuiManager::setDefaultKeyboardLayout("00000407");
    Gui::GuiManager::setDefaultKeyboardLayout("00000407");
    EXPECT_EQ(followerHeard, (std::vector<std::string>{"00000409>00000407"}));
    EXPECT_EQ(ownHeard.size(), 1u);
    EXPECT_EQ(follower.getKeyboardLayout(), "00000407");

    // Back to none: told with the default as the new layout.
    own.setKeyboardLayout(std::nullopt);
    own.setKeyboardLayout(std::nullopt);
    EXPECT_EQ(ownHeard, (std::vector<std::string>{"00000409>00000419", "00000419>00000407"}));
    // The system's layout is not touched by any of this.
    EXPECT_EQ(getKeyboardLayout(), "00000409");
}

}  // namespace
