#include "CorvelView/RatView/rat_view.h"

#include <cstring>
#include <memory>

#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "logger/logger.h"

namespace {

const char* const kSceneName = "scene_rat";
const char* const kLayout = "GUI/Rat/rat.gui";
const char* const kCloseButton = "close_button";

// One ingredient: its parameter and the widgets it drives.  The three
// pictures come with every layout; the dashed ring and the two words are the
// panel's telling of what is in and what is still missing, where the layout
// has them.
struct Ingredient {
    const char* parameter;
    const char* picture;     // shown when added
    const char* stick;       // hidden when added
    const char* usedStick;   // shown when added
    const char* emptyRing;   // shown until added
    const char* addedWord;   // shown when added
    const char* missingWord; // shown until added
};

const Ingredient kIngredients[] = {
    {"cotton_balls_found", "balls", "balls_stick", "balls_stick_used", "balls_empty", "balls_added", "balls_missing"},
    {"mint_jelly_found", "jelly", "jelly_stick", "jelly_stick_used", "jelly_empty", "jelly_added", "jelly_missing"},
    {"eye_shadow_found", "color", "color_stick", "color_stick_used", "color_empty", "color_added", "color_missing"},
    {"rat_tattoo_found", "tattoo", "tattoo_stick", "tattoo_stick_used", "tattoo_empty", "tattoo_added",
     "tattoo_missing"},
};
// The panel's foot: what is left to do, or that closing it finishes the rat.
const char* const kStatusMissing = "rat_status_missing";
const char* const kStatusReady = "rat_status_ready";
enum { kCotton, kJelly, kShadow, kTattoo, kIngredientCount };

std::unique_ptr<Gui::GuiManager> gGui;
bool gVisible = false;
int32_t gKind = 6;
int32_t gX = 0;
int32_t gY = 0;

bool isTrue(const char* parameter)
{
    return std::strcmp(TGameParameters::GetParameter(parameter), "true") == 0;
}

bool isNone(const char* parameter)
{
    return std::strcmp(TGameParameters::GetParameter(parameter), "none") == 0;
}

void remark(const char* text, const char* voice)
{
    TReactiveText::Show(text, "reactive_corvel", voice, "defaultState", 5.0, 0);
}

// Queues the remark unless its mark says it was said; then marks it.
void remarkOnce(const char* mark, const char* text, const char* voice)
{
    if (!isNone(mark))
        return;
    remark(text, voice);
    TGameParameters::SetParameter(mark, "on");
}

void setVisible(const char* id, bool visible)
{
    if (!gGui)
        return;
    if (Gui::Widget* widget = gGui->getRootWidget().findChild(Gui::WidgetId(id), true))
        widget->setVisible(visible);
}

// Each ingredient's picture, used stick and "added" once added, its stick,
// dashed ring and "still missing" until then, and the foot that fits (again
// after a reload of the panel's layout).
void showIngredients()
{
    bool all = true;
    for (const Ingredient& ingredient : kIngredients) {
        const bool added = isTrue(ingredient.parameter);
        all = all && added;
        setVisible(ingredient.picture, added);
        setVisible(ingredient.stick, !added);
        setVisible(ingredient.usedStick, added);
        setVisible(ingredient.emptyRing, !added);
        setVisible(ingredient.addedWord, added);
        setVisible(ingredient.missingWord, !added);
    }
    setVisible(kStatusMissing, !all);
    setVisible(kStatusReady, all);
}

}  // namespace

namespace TRatView {

void Initialize()
{
    gGui.reset();
    gVisible = false;
    if (!gRenderWnd)
        return;
    gGui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, kSceneName, kLayout));
    gGui->attachWidgetCallback(Gui::WidgetId(kCloseButton), new Gui::WidgetClickReaction([] { Hide(); }), true);
    gGui->attachCallback(new Gui::GuiReloadedReaction<void (*)()>(&showIngredients), true);
}

void Shutdown()
{
    gGui.reset();
    gVisible = false;
}

void Show()
{
    // The note points into the panel: it shows over the panel only.
    TTutorialView::ShowTutorialOver("rat_construction", &IsVisible);

    bool added[kIngredientCount];
    for (int i = 0; i < kIngredientCount; ++i)
        added[i] = isTrue(kIngredients[i].parameter);

    if (!added[kCotton] && !added[kJelly] && !added[kShadow] && !added[kTattoo])
        remark("reactive_text/pz_plague_rat/enter_first_time",
               "/Episode04/VoiceOvers/rat/corvel_this_could_work_but");
    if (added[kShadow] && !added[kCotton])
        remarkOnce("eye_shadow_no_balls", "reactive_text/pz_plague_rat/eye_shadow_no_balls",
                   "Episode04/VoiceOvers/rat/corvel_nice_bruising");
    if (added[kShadow] && added[kCotton])
        remarkOnce("eye_shadow_balls", "reactive_text/pz_plague_rat/eye_shadow_has_balls",
                   "Episode04/VoiceOvers/rat/corvel_perfect");
    if (!added[kShadow] && added[kCotton])
        remarkOnce("no_eye_shadow_balls", "reactive_text/pz_plague_rat/balls_no_shadow",
                   "Episode04/VoiceOvers/rat/corvel_nice_swollen_effect");
    if (added[kJelly])
        remarkOnce("has_mint_jelly", "reactive_text/pz_plague_rat/mint_jelly",
                   "Episode04/VoiceOvers/rat/corvel_lovely");
    if (added[kTattoo])
        remarkOnce("has_tattoo", "reactive_text/pz_plague_rat/did_tattoo",
                   "Episode04/VoiceOvers/rat/corvel_that_skin_lesion");

    showIngredients();
    gVisible = true;
}

void Hide()
{
    gVisible = false;
    for (const Ingredient& ingredient : kIngredients)
        if (!isTrue(ingredient.parameter))
            return;
    LOG_MESSAGE(3, "Finish rat");
    if (isNone("hint_ep4_defeat"))
        TGameParameters::SetParameter("hint_ep4_defeat", "on");
    TInventoryModel::RemoveItemFromInventory("plague_rat_clean");
    TInventoryModel::AddItemToInventory("plague_rat");
    TMessageBoxView::ResetLastResult();
    TMessageBoxView::Show("plague_rat");
}

bool IsVisible()
{
    return gVisible;
}

void Update(double seconds)
{
    if (!gVisible || !gGui)
        return;
    gGui->update(seconds);
    gGui->onMouseEvent(gKind, gX, gY, 0);
}

void Render()
{
    if (!gVisible || !gIsEngineRunning || !gGui)
        return;
    // Over whatever the level drew before.
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 1.0f);
    gGui->render();
}

void SetMouseState(int32_t kind, int32_t x, int32_t y)
{
    gKind = kind;
    gX = x;
    gY = y;
}

}  // namespace TRatView
