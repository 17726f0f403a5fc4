/*
 * Builds, updates, draws and frees the HUD of a level, a puzzle or a hidden-object scene, all over
 * file-level state. A set-up function creates the scenes, loads a layout and wires the button
 * clicks. Each frame SetInput stores one pointer event, an update hands it to ProcessInput, and
 * Render draws the result. Level and puzzle share one set-up and one update, in which a running
 * cinema slide takes the place of input. Without a render window the GUI and the scenes stay null,
 * so code here tests them before use. Each shut-down frees what its own set-up made.
 */
#include "CorvelView/GUI/Hud/hud_view.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_reload_listener.h"
#include "CorvelView/GUI/Hud/hud_view_config.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/font_man.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"

namespace {

const char* const kMapScript = "GUI/Mini-Map/map";
const char* const kTooltipTexture = "GUI/HUD/tooltip_background";
const char* const kCinemaBarTexture = "GUI/HUD/black_cinema_line";

// The slide's speeds: the HUD moves 400 px/s, the bars 192 px/s, so both
// arrive after half a second.
const double kSlidePixelsPerSecond = 400.0;
const double kBarPixelsPerSecond = 192.0;

THudView::TLayout gLayout = THudView::TLayout::Level;
std::unique_ptr<Gui::GuiManager> gGui;
std::unique_ptr<THudReloadListener> gListener;
std::unique_ptr<Hud::TConfig> gConfig;
std::unique_ptr<Scene2d> gOverlayScene;
std::unique_ptr<Scene2d> gHintFrameScene;
// These four are borrowed nodes attached to gOverlayScene's root. Null them whenever that scene is
// reset, as createScenes and shutdownCommon do, or the getters hand out dangling pointers.
SceneObject2d* gTooltipBackground = nullptr;
SceneText* gTooltipText = nullptr;
SceneObject2d* gTopBar = nullptr;
SceneObject2d* gBottomBar = nullptr;
std::unique_ptr<LuaFsmInst> gLevelScript;
std::unique_ptr<LuaFsmInst> gMapScript;

// One event at a time: set by SetInput and cleared once ProcessInput has delivered it, so that an
// event is not handled twice.
bool gInputPending = false;
int32_t gInputKind = 0;
int32_t gInputX = 0;
int32_t gInputY = 0;
// Keeps the GUI's answer to the last move it was sent, so it holds between events until the next
// one or a new HUD.
int32_t gCursorOverHud = 0;
bool gPanelOpen = false;
int32_t gPanelThreshold = 0;
int32_t gBloodDetectCursor = 0;
int32_t gBloodDetect = 0;
int32_t gVStrike = 0;
int32_t gVSmell = 0;
bool gMapButtonClicked = false;
// The enabled state scripts gave the HUD's buttons, by name, given again to
// the widgets of a reloaded layout.
std::map<std::string, bool> gScriptButtonStates;

// At most one of the two flags is set, since starting one slide clears the other. The times count
// seconds since the slide began, and the starts are the root's y at that moment.
bool gSlidingDown = false;
bool gSlidingUp = false;
double gSlideDownTime = 0.0;
double gSlideUpTime = 0.0;
int32_t gSlideDownStart = 0;
int32_t gSlideUpStart = 0;
// The ends of the level's slide, taken from the root's y in Initialize. With a rest y of 0 they
// are 0 and 200.
int32_t gRootRest = 0;
int32_t gRootLowest = 0;

Gui::Widget* findWidget(const char* id)
{
    return gGui ? gGui->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

// Null both for a missing widget and for one of another type, as dynamic_cast passes null through.
// Callers test the result once for both cases.
Gui::CheckBox* findCheckBox(const char* id)
{
    return dynamic_cast<Gui::CheckBox*>(findWidget(id));
}

Gui::Button* findButton(const char* id)
{
    return dynamic_cast<Gui::Button*>(findWidget(id));
}

// Clears gBloodDetectCursor as well, which the per-frame resets in the updates leave alone.
void clearAbilities()
{
    gBloodDetectCursor = 0;
    gBloodDetect = 0;
    gVStrike = 0;
    gVSmell = 0;
}

// The old scenes go before new ones are made, together with the raw pointers into them. Without a
// render window both scenes stay null, and the tooltip and bar set-ups then do nothing.
void createScenes()
{
    // The bottle's frame sprites go with the hint frame scene.
    THudView::ForgetBottle();
    gOverlayScene.reset();
    gHintFrameScene.reset();
    gTooltipBackground = nullptr;
    gTooltipText = nullptr;
    gTopBar = nullptr;
    gBottomBar = nullptr;
    if (!gRenderWnd)
        return;
    gOverlayScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    gHintFrameScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
}

// The HUD GUI of the layout, with a fresh reload listener on it.
void loadLayout(const char* path)
{
    // A new HUD starts without the states scripts gave the last one's buttons. A reload of the
    // same HUD's layout does not come through here, so the states survive it.
    gScriptButtonStates.clear();
    gListener = std::make_unique<THudReloadListener>();
    gGui.reset();
    if (!gRenderWnd)
        return;
    gGui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "scene_gui_hud", path));
    // The false leaves ownership of the listener with gListener, so the GUI must not outlive it.
    gGui->attachCallback(gListener.get(), false);
}

// The template takes the lambda's own type, so each handler gets its own WidgetClickReaction type.
// Without a GUI nothing is allocated.
template <class F>
void onClick(const char* id, F function)
{
    if (gGui)
        gGui->attachWidgetCallback(Gui::WidgetId(id), new Gui::WidgetClickReaction<F>(function), true);
}

void disableCheckBox(const char* id)
{
    if (Gui::CheckBox* box = findCheckBox(id))
        box->disable();
}

// "trophies" is looked up as a plain button and the other names as check boxes, so a new button
// has to go into the branch that fits its widget type. A widget that is not found is passed over.
void setButtonEnabled(const std::string& name, bool enabled)
{
    if (name == "trophies") {
        if (Gui::Button* trophies = findButton("trophies"))
            enabled ? trophies->enable() : trophies->disable();
    } else if (Gui::CheckBox* box = findCheckBox(name.c_str())) {
        enabled ? box->enable() : box->disable();
    }
}

// What a puzzle's HUD and a hidden-object scene's HUD leave out.
void disablePuzzleButtons()
{
    disableCheckBox("map");
    if (Gui::Button* trophies = findButton("trophies"))
        trophies->disable();
}

void disableHiddenObjectsButtons()
{
    disableCheckBox("map");
    disableCheckBox("journal");
}

// Needs gOverlayScene, which both callers check first. When the texture is missing or has no
// frames the sprite is still created, placed and attached, so the result can be used without a
// test for the texture.
SceneObject2d* createSprite(const char* texturePath, float x, float y)
{
    SceneObject2d* sprite = SceneObject2d::create(gOverlayScene.get(), Name<SceneNode>(""));
    if (TextureMan* textures = TextureMan::existing())
        if (Texture* texture = textures->loadResource(texturePath))
            if (texture->getNumFrames() > 0) {
                IntrusivePtr<TextureInst> instance(texture->createInst());
                sprite->setTexture(instance.get());
            }
    sprite->setPosition(x, y, 0.0f);
    gOverlayScene->getRoot()->attachChild(sprite);
    return sprite;
}

void createTooltip()
{
    if (!gOverlayScene)
        return;
    gTooltipBackground = createSprite(kTooltipTexture, 0.0f, 0.0f);
    gTooltipBackground->setVisible(false);
    gTooltipText = SceneText::create(gOverlayScene.get(), Name<SceneNode>(""));
    if (FontMan* fonts = FontMan::existing())
        gTooltipText->setFont(fonts->loadResource(TFonts::GetFontPath("HUD_Tooltip_Text")));
    gOverlayScene->getRoot()->attachChild(gTooltipText);
    gTooltipText->setVisible(false);
}

// Both bars wait just off the screen: the top one at y -96, its own height above the edge, and the
// bottom one at y 768.
void createCinemaBars()
{
    if (!gOverlayScene)
        return;
    gTopBar = createSprite(kCinemaBarTexture, 0.0f, float(-THudView::kCinemaBarHeight));
    gBottomBar = createSprite(kCinemaBarTexture, 0.0f, float(THudView::kScreenHeight));
}

void placeBars(int32_t top, int32_t bottom)
{
    if (gTopBar)
        gTopBar->setPosition(0.0f, float(top), 0.0f);
    if (gBottomBar)
        gBottomBar->setPosition(0.0f, float(bottom), 0.0f);
}

// The caller owns the instance. The result is null when there is no script manager or the script
// does not load, so test it before sending an event, as OnClickMap does.
std::unique_ptr<LuaFsmInst> createScript(const std::string& name, const char* state)
{
    LuaFsmMan* scripts = LuaFsmMan::existing();
    LuaFsm* fsm = scripts ? scripts->loadResource(name.c_str()) : nullptr;
    if (!fsm)
        return nullptr;
    std::unique_ptr<LuaFsmInst> instance(fsm->createInst());
    instance->setState(state);
    return instance;
}

// The parts the level and puzzle set-ups share, up to the hint list's
// reactions.
void initializeWithBar(bool puzzle)
{
    // Set before anything else, because AttachBottle below is given it and a reload of the layout
    // chooses its steps by it.
    gLayout = puzzle ? THudView::TLayout::Minigame : THudView::TLayout::Level;
    clearAbilities();
    gCursorOverHud = 0;
    // A new HUD starts at rest: a slide the one before it left running does
    // not move it.
    gSlidingDown = false;
    gSlidingUp = false;
    gSlideDownTime = 0.0;
    gSlideUpTime = 0.0;
    // The scenes come before createTooltip and createCinemaBars, which fill the overlay scene, and
    // the layout comes before the click handlers and widget look-ups, which need the GUI.
    createScenes();
    gConfig.reset();
    gConfig = std::make_unique<Hud::TConfig>();
    loadLayout(THudView::kLevelLayout);
    THudView::AttachInventoryReactions();
    onClick("map", [] { THudView::OnClickMap(); });
    onClick("journal", [] { THudView::OnClickJournal(); });
    onClick("menu", [] { THudView::OnClickMenu(); });
    onClick("trophies", [] { THudView::OnClickTrophies(); });
    if (puzzle)
        disablePuzzleButtons();
    THudView::HideHintList();
    THudView::AttachBottle(gLayout);
    THudView::OnGuiReloaded();
    gInputPending = false;
    gPanelOpen = false;
    // The panel starts below the screen and slides up when the pointer
    // comes down to it.
    if (Gui::Widget* panel = findWidget("inventory_panel"))
        panel->setY(THudView::kScreenHeight);
    THudView::ResetInventoryBar();
    createTooltip();
    createCinemaBars();
}

// Moves the root and the bars one step of the slide down.
void advanceSlideDown(double seconds, bool endChecks)
{
    // The offset is worked out from the total time and not added up per frame, so cut-off
    // fractions do not pile up. Three frames of 0.016 s give 19 pixels (19.2 cut), where adding 6
    // each time would give 18.
    gSlideDownTime += seconds;
    int32_t d = int32_t(kSlidePixelsPerSecond * gSlideDownTime);
    if (d >= THudView::kSlideDistance) {
        d = THudView::kSlideDistance;
        gSlidingDown = false;
    }
    Gui::Widget& root = gGui->getRootWidget();
    root.setY(gSlideDownStart + d);
    int32_t b = int32_t(kBarPixelsPerSecond * gSlideDownTime);
    if (b > THudView::kCinemaBarHeight)
        b = THudView::kCinemaBarHeight;
    // Both bars move inward together. After 0.25 s the root is 100 down and b is 48, so the top
    // bar is at -48 and the bottom one at 720; at the end they stand at 0 and 672.
    placeBars(b - THudView::kCinemaBarHeight, THudView::kScreenHeight - b);
    // Catches a slide that began below the rest position. With a rest y of 0 and the root already
    // at 200, a first step of 6 gives 206, which is set back to 200 with the bars fully in, and
    // the slide ends.
    if (endChecks && root.getY() > gRootLowest) {
        root.setY(gRootLowest);
        placeBars(0, THudView::kScreenHeight - THudView::kCinemaBarHeight);
        gSlidingDown = false;
    }
}

void advanceSlideUp(double seconds, bool endChecks)
{
    gSlideUpTime += seconds;
    int32_t d = int32_t(kSlidePixelsPerSecond * gSlideUpTime);
    if (d >= THudView::kSlideDistance) {
        d = THudView::kSlideDistance;
        gSlidingUp = false;
    }
    Gui::Widget& root = gGui->getRootWidget();
    root.setY(gSlideUpStart - d);
    int32_t b = int32_t(kBarPixelsPerSecond * gSlideUpTime);
    if (b > THudView::kCinemaBarHeight)
        b = THudView::kCinemaBarHeight;
    placeBars(-b, THudView::kScreenHeight - THudView::kCinemaBarHeight + b);
    if (endChecks && root.getY() < gRootRest) {
        root.setY(gRootRest);
        placeBars(-THudView::kCinemaBarHeight, THudView::kScreenHeight);
        gSlidingUp = false;
    }
}

// Advances a running slide; false when none runs.
bool advanceSlide(double seconds, bool endChecks)
{
    if (!gGui)
        return false;
    if (gSlidingDown) {
        advanceSlideDown(seconds, endChecks);
        return true;
    }
    if (gSlidingUp) {
        advanceSlideUp(seconds, endChecks);
        return true;
    }
    return false;
}

void playSfx(const char* name)
{
    TSoundPlayer::PlaySfx(name, false);
}

// The level and puzzle updates.  While a cinema slide runs the HUD takes no
// input: the level's still lets the bottle fill, the puzzle's stops there;
// only the level's slide stops exactly at its ends.
bool updateWithBar(double seconds, THudView::TLayout layout)
{
    const bool level = layout == THudView::TLayout::Level;
    // Cleared on every update, whether or not a slide runs.
    gBloodDetect = 0;
    gVStrike = 0;
    gVSmell = 0;
    bool result = false;
    if (advanceSlide(seconds, level)) {
        if (!level)
            return false;
    } else {
        // Set again each frame from the journal, so the check mark follows new content and does
        // not stay as a click left it.
        THudView::SetJournalButtonChecked(TJournalView::HasNewContent());
        // Input comes before the slots and the panel are refreshed, so both already see an item
        // picked up or a panel opened in this frame.
        result = THudView::ProcessInput();
        THudView::RefreshInventorySlots();
        THudView::UpdatePanelSlide(seconds);
        if (gGui)
            gGui->update(seconds);
        if (gOverlayScene)
            gOverlayScene->update(seconds);
        if (level && gHintFrameScene)
            gHintFrameScene->update(seconds);
        THudView::UpdateArrowStates();
        // The puzzle passes true, so there the shortcut does not depend on "use_cheats"; the level
        // passes false.
        THudView::UpdateBottleShortcut(!level);
    }
    // A level gets here during a slide too, with result still false.
    THudView::UpdateBottle(seconds, layout);
    return result;
}

// The parts the three shut-downs share.
void shutdownCommon()
{
    clearAbilities();
    gCursorOverHud = 0;
    // The GUI goes before the listener, because it holds a plain pointer to it.
    gGui.reset();
    gListener.reset();
    // Called while the hint frame scene still exists, since the bottle keeps pointers to sprites
    // in it.
    THudView::ForgetBottle();
    gTooltipBackground = nullptr;
    gTooltipText = nullptr;
    gTopBar = nullptr;
    gBottomBar = nullptr;
    gOverlayScene.reset();
    gHintFrameScene.reset();
    gMapScript.reset();
}

}  // namespace

namespace THudView {

void Initialize()
{
    initializeWithBar(false);
    gLevelScript = createScript(std::string(TSystemSettings::GetEpisodeFolderName()) + "/gui", "Gui");
    gMapScript = createScript(kMapScript, "map");
    CreateHintFrame();
    // Read after the fresh layout is loaded, so this is the layout's own position and not one a
    // slide had moved. It is 0 without a GUI.
    const int32_t rootY = gGui ? gGui->getRootWidget().getY() : 0;
    gRootRest = rootY;
    gSlideUpStart = rootY;
    gRootLowest = rootY + kSlideDistance;
}

void InitializeForMinigame()
{
    initializeWithBar(true);
    CreateHintFrame();
    gMapScript = createScript(kMapScript, "map");
}

// Sets up neither the configuration nor the cinema bars, and leaves the slide's flags and times as
// they are, since this HUD's update does not advance a slide.
void InitializeForHiddenObjects()
{
    gLayout = TLayout::HiddenObjects;
    clearAbilities();
    gCursorOverHud = 0;
    gInputPending = false;
    gPanelOpen = false;
    createScenes();
    loadLayout(kHiddenObjectsLayout);
    AttachBottle(gLayout);
    onClick("trophies", [] { OnClickTrophies(); });
    onClick("menu", [] { OnClickMenu(); });
    disableHiddenObjectsButtons();
    createTooltip();
    HideHintList();
    CreateHintFrame();
    gMapScript = createScript(kMapScript, "map");
}

bool Update(double seconds)
{
    return updateWithBar(seconds, TLayout::Level);
}

bool UpdateForMinigame(double seconds)
{
    return updateWithBar(seconds, TLayout::Minigame);
}

bool UpdateForHiddenObjects(double seconds)
{
    gBloodDetect = 0;
    gVStrike = 0;
    gVSmell = 0;
    const bool result = ProcessInput();
    if (gGui)
        gGui->update(seconds);
    if (gOverlayScene)
        gOverlayScene->update(seconds);
    UpdateBottleShortcut(false);
    UpdateBottle(seconds, TLayout::HiddenObjects);
    return result;
}

void Render()
{
    // Clearing the depth lets the HUD draw over whatever was drawn before it, however near that
    // was.
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    if (gHintFrameScene)
        gHintFrameScene->render();
    if (gGui)
        gGui->render();
    if (gOverlayScene)
        gOverlayScene->render();
}

void Shutdown()
{
    shutdownCommon();
    gConfig.reset();
    ForgetInventoryBar();
    gLevelScript.reset();
}

void ShutdownForMinigame()
{
    shutdownCommon();
    gConfig.reset();
    ForgetInventoryBar();
}

void ShutdownForHiddenObjects()
{
    shutdownCommon();
}

// A second call before the next update replaces the stored event, so only the latest one is
// delivered.
void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
    gInputPending = true;
}

bool ProcessInput()
{
    bool result = false;
    if (gInputPending && gGui) {
        // The position is sent as a move first, whatever the kind, so that hover and
        // gCursorOverHud are up to date before a press or release is handled.
        gCursorOverHud = gGui->onMouseEvent(TPointerEvent::kMove, gInputX, gInputY, 0) ? 1 : 0;
        // An object of the level carried over the HUD: the HUD keeps the
        // event for when the object is let go.
        if (TInteractiveObjectsView::IsAnyObjectDragged() && gCursorOverHud)
            return true;
        const bool hiddenObjects =
            TCorvelGame::Instance().GetModel().GetCurrentState() == GameState::HiddenObjectsScene;
        // y grows downward, so this means at or below the threshold. The panel closes only when
        // the pointer is above the threshold and also off the HUD, so moving over the raised panel
        // keeps it open. The sounds play only when the flag changes, and not in a hidden-object
        // scene.
        if (gInputY >= gPanelThreshold) {
            if (!gPanelOpen && !hiddenObjects)
                playSfx("SFX/sfx_inv_show");
            gPanelOpen = true;
        } else if (!gCursorOverHud) {
            if (gPanelOpen && !hiddenObjects)
                playSfx("SFX/sfx_inv_hide");
            gPanelOpen = false;
        }
        if (gInputKind == TPointerEvent::kRightReleased) {
            // Asked before the drop, which would clear the answer: a right release counts as taken
            // only if an item was being carried.
            result = GetDraggedItem() != nullptr;
            DropDraggedItem();
        } else if (gInputKind != TPointerEvent::kMove) {
            // Asked before the event is sent, because a click's reaction can hide or change
            // widgets. If the GUI takes the event where no enabled widget lies, the carried item
            // is dropped.
            const bool enabledWidget = gGui->isEnabledWidgetAt(gInputX, gInputY);
            if (gGui->onMouseEvent(gInputKind, gInputX, gInputY, 0)) {
                result = true;
                if (!enabledWidget)
                    DropDraggedItem();
            }
            if (gInputKind == TPointerEvent::kLeftPressed)
                NoteSlotPress(gInputX, gInputY);
            else if (gInputKind == TPointerEvent::kLeftReleased)
                EndSlotPress();
        }
        gInputPending = false;
    }
    // A press outside the HUD closes the hint list.
    if (gInputKind == TPointerEvent::kLeftPressed && !result)
        HideHintList();
    return result;
}

int32_t IsCursorOverHud()
{
    return gCursorOverHud;
}

void OnClickJournal()
{
    playSfx("SFX/sfx_open_journal");
    HideHintList();
    TJournalView::Show();
}

void OnClickMenu()
{
    playSfx("SFX/sfx_reactive");
    TOptionsView::Show(false);
}

// Removes the reactive texts before asking the model for the trophy room.
void OnClickTrophies()
{
    playSfx("SFX/sfx_button_click");
    TReactiveText::RemoveAll();
    TCorvelGame::Instance().GetModel().RequestState(GameState::TrophyRoom, 0);
}

void OnClickMap()
{
    LOG_MESSAGE(3, "THudView::OnClickMap() begin");
    playSfx("SFX/sfx_button_click");
    HideHintList();
    TReactiveText::NormalReactiveTextCompleteOnCloseButton();
    // Stays set until ResetMapButtonClicked, so the reader has to reset it after use.
    gMapButtonClicked = true;
    // This also plays "SFX/sfx_add_thing", so a click on the map starts two sounds.
    SetMapButtonChecked(false);
    TMapView::UncheckAllLocations();
    if (gMapScript)
        gMapScript->executeEvent("onShowMap", LuaEventArgs::quote("").c_str());
    LOG_MESSAGE(3, "THudView::OnClickMap() before map show");
    TMapView::Show();
}

bool WasMapButtonClicked()
{
    return gMapButtonClicked;
}

void ResetMapButtonClicked()
{
    gMapButtonClicked = false;
}

// Despite the name this enables or disables the button and leaves its visibility alone. A null
// name is treated as an empty one: it is logged and changes nothing.
void SetHUDButtonVisible(const char* button, bool enabled)
{
    const std::string name = button ? button : "";
    LOG_MESSAGE(2, "HUD Button %s state %s", name.c_str(), enabled ? "enabled" : "disabled");
    if (name == "map" || name == "journal" || name == "trophies") {
        // Recorded even if the widget is not found, so that OnHudGuiReloaded can apply it to a
        // reloaded layout.
        gScriptButtonStates[name] = enabled;
        setButtonEnabled(name, enabled);
    }
}

// The order matters: the layout's own disabled buttons come first and the scripts' states after,
// so the scripts win. If a script enabled "map" in a puzzle, the reload disables it and the loop
// enables it again. The hidden-object HUD has no inventory bar, so it skips OnGuiReloaded.
void OnHudGuiReloaded()
{
    if (gLayout != TLayout::HiddenObjects)
        OnGuiReloaded();
    if (gLayout == TLayout::Minigame)
        disablePuzzleButtons();
    else if (gLayout == TLayout::HiddenObjects)
        disableHiddenObjectsButtons();
    for (const auto& [name, enabled] : gScriptButtonStates)
        setButtonEnabled(name, enabled);
    OnBottleGuiReloaded();
}

void SetJournalButtonChecked(bool checked)
{
    if (Gui::CheckBox* box = findCheckBox("journal"))
        box->setChecked(checked);
}

void SetMapButtonChecked(bool checked)
{
    if (!gGui)
        return;
    if (Gui::CheckBox* box = findCheckBox("map"))
        box->setChecked(checked);
    playSfx("SFX/sfx_add_thing");
}

// Starts from the root's present y, so it can turn a rising HUD around halfway. A repeated call
// during the slide returns early; otherwise it would set the time back to 0 and start the bars
// again.
void SlideInventoryClosed()
{
    if (!gGui || gSlidingDown)
        return;
    HideHintList();
    gSlideDownTime = 0.0;
    gSlideUpTime = 0.0;
    gSlideDownStart = gGui->getRootWidget().getY();
    gSlidingDown = true;
    gSlidingUp = false;
}

// Unlike the slide down, this leaves the hint list alone.
void SlideInventoryOpen()
{
    if (!gGui || gSlidingUp)
        return;
    gSlideDownTime = 0.0;
    gSlideUpTime = 0.0;
    gSlideUpStart = gGui->getRootWidget().getY();
    gSlidingUp = true;
    gSlidingDown = false;
}

int32_t IsVStrikeCursorOn()
{
    return 0;
}

int32_t IsVSmellCursorOn()
{
    return 0;
}

int32_t IsBloodDetectCursorOn()
{
    return gBloodDetectCursor;
}

int32_t IsBloodDetectOn()
{
    return gBloodDetect;
}

int32_t IsVStrikeOn()
{
    return gVStrike;
}

int32_t IsVSmellOn()
{
    return gVSmell;
}

void ResetAbilities()
{
    clearAbilities();
}

TLayout GetLayout()
{
    return gLayout;
}

// Owned by this module and replaced by each set-up, so callers should ask again and not keep the
// pointer.
Gui::GuiManager* GetGui()
{
    return gGui.get();
}

Hud::TConfig* GetConfig()
{
    return gConfig.get();
}

Scene2d* GetOverlayScene()
{
    return gOverlayScene.get();
}

Scene2d* GetHintFrameScene()
{
    return gHintFrameScene.get();
}

SceneObject2d* GetTooltipBackground()
{
    return gTooltipBackground;
}

SceneText* GetTooltipText()
{
    return gTooltipText;
}

SceneObject2d* GetTopCinemaBar()
{
    return gTopBar;
}

SceneObject2d* GetBottomCinemaBar()
{
    return gBottomBar;
}

bool IsInventoryPanelOpen()
{
    return gPanelOpen;
}

int32_t GetPanelThreshold()
{
    return gPanelThreshold;
}

void SetPanelThreshold(int32_t y)
{
    gPanelThreshold = y;
}

}  // namespace THudView
