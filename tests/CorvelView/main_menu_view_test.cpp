// The main menu and the profiles screen over the sample content on a
// device-less render system: the first profile made in the create dialog
// with typed names, the profiles list with its labels, slots and dialogs,
// the menu's layouts, buttons and background effects by episode and
// settings.  Each test has a user data folder of its own.

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdio>
#include <functional>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/main_menu_controller.h"
#include "CorvelController/GameStates/message_box_controller.h"
#include "CorvelController/GameStates/profiles_screen_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/MessageBox/message_box_content.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/SaveLoadView/player_files.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/core.h"
#include "engine/gui/button.h"
#include "engine/gui/edit_box.h"
#include "engine/gui/label.h"
#include "engine/scene_node.h"
#include "engine/scene_ortho.h"
#include "particle/particle_system_component.h"
#include "platform/win32/win32.h"
#include "overlay_fixture.h"
#include "save_folder.h"

namespace {

const char* const kStrings =
    "<strings><profiles><empty text=\"- empty -\"/></profiles></strings>";

const char* const kSettings =
    "<game_settings><use_save value=\"1\"/><use_voice value=\"1\"/><use_episodes_button value=\"1\"/>"
    "<current_episode value=\"1\"/></game_settings>";

class MainMenuViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
        fs.write("strings.xml", kStrings);
        StringBase::instance()->parse();
        folder.useSettings(kSettings);
        // As the game's start-up does; an earlier test's exit click and
        // episode end were another run of the game.
        Core::instance().restart();
        TGameParameters::Clear();
        TProfilesScreenView::CreateProfileFolders();
    }
    void TearDown() override
    {
        leave();
        OverlayFixture::TearDown();
    }

    // The main menu entered from `previous`, as its state's enter does.
    void enter(int32_t previous)
    {
        leave();
        atState(previous);
        atState(GameState::MainMenu);
        TProfilesScreenView::Initialize();
        TMainMenuView::Initialize(model());
        entered_ = true;
    }
    void leave()
    {
        if (!entered_)
            return;
        TProfilesScreenView::Shutdown();
        TMainMenuView::Shutdown();
        entered_ = false;
    }
    // Episode n's locations list: its content, as far as the menu asks.
    void withContentOf(int episode)
    {
        fs.write("episode0" + std::to_string(episode) + "/locations/locationslist.xml", "<locations_list/>");
    }
    // One frame of the menu state: the profiles controller, then the views.
    void frame()
    {
        TProfilesScreenController::Update(model(), TCorvelGame::Instance().GetView());
        TOptionsView::Update(0.02);
        TProfilesScreenView::Update(0.02);
        TMainMenuView::Update(model(), 0.02);
    }
    // Types each character in a frame of its own, as the window delivers them.
    void type(const std::string& text)
    {
        for (char c : text) {
            TInputListener::Instance().onChar(*window_, static_cast<unsigned char>(c));
            frame();
        }
    }
    // A press and a release of the left button at the point, a frame each.
    void clickAt(int x, int y)
    {
        window_->onSize(1024, 768);
        window_->notifyMouseMove(uint32_t(x), uint32_t(y));
        TInputListener::Instance().onLeftButtonDown(*window_, uint32_t(x), uint32_t(y));
        frame();
        TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(x), uint32_t(y));
        frame();
    }
    void pressEscape()
    {
        TInputListener::Instance().onKeyDown(*window_, 27);
        TInputListener::Instance().onKeyUp(*window_, 27);
        frame();
    }
    static std::string note()
    {
        auto* label = in<Gui::Label>("profile_create", "profile_create_note");
        return label ? platformToUtf8(label->getWideText()) : "?";
    }
    static TCorvelModel& model() { return TCorvelGame::Instance().GetModel(); }
    template <class Kind>
    static Kind* find(const char* id)
    {
        return dynamic_cast<Kind*>(anyWidget(id));
    }
    // The widget of the profiles screen's GUI named `scene`.
    template <class Kind>
    static Kind* in(const char* scene, const std::string& id)
    {
        for (Gui::GuiManager* manager : Gui::GuiManager::managers)
            if (manager->getScene().getName() == scene)
                return dynamic_cast<Kind*>(manager->getRootWidget().findChild(Gui::WidgetId(id), true));
        return nullptr;
    }
    static void click(const char* scene, const std::string& id)
    {
        for (Gui::GuiManager* manager : Gui::GuiManager::managers)
            if (manager->getScene().getName() == scene)
                manager->notifyClick(Gui::WidgetId(id));
    }
    static std::string typedName()
    {
        auto* box = in<Gui::EditBox>("profile_create", "edit_name");
        return box ? platformToUtf8(box->getText()) : "?";
    }
    static bool enabled(const char* scene, const std::string& id)
    {
        auto* button = in<Gui::Button>(scene, id);
        return button && button->isEnabled();
    }
    static bool shown(const char* scene, const std::string& id)
    {
        auto* widget = in<Gui::Widget>(scene, id);
        return widget && widget->isVisible();
    }
    // The particle effects hung on the layer's node.
    static size_t effectsOn(const char* id)
    {
        auto* widget = find<Gui::Widget>(id);
        SceneNode* node = widget ? widget->getSceneNode() : nullptr;
        size_t count = 0;
        for (size_t i = 0; node && i < node->getNumComponents(); ++i)
            count += dynamic_cast<ParticleMesh::Component*>(node->getComponent(i)) != nullptr;
        return count;
    }
    std::string listFile() const { return folder.path() + "/data/Gloamwick Shared/profiles_list.xml"; }
    // The message boxes' list with boxes of the given types, each on the
    // round background with the one button given beside its type.
    void roundBoxes(std::initializer_list<std::pair<const char*, const char*>> boxes)
    {
        std::string list = "<message_boxes_list>";
        for (const auto& [type, button] : boxes)
            list += std::string("<box type=\"") + type +
                    "\"><background src=\"gui/messagebox/round_bg.png\" x=\"352\" y=\"304\" z=\"0\"/>"
                    "<buttons><button id=\"" + button + "\"/></buttons></box>";
        fs.write("gui/messagebox/message_boxes_list.xml", list + "</message_boxes_list>");
    }

    void writeList(const std::string& profiles, const std::string& last) const
    {
        platformCreateFolders(folder.path() + "/data/Gloamwick Shared");
        SaveFolder::write(listFile(), "<profiles_list>" + profiles + "<last_profile name=\"" + last +
                                          "\"/></profiles_list>");
    }
    static std::string profile(const std::string& name, int slot)
    {
        return "<profile name=\"" + name + "\" slot_number=\"" + std::to_string(slot) +
               "\" last_episode=\"1\" is_episode1_done=\"0\" is_episode2_done=\"0\" is_episode3_done=\"0\""
               " is_episode4_done=\"0\"/>";
    }

    SaveFolder folder{SaveFolder::Profile::None};
    bool entered_ = false;
};

TEST_F(MainMenuViewTest, AFirstStartMakesTheFirstProfileInTheCreateDialog)
{
    enter(GameState::Startup);
    ASSERT_EQ(TProfilesScreenView::IsCreateDialogShown(), 1);
    frame();
    EXPECT_FALSE(enabled("profile_create", "close_profile_create")) << "the first profile could be skipped";
    EXPECT_FALSE(enabled("profile_create", "create_profile"));
    // Letters, digits and spaces, at most ten bytes; backspace takes one back.
    type("Ann-e!");
    EXPECT_EQ(typedName(), "Anne");
    EXPECT_TRUE(enabled("profile_create", "create_profile"));
    type("\b 12345678");
    EXPECT_EQ(typedName(), "Ann 123456");
    log.clear();
    type("\r");
    EXPECT_EQ(TProfilesScreenView::IsShown(), 0);
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 1);
    EXPECT_TRUE(TProfilesListXmlParser::ProfilesListExists());
    // Creating rebuilt the menu for the new profile.
    EXPECT_TRUE(log.contains("Reinit all systems time is:", 3));
    frame();
    auto* name = find<Gui::Label>("profile_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(platformToUtf8(name->getWideText()), "Ann 123456");
}

// The create dialog's disabled buttons take no click, so a click on them, or
// Enter, says what the name lacks; a name that can be made clears the word.
TEST_F(MainMenuViewTest, ARefusedNameGetsAWord)
{
    fs.write("strings.xml", "<strings><profiles><name_needed text=\"Type a name\"/>"
                            "<name_taken text=\"Taken\"/></profiles></strings>");
    StringBase::instance()->parse();
    enter(GameState::Startup);
    ASSERT_EQ(TProfilesScreenView::IsCreateDialogShown(), 1);
    frame();
    EXPECT_EQ(note(), "");
    // The first start's Close (at 282 + 250, 254 + 180) and Create (282 + 50).
    clickAt(282 + 330, 254 + 200);
    EXPECT_EQ(note(), "Type a name");
    EXPECT_EQ(TProfilesScreenView::IsCreateDialogShown(), 1);
    type("An");
    EXPECT_EQ(note(), "");
    type("\b\b\r");
    EXPECT_EQ(note(), "Type a name");
    // Spaces alone make no name, before it or after a letter is taken back.
    type("   \r");
    EXPECT_EQ(note(), "Type a name");
    type("A  \b\b\b  \r");
    EXPECT_EQ(note(), "Type a name");
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 0);
    type("\b\b\b");
    type("Ann\r");
    ASSERT_EQ(TProfilesScreenView::GetProfilesQuantity(), 1);
    TProfilesScreenView::ShowCreateDialog();
    frame();
    EXPECT_EQ(note(), "") << "the last dialog's word stayed";
    type("Ann ");
    clickAt(282 + 130, 254 + 200);
    EXPECT_EQ(note(), "Taken") << "a space after it made the name another";
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 1);
}

// At five profiles "New profile" is disabled: a click on it says why on the
// list itself, and opens no dialog; once a profile is deleted the word goes
// and the button makes a profile again.
TEST_F(MainMenuViewTest, AFullListSaysWhyItMakesNoNewProfile)
{
    fs.write("strings.xml", "<strings><profiles><list_full text=\"Full\"/></profiles></strings>");
    StringBase::instance()->parse();
    std::string five;
    for (int slot = 0; slot < 5; ++slot)
        five += profile(std::string("P") + char('0' + slot), slot);
    writeList(five, "P0");
    enter(GameState::Startup);
    const auto listNote = [] {
        auto* label = in<Gui::Label>("profiles_list", "profiles_list_note");
        return label ? platformToUtf8(label->getWideText()) : "?";
    };
    TProfilesScreenView::ShowProfilesList();
    frame();
    EXPECT_FALSE(enabled("profiles_list", "create_profile"));
    EXPECT_EQ(listNote(), "");
    // "New profile" at (252 + 80, 150 + 395), 160 x 40.
    clickAt(252 + 160, 150 + 415);
    EXPECT_EQ(listNote(), "Full");
    EXPECT_EQ(TProfilesScreenView::IsCreateDialogShown(), 0);
    EXPECT_EQ(TProfilesScreenView::IsShown(), 1) << "the click closed the list";
    // A click elsewhere on the panel leaves the word.
    clickAt(252 + 260, 150 + 20);
    EXPECT_EQ(listNote(), "Full");

    click("profiles_list", "slot4");
    click("profiles_list", "delete_slot4");
    frame();
    click("profile_delete", "delete_profile");
    frame();
    ASSERT_EQ(TProfilesScreenView::GetProfilesQuantity(), 4);
    EXPECT_EQ(listNote(), "") << "the word outlived the full list";
    EXPECT_TRUE(enabled("profiles_list", "create_profile"));
    clickAt(252 + 160, 150 + 415);
    EXPECT_EQ(TProfilesScreenView::IsCreateDialogShown(), 1);
    EXPECT_EQ(listNote(), "");
}

// The list closes as a list does, by its Close, Esc or a click outside its
// panel, each keeping the profile marked in it as Choose does; a click on the
// panel itself leaves it open.
TEST_F(MainMenuViewTest, TheListClosesByItsCloseEscOrAClickOutside)
{
    writeList(profile("Ann", 0) + profile("Bob", 1), "Ann");
    enter(GameState::Startup);
    const struct {
        const char* way;
        std::function<void()> close;
    } ways[] = {
        {"Close", [&] { click("profiles_list", "close_profiles_list"); frame(); }},
        {"Esc", [&] { pressEscape(); }},
        {"a click outside", [&] { clickAt(100, 400); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        TProfilesScreenView::ShowProfilesList();
        frame();
        click("profiles_list", "slot1");
        clickAt(252 + 260, 150 + 20);  // on the panel's top, between its words
        ASSERT_EQ(TProfilesScreenView::IsShown(), 1) << "a click on the panel closed it";
        w.close();
        EXPECT_EQ(TProfilesScreenView::IsShown(), 0);
        frame();
        EXPECT_EQ(platformToUtf8(find<Gui::Label>("profile_name")->getWideText()), "Bob");
        TProfilesScreenView::ShowProfilesList();
        click("profiles_list", "slot0");
        click("profiles_list", "accept_slot0");
        frame();
        EXPECT_EQ(TProfilesScreenView::IsShown(), 0);
    }
}

TEST_F(MainMenuViewTest, ATakenNameCannotBeCreatedAndNamesCompareAsUtf8)
{
    writeList(profile("Zo\xc3\xab", 0) + profile("Ann", 1), "Ann");
    enter(GameState::Startup);
    EXPECT_EQ(TProfilesScreenView::IsShown(), 0);
    TProfilesScreenView::ShowCreateDialog();
    type("Ann");
    frame();  // the controller weighs the name the box holds at the frame's start
    EXPECT_EQ(TProfilesScreenView::IsNameTaken(), 1);
    EXPECT_FALSE(enabled("profile_create", "create_profile"));
    type("\r");
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 2) << "Enter created a taken name";
    EXPECT_EQ(TProfilesScreenView::IsCreateDialogShown(), 1);
    // A name beyond ASCII, as a list may hold, is found byte for byte.
    in<Gui::EditBox>("profile_create", "edit_name")->setText(L"Zo\u00eb");
    EXPECT_EQ(TProfilesScreenView::HasEnteredName(), 4);
    EXPECT_EQ(TProfilesScreenView::IsNameTaken(), 1);
    in<Gui::EditBox>("profile_create", "edit_name")->setText(L"Zo\u00e9");
    EXPECT_EQ(TProfilesScreenView::IsNameTaken(), 0);
}

TEST_F(MainMenuViewTest, TheListMarksItsSlotsAndGuardsTheLastProfile)
{
    writeList(profile("Ann", 0) + profile("Bob", 1), "Bob");
    enter(GameState::Startup);
    std::remove(listFile().c_str());
    TProfilesScreenView::ShowProfilesList();
    EXPECT_TRUE(TProfilesListXmlParser::ProfilesListExists()) << "opening the list did not write it";
    const struct {
        int slot;
        const char* text;
        uint32_t colour;
    } labels[] = {{0, "Ann", 0xFF000000u}, {1, "Bob", 0xFF911B18u}, {2, "- empty -", 0xFF778899u},
                  {4, "- empty -", 0xFF778899u}};
    for (const auto& l : labels) {
        auto* label = in<Gui::Label>("profiles_list", "label_slot" + std::to_string(l.slot));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(platformToUtf8(label->getWideText()), l.text) << l.slot;
        EXPECT_EQ(label->getColor(), l.colour) << l.slot;
    }
    EXPECT_TRUE(shown("profiles_list", "delete_slot1"));
    EXPECT_FALSE(shown("profiles_list", "delete_slot0"));
    EXPECT_TRUE(enabled("profiles_list", "delete_slot1"));
    // An empty slot opens the create dialog; closing it brings Bob back.
    click("profiles_list", "slot3");
    EXPECT_EQ(TProfilesScreenView::IsCreateDialogShown(), 1);
    frame();
    EXPECT_TRUE(enabled("profile_create", "close_profile_create"));
    click("profile_create", "close_profile_create");
    EXPECT_STREQ(TProfilesScreenView::GetProfileName(), "Bob");
    EXPECT_EQ(TProfilesScreenView::IsShown(), 1);
    // Ann chosen, then the create button's dialog closed: Ann stays, not
    // the profile before her.
    click("profiles_list", "slot0");
    click("profiles_list", "create_profile");
    frame();
    click("profile_create", "close_profile_create");
    EXPECT_STREQ(TProfilesScreenView::GetProfileName(), "Ann");
    click("profiles_list", "slot1");
    // Deleting Bob leaves Ann, whose delete button is then disabled.
    click("profiles_list", "delete_slot1");
    click("profile_delete", "delete_profile");
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 1);
    EXPECT_EQ(TProfilesScreenView::IsShown(), 1);
    click("profiles_list", "slot0");
    EXPECT_FALSE(enabled("profiles_list", "delete_slot0")) << "the last profile could be deleted";
    // A second profile: either slot can be deleted again.
    click("profiles_list", "create_profile");
    type("Cy\r");
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 2);
    TProfilesScreenView::ShowProfilesList();
    for (const char* slot : {"slot0", "slot1"}) {
        click("profiles_list", slot);
        EXPECT_TRUE(enabled("profiles_list", std::string("delete_") + slot)) << slot;
    }
    // Accepting hides the list and rebuilds the menu.
    log.clear();
    click("profiles_list", "accept_slot1");
    EXPECT_EQ(TProfilesScreenView::IsShown(), 0);
    EXPECT_TRUE(log.contains("Reinit all systems time is:", 3));
}

// A click on a listed slot moves the mark to it: the profile chosen is the
// one Play then takes, and the list opened again after Play marks it too.
TEST_F(MainMenuViewTest, TheMarkFollowsTheProfileChosen)
{
    writeList(profile("Ann", 0) + profile("Bob", 1), "Bob");
    enter(GameState::Startup);
    TProfilesScreenView::ShowProfilesList();
    const auto colour = [](int slot) { return in<Gui::Label>("profiles_list", "label_slot" + std::to_string(slot))->getColor(); };
    ASSERT_NE(in<Gui::Label>("profiles_list", "label_slot0"), nullptr);
    EXPECT_EQ(colour(1), 0xFF911B18u);
    click("profiles_list", "slot0");
    EXPECT_EQ(colour(0), 0xFF911B18u) << "the profile just chosen is not marked";
    EXPECT_EQ(colour(1), 0xFF000000u) << "the profile chosen before keeps the mark";
    click("profiles_list", "accept_slot0");
    frame();
    EXPECT_EQ(platformToUtf8(find<Gui::Label>("profile_name")->getWideText()), "Ann");
    TProfilesScreenView::ShowProfilesList();
    EXPECT_EQ(colour(0), 0xFF911B18u);
    EXPECT_EQ(colour(1), 0xFF000000u);
    // An empty slot's create dialog, closed, leaves the mark where it was.
    click("profiles_list", "slot3");
    frame();
    click("profile_create", "close_profile_create");
    EXPECT_EQ(colour(0), 0xFF911B18u);
    EXPECT_EQ(colour(3), 0xFF778899u);
}

// Two notices wait at the menu's entry: the failed save's box comes first,
// and the episode without content waits for its answer rather than being
// dropped while the first is on screen; then it comes.
TEST_F(MainMenuViewTest, ANoticeWaitsForTheBoxOnScreen)
{
    writeList(profile("Ann", 0), "Ann");
    roundBoxes({{"save_failed", "button_close_big"}, {"episode_without_content", "button_close_small"}});
    // A write that fails: its folder is a file.
    SaveFolder::write(folder.path() + "/plain", "x");
    EXPECT_FALSE(PlayerFiles::Write(folder.path() + "/plain/save.xml", "<save/>", "close"));
    ASSERT_TRUE(PlayerFiles::HasUntoldFailure());
    TEpisodesListView::ChooseEpisode(2);
    enter(GameState::EpisodesList);
    const auto boxButton = [] { return TMessageBoxView::GetContent().buttonNames[0]; };
    ASSERT_TRUE(TMessageBoxView::IsShown());
    EXPECT_EQ(boxButton(), "button_close_big") << "not the failed save's box first";
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(boxButton(), "button_close_big") << "a notice replaced the box on screen";
    click("message_box_buttons", "button_close_big");
    frame();
    ASSERT_TRUE(TMessageBoxView::IsShown()) << "the episode's notice was lost";
    EXPECT_EQ(boxButton(), "button_close_small");
    click("message_box_buttons", "button_close_small");
    TMainMenuController::Update(model(), TCorvelGame::Instance().GetView());
    frame();
    EXPECT_FALSE(TMessageBoxView::IsShown()) << "a notice came twice";
    PlayerFiles::Reset();
}

// While saves keep failing the player is told at each: a save that fails
// while its notice's box is on screen waits behind it and comes once that box
// is closed, one box at a time; with nothing failing since, no box comes.
TEST_F(MainMenuViewTest, AFailingSaveIsToldAgainOnceTheBoxBeforeIsClosed)
{
    writeList(profile("Ann", 0), "Ann");
    roundBoxes({{"save_failed", "button_close_big"}});
    SaveFolder::write(folder.path() + "/plain", "x");
    const auto failingSave = [&] {
        EXPECT_FALSE(PlayerFiles::Write(folder.path() + "/plain/save.xml", "<save/>", "close"));
    };
    const auto closeBox = [&] {
        click("message_box_buttons", "button_close_big");
        for (int i = 0; i < 3; ++i)
            frame();
    };
    failingSave();
    enter(GameState::Startup);
    ASSERT_TRUE(TMessageBoxView::IsShown());
    // The same save fails twice more under the box: one notice waits.
    failingSave();
    failingSave();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(PlayerFiles::HasUntoldFailure());
    closeBox();
    ASSERT_TRUE(TMessageBoxView::IsShown()) << "the later failures were not told";
    EXPECT_FALSE(PlayerFiles::HasUntoldFailure());
    closeBox();
    EXPECT_FALSE(TMessageBoxView::IsShown()) << "the failures under the box were told apart";
    // A later failing save is told again.
    failingSave();
    frame();
    EXPECT_TRUE(TMessageBoxView::IsShown()) << "a save failing again was not told";
    PlayerFiles::Reset();
}

// The list is read at start-up and again on entering the menu: a
// "last_profile" that names no listed profile (or none at all) leaves the
// profile taken at start-up in play, and the plate names that profile.
TEST_F(MainMenuViewTest, ThePlateNamesTheProfileInPlayWhenTheListNamesAnother)
{
    for (const char* last : {"bob", ""}) {
        TProfilesScreenView::Clear();
        writeList(profile("ann", 0), last);
        log.clear();
        ASSERT_TRUE(TProfilesListXmlParser::ReadProfilesList()) << last;
        EXPECT_TRUE(log.contains("no listed profile is the last one in", 3)) << last;
        enter(GameState::Startup);
        frame();
        auto* plate = find<Gui::Label>("profile_name");
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(platformToUtf8(plate->getWideText()), "ann") << "last_profile \"" << last << "\"";
        EXPECT_STREQ(TProfilesScreenView::GetProfileName(), "ann") << last;
        EXPECT_STREQ(TProfilesScreenView::GetCurrentProfileName(), "ann") << last;
        leave();
    }
}

TEST_F(MainMenuViewTest, TheMenuFollowsTheEpisodeAndTheEpisodesButtonSetting)
{
    writeList(profile("Ann", 0), "Ann");
    enter(GameState::Startup);
    // Without an exit click the switch is timed from the menu's entry, not
    // from the clock's start.
    const std::string switching = "General switching time is: ";
    for (const LoggedLine& line : log.lines())
        if (line.text.rfind(switching, 0) == 0)
            EXPECT_LT(std::stoi(line.text.substr(switching.size())), 60) << line.text;
    EXPECT_TRUE(log.contains(switching, 3));
    // Every layer of episode 1 carries its effects.
    EXPECT_EQ(effectsOn("third_plan"), 6u);
    EXPECT_EQ(effectsOn("second_plan"), 2u);
    EXPECT_EQ(effectsOn("sky"), 3u);
    EXPECT_EQ(effectsOn("first_plan"), 17u);
    EXPECT_EQ(effectsOn("first_plan_no_episodes"), 0u);
    EXPECT_TRUE(find<Gui::Widget>("main_menu_episodes")->isVisible());
    // An episode chosen in the list, which makes it the profile's: the menu
    // of episode 2.
    withContentOf(2);
    TSystemSettings::SetCurrentEpisode(2);
    TProfilesScreenView::CreateProfileFolders();
    TProfilesScreenView::SetLastEpisode(2);
    TProfilesScreenView::SaveProfilesList();
    enter(GameState::EpisodesList);
    EXPECT_NE(TMainMenuView::GetGui()->getSourcePath().find("main_menu_ep2_all.gui"), std::string::npos);
    EXPECT_EQ(effectsOn("third_plan_ep2"), 6u);
    EXPECT_EQ(effectsOn("second_plan"), 1u);
    // Without the episodes button the front effects move to the other front layer.
    folder.useSettings("<game_settings><use_save value=\"1\"/><use_episodes_button value=\"0\"/>"
                       "<current_episode value=\"1\"/></game_settings>");
    enter(GameState::Credits);
    EXPECT_FALSE(find<Gui::Widget>("main_menu_episodes")->isVisible());
    EXPECT_FALSE(find<Gui::Widget>("first_plan")->isVisible());
    EXPECT_EQ(effectsOn("first_plan_no_episodes"), 17u);
    EXPECT_EQ(effectsOn("first_plan"), 0u);
    // ... and after a profile change too.
    TMainMenuView::Reinitialize();
    EXPECT_FALSE(find<Gui::Widget>("first_plan")->isVisible());
    EXPECT_EQ(effectsOn("first_plan_no_episodes"), 17u);
}

TEST_F(MainMenuViewTest, AReloadOfTheLayoutHangsTheEffectsOnTheNewLayers)
{
    writeList(profile("Ann", 0), "Ann");
    enter(GameState::Startup);
    TMainMenuView::GetGui()->reload();
    EXPECT_EQ(effectsOn("third_plan"), 6u);
    EXPECT_EQ(effectsOn("second_plan"), 2u);
    EXPECT_EQ(effectsOn("sky"), 3u);
    EXPECT_EQ(effectsOn("first_plan"), 17u);
    // Leaving switches off the effects the groups hold: the new ones.
    TMainMenuView::Shutdown();
}

TEST_F(MainMenuViewTest, AMissingLayerSkipsItsEffectsAlone)
{
    // Episode 3's layout without its sky.
    fs.write("gui/mainmenu/main_menu_ep3_all.gui",
             "<gui><image id=\"third_plan_ep3\"><file src=\"third_plan_ep3.png\"/></image>"
             "<image id=\"second_plan\"><file src=\"second_plan.png\"/></image>"
             "<image id=\"first_plan\"><file src=\"first_plan.png\"/></image></gui>");
    withContentOf(3);
    TSystemSettings::SetCurrentEpisode(3);
    enter(GameState::SplashScreens);
    EXPECT_TRUE(log.contains("no layer \"sky\" for its background effects", 3));
    EXPECT_EQ(effectsOn("third_plan_ep3"), 6u);
    EXPECT_EQ(effectsOn("first_plan"), 17u);
}

TEST_F(MainMenuViewTest, ButtonsWithoutSavingAndAFinishedEpisode)
{
    folder.useSettings("<game_settings><use_save value=\"0\"/><current_episode value=\"1\"/></game_settings>");
    enter(GameState::Startup);
    EXPECT_EQ(TProfilesScreenView::IsShown(), 0) << "a profile was asked for without saving";
    click("gui_main_menu", "main_menu_continue");
    EXPECT_EQ(TProfilesScreenView::IsShown(), 0);
    click("gui_main_menu", "main_menu_options");
    EXPECT_EQ(TOptionsView::IsShown(), 1);
    click("gui_main_menu", "main_menu_credits");
    EXPECT_EQ(model().GetRequestedState(), GameState::Credits);
    click("gui_main_menu", "main_menu_episodes");
    EXPECT_EQ(model().GetRequestedState(), GameState::EpisodesList);
    click("gui_main_menu", "main_menu_exit");
    EXPECT_TRUE(Core::instance().isQuitRequested());

    // The end of episode 1 seen on entering: recorded done, episode 2 next.
    withContentOf(2);
    folder.useSettings("<game_settings><use_save value=\"1\"/><current_episode value=\"1\"/></game_settings>");
    writeList(profile("Ann", 0), "Ann");
    TProfilesListXmlParser::LoadProfilesList();
    TGameParameters::SetParameter("game_is_over", "yes");
    enter(GameState::LoadingScreen);
    TProfilesListXmlParser::LoadProfilesList();
    EXPECT_EQ(TProfilesScreenView::IsEpisode1Done(), 1);
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 2);
}

// A box over the menu takes the pointer: the button under it is not lit,
// and a press made on it before the box came clicks nothing when let go
// once the box is closed.
TEST_F(MainMenuViewTest, ABoxOverTheMenuTakesThePointerFromItsButtons)
{
    writeList(profile("Ann", 0), "Ann");
    roundBoxes({{"menu_notice", "button_close_big"}});
    enter(GameState::Startup);
    ASSERT_FALSE(TMessageBoxView::IsShown());
    // The state's controllers, then its views, as a frame of the game.
    const auto play = [this] {
        TProfilesScreenController::Update(model(), TCorvelGame::Instance().GetView());
        TMessageBoxController::Update();
        TMainMenuController::Update(model(), TCorvelGame::Instance().GetView());
        TOptionsView::Update(0.02);
        TProfilesScreenView::Update(0.02);
        TMainMenuView::Update(model(), 0.02);
        TInputListener::ResetFrameInput();
    };
    play();
    auto* credits = find<Gui::Button>("main_menu_credits");
    ASSERT_NE(credits, nullptr);
    int x = -1;
    int y = -1;
    for (int py = 0; py < 768 && x < 0; py += 2)
        for (int px = 0; px < 1024 && x < 0; px += 2)
            if (TMainMenuView::GetGui()->getWidgetAt(px, py) == credits) {
                x = px;
                y = py;
            }
    ASSERT_GE(x, 0) << "no point of the credits button";
    window_->onSize(1024, 768);
    window_->notifyMouseMove(uint32_t(x), uint32_t(y));
    play();
    EXPECT_EQ(credits->getState(), Gui::Button::Hover);
    TInputListener::Instance().onLeftButtonDown(*window_, uint32_t(x), uint32_t(y));
    play();
    EXPECT_EQ(credits->getState(), Gui::Button::Clicked);
    TMessageBoxView::Show("menu_notice");
    play();
    EXPECT_EQ(credits->getState(), Gui::Button::Normal) << "lit under the box";
    click("message_box_buttons", "button_close_big");
    play();
    ASSERT_FALSE(TMessageBoxView::IsShown());
    TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(x), uint32_t(y));
    play();
    EXPECT_NE(model().GetRequestedState(), GameState::Credits) << "a press from before the box clicked the button";
    TInputListener::Instance().onLeftButtonDown(*window_, uint32_t(x), uint32_t(y));
    play();
    TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(x), uint32_t(y));
    play();
    EXPECT_EQ(model().GetRequestedState(), GameState::Credits) << "a click on the button did not reach it";
}

// The profile's episode has no content: the menu stays on the latest one
// before it that has (its layout, its save), and keeps the profile's record;
// an episode just chosen without content is answered by a box.
TEST_F(MainMenuViewTest, AnEpisodeWithoutContentLeavesTheMenuOnTheLastOneWithContent)
{
    std::string next = profile("Ann", 0);
    const std::string last = "last_episode=\"1\"";
    ASSERT_NE(next.find(last), std::string::npos) << next;
    next.replace(next.find(last), last.size(), "last_episode=\"2\"");
    writeList(next, "Ann");
    roundBoxes({{"episode_without_content", "button_close_big"}});
    TSystemSettings::SetCurrentEpisode(2);
    enter(GameState::Startup);
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 1);
    EXPECT_NE(TMainMenuView::GetGui()->getSourcePath().find("main_menu_ep1_all.gui"), std::string::npos);
    EXPECT_TRUE(log.contains("Episode 2 has no content: the menu stays on episode 1", 3));
    EXPECT_FALSE(TMessageBoxView::IsShown());
    EXPECT_NE(SaveFolder::read(listFile()).find("last_episode=\"2\""), std::string::npos) << "the profile forgot its episode";
    const std::wstring save = TProfilesScreenView::GetProfilePath();
    EXPECT_NE(std::string(save.begin(), save.end()).find("/Episode01/"), std::string::npos)
        << "the save is not the kept episode's";
}

TEST_F(MainMenuViewTest, PlayOnAFinishedEpisodeOffersTheTrophyRoomAndApplyGoesThere)
{
    std::string done = profile("Ann", 0);
    const std::string flag = "is_episode1_done=\"0\"";
    done.replace(done.find(flag), flag.size(), "is_episode1_done=\"1\"");
    writeList(done, "Ann");
    roundBoxes({{"menu_trophy_room", "button_apply"}});
    enter(GameState::Startup);
    click("gui_main_menu", "main_menu_play");
    EXPECT_TRUE(TMessageBoxView::IsShown()) << "no trophy-room box";
    frame();
    EXPECT_EQ(model().GetRequestedState(), GameState::MainMenu) << "the finished episode started again";
    click("message_box_buttons", "button_apply");
    frame();
    EXPECT_EQ(model().GetRequestedState(), GameState::TrophyRoom);
}

// Back from a level whose episode ended, the menu re-initialises every view
// system for the next episode before the player answers the final box; its
// close still ends the game.
TEST_F(MainMenuViewTest, ClosingTheFinalBoxAfterTheReloadEndsTheGame)
{
    withContentOf(2);
    writeList(profile("Ann", 0), "Ann");
    TProfilesListXmlParser::LoadProfilesList();
    TGameParameters::SetParameter("game_is_over", "yes");
    enter(GameState::MessageBoxSave);
    ASSERT_TRUE(TMessageBoxView::IsShown());
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 2);
    TMainMenuController::Update(model(), TCorvelGame::Instance().GetView());
    EXPECT_FALSE(Core::instance().isQuitRequested()) << "the game ended before the box was answered";
    // The box's one button, "button_close_big" at (457, 416), closes it.
    for (int kind : {0, 1}) {
        TMessageBoxView::SetInput(kind, 512, 432);
        TMessageBoxView::Update(0.02);
    }
    ASSERT_FALSE(TMessageBoxView::IsShown());
    TMainMenuController::Update(model(), TCorvelGame::Instance().GetView());
    EXPECT_TRUE(Core::instance().isQuitRequested());
}

// The episode's last save failed: the player is told before the final box,
// whose close ends the game; closing the failed save's box does not end it.
TEST_F(MainMenuViewTest, AtTheEpisodesEndTheFailedSaveIsToldBeforeTheFinalBox)
{
    writeList(profile("Ann", 0), "Ann");
    TProfilesListXmlParser::LoadProfilesList();
    roundBoxes({{"save_failed", "button_close_big"}, {"final_game_message_ep1_all", "button_close_small"}});
    SaveFolder::write(folder.path() + "/plain", "x");
    EXPECT_FALSE(PlayerFiles::Write(folder.path() + "/plain/save.xml", "<save/>", "close"));
    TGameParameters::SetParameter("game_is_over", "yes");
    enter(GameState::MessageBoxSave);
    const auto boxButton = [] { return TMessageBoxView::GetContent().buttonNames[0]; };
    const auto controller = [&] { TMainMenuController::Update(model(), TCorvelGame::Instance().GetView()); };
    ASSERT_TRUE(TMessageBoxView::IsShown());
    EXPECT_EQ(boxButton(), "button_close_big") << "the final box came before the failed save's";
    frame();
    controller();
    EXPECT_EQ(boxButton(), "button_close_big") << "the final box replaced the failed save's";
    click("message_box_buttons", "button_close_big");
    controller();
    EXPECT_FALSE(Core::instance().isQuitRequested()) << "closing the failed save's box ended the game";
    frame();
    ASSERT_TRUE(TMessageBoxView::IsShown()) << "no final box after the failed save's";
    EXPECT_EQ(boxButton(), "button_close_small");
    EXPECT_EQ(TProfilesScreenView::IsEpisode1Done(), 1);
    click("message_box_buttons", "button_close_small");
    controller();
    EXPECT_TRUE(Core::instance().isQuitRequested()) << "the final box's close did not end the game";
    PlayerFiles::Reset();
}

}  // namespace
