#pragma once
// A game state played on the device through the game-state machine with the
// overlays around it as stand-ins (hidden_objects_scene_doubles.h): the
// font, script, string and font-table managers, the general settings of
// `settings()`, fresh stand-ins and a running main loop.  Shared by the
// hidden-object scene and the guillotine tests.

#include <cstdint>
#include <string>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/game_globals.h"
#include "engine/font_man.h"
#include "game_state_render_fixture.h"
#include "hidden_objects_scene_doubles.h"
#include "test_support/settings_file.h"

// A point of the window in client pixels.
struct Point {
    int32_t x;
    int32_t y;
};

// One colour channel of an ARGB pixel (shift 16 red, 8 green, 0 blue).
inline int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

class SceneDoublesFixture : public GameStateRenderFixture {
protected:
    explicit SceneDoublesFixture(int32_t state) : GameStateRenderFixture(state) {}

    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        FontMan::initialize();
        LuaFsmMan::initialize();
        StringBase::initialize();
        TFonts::Initialize();
        readSettingsFile(settings());
        Doubles() = SceneDoubles();
        gIsEngineRunning = true;
    }
    void TearDown() override
    {
        leaveState();
        gIsEngineRunning = false;
        TFonts::Shutdown();
        StringBase::shutdown();
        LuaFsmMan::shutdown();
        FontMan::shutdown();
        GameStateRenderFixture::TearDown();
    }
    // The general settings read at set-up: episode 1 unless a test says.
    virtual std::string settings() const { return "<game_settings><current_episode value=\"1\"/></game_settings>"; }
};
