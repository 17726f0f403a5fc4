// The options panel over a device-less render system: what opening it sets,
// the sliders and check boxes, applying and saving the options with their
// defaults, a desktop lower than the window, and the close and exit buttons.
// The sound player runs on OpenAL Soft's loopback device; the window is a
// desktop window on SDL's display-less driver.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/slider.h"
#include "engine_win32/test_window.h"
#include "loopback_sound_player.h"
#include "overlay_fixture.h"
#include "platform/win32/win32.h"
#include "save_folder.h"
#include "sound_al/loopback.h"

namespace {

// The desktop window of the game, recording what the panel does to its
// aspect ratio.
class AspectWnd : public TestWin32Wnd {
public:
    // The height of 768 matters to the test with a lowered desktop, whose work area of 700 pixels
    // cannot hold this window.
    AspectWnd() : TestWin32Wnd(L"Options", 0, 0, 1024, 768) {}
    // Setting and resetting go into one list, a reset as 0.0, so a test can compare the order and
    // the number of calls in one go: wide screen on and then off reads {1.3333334, 0}.
    void setAspectRatio(float ratio) override { aspects.push_back(ratio); }
    void resetAspectRatio() override { aspects.push_back(0.0f); }
    std::vector<float> aspects;
};

const char* const kLayout =
    "<gui>"
    "<slider id=\"music_volume\"><view><normal src=\"../knob.png\"/></view>"
    "<slideline><start x=\"100\" y=\"100\"/><end x=\"300\" y=\"100\"/></slideline></slider>"
    "<slider id=\"environment_volume\"><view><normal src=\"../knob.png\"/></view>"
    "<slideline><start x=\"100\" y=\"150\"/><end x=\"300\" y=\"150\"/></slideline></slider>"
    "<slider id=\"sfx_voice_volume\"><view><normal src=\"../knob.png\"/></view>"
    "<slideline><start x=\"100\" y=\"200\"/><end x=\"300\" y=\"200\"/></slideline></slider>"
    "<checkbox id=\"full_screen\"><position x=\"100\" y=\"250\"/><view><normal src=\"../box.png\"/></view></checkbox>"
    "<checkbox id=\"wide_screen\"><position x=\"100\" y=\"300\"/><view><normal src=\"../box.png\"/></view></checkbox>"
    "<image id=\"in_game_menu_exit_back\"><position x=\"100\" y=\"350\"/><file src=\"../plate.png\"/></image>"
    "<button id=\"in_game_menu_exit\"><position x=\"100\" y=\"350\"/><view><normal src=\"../button.png\"/></view></button>"
    "<button id=\"in_game_menu_cancel\"><position x=\"300\" y=\"350\"/><view><normal src=\"../button.png\"/></view></button>"
    "</gui>";

// In the order in which the options file must list them; the close test searches forward through
// the text with this array.
const char* const kOptionKeys[] = {"music_volume", "environment_volume", "sfx_voice_volume", "full_screen",
                                   "wide_screen"};

// Holds the window, the sound player and the shortcuts to the panel. Widgets are driven through
// the manager's notifications rather than pointer events, except in the last test.
class OptionsViewTest : public OverlayFixture {
protected:
    // Has to be set before the first window exists. The window is a member created with the
    // fixture object, so SetUp would already be too late.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    // The pictures, the layout, the window and the sound player are all in place before the panel
    // is initialized.
    void SetUp() override
    {
        OverlayFixture::SetUp();
        solid("knob", 20, 20);
        solid("box", 24, 24);
        solid("plate", 120, 40);
        solid("button", 100, 30);
        fs.write("gui/options/base.gui", kLayout);
        fs.write("sfx/sfx_click_idle.ogg", toneOgg(0.2, 440.0));
        // The order counts: 1024 x 768 is index 0, which the check box test expects as the
        // full-screen mode without wide-screen support.
        system().modes = {{1024, 768}, {1920, 1080}};
        system().addWindow(wnd_.get());
        gRenderWnd = wnd_.get();
        sound_.start(std::make_unique<LoopbackOpener>());
        ASSERT_TRUE(gIsSoundEnabled);
        TOptionsView::Initialize();
        TOptionsView::ReadDesktopSize();
    }
    // The panel goes down first, while the sound player, the window and the base fixture are still
    // there. The work area override and the full-screen window are cleared so that neither carries
    // over into a later test.
    void TearDown() override
    {
        TOptionsView::Shutdown();
        platformSetWorkAreaForTest(nullptr);
        sound_.stop();
        system().fullscreenWindow = nullptr;
        OverlayFixture::TearDown();
    }

    // The cast is unchecked: it relies on the base fixture having installed a TestRenderSystem.
    static TestRenderSystem& system() { return *static_cast<TestRenderSystem*>(RenderSystem::instance()); }
    // Null when the widget is of another kind. Most callers use the result directly, so a wrong id
    // or kind crashes the test instead of failing an expectation.
    template <class Kind>
    static Kind* panel(const char* id)
    {
        return dynamic_cast<Kind*>(anyWidget(id));
    }
    // Searches the managers in order and takes the first whose widget tree holds the id. An
    // unknown id records a failure and yields the first manager, so the caller still has a valid
    // reference and the test runs on.
    static Gui::GuiManager& managerOf(const char* id)
    {
        for (Gui::GuiManager* manager : Gui::GuiManager::managers)
            if (manager->getRootWidget().findChild(Gui::WidgetId(id), true))
                return *manager;
        ADD_FAILURE() << id;
        return *Gui::GuiManager::managers.front();
    }
    // A slider moved to the value, as dragging its knob does.
    static void drag(const char* id, float value)
    {
        // The value comes first: the notification carries just the id, so the panel's reaction has
        // to read the new value from the slider.
        panel<Gui::Slider>(id)->setValue(value);
        managerOf(id).notifyChanged(Gui::WidgetId(id));
    }
    // A check box clicked: its value toggles, then the click is reported.
    static void click(const char* id)
    {
        // The toggle comes before the report so that the reaction sees the new state. For an id
        // that is no check box the cast gives null and the click alone is reported.
        if (Gui::CheckBox* box = panel<Gui::CheckBox>(id))
            box->setChecked(!box->isChecked());
        managerOf(id).notifyClick(Gui::WidgetId(id));
    }
    // Goes straight to the sound player, past the sliders. There are four volumes but three
    // sliders, since the environment slider drives both ambient and effects.
    static void setVolumes(float music, float ambient, float sfx, float voice)
    {
        TSoundPlayer::SetMusicVolume(music);
        TSoundPlayer::SetAmbientVolume(ambient);
        TSoundPlayer::SetSfxVolume(sfx);
        TSoundPlayer::SetVoiceVolume(voice);
    }
    static void expectVolumes(float music, float ambient, float sfx, float voice)
    {
        EXPECT_FLOAT_EQ(TSoundPlayer::GetMusicVolume(), music);
        EXPECT_FLOAT_EQ(TSoundPlayer::GetAmbientVolume(), ambient);
        EXPECT_FLOAT_EQ(TSoundPlayer::GetSfxVolume(), sfx);
        EXPECT_FLOAT_EQ(TSoundPlayer::GetVoiceVolume(), voice);
    }
    // In full screen as the render system reports it.
    void enterFullScreen() { system().fullscreenWindow = wnd_.get(); }
    // The pending mode switch applied; whether the window is in full screen.
    bool applySwitch()
    {
        // The render system carries out a requested mode change in its update, so a click on "full
        // screen" shows no effect on the window before this call.
        system().update(0.0);
        return system().getFullscreenWindow() == wnd_.get();
    }
    // The options file of the profile with these option elements.
    void optionsFile(const SaveFolder& folder, const std::string& elements)
    {
        // Writes and reads the file but applies nothing; the test does that itself with
        // LoadOptions or ApplyLoadedOptions. A failed assertion here leaves this helper, not the
        // calling test.
        SaveFolder::write(folder.optionsPath(), "<options>" + elements + "</options>");
        ASSERT_TRUE(TSaveLoadView::LoadOptionsFile());
    }

    // The test keeps its own reference, through which it reads the recorded aspect ratios.
    IntrusivePtr<AspectWnd> wnd_{new AspectWnd()};
    LoopbackSoundPlayer sound_;
};

TEST_F(OptionsViewTest, ShowingThePanelSetsItsWidgetsWithoutAnyReaction)
{
    struct Case {
        bool fromMainMenu;
        bool fullScreen;
    };
    // The two cases give each flag both of its values: the exit button and its plate follow the
    // first, the wide-screen box the second.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.fromMainMenu ? "main menu, windowed" : "in play, full screen");
        system().fullscreenWindow = c.fullScreen ? wnd_.get() : nullptr;
        // Ambient and effects differ on purpose: had the environment slider reacted to being set
        // to 0.4, the effects would have dropped from 0.9 to 0.4. The third slider shows the
        // voice, 0.6, and not the effects.
        setVolumes(0.3f, 0.4f, 0.9f, 0.6f);
        TOptionsView::Show(c.fromMainMenu);
        TOptionsView::Update(0.1);
        EXPECT_EQ(TOptionsView::IsShown(), 1);
        EXPECT_FLOAT_EQ(panel<Gui::Slider>("music_volume")->getValue(), 0.3f);
        EXPECT_FLOAT_EQ(panel<Gui::Slider>("environment_volume")->getValue(), 0.4f);
        EXPECT_FLOAT_EQ(panel<Gui::Slider>("sfx_voice_volume")->getValue(), 0.6f);
        // The environment slider's reaction would have set the effects too.
        expectVolumes(0.3f, 0.4f, 0.9f, 0.6f);
        EXPECT_EQ(panel<Gui::CheckBox>("full_screen")->isChecked(), c.fullScreen);
        EXPECT_EQ(panel<Gui::CheckBox>("wide_screen")->isEnabled(), c.fullScreen);
        EXPECT_TRUE(panel<Gui::CheckBox>("full_screen")->isEnabled());
        EXPECT_EQ(panel<Gui::Button>("in_game_menu_exit")->isVisible(), !c.fromMainMenu);
        EXPECT_EQ(panel<Gui::Button>("in_game_menu_exit")->isEnabled(), !c.fromMainMenu);
        EXPECT_EQ(anyWidget("in_game_menu_exit_back")->isVisible(), !c.fromMainMenu);
        // Setting the widgets must neither play the click sound nor ask for a mode switch, as a
        // click by the player would.
        EXPECT_EQ(TSoundPlayer::GetSfxCount(), 0u);
        EXPECT_FALSE(system().hasPendingFullscreenChange());
    }
}

TEST_F(OptionsViewTest, SlidersSetTheirVolumesAndTheVoiceAtMostOne)
{
    TOptionsView::Show(false);
    // Set after the panel is shown, so the sliders do not stand at these values. A drag must
    // therefore change its own volumes and leave the others at 0.5.
    setVolumes(0.5f, 0.5f, 0.5f, 0.5f);
    drag("music_volume", 0.2f);
    expectVolumes(0.2f, 0.5f, 0.5f, 0.5f);
    // One slider, two volumes: ambient and effects both go to 0.35.
    drag("environment_volume", 0.35f);
    expectVolumes(0.2f, 0.35f, 0.35f, 0.5f);
    // Beyond the top of the range: 1.3 must arrive at the player as 1.0.
    drag("sfx_voice_volume", 1.3f);
    expectVolumes(0.2f, 0.35f, 0.35f, 1.0f);
    // Letting a knob go plays the click.
    ASSERT_EQ(TSoundPlayer::FindSfx("SFX/sfx_click_idle"), nullptr);
    managerOf("music_volume").notifyClick(Gui::WidgetId("music_volume"));
    EXPECT_NE(TSoundPlayer::FindSfx("SFX/sfx_click_idle"), nullptr);
}

TEST_F(OptionsViewTest, FirstStartDefaultsOnlyWithoutProfiles)
{
    SaveFolder folder(SaveFolder::Profile::None);
    ASSERT_EQ(TProfilesScreenView::GetProfilesQuantity(), 0);
    // The start reads the options file, here none.
    ASSERT_FALSE(TSaveLoadView::LoadOptionsFile());
    // No options file loaded and no profiles: together these select the first-start defaults.
    ASSERT_FALSE(TSaveLoadView::IsOptionsFileLoaded());
    // Differs from every default, so a volume left unset would show.
    setVolumes(0.1f, 0.1f, 0.1f, 0.1f);
    TOptionsView::LoadOptions();
    expectVolumes(0.45f, 0.65f, 0.75f, 0.75f);
    // A single reset and no ratio set: wide-screen support starts switched off.
    EXPECT_EQ(wnd_->aspects, std::vector<float>{0.0f});
    EXPECT_TRUE(applySwitch()) << "the first start runs in full screen";
    TOptionsView::Show(false);
    EXPECT_FLOAT_EQ(panel<Gui::Slider>("environment_volume")->getValue(), 0.65f);
    EXPECT_TRUE(panel<Gui::CheckBox>("full_screen")->isChecked());
    EXPECT_FALSE(panel<Gui::CheckBox>("wide_screen")->isChecked());

    // With a profile but no options file nothing changes.
    TProfilesScreenView::SetProfilesQuantity(1);
    // The first half left the window in full screen. Back in a window with the record emptied, any
    // change made by the second LoadOptions would show.
    system().fullscreenWindow = nullptr;
    wnd_->aspects.clear();
    setVolumes(0.1f, 0.2f, 0.3f, 0.4f);
    TOptionsView::LoadOptions();
    expectVolumes(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_TRUE(wnd_->aspects.empty());
    EXPECT_FALSE(system().hasPendingFullscreenChange());
}

// The stored file is not written over: it is kept aside and the profile
// starts from the first-start values, which the exit then writes.
TEST_F(OptionsViewTest, AnUnreadableOptionsFileIsKeptAsideAndTheDefaultsApply)
{
    SaveFolder folder;
    // Cut off inside the first tag, so it cannot be parsed.
    SaveFolder::write(folder.optionsPath(), "<options><music_volume value=\"0.3\"");
    EXPECT_FALSE(TSaveLoadView::LoadOptionsFile());
    EXPECT_EQ(SaveFolder::read(folder.optionsPath() + ".damaged"), "<options><music_volume value=\"0.3\"");
    // None of these equals a default, which shows that the 0.45, 0.65, 0.75 and 0.75 below come
    // from LoadOptions.
    setVolumes(1.0f, 1.0f, 1.0f, 1.0f);
    TOptionsView::LoadOptions();
    expectVolumes(0.45f, 0.65f, 0.75f, 0.75f);
    // Saving takes two steps: SaveOptions gathers the current settings, SaveOptionsFile writes
    // them out.
    TOptionsView::SaveOptions();
    ASSERT_TRUE(TSaveLoadView::SaveOptionsFile());
    EXPECT_NE(SaveFolder::read(folder.optionsPath()).find("<music_volume value=\"0.450000\""), std::string::npos);

    // A second damaged file does not replace the first one kept.
    SaveFolder::write(folder.optionsPath(), "garbage");
    EXPECT_FALSE(TSaveLoadView::LoadOptionsFile());
    // The name ending in ".damaged" is taken, so the next one gets a number.
    EXPECT_EQ(SaveFolder::read(folder.optionsPath() + ".damaged.1"), "garbage");
    EXPECT_EQ(SaveFolder::read(folder.optionsPath() + ".damaged"), "<options><music_volume value=\"0.3\"");
}

TEST_F(OptionsViewTest, LoadedOptionsApplyAndSwitchTheWindowModeAtOnce)
{
    SaveFolder folder;
    optionsFile(folder, "<music_volume value=\"0.1\"/><environment_volume value=\"0.2\"/>"
                        "<sfx_voice_volume value=\"0.3\"/><full_screen value=\"1.000000\"/>"
                        "<wide_screen value=\"1.000000\"/>");
    TOptionsView::LoadOptions();
    // The file has one value for the environment, 0.2, which goes to ambient and effects alike.
    expectVolumes(0.1f, 0.2f, 0.2f, 0.3f);
    // 4:3 as a float, the shape the picture keeps when wide-screen support is on.
    EXPECT_EQ(wnd_->aspects, std::vector<float>{1.3333334f});
    EXPECT_EQ(system().getFullscreenWindow(), wnd_.get()) << "switched without waiting for a frame";

    optionsFile(folder, "<music_volume value=\"0.1\"/><environment_volume value=\"0.2\"/>"
                        "<sfx_voice_volume value=\"0.3\"/><full_screen value=\"0\"/><wide_screen value=\"0\"/>");
    TOptionsView::LoadOptions();
    EXPECT_EQ(system().getFullscreenWindow(), nullptr);
    // The record still holds the ratio of the first load, so the last entry is the one that
    // counts: the reset.
    EXPECT_EQ(wnd_->aspects.back(), 0.0f);
}

// An options file lacking an option or holding values out of range: what it
// has applies, a missing option keeps its first-start value, volumes stay
// within 0 .. 1, and nothing is thrown out of the start-up.
TEST_F(OptionsViewTest, IncompleteOrOutOfRangeOptionsApplyWhatTheyCan)
{
    // The environment value is expected for ambient and effects both; an aspect of 0 stands for a
    // reset.
    struct Case {
        const char* elements;
        float music, environment, voice;
        bool fullScreen;
        float aspect;
    };
    // In turn: music missing; 1.7 and -0.5 cut to 1 and 0, with a voice element that has no value;
    // both window options missing, which gives full screen without wide screen; an empty file; and
    // volumes that are not numbers, treated like missing ones.
    const Case cases[] = {
        {"<environment_volume value=\"0.2\"/><sfx_voice_volume value=\"0.3\"/><full_screen value=\"0\"/>"
         "<wide_screen value=\"1\"/>",
         0.45f, 0.2f, 0.3f, false, 1.3333334f},
        {"<music_volume value=\"1.7\"/><environment_volume value=\"-0.5\"/><sfx_voice_volume/>"
         "<full_screen value=\"0\"/><wide_screen value=\"0\"/>",
         1.0f, 0.0f, 0.75f, false, 0.0f},
        {"<music_volume value=\"0.5\"/><environment_volume value=\"0.5\"/><sfx_voice_volume value=\"0.5\"/>",
         0.5f, 0.5f, 0.5f, true, 0.0f},
        {"", 0.45f, 0.65f, 0.75f, true, 0.0f},
        {"<music_volume value=\"nan\"/><environment_volume value=\"NAN\"/><sfx_voice_volume value=\"-nan\"/>",
         0.45f, 0.65f, 0.75f, true, 0.0f},
    };
    SaveFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        // Cases that end in full screen would otherwise hide whether the next one switches by
        // itself.
        system().fullscreenWindow = nullptr;
        wnd_->aspects.clear();
        optionsFile(folder, c.elements);
        log.clear();
        TSaveLoadView::ApplyLoadedOptions();
        EXPECT_FALSE(log.contains("TSaveLoadView::ApplyLoadedOptions:"));
        // For a loaded but empty file the effects follow the environment default, 0.65, unlike the
        // first start without a file, where they get 0.75.
        expectVolumes(c.music, c.environment, c.environment, c.voice);
        EXPECT_EQ(system().getFullscreenWindow() == wnd_.get(), c.fullScreen);
        // Equality with a one-element list also demands exactly one call per case.
        EXPECT_EQ(wnd_->aspects, std::vector<float>{c.aspect});
    }
}

TEST_F(OptionsViewTest, ADesktopLowerThanTheWindowForcesFullScreenAndKeepsTheStoredChoice)
{
    SaveFolder folder;
    // 700 pixels high against the window's 768.
    const RECT area{0, 0, 1024, 700};
    platformSetWorkAreaForTest(&area);
    // SetUp has already read the desktop size, so the lowered work area counts only after a second
    // reading.
    TOptionsView::ReadDesktopSize();
    optionsFile(folder, "<music_volume value=\"0.1\"/><environment_volume value=\"0.2\"/>"
                        "<sfx_voice_volume value=\"0.3\"/><full_screen value=\"0\"/><wide_screen value=\"0\"/>");
    TOptionsView::LoadOptions();
    EXPECT_EQ(system().getFullscreenWindow(), wnd_.get());
    TOptionsView::Show(true);
    // The box shows the mode in force but cannot be changed, since a window would not fit.
    EXPECT_FALSE(panel<Gui::CheckBox>("full_screen")->isEnabled());
    EXPECT_TRUE(panel<Gui::CheckBox>("full_screen")->isChecked());

    TOptionsView::SaveOptions();
    ASSERT_TRUE(TSaveLoadView::SaveOptionsFile());
    // What is written is the player's stored 0, not the forced full screen, so a higher desktop
    // later gets the window back.
    EXPECT_NE(SaveFolder::read(folder.optionsPath()).find("<full_screen value=\"0.000000\""), std::string::npos)
        << SaveFolder::read(folder.optionsPath());
}

TEST_F(OptionsViewTest, CheckBoxesSwitchTheWindowModeAndTheAspectRatio)
{
    TOptionsView::Show(false);
    // Windowed: full screen is asked for the next frame, for the 1024 x 768
    // mode without wide-screen support.
    click("full_screen");
    EXPECT_TRUE(system().hasPendingFullscreenChange());
    EXPECT_TRUE(panel<Gui::CheckBox>("wide_screen")->isEnabled());
    EXPECT_EQ(TOptionsView::GetDisplayModeIndex(false), 0);
    // With wide-screen support the desktop's own mode is used, and the picture is kept at 4:3
    // inside it.
    EXPECT_EQ(TOptionsView::GetDisplayModeIndex(true), system().getDefaultDisplayModeIndex());
    EXPECT_TRUE(applySwitch());
    click("full_screen");
    // The wide-screen box follows the tick at once, before the window has left full screen.
    EXPECT_FALSE(panel<Gui::CheckBox>("wide_screen")->isEnabled());
    EXPECT_FALSE(applySwitch());

    // In a window wide-screen support only sets the aspect ratio.
    click("wide_screen");
    // On and off again. The box is disabled in a window, but the helper reports the click directly
    // to the manager. The two entries expected next also show that the full-screen clicks above
    // left the aspect ratio alone.
    click("wide_screen");
    EXPECT_EQ(wnd_->aspects, (std::vector<float>{1.3333334f, 0.0f}));
    EXPECT_TRUE(log.contains("TOptionsView::OnClickWide() turn on wide support", 3));
    EXPECT_TRUE(log.contains("TOptionsView::OnClickWide() turn off wide support", 3));
    EXPECT_FALSE(log.contains("TOptionsView::OnClickWide() reset device"));
    // Only the Direct3D window can be reset in full screen.
    enterFullScreen();
    // The handler is called directly so that its exception reaches the expectation. In full screen
    // it casts the window to the Direct3D type, which this test window is not.
    panel<Gui::CheckBox>("wide_screen")->setChecked(true);
    EXPECT_THROW(TOptionsView::OnClickWide(), std::bad_cast);
}

TEST_F(OptionsViewTest, CloseWritesTheOptionsAndExitOnlyAsksForTheSaveState)
{
    SaveFolder folder;
    // Showing the panel copies these to the sliders, and closing writes them: 0.25 must come back
    // as "0.250000".
    setVolumes(0.25f, 0.5f, 0.5f, 0.75f);
    TOptionsView::Show(false);
    managerOf("in_game_menu_cancel").notifyClick(Gui::WidgetId("in_game_menu_cancel"));
    EXPECT_EQ(TOptionsView::IsShown(), 0);
    const std::string written = SaveFolder::read(folder.optionsPath());
    size_t at = 0;
    for (const char* key : kOptionKeys) {
        // Each search starts where the previous key was found, so a key written too early is not
        // found and fails the test.
        const size_t next = written.find(std::string("<") + key + " value=", at);
        ASSERT_NE(next, std::string::npos) << key << " in order in " << written;
        at = next;
    }
    EXPECT_NE(written.find("<music_volume value=\"0.250000\""), std::string::npos);
    EXPECT_NE(written.find("<sfx_voice_volume value=\"0.750000\""), std::string::npos);
    EXPECT_NE(written.find("<full_screen value=\"0.000000\""), std::string::npos);

    // Removed so that its absence further down proves that the exit button did not write it.
    std::remove(folder.optionsPath().c_str());
    TOptionsView::Show(false);
    managerOf("in_game_menu_exit").notifyClick(Gui::WidgetId("in_game_menu_exit"));
    EXPECT_EQ(TOptionsView::IsShown(), 0);
    EXPECT_TRUE(TOptionsView::WasExitClicked());
    EXPECT_TRUE(log.contains("EXIT TO MAIN MENU CLICK", 3));
    EXPECT_EQ(TCorvelGame::Instance().GetModel().GetRequestedState(), GameState::MessageBoxSave);
    // Leaving is just a request for the save message box; no reload is asked for along with it.
    EXPECT_EQ(TCorvelGame::Instance().GetModel().IsReloadRequested(), 0);
    EXPECT_FALSE(std::ifstream(folder.optionsPath()).good()) << "the save state writes the options";
    // The exit mark outlives the closing of the panel and stays until it is reset explicitly.
    TOptionsView::ResetExitClicked();
    EXPECT_FALSE(TOptionsView::WasExitClicked());
}

TEST_F(OptionsViewTest, APointerClickPassedInReachesThePanelsButtons)
{
    SaveFolder folder(SaveFolder::Profile::None);
    TOptionsView::Show(false);
    TOptionsView::Update(0.0);
    // A press and a release on the close button (at 300, 350).
    TOptionsView::SetInput(0, 310, 360);
    TOptionsView::Update(0.0);
    // The press alone must not close the panel; the button acts on the release at the same point.
    EXPECT_EQ(TOptionsView::IsShown(), 1);
    TOptionsView::SetInput(1, 310, 360);
    TOptionsView::Update(0.0);
    EXPECT_EQ(TOptionsView::IsShown(), 0);
}

}  // namespace
