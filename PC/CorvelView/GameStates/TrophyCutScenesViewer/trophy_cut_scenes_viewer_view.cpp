/*
 * Lets the player replay the cut scenes unlocked so far. A pointer event stored by SetInput
 * reaches the GUI in the next update that has no cut scene on show; a click there runs the
 * button's handler, which hands its row of the table to play(). That loads the episode's scenes
 * and sounds and starts the scene if its name is in the unlocked list. The list is separate from
 * the screen's objects: it outlives the leave and is emptied by Clear alone.
 */
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_render_stage.h"
#include "CorvelView/GameStates/clearing_render_stage.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_wnd.h"
#include "engine/scene_ortho.h"

namespace {

constexpr int32_t kResultClose = 0;
constexpr const char* kName = "scene_trophy_cut_scenes_viewer";
constexpr const char* kLayout = "GUI/TrophyCutSceneViewer/trophy_cut_scene_viewer.gui";

// Ties a button's widget id to its scene, the episode whose tables hold that scene, and the click
// handler. Click reactions take a function without arguments, so each row has its own.
struct SceneButton {
    const char* id;
    const char* scene;
    int32_t episode;
    void (*onClick)();
};
// The handlers at the end of the file pick their row by position, so the order here must match
// them: the intro of episode 3 is row (3 - 1) * 2 = 4, its outro row 5.
const SceneButton kButtons[] = {
    {"scene_ep1_intro", "episode1_intro", 1, &TTrophyCutScenesViewerView::OnClickEpisode1Intro},
    {"scene_ep1_outro", "episode1_outro", 1, &TTrophyCutScenesViewerView::OnClickEpisode1Outro},
    {"scene_ep2_intro", "episode2_intro", 2, &TTrophyCutScenesViewerView::OnClickEpisode2Intro},
    {"scene_ep2_outro", "episode2_outro", 2, &TTrophyCutScenesViewerView::OnClickEpisode2Outro},
    {"scene_ep3_intro", "episode3_intro", 3, &TTrophyCutScenesViewerView::OnClickEpisode3Intro},
    {"scene_ep3_outro", "episode3_outro", 3, &TTrophyCutScenesViewerView::OnClickEpisode3Outro},
    {"scene_ep4_intro", "episode4_intro", 4, &TTrophyCutScenesViewerView::OnClickEpisode4Intro},
    {"scene_ep4_outro", "episode4_outro", 4, &TTrophyCutScenesViewerView::OnClickEpisode4Outro},
};

// Scene names in the order they were unlocked, each held once because UnlockCutScene skips those
// already present.
std::vector<std::string> gUnlocked;
// Room for one event: a second SetInput before the next update replaces the first.
int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;

// The scene and the GUI are never destroyed by the exit handlers, which run
// in no fixed order across files after the render system is gone; the leave
// frees them.
struct TViewerObjects {
    std::unique_ptr<Scene2d> scene;
    std::unique_ptr<Gui::GuiManager> gui;
};

TViewerObjects& objects()
{
    static TViewerObjects* const held = new TViewerObjects();
    return *held;
}

// Both tables must be loaded for the button's own episode before the scene can be shown, since the
// player may hold another episode's. A failed load or a locked scene ends the click with nothing
// shown.
void play(const SceneButton& button)
{
    if (!TVideoCutSceneXmlParser::InitFromXML(button.episode))
        return;
    if (!TVideoCutSceneXmlParser::InitSoundsFromXml(button.episode))
        return;
    if (!TTrophyCutScenesViewerView::IsCutSceneUnlocked(button.scene))
        return;
    // Reached only after all three checks, so a refused click leaves the music and ambients
    // playing.
    TSoundPlayer::StopAllAmbients(0.5);
    TSoundPlayer::StopAllMusic(0.5);
    TCutScenesRenderer::ShowScene(button.scene);
}

// Only requests the change of state; the viewer's objects are freed by Shutdown, not inside the
// click that is still running in the GUI.
void onClose()
{
    TCorvelGame::Instance().GetModel().RequestState(GameState::TrophyRoom, 0);
}

// The buttons of the scenes not yet unlocked are disabled (again after a
// reload of the layout).
void disableLockedScenes()
{
    Gui::GuiManager* gui = objects().gui.get();
    if (!gui)
        return;
    for (const SceneButton& button : kButtons) {
        // An id that is missing from the layout, or that belongs to a widget of another kind,
        // gives null here and is skipped.
        auto* widget = dynamic_cast<Gui::Button*>(gui->getRootWidget().findChild(Gui::WidgetId(button.id), true));
        // Buttons are only ever disabled here. A scene unlocked while the viewer is open keeps its
        // disabled button until the layout is loaded again.
        if (widget && !TTrophyCutScenesViewerView::IsCutSceneUnlocked(button.scene))
            widget->disable();
    }
}

}  // namespace

namespace TTrophyCutScenesViewerView {

// Without a render window the helpers are still set up but there is no GUI; Update and RenderGui
// test for that.
void Initialize(TCorvelModel&, TCorvelView&)
{
    TMessageBoxView::Initialize();
    TCursorView::Initialize();
    TCutScenesRenderer::Initialize();
    if (gRenderWnd)
        gRenderWnd->addRenderStage(new TTrophyCutScenesViewerRenderStage());
    TViewerObjects& held = objects();
    held.gui.reset();
    held.scene.reset();
    gInputKind = TPointerEvent::kMove;
    if (!gRenderWnd)
        return;
    held.scene = std::make_unique<Scene2d>(*gRenderWnd, kName, true);
    held.gui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kName, kLayout));
    held.gui->attachWidgetCallback(Gui::WidgetId("close_button"),
                                   new Gui::WidgetClickReaction<void (*)()>(&onClose), true);
    for (const SceneButton& button : kButtons)
        held.gui->attachWidgetCallback(Gui::WidgetId(button.id),
                                       new Gui::WidgetClickReaction<void (*)()>(button.onClick), true);
    // The first pass is made by hand, as the reaction attached below covers only later reloads.
    disableLockedScenes();
    held.gui->attachCallback(new Gui::GuiReloadedReaction<void (*)()>(&disableLockedScenes), true);
}

void Shutdown(TCorvelModel&, TCorvelView&)
{
    // The stages go first, so that none is left to draw the message box, the cursor or the cut
    // scene once they are shut down.
    ClearGameRenderStages();
    TMessageBoxView::Shutdown();
    TCursorView::Shutdown();
    TCutScenesRenderer::Shutdown();
    objects().gui.reset();
    // The player shows the current episode's scenes again.
    TVideoCutSceneXmlParser::InitFromXML();
    // Scenes and sounds are put back as a pair, because play() switches both to the clicked
    // button's episode.
    TVideoCutSceneXmlParser::InitSoundsFromXml();
}

void Update(TCorvelModel&, double seconds)
{
    // While a cut scene plays, the GUI gets no events, so no button under it can start another or
    // close the viewer.
    if (TCutScenesRenderer::IsShown()) {
        TCutScenesRenderer::Update(seconds);
        TCursorView::Update(seconds);
        return;
    }
    TMessageBoxView::Update(seconds);
    TCursorView::Update(seconds);
    if (Gui::GuiManager* gui = objects().gui.get()) {
        gui->update(seconds);
        const int32_t kind = gInputKind;
        // The kind goes back to a move before the event is delivered, so a click counts once: a
        // release at (300, 200) goes in now, and without new input the next update sends a move at
        // the same point.
        gInputKind = TPointerEvent::kMove;
        gui->onMouseEvent(kind, gInputX, gInputY, 0);
    }
    // A close result is cleared in the update that sees it, so it is not read again later; other
    // results are left in place.
    if (TMessageBoxView::GetLastResult() == kResultClose)
        TMessageBoxView::ResetLastResult();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

void RenderGui()
{
    if (Gui::GuiManager* gui = objects().gui.get())
        gui->render();
}

// A null name is ignored, and so is a repeat: unlocking "episode1_intro" twice leaves one entry.
// The text is copied, so the caller's string need not outlive the call.
void UnlockCutScene(const char* name)
{
    if (!name || IsCutSceneUnlocked(name))
        return;
    gUnlocked.emplace_back(name);
}

// The whole name must match, case included; null counts as locked.
bool IsCutSceneUnlocked(const char* name)
{
    return name && std::find(gUnlocked.begin(), gUnlocked.end(), name) != gUnlocked.end();
}

// Makes one call for each unlocked name, in unlock order, and none when the list is empty.
void Save()
{
    for (const std::string& name : gUnlocked)
        TSaveLoadView::SaveCutScene(name.c_str());
}

// Buttons already enabled in an open viewer stay so, but play() checks the list at each click and
// then refuses the scene.
void Clear()
{
    gUnlocked.clear();
}

// Each handler's index has to be the position of its own row in kButtons.
void OnClickEpisode1Intro() { play(kButtons[0]); }
void OnClickEpisode1Outro() { play(kButtons[1]); }
void OnClickEpisode2Intro() { play(kButtons[2]); }
void OnClickEpisode2Outro() { play(kButtons[3]); }
void OnClickEpisode3Intro() { play(kButtons[4]); }
void OnClickEpisode3Outro() { play(kButtons[5]); }
void OnClickEpisode4Intro() { play(kButtons[6]); }
void OnClickEpisode4Outro() { play(kButtons[7]); }

}  // namespace TTrophyCutScenesViewerView
