#include "CorvelView/GameStates/MainMenu/main_menu_view.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"
#include "CorvelView/GameStates/LoadingScreen/loading_screen_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_render_stage.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/GameStates/view_systems.h"
#include "CorvelView/GroupsXmlParser/groups_xml_parser.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/secret_message_view.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/core.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/label.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_wnd.h"
#include "engine/scene_node.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "physfs_ext/physfs_ext.h"

namespace {

constexpr int32_t kEpisodes = 4;

// The five background groups, in the order they are stopped and emptied.
enum Group { kThirdLayer, kFrontEyes, kSky, kFrontMenuGlow, kSecondLayer, kGroups };
// The order they are built in.
const Group kBuildOrder[kGroups] = {kThirdLayer, kSecondLayer, kFrontEyes, kSky, kFrontMenuGlow};

struct Effect {
    const char* file;
    double startOffset;
};

const Effect kThirdLayerEffects[] = {{"mm_glow_01.psysl", 0}, {"mm_glow_02.psysl", 0},  {"mm_glow_06.psysl", 0},
                                     {"mm_glow_07.psysl", 20}, {"mm_glow_08.psysl", 20}, {"mm_spiders_01.psysl", 0}};
const Effect kFrontEyesEffects[] = {{"mm_eyes_01.psysl", 0}, {"mm_eyes_02.psysl", 0}, {"mm_eyes_03.psysl", 0},
                                    {"mm_eyes_04.psysl", 0}, {"mm_eyes_05.psysl", 0}, {"mm_eyes_06.psysl", 0},
                                    {"mm_eyes_07.psysl", 0}, {"mm_eyes_08.psysl", 0}, {"mm_eyes_09.psysl", 0},
                                    {"mm_glow_03.psysl", 0}, {"mm_glow_04.psysl", 0}, {"mm_glow_05.psysl", 0}};
const Effect kSkyEffects[] = {{"mm_clouds_01.psysl", 20}, {"mm_bat_01.psysl", 0}, {"mm_bat_02.psysl", 0}};
const Effect kMenuGlowEffects[] = {{"mm_menu_glow_01.psysl", 0}, {"mm_menu_glow_02.psysl", 0},
                                   {"mm_menu_glow_03.psysl", 0}, {"mm_menu_glow_04.psysl", 0},
                                   {"mm_menu_glow_05.psysl", 0}};

const char* const kLayouts[kEpisodes] = {
    "GUI/MainMenu/main_menu_ep1_all.gui", "GUI/MainMenu/main_menu_ep2_all.gui",
    "GUI/MainMenu/main_menu_ep3_all.gui", "GUI/MainMenu/main_menu_ep4_all.gui"};
// Said when the player asks for an episode whose content does not exist.
const char* const kEpisodeWithoutContentBox = "episode_without_content";
const char* const kThirdLayers[kEpisodes] = {"third_plan", "third_plan_ep2", "third_plan_ep3", "third_plan_ep4"};
const char* const kFinalMessages[kEpisodes] = {"final_game_message_ep1_all", "final_game_message_ep2_all",
                                               "final_game_message_ep3_all", "final_game_message_ep4_all"};

// TMessageBoxView's last result while no answer is pending.
constexpr int32_t kNoMessageBoxResult = 2147483647;

// The episodes list was left for an episode without content: its notice
// waits until no other box is on screen or unanswered.
bool gEpisodeNoticePending = false;
// The finished episode's final box waits behind the failed save's: its close
// ends the game, and the player would never learn that the last progress
// was not kept.  0 when none waits.
int32_t gFinalBoxPending = 0;

int32_t gPointerKind = TPointerEvent::kMove;
int32_t gPointerX = 0;
int32_t gPointerY = 0;
TMainMenuRenderStage* gStage = nullptr;

// Held until the process ends and never destroyed by the exit handlers,
// which run in no fixed order across files: the GUI needs the toolkit's own
// registries to still exist.  The groups live as long; their effects belong
// to the GUI's nodes.
struct TMainMenuObjects {
    std::unique_ptr<Scene2d> scene;
    std::unique_ptr<Gui::GuiManager> gui;
    TParticleEffectsGroup groups[kGroups];
};

TMainMenuObjects& objects()
{
    static TMainMenuObjects* const held = new TMainMenuObjects();
    return *held;
}

int32_t currentEpisode()
{
    return TSystemSettings::GetCurrentEpisode();
}

bool episodeInRange(int32_t episode)
{
    return episode >= 1 && episode <= kEpisodes;
}

bool gameIsOver()
{
    const char* over = TGameParameters::GetParameter("game_is_over");
    return over && std::strcmp(over, "yes") == 0;
}

Gui::Widget* findWidget(const char* id)
{
    Gui::GuiManager* gui = objects().gui.get();
    return gui ? gui->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

const char* frontLayer()
{
    return TSystemSettings::GetUseEpisodesButton() == 1 ? "first_plan" : "first_plan_no_episodes";
}

void stopAndClearEffects()
{
    for (TParticleEffectsGroup& group : objects().groups) {
        group.StopAll();
        group.Clear(1);
    }
}

void clickSound()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
}

void onExitClick()
{
    clickSound();
    Core::instance().quit();
}

void onPlayClick()
{
    TMainMenuView::OnMainMenuPlayClick();
}

void onOptionsClick()
{
    clickSound();
    TOptionsView::Show(true);
}

void onContinueClick()
{
    clickSound();
    if (TSystemSettings::GetUseSave() == 1)
        TProfilesScreenView::ShowProfilesList();
}

void onCreditsClick()
{
    clickSound();
    TCorvelGame::Instance().GetModel().RequestState(GameState::Credits, 0);
}

void onEpisodesClick()
{
    clickSound();
    TCorvelGame::Instance().GetModel().RequestState(GameState::EpisodesList, 0);
}

// The profiles list and the profile's saves.  Without a list that gives a
// profile (none yet, or one kept aside unreadable) the player makes one,
// unless one is current already (a list that could not be written).
void readProfiles()
{
    if (TSystemSettings::GetUseSave() != 1)
        return;
    const int32_t current = TProfilesScreenView::GetCurrentIndex();
    if (TProfilesListXmlParser::ReadProfilesList() ||
        (current >= 0 && current < TProfilesScreenView::GetProfilesQuantity())) {
        // The list sets the profile's last episode current; its save is read
        // for the episode the menu stays on.
        TEpisodesListView::KeepAnEpisodeWithContent();
        TSaveLoadView::Load();
        TSaveLoadView::LoadSharedFile();
    } else {
        TProfilesScreenView::ShowCreateDialog();
    }
}

// A reload of the menu's layout deletes the layer nodes the background
// effects hang on: the groups let go of them first and load them again onto
// the new layers afterwards.
class TMenuReloadListener : public Gui::GuiManagerCallback {
public:
    void onGuiReloading(Gui::GuiManager*) override { stopAndClearEffects(); }
    void onGuiReloaded(Gui::GuiManager*) override;
};

void createGui()
{
    TMainMenuObjects& held = objects();
    held.gui.reset();
    const int32_t episode = currentEpisode();
    if (!gRenderWnd || !episodeInRange(episode))
        return;
    held.gui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "gui_main_menu", kLayouts[episode - 1]));
    held.gui->attachCallback(new TMenuReloadListener(), true);
}

void attachButtons()
{
    Gui::GuiManager* gui = objects().gui.get();
    if (!gui)
        return;
    using Click = Gui::WidgetClickReaction<void (*)()>;
    const struct {
        const char* id;
        void (*handler)();
    } buttons[] = {{"main_menu_exit", onExitClick},         {"main_menu_play", onPlayClick},
                   {"main_menu_options", onOptionsClick},   {"main_menu_continue", onContinueClick},
                   {"main_menu_credits", onCreditsClick},   {"main_menu_episodes", onEpisodesClick}};
    for (const auto& button : buttons)
        gui->attachWidgetCallback(Gui::WidgetId(button.id), new Click(button.handler), true);
}

void addEffects(TParticleEffectsGroup& group, const Effect* effects, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        group.AddEffect((std::string("particles/backgrounds/") + effects[i].file).c_str(), effects[i].startOffset, 1);
}

template <size_t N>
void addEffects(TParticleEffectsGroup& group, const Effect (&effects)[N])
{
    addEffects(group, effects, N);
}

// The group's widget for the current episode; null when the episode has
// none.
const char* groupWidget(Group group)
{
    switch (group) {
    case kThirdLayer:
        return episodeInRange(currentEpisode()) ? kThirdLayers[currentEpisode() - 1] : nullptr;
    case kSecondLayer:
        return "second_plan";
    case kFrontEyes:
    case kFrontMenuGlow:
        return frontLayer();
    case kSky:
        return "sky";
    default:
        return nullptr;
    }
}

void addGroupEffects(Group group)
{
    TParticleEffectsGroup& effects = objects().groups[group];
    switch (group) {
    case kThirdLayer:
        addEffects(effects, kThirdLayerEffects);
        break;
    case kSecondLayer:
        if (currentEpisode() == 1)
            effects.AddEffect("particles/backgrounds/mm_eyes_10.psysl", 0, 1);
        effects.AddEffect("particles/backgrounds/mm_bottle_01.psysl", 0, 1);
        break;
    case kFrontEyes:
        addEffects(effects, kFrontEyesEffects);
        break;
    case kSky:
        addEffects(effects, kSkyEffects);
        break;
    case kFrontMenuGlow:
        addEffects(effects, kMenuGlowEffects);
        break;
    default:
        break;
    }
}

void startBackgroundEffects()
{
    if (!objects().gui)
        return;
    for (Group group : kBuildOrder) {
        const char* id = groupWidget(group);
        Gui::Widget* layer = id ? findWidget(id) : nullptr;
        SceneNode* node = layer ? layer->getSceneNode() : nullptr;
        // A layout without the layer loses that group's effects, not the menu.
        if (!node) {
            LOG_MESSAGE(3, "TMainMenuView: no layer \"%s\" for its background effects", id ? id : "");
            continue;
        }
        TParticleEffectsGroup& effects = objects().groups[group];
        addGroupEffects(group);
        for (int32_t i = 0; i < effects.GetEffectsQuantity(); ++i) {
            // An edit of an effect's layout reloads the menu, which loads
            // the effects again.
            objects().gui->addDependency(effects.GetFileName(i));
            ParticleMesh::Component* effect = effects.GetEffect(i);
            if (!effect)
                continue;
            if (effect->getEmitter())
                if (ParticleGenerator* generator = effect->getEmitter()->getGenerator())
                    generator->setEnabled(false);
            node->attachComponent(effect);
        }
        effects.StartAll();
    }
}

void hideEpisodesButton()
{
    if (TSystemSettings::GetUseEpisodesButton() != 0)
        return;
    for (const char* id : {"main_menu_episodes", "first_plan"})
        if (Gui::Widget* widget = findWidget(id))
            widget->setVisible(false);
}

void TMenuReloadListener::onGuiReloaded(Gui::GuiManager*)
{
    startBackgroundEffects();
    hideEpisodesButton();
}

// The parts of the enter that a profile change makes again.
void buildMenu()
{
    createGui();
    attachButtons();
    startBackgroundEffects();
    hideEpisodesButton();
}

void playMenuMusic(int32_t previous)
{
    if (previous == GameState::TrophyRoom || previous == GameState::EpisodesList || previous == GameState::Credits)
        return;
    TSoundPlayer::StopAllMusic(0.5);
    TSoundPlayer::StopAllAmbients(0.5);
    for (const char* sound : {"SFX/sfx_wheel_long_loop", "Episode02/Minigames/pz_music_box/melody/wrong1",
                              "Episode02/Minigames/pz_music_box/melody/wrong2",
                              "Episode02/Minigames/pz_music_box/melody/win", "SFX/stone_water_loop"})
        TSoundPlayer::StopSfx(sound);
    TSoundPlayer::PlayMusic("/Music/main_menu", true, 0.5);
}

// True when the current episode has ended: its final box waits for
// showPendingNotices, and the episode is recorded finished.
bool closeFinishedEpisode()
{
    gFinalBoxPending = 0;
    const int32_t episode = currentEpisode();
    if (!episodeInRange(episode) || !gameIsOver())
        return false;
    TMessageBoxView::ResetLastResult();
    gFinalBoxPending = episode;
    TProfilesScreenView::RecordFinishedEpisode();
    return true;
}

void reinitializeByPreviousState(int32_t previous, bool episodeChanged)
{
    if (episodeChanged) {
        TMainMenuView::ShutdownAllSystems();
        return;
    }
    if (previous == GameState::SplashScreens)
        return;
    if (previous == GameState::EpisodesList) {
        if (!TEpisodesListView::WasClosed())
            TMainMenuView::ShutdownAllSystems();
        return;
    }
    TMainMenuView::ShutdownAllSystems();
    LOG_MESSAGE(3, "++++++ UNLOAD UNUSED MAIN MENU");
    if (TextureMan* textures = TextureMan::existing()) {
        textures->unloadUnused();
        textures->dump();
    }
}

bool episodeDone(int32_t episode)
{
    switch (episode) {
    case 1:
        return TProfilesScreenView::IsEpisode1Done() == 1;
    case 2:
        return TProfilesScreenView::IsEpisode2Done() == 1;
    case 3:
        return TProfilesScreenView::IsEpisode3Done() == 1;
    case 4:
        return TProfilesScreenView::IsEpisode4Done() == 1;
    default:
        return false;
    }
}

// Whether a further box can open now.
bool boxFree()
{
    return !TMessageBoxView::IsShown() && TMessageBoxView::GetLastResult() == kNoMessageBoxResult;
}

// The notices that wait for the box on screen, one at a time: the save's
// failure first, then a finished episode's final box (whose close ends the
// game), then the episode without content.  A box shown while another is
// open or unanswered would be dropped unread.
void showPendingNotices()
{
    ShowSaveFailure();
    if (gFinalBoxPending != 0 && boxFree()) {
        const int32_t episode = gFinalBoxPending;
        gFinalBoxPending = 0;
        TMessageBoxView::Show(kFinalMessages[episode - 1]);
    }
    if (!gEpisodeNoticePending || !boxFree())
        return;
    gEpisodeNoticePending = false;
    TMessageBoxView::Show(kEpisodeWithoutContentBox);
}

// When the menu was last entered.
std::chrono::steady_clock::time_point gLastEntry;

int wholeSecondsSince(std::chrono::steady_clock::time_point start)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

namespace TMainMenuView {

void Initialize(TCorvelModel& model)
{
    const std::chrono::steady_clock::time_point entered = std::chrono::steady_clock::now();
    TCursorView::Initialize();
    TMessageBoxView::Initialize();
    if (gRenderWnd) {
        gStage = new TMainMenuRenderStage();
        gRenderWnd->addRenderStage(gStage);
        objects().scene = std::make_unique<Scene2d>(*gRenderWnd, "main_menu_scene", true);
    }
    const bool finished = closeFinishedEpisode();
    const int32_t previous = model.GetPreviousState();
    reinitializeByPreviousState(previous, TEpisodesListView::KeepAnEpisodeWithContent());
    readProfiles();
    // The re-initialisation emptied the game parameters, and the next
    // episode's save has no end of its own: the final box's close must still
    // end the game, which the controller reads from "game_is_over".
    if (finished)
        TGameParameters::SetParameter("game_is_over", "yes");
    createGui();
    attachButtons();
    playMenuMusic(previous);
    startBackgroundEffects();
    // The switch began at the exit click when one came since the last entry,
    // else with this entry.
    const std::chrono::steady_clock::time_point exitClick = TOptionsView::GetExitClickTime();
    const std::chrono::steady_clock::time_point switchStart = exitClick > gLastEntry ? exitClick : entered;
    gLastEntry = entered;
    LOG_MESSAGE(3, "General switching time is: %d seconds", wholeSecondsSince(switchStart));
    hideEpisodesButton();
    // The save of the play just left, when it failed, the finished
    // episode's final box and the episode without content, in that order.
    if (TEpisodesListView::TakeEpisodeWithoutContent() != 0)
        gEpisodeNoticePending = true;
    showPendingNotices();
}

void Update(TCorvelModel& model, double seconds)
{
    TMainMenuObjects& held = objects();
    if (held.scene)
        held.scene->update(seconds);
    TCursorView::Update(seconds);
    TMessageBoxView::Update(seconds);
    // Not over the profiles screen or the options, which take the pointer
    // before the box would.
    if (TProfilesScreenView::IsShown() == 0 && TOptionsView::IsShown() == 0)
        showPendingNotices();
    if (held.gui) {
        held.gui->update(seconds);
        // Each event reaches the menu once.
        const int32_t kind = gPointerKind;
        gPointerKind = TPointerEvent::kMove;
        // A box, the options or the profiles over the menu take the pointer:
        // no button of the menu stays lit under them.
        if (TMessageBoxView::IsShown() || TOptionsView::IsShown() || TProfilesScreenView::IsShown())
            held.gui->pointerAway();
        else
            held.gui->onMouseEvent(kind, gPointerX, gPointerY, 0);
    }
    // A button may have rebuilt or dropped the GUI.
    if (auto* label = dynamic_cast<Gui::Label*>(findWidget("profile_name")))
        label->setText(PhysFsExt::utf8ToUcs2(TProfilesScreenView::GetCurrentProfileName()));
    if (TMessageBoxView::GetLastResult() == 2) {
        TMessageBoxView::ResetLastResult();
        model.RequestState(GameState::TrophyRoom, 0);
    }
}

void Shutdown()
{
    if (gRenderWnd)
        gRenderWnd->clearRenderStages();
    gStage = nullptr;
    TCursorView::Shutdown();
    stopAndClearEffects();
    objects().scene.reset();
    objects().gui.reset();
    TMessageBoxView::Shutdown();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gPointerKind = kind;
    gPointerX = x;
    gPointerY = y;
}

void OnMainMenuPlayClick()
{
    clickSound();
    LOG_MESSAGE(3, "MAIN MENU PLAY CLICK");
    if (!TEpisodesListView::HasContent(currentEpisode())) {
        TMessageBoxView::Show(kEpisodeWithoutContentBox);
        return;
    }
    if (episodeDone(currentEpisode())) {
        LoadSharedProgress();
        TMessageBoxView::Show("menu_trophy_room");
        return;
    }
    TLuaTimers::Initialize();
    LoadSharedProgress();
    TCorvelModel& model = TCorvelGame::Instance().GetModel();
    if (TSaveLoadView::IsSaveFileLoaded() && TSystemSettings::GetUseSave() == 1) {
        LOG_MESSAGE(3, "Loading started...");
        LoadSavedProgress();
        TSoundPlayer::StopAllMusic(0.5);
        TSoundPlayer::RestoreLevelSound();
        LOG_MESSAGE(3, "Loading finished!");
    } else {
        TLevelsManager::RequestLevel(0);
    }
    model.RequestState(GameState::LoadingScreen, 0);
}

void ShutdownAllSystems()
{
    const std::time_t start = std::time(nullptr);
    TFiveDollarBillController::ResetUsedGlueFlag();
    // Levels, journal, groups, loading lists, hidden-object games, puzzles,
    // fonts, message box, cursor, game parameters, options and map: the
    // shut-down state's own list.
    ShutdownAllViewSystems();
    TRatView::Shutdown();
    TVideoCutSceneXmlParser::FreeText();
    TInteractiveObjectsModel::Free();
    TInventoryModel::Shutdown();
    TLoadingScreenView::Reset();
    THudView::ResetHintBottle();
    TSecretMessageView::Unload();
    TSecretMessageView::ResetSkipStep();
    TSkeletonHieroglyphView::Unload();
    TSkeletonHieroglyphView::ResetSkipStep();
    TBarkingDogView::ResetSkipStep();
    TFiveDollarBillView::Unload();
    TFiveDollarBillView::ResetSkipStep();
    TTrophyRoomView::Clear();
    TTrophyCutScenesViewerView::Clear();
    TSocialCardsView::Clear();
    TGroupsXmlParser::ResetGroups();
    TTutorialView::ClearShownTutorials();
    TLuaTimers::Shutdown();
    InitializeEpisodeViewSystems();
    TInventoryModel::Initialize();
    LoadPuzzleViewSystems();
    LOG_MESSAGE(3, "Reinit all systems time is: %d seconds", static_cast<int>(std::time(nullptr) - start));
}

void Reinitialize()
{
    stopAndClearEffects();
    objects().gui.reset();
    readProfiles();
    ShutdownAllSystems();
    buildMenu();
}

Gui::GuiManager* GetGui()
{
    return objects().gui.get();
}

Scene2d* GetScene()
{
    return objects().scene.get();
}

}  // namespace TMainMenuView
