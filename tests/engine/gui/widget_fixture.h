#pragma once
// The setting of the widget tests: a device-less render system whose
// texture frames keep their pixels, the font, animation and animation-set
// managers, hit masks made as pictures load, and a layout file read into a
// GUI manager of 1024 x 768 from a sandbox holding the fonts and pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/font_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/scene_test_fixture.h"
#include "engine/texture_mask.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

class WidgetFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kOpaque = 0xFF3080C0u;
    static constexpr uint32_t kClear = 0x00000000u;

    void SetUp() override
    {
        ASSERT_TRUE(fs.ok());
        RenderSystem::setInstance(&system_);
        MaterialMan::instance()->setDefaultResource(new SceneTestMaterial("engine/materials/default"));
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        FontMan::initialize();
        AnimationMan::initialize();
        AnimationSetMan::initialize();
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        std::ifstream in(std::string(source ? source : ".") + "/content/fonts/dejavusans.ttf", std::ios::binary);
        std::ostringstream face;
        face << in.rdbuf();
        ASSERT_GT(face.str().size(), 1000u);
        fs.write("fonts/face.ttf", face.str());
        fs.write("fonts/small.font", "<font><ttf size=\"16\" src=\"face.ttf\"/></font>");
    }
    void TearDown() override
    {
        gui.reset();
        AnimationSetMan::shutdown();
        AnimationMan::shutdown();
        FontMan::shutdown();
        TextureMan::instance()->detachILLoadCallback(TextureMaskMan::instance());
    }

    // A w x h picture at "gui/<name>.png", colour(x, y) as 0xAARRGGBB.
    template <class Colour>
    void picture(const std::string& name, uint32_t w, uint32_t h, Colour colour)
    {
        std::filesystem::create_directories(fs.real("gui"));
        ASSERT_TRUE(writeImageFile(fs.real("gui/" + name + ".png"), IL_PNG, w, h, colour));
    }
    void solid(const std::string& name, uint32_t w, uint32_t h)
    {
        picture(name, w, h, [](uint32_t, uint32_t) { return kOpaque; });
    }
    // An animation set "anims/<name>.animset" fading the alpha over `seconds`.
    void fadeSet(const std::string& name, double seconds)
    {
        fs.write("anims/" + name + ".animset",
                 "<animation_set><animation applier=\"alpha\" priority=\"0\" weight=\"1\" start=\"0\" looped=\"0\" type=\"keys\"><keys type=\"float\"><float>"
                 "<key time=\"0\">1</key><key time=\"" + std::to_string(seconds) +
                     "\">0</key></float></keys></animation></animation_set>");
    }

    // Reads the widgets of the layout (the children of "gui") into a new
    // manager.
    Gui::GuiManager& load(const std::string& widgets)
    {
        fs.write("gui/layout.xml", "<gui>" + widgets + "</gui>");
        gui.reset(Gui::GuiManager::loadLayout(1024, 768, "gui", "gui/layout.xml"));
        return *gui;
    }
    template <class Kind = Gui::Widget>
    Kind* find(const char* id)
    {
        Gui::Widget* widget = gui->getRootWidget().findChild(Gui::WidgetId(id), false);
        return dynamic_cast<Kind*>(widget);
    }
    // A manager without layout, for widgets made in code.
    Gui::GuiManager& empty()
    {
        gui.reset(new Gui::GuiManager("gui", 1024, 768));
        return *gui;
    }
    void update(int frames = 1, double dt = 0.0)
    {
        for (int i = 0; i < frames; ++i)
            gui->update(dt);
    }
    // Whether the layout load failed with the GUI exception of that class.
    bool failedWith(const char* exceptionClass) const
    {
        return log.contains(std::string("load failed (Gui::") + exceptionClass + " caught)", 3);
    }
    bool loadFailed() const { return log.contains("GuiManager::loadLayout(): load failed"); }
    // How many reports contain the text.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const LoggedLine& line : log.lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }

    PhysFsSandbox fs;
    LogCapture log;
    std::unique_ptr<Gui::GuiManager> gui;

private:
    MeshFrameRenderSystem system_;
};
