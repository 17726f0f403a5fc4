#pragma once
// The setting of the overlay tests (message box, reactive texts): the widget
// tests' setting (a device-less render system whose texture frames keep their
// pixels, the font managers, a sandbox of resources with a font), a quiet
// render window as the game's window, the script and string services, the
// font table, the general settings with voices on, no tutorial queued, shown
// or seen, and a level being played.  Every script handler reports its
// state, event and argument through ShowLogWarning, so a test reads what
// reached the scripts from the log.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/placeholder_log.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/InteractiveObjects/interactive_object_look.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_fixture.h"
#include "test_support/quiet_render_wnd.h"
#include "test_support/settings_file.h"

class OverlayFixture : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        LuaFsmMan::initialize();
        fs.write("fonts/fonts.xml", "<fonts><font name=\"plain\" file=\"fonts/small\" color=\"FF102030\"/></fonts>");
        fs.write("strings.xml", "<strings><t><one text=\"First words\"/><two text=\"Second words\"/></t></strings>");
        readSettingsFile("<game_settings><use_voice value=\"1\"/><current_episode value=\"1\"/></game_settings>");
        StringBase::initialize();
        TFonts::Initialize();
        gRenderWnd = window_.get();
        gIsEngineRunning = true;
        gIsSoundEnabled = true;
        ResetPlaceholderLog();
        // The tutorials live for the process: each test starts as a new player.
        TTutorialView::Reset();
        atState(GameState::Level);
    }
    void TearDown() override
    {
        TTutorialView::Reset();
        if (levelObject_) {
            TInteractiveObjectsView::Shutdown();
            TInteractiveObjectsModel::Free();
        }
        gRenderWnd = nullptr;
        gIsEngineRunning = false;
        gIsSoundEnabled = false;
        TFonts::Shutdown();
        StringBase::shutdown();
        LuaFsmMan::shutdown();
        WidgetFixture::TearDown();
    }

    // An opaque w x h picture at the resource path.
    void opaquePicture(const std::string& path, uint32_t w, uint32_t h)
    {
        std::filesystem::create_directories(std::filesystem::path(fs.real(path)).parent_path());
        ASSERT_TRUE(writeImageFile(fs.real(path), IL_PNG, w, h, [](uint32_t, uint32_t) { return kOpaque; }));
    }

    // The message boxes' list with boxes of the given types, each a 100 x 100
    // picture at (0, 0) with the one button given beside its type.
    void messageBoxes(std::initializer_list<std::pair<const char*, const char*>> boxes)
    {
        opaquePicture("obj/box.png", 100, 100);
        std::string list = "<message_boxes_list>";
        for (const auto& [type, button] : boxes)
            list += std::string("<box type=\"") + type +
                    "\"><bg src=\"obj/box.png\" x=\"0\" y=\"0\" z=\"0\"/><buttons><b id=\"" + button +
                    "\"/></buttons></box>";
        fs.write("gui/messagebox/message_boxes_list.xml", list + "</message_boxes_list>");
        std::string gui = "<gui>";
        for (const auto& [type, button] : boxes)
            gui += std::string("<button id=\"") + button + "\"><view><normal src=\"/obj/box.png\"/></view></button>";
        fs.write("gui/messagebox/buttons.gui", gui + "</gui>");
    }

    // The one object of a one-level object table: a 100 x 100 opaque
    // picture at (100, 100) in the state "idle", shown with the look's cursor
    // kind and draggable flag.  Freed by the fixture.
    void levelObject(int32_t cursorKind, int32_t draggable = 0)
    {
        opaquePicture("obj/box.png", 100, 100);
        TInteractiveObjectsModel::Allocate(1);
        TInteractiveObjectsView::SetCurrentLevel(0);
        TInteractiveObjectsView::Initialize();
        levelObject_ = true;
        TInteractiveObjectModel* model = TInteractiveObjectsModel::GetObject(0, 0);
        model->SetName("box");
        model->SetStateName(0, "idle");
        model->SetCurrentState("idle");
        model->SetPosition(100, 100, 0);
        TInteractiveObjectsView::AttachObject(0, model);
        TInteractiveObjectLook look;
        std::strcpy(look.texturePath, "obj/box");
        look.cursorKind = cursorKind;
        look.draggable = draggable;
        TInteractiveObjectsView::SetObjectLook(0, 0, 0, look);
        TInteractiveObjectsView::Update(0.0, true);
    }

    // The game's current state, as the controllers and views read it.
    static void atState(int32_t state)
    {
        TCorvelModel& model = TCorvelGame::Instance().GetModel();
        model.RequestState(state, 0);
        model.SwitchToRequestedState();
    }
    // The widget of that id in any GUI, or null.
    static Gui::Widget* anyWidget(const char* id)
    {
        for (Gui::GuiManager* manager : Gui::GuiManager::managers)
            if (Gui::Widget* widget = manager->getRootWidget().findChild(Gui::WidgetId(id), true))
                return widget;
        return nullptr;
    }

    // A script whose states each report every event named, with its first
    // argument, as "<state> <event> [<argument>]" (after running the code of
    // the entry of `extra` for that state and event, when there is one).
    struct Handler {
        std::string state;
        std::string event;
        std::string code;
    };
    void recorder(const std::string& path, const std::vector<std::string>& states,
                  const std::vector<std::string>& events, const std::vector<Handler>& extra = {})
    {
        std::string text = "function ignore(value) end\n";
        for (const std::string& state : states) {
            text += "---" + state + "\n";
            for (const std::string& event : events) {
                std::string code;
                for (const Handler& handler : extra)
                    if (handler.state == state && handler.event == event)
                        code = handler.code;
                text += "function " + event + "(a)\n  ShowLogWarning('" + state + " " + event + " [' .. a .. ']')\n  " +
                        code + "\nend\n";
            }
        }
        fs.write(path, text);
    }

    // The script reports, in order, without the log's decoration.
    std::vector<std::string> reports() const
    {
        std::vector<std::string> out;
        const std::string prefix = "ShowLogWarning: \"";
        for (const LoggedLine& line : log.lines())
            if (line.text.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line.text.substr(prefix.size(), line.text.size() - prefix.size() - 1));
        return out;
    }
    void clearReports() { log.clear(); }

    IntrusivePtr<QuietRenderWnd> window_{new QuietRenderWnd()};
    bool levelObject_ = false;
};
