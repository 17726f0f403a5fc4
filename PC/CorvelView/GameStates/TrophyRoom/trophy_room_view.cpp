/*
 * Keeps the list of owned trophies and runs the room that shows them. Initialize loads the layout,
 * ties reactions to its widgets, hangs particle effects on their nodes and reveals the owned
 * trophies. Update hands the GUI the pointer event that SetInput stored, and the reactions answer
 * by requesting another state, opening a message box or switching effects. Shutdown lets go of the
 * effects before it frees the GUI whose nodes own them. The list stands apart from the GUI, so
 * trophies can be added, saved or cleared while the room is not shown.
 */
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_render_stage.h"
#include "CorvelView/GameStates/clearing_render_stage.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_wnd.h"
#include "logger/logger.h"

namespace {

constexpr const char* kSceneName = "scene_trophy_room";
constexpr const char* kLayout = "trophies/trophy_room.gui";
constexpr double kTrophyEffectOffset = 10.0;

// A trophy's widget id and one or two effect files. An entry with a single file leaves files[1]
// null, and hangEffects stops there.
struct TrophyEffects {
    const char* id;
    const char* files[2];
};
// Entry i goes with TRoomObjects::trophies[i], which is sized from this table. A new trophy with
// effects needs a row here whose id is that of its widget in the layout.
const TrophyEffects kTrophies[] = {
    {"silver_death_head_ring", {"particles/backgrounds/trophy_room_object05.psysl"}},
    {"diamond_button", {"particles/backgrounds/trophy_room_object07.psysl"}},
    {"nurse_outfit", {"particles/backgrounds/trophy_room_object10.psysl"}},
    {"marsh_blood_shake", {"particles/backgrounds/trophy_room_object01_02.psysl"}},
    {"moonlight_alarm_clock", {"particles/backgrounds/trophy_room_object12.psysl"}},
    {"fireproof_steel_mesh_bracelets",
     {"particles/backgrounds/trophy_room_object02_01.psysl", "particles/backgrounds/trophy_room_object02_02.psysl"}},
    {"ornamental_crystal_blue_eyeball", {"particles/backgrounds/trophy_room_object04.psysl"}},
    {"mechanical_heart_fluid", {"particles/backgrounds/trophy_room_object09.psysl"}},
    {"blue_ribbon", {"particles/backgrounds/trophy_room_object13.psysl"}},
    {"golden_spoon", {"particles/backgrounds/trophy_room_object08.psysl"}},
    {"veldravia_crest", {"particles/backgrounds/trophy_room_object03.psysl"}},
    {"purple_eye_shadow", {"particles/backgrounds/trophy_room_object06.psysl"}},
    {"black_pirate_hat", {"particles/backgrounds/trophy_room_object11.psysl"}},
};
constexpr size_t kTrophyCount = sizeof(kTrophies) / sizeof(kTrophies[0]);

// The sounds of play that must not go on under the room's music.
const char* const kPlaySounds[] = {
    "SFX/sfx_wheel_long_loop", "Episode02/Minigames/pz_music_box/melody/wrong1",
    "Episode02/Minigames/pz_music_box/melody/wrong2", "Episode02/Minigames/pz_music_box/melody/win",
    "SFX/stone_water_loop"};

// Names in the order earned, without duplicates. Each is matched with the group names of the
// children of "trophies"; a name that matches none stays in the list and in the save but shows
// nothing.
std::vector<std::string> gTrophies;
// kMove is the resting value, which Update puts back after taking an event.
int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
int32_t gOverTrophy = 0;
// Where the exit leads. Only an entry from the main menu or from play sets it; it outlives visits
// to the album and the viewer, so the exit still leads to the first origin.
bool gFromMainMenu = false;

// Held until the process ends and never destroyed by the exit handlers,
// which run in no fixed order across files; the leave frees the GUI.  The
// groups' effects belong to the GUI's nodes.
struct TRoomObjects {
    // Null outside the time between enter and leave, and also when there is no render window.
    std::unique_ptr<Gui::GuiManager> gui;
    TParticleEffectsGroup glow;
    TParticleEffectsGroup smoke;
    TParticleEffectsGroup trophies[kTrophyCount];
};

TRoomObjects& objects()
{
    static TRoomObjects* const held = new TRoomObjects();
    return *held;
}

// Gives null both when no GUI is loaded and when the widget is not found, so callers need a single
// test.
Gui::Widget* findWidget(const char* id)
{
    Gui::GuiManager* gui = objects().gui.get();
    return gui ? gui->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

// The room's button `id` runs `reaction` when it takes a click, which the
// log tells.
void onClick(const char* id, void (*reaction)())
{
    // The reaction keeps the pointer `id`, not a copy of the text, so the string must live as long
    // as the callback. The callers pass literals.
    const auto logged = [id, reaction] {
        LOG_MESSAGE(3, "TTrophyRoomView: button \"%s\" clicked", id);
        reaction();
    };
    // The GUI is used unchecked here, so the layout must be loaded before this is called.
    objects().gui->attachWidgetCallback(Gui::WidgetId(id), new Gui::WidgetClickReaction<decltype(logged)>(logged), true);
}

// Loads the files into the group and hangs its effects, switched off, on the
// widget's node, which owns them.  Without the widget (logged) nothing is
// loaded: an effect no node holds would never be freed.
void hangEffects(TParticleEffectsGroup& group, const char* widget, const char* const* files, size_t count,
                 double offset)
{
    Gui::Widget* carrier = findWidget(widget);
    SceneNode* node = carrier ? carrier->getSceneNode() : nullptr;
    if (!node) {
        LOG_MESSAGE(3, "TTrophyRoomView: could not find widget \"%s\" in GUI layout \"%s\", its effects are left out",
                    widget, kLayout);
        return;
    }
    // An edit of an effect's layout reloads the room's layout, and with it
    // the effects.
    for (size_t i = 0; i < count && files[i]; ++i) {
        group.AddEffect(files[i], offset, 1);
        objects().gui->addDependency(files[i]);
    }
    group.AttachStopped(*node);
}

// Plays the click, then asks for the state the room was first entered from.
void onExit()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    TCorvelGame::Instance().GetModel().RequestState(gFromMainMenu ? GameState::MainMenu : GameState::Level, 0);
}

void onSocialCards()
{
    TSoundPlayer::PlaySfx("SFX/sfx_open_journal", false);
    TCorvelGame::Instance().GetModel().RequestState(GameState::SocialCards, 0);
}

void onCutScenesViewer()
{
    TCorvelGame::Instance().GetModel().RequestState(GameState::TrophyCutScenesViewer, 0);
}

// Hides the direct children of the group, buttons or not, so that showTrophies need only turn on
// the owned ones.
void hideTrophies()
{
    if (Gui::Widget* group = findWidget("trophies"))
        for (size_t i = 0; i < group->getNumChildren(); ++i)
            group->getChild(i)->setVisible(false);
}

void attachTrophyClicks()
{
    Gui::Widget* group = findWidget("trophies");
    if (!group)
        return;
    for (size_t i = 0; i < group->getNumChildren(); ++i) {
        Gui::Widget* child = group->getChild(i);
        // A child that is not a button or has no id gets no click, though hideTrophies still hides
        // it.
        if (dynamic_cast<Gui::Button*>(child) && child->getId()) {
            // Copied into the reaction, so the click does not depend on the child's own string
            // later on.
            const std::string name = child->getId()->getGroupName();
            objects().gui->attachWidgetCallback(
                *child->getId(),
                new Gui::WidgetClickReaction<std::function<void()>>([name] { TTrophyRoomView::OnClickTrophy(name.c_str()); }),
                true);
        }
    }
    // Nothing is visible after this; Initialize must call showTrophies later to bring back the
    // owned trophies.
    hideTrophies();
}

void attachTrophyEffects()
{
    for (size_t i = 0; i < kTrophyCount; ++i) {
        // The reactions keep this pointer. It stays good because the held objects are never
        // destroyed and the array never moves.
        TParticleEffectsGroup* group = &objects().trophies[i];
        const Gui::WidgetId id(kTrophies[i].id);
        objects().gui->attachWidgetCallback(id, new Gui::WidgetMouseEnterReaction<std::function<void()>>([group] {
                                                gOverTrophy = 1;
                                                group->StartAll();
                                            }),
                                            true);
        objects().gui->attachWidgetCallback(id, new Gui::WidgetMouseLeaveReaction<std::function<void()>>([group] {
                                                gOverTrophy = 0;
                                                group->StopAll();
                                            }),
                                            true);
    }
}

// The glow and smoke, running, and each trophy's effects, switched off until
// the pointer comes over it, on their widgets' nodes.
void hangRoomEffects()
{
    TRoomObjects& held = objects();
    static const char* const kGlow[] = {"particles/backgrounds/trophy_room_glow01.psysl"};
    static const char* const kSmoke[] = {"particles/backgrounds/trophy_room_smoke_01.psysl"};
    hangEffects(held.glow, "trophy_back", kGlow, 1, 20.0);
    // hangEffects leaves effects switched off, so the two that run all the time are started here.
    // The trophies' groups wait for the pointer.
    held.glow.StartAll();
    hangEffects(held.smoke, "social_cards", kSmoke, 1, 0.0);
    held.smoke.StartAll();
    // The count is 2 for each trophy. "golden_spoon" has one file, so its loop ends at the null
    // second entry; "fireproof_steel_mesh_bracelets" loads both.
    for (size_t i = 0; i < kTrophyCount; ++i)
        hangEffects(held.trophies[i], kTrophies[i].id, kTrophies[i].files, 2, kTrophyEffectOffset);
}

// The groups let go of their effects, which go with the nodes they hang on.
void clearRoomEffects()
{
    // Has to run while the widgets' nodes still exist, since they own the effects the groups point
    // to. Both the leave and the reload call it before the nodes go.
    TRoomObjects& held = objects();
    held.glow.StopAll();
    held.glow.Clear(1);
    held.smoke.StopAll();
    held.smoke.Clear(1);
    for (TParticleEffectsGroup& group : held.trophies) {
        group.StopAll();
        group.Clear(1);
    }
}

void showTrophies();

// A reload of the room's layout deletes the nodes the effects hang on and
// shows every trophy: the effects go first and come back on the new
// widgets, and only the won trophies show again.
class TRoomReloadListener : public Gui::GuiManagerCallback {
public:
    void onGuiReloading(Gui::GuiManager*) override
    {
        clearRoomEffects();
        // The widget under the pointer is about to be deleted, so the flag must not wait for its
        // leave reaction.
        gOverTrophy = 0;
    }
    void onGuiReloaded(Gui::GuiManager*) override
    {
        // Hiding comes first because showTrophies only ever turns widgets on. No click or hover
        // reaction is attached again here.
        hideTrophies();
        hangRoomEffects();
        showTrophies();
    }
};

void showTrophies()
{
    // Never hides anything: the callers rely on hideTrophies having run. With only "golden_spoon"
    // owned, the children of that group name appear and the others stay hidden.
    Gui::Widget* group = findWidget("trophies");
    if (!group)
        return;
    for (const std::string& name : gTrophies)
        for (size_t i = 0; i < group->getNumChildren(); ++i) {
            Gui::Widget* child = group->getChild(i);
            // The search goes on after a match, so several children that share a group name all
            // show.
            if (child->getId() && child->getId()->getGroupName() == name)
                child->setVisible(true);
        }
}

// Entered from play, the room plays the menu's music in place of the
// level's; coming back from the album or the viewer changes nothing.
void takeOverSound(int32_t previous)
{
    // Returns before gFromMainMenu is touched, so a room entered from the level and left for the
    // album still has the level as its exit.
    if (previous == GameState::SocialCards || previous == GameState::TrophyCutScenesViewer)
        return;
    if (previous == GameState::MainMenu) {
        gFromMainMenu = true;
        return;
    }
    // Any other previous state counts as play, and the exit will ask for GameState::Level.
    gFromMainMenu = false;
    // The stops come before PlayMusic; in the other order the menu's music would be stopped with
    // the rest.
    TSoundPlayer::StopAllMusic(0.5);
    TSoundPlayer::StopAllAmbients(0.5);
    for (const char* sound : kPlaySounds)
        TSoundPlayer::StopSfx(sound);
    TSoundPlayer::PlayMusic("/Music/main_menu", true, 0.5);
}

}  // namespace

namespace TTrophyRoomView {

void Initialize(TCorvelModel& model, TCorvelView&)
{
    TMessageBoxView::Initialize();
    TCursorView::Initialize();
    TReactiveText::Initialize();
    TTutorialView::Initialize();
    if (gRenderWnd)
        gRenderWnd->addRenderStage(new TTrophyRoomRenderStage());
    TRoomObjects& held = objects();
    // Drops any GUI still held, so without a render window the room is left with none rather than
    // an old one.
    held.gui.reset();
    gInputKind = TPointerEvent::kMove;
    if (gRenderWnd) {
        held.gui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kSceneName, kLayout));
        onClick("exit_room", &onExit);
        onClick("social_cards", &onSocialCards);
        onClick("cut_scenes_viewer", &onCutScenesViewer);
        held.gui->attachCallback(new TRoomReloadListener(), true);
        // Order matters from here: attachTrophyClicks ends by hiding the trophies, so showTrophies
        // has to come after it.
        attachTrophyClicks();
        attachTrophyEffects();
        hangRoomEffects();
        showTrophies();
    }
    gOverTrophy = 0;
    // Runs without a render window too, since Shutdown and onExit depend on gFromMainMenu.
    takeOverSound(model.GetPreviousState());
    if (TSocialCardsView::GetCardsCount() >= 1)
        TTutorialView::Show("social_card_2");
}

void Update(TCorvelModel&, double seconds)
{
    TMessageBoxView::Update(seconds);
    TCursorView::Update(seconds);
    TReactiveText::Update(seconds);
    TTutorialView::Update(seconds);
    if (Gui::GuiManager* gui = objects().gui.get()) {
        gui->update(seconds);
        // Each event reaches the room once: while a box or tutorial holds the
        // pointer no new one is stored.
        const int32_t kind = gInputKind;
        // Reset before delivery, so an event stored by a reaction during the call is not lost. If
        // one frame delivers another kind at (100, 50), the next frame without new input delivers
        // kMove at (100, 50).
        gInputKind = TPointerEvent::kMove;
        gui->onMouseEvent(kind, gInputX, gInputY, 0);
    }
}

void Shutdown(TCorvelModel& model, TCorvelView&)
{
    // The stages go first, because the room's stage draws the GUI and overlays that are freed
    // below.
    ClearGameRenderStages();
    TRoomObjects& held = objects();
    clearRoomEffects();
    TMessageBoxView::Shutdown();
    TCursorView::Shutdown();
    TReactiveText::Shutdown();
    TTutorialView::Shutdown();
    held.gui.reset();
    gOverTrophy = 0;
    // Relies on the requested state still being readable while the leave runs.
    const int32_t next = model.GetRequestedState();
    // Entered from the level and left for the level, the level's sound returns. Left for the album
    // or the viewer, the menu's music must play on, because coming back does not start it again.
    // Entered from the main menu, there is no level sound to restore.
    if (!gFromMainMenu && next != GameState::TrophyCutScenesViewer && next != GameState::SocialCards) {
        TSoundPlayer::StopAllMusic(0.5);
        TSoundPlayer::RestoreLevelSound();
    }
}

// Only the latest event is kept: a second call before the next Update replaces the first.
void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

int32_t IsOverTrophy() { return gOverTrophy; }

void ShowTutorialOnce()
{
    // Once a second trophy is owned the tutorial no longer comes, even if it was never shown.
    if (gTrophies.size() != 1)
        return;
    // A missing parameter, or any value but "yes", counts as not shown.
    const char* shown = TGameParameters::GetParameter("trophy_tutorial_shown");
    if (shown && std::strcmp(shown, "yes") == 0)
        return;
    const int32_t state = TCorvelGame::Instance().GetModel().GetCurrentState();
    if (state != GameState::Level && state != GameState::HiddenObjectsScene)
        return;
    // Marked only after the state check, so a call made in another state does not use up the
    // single showing.
    TGameParameters::SetParameter("trophy_tutorial_shown", "yes");
    TTutorialView::ShowTutorial("trophy");
}

void AddTrophy(const char* name)
{
    // The comparison is by text, not by pointer. A null name or one already owned changes nothing,
    // so repeated calls are harmless.
    if (!name || std::find(gTrophies.begin(), gTrophies.end(), name) != gTrophies.end())
        return;
    // Only the list grows; if the room is open, the widget stays hidden until showTrophies runs
    // again.
    gTrophies.emplace_back(name);
}

void Save()
{
    for (const std::string& name : gTrophies)
        TSaveLoadView::SaveTrophy(name.c_str());
}

// Empties the list alone; widgets already visible stay so until the next enter or reload.
void Clear() { gTrophies.clear(); }

void OnClickTrophy(const char* name)
{
    TMessageBoxView::ResetLastResult();
    // The name must not be null, since strcmp reads it. Except for "blue_ribbon", the name is
    // itself the message box's id: "golden_spoon" opens "golden_spoon".
    TMessageBoxView::Show(std::strcmp(name, "blue_ribbon") == 0 ? "blue_ribbon_trophy_room" : name);
}

// Refers to the live list, so AddTrophy may invalidate iterators into it and Clear empties it
// under the caller.
const std::vector<std::string>& GetTrophies() { return gTrophies; }

// The room keeps ownership; the pointer must not be held past Shutdown.
Gui::GuiManager* GetGui() { return objects().gui.get(); }

}  // namespace TTrophyRoomView
