/*
 * Turns a click on the list into a new current episode, or into a plain return to the main menu.
 * SetInput stores a pointer event, the next Update passes it to the GUI, and the GUI fires the
 * reaction bound in Initialize, which ends in ChooseEpisode or onClose. Shutdown leaves the closed
 * flag and the number of an episode without content in place, so both can still be read once the
 * list is gone.
 */
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <physfs.h>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_render_stage.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/clearing_render_stage.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_wnd.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace {

constexpr int32_t kEpisodes = 4;

int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
bool gClosed = false;
// Episodes count from 1, so 0 stands for none.
int32_t gWithoutContent = 0;

// Never destroyed by the exit handlers, which run in no fixed order across
// files; the leave frees the GUI.
std::unique_ptr<Gui::GuiManager>& gui()
{
    static auto* const held = new std::unique_ptr<Gui::GuiManager>();
    return *held;
}

void backToMenu()
{
    TCorvelGame::Instance().GetModel().RequestState(GameState::MainMenu, 0);
}

void onClose()
{
    gClosed = true;
    backToMenu();
}

// The reactions take no argument, so the episode number is built into a separate function for each
// button.
template <int32_t Episode>
void onEpisode()
{
    TEpisodesListView::ChooseEpisode(Episode);
}

}  // namespace

namespace TEpisodesListView {

void Initialize(TCorvelModel&)
{
    TCursorView::Initialize();
    if (gRenderWnd)
        gRenderWnd->addRenderStage(new TEpisodesListRenderStage());
    gui().reset();
    gInputKind = TPointerEvent::kMove;
    // Without a window there is no GUI; gui() stays null, and Update and the render stage skip it.
    if (!gRenderWnd)
        return;
    gui().reset(Gui::GuiManager::loadLayout(*gRenderWnd, "scene_episodes_list", "GUI/EpisodesMenu/base.gui"));
    const struct {
        const char* id;
        void (*reaction)();
    } buttons[] = {{"close_button", &onClose},
                   {"episode01_button", &onEpisode<1>},
                   {"episode02_button", &onEpisode<2>},
                   {"episode03_button", &onEpisode<3>},
                   {"episode04_button", &onEpisode<4>}};
    for (const auto& button : buttons)
        gui()->attachWidgetCallback(Gui::WidgetId(button.id),
                                    new Gui::WidgetClickReaction<void (*)()>(button.reaction), true);
}

void Update(TCorvelModel&, double seconds)
{
    TCursorView::Update(seconds);
    if (Gui::GuiManager* manager = gui().get()) {
        manager->update(seconds);
        // The kind is taken and set back to a move before the GUI sees it, so one click fires
        // once. The position stays, and later frames repeat a move there.
        const int32_t kind = gInputKind;
        gInputKind = TPointerEvent::kMove;
        manager->onMouseEvent(kind, gInputX, gInputY, 0);
    }
}

void Shutdown()
{
    ClearGameRenderStages();
    TCursorView::Shutdown();
    gui().reset();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

bool WasClosed() { return gClosed; }

void ChooseEpisode(int32_t episode)
{
    if (!HasContent(episode)) {
        LOG_MESSAGE(3, "Episode %d has no content: the current episode stays %d", episode,
                    TSystemSettings::GetCurrentEpisode());
        gWithoutContent = episode;
        onClose();
        return;
    }
    gClosed = false;
    TSystemSettings::SetCurrentEpisode(episode);
    TProfilesScreenView::CreateProfileFolders();
    if (TSystemSettings::GetUseSave() == 1) {
        TProfilesScreenView::SetLastEpisode(episode);
        TProfilesScreenView::SaveProfilesList();
    }
    backToMenu();
}

bool HasContent(int32_t episode)
{
    // The folder name as the settings build it for the current episode.
    char path[64];
    // Episode 2 gives "Episode02/Locations/locationsList.xml"; the 0 is literal, so the pattern
    // fits one-digit numbers.
    std::snprintf(path, sizeof path, "Episode0%d/Locations/locationsList.xml", episode);
    return PHYSFS_isInit() && PhysFsExt::exists(PhysFsExt::lowerCasePath(path).c_str());
}

bool KeepAnEpisodeWithContent()
{
    const int32_t episode = TSystemSettings::GetCurrentEpisode();
    if (HasContent(episode))
        return false;
    // With episode 4 current and content only in 1 and 2, this tries 3, then 2, and stops there. A
    // current episode of 9 starts at 4, and episode 1 has nothing earlier to try. False therefore
    // means either that no move was needed or that none was possible.
    for (int32_t earlier = std::min(episode - 1, kEpisodes); earlier >= 1; --earlier) {
        if (HasContent(earlier)) {
            LOG_MESSAGE(3, "Episode %d has no content: the menu stays on episode %d", episode, earlier);
            TSystemSettings::SetCurrentEpisode(earlier);
            // The profile's save follows: the list named the later episode's.
            TProfilesScreenView::UseSaveOfEpisode(earlier);
            return true;
        }
    }
    return false;
}

int32_t TakeEpisodeWithoutContent()
{
    const int32_t episode = gWithoutContent;
    gWithoutContent = 0;
    return episode;
}

Gui::GuiManager* GetGui() { return gui().get(); }

}  // namespace TEpisodesListView
