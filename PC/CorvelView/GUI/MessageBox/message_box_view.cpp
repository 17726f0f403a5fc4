/*
 * Runs the modal box from request to answer. Show has the XML parser build hidden sprites and
 * texts through GetScene and GetContent, then reveals them with the chosen buttons. While the box
 * shows, Update passes the stored pointer event to the button GUI; a click ends in onButton, which
 * records the answer, clears the content and sends an event to the action script. A recorded
 * answer blocks further boxes until ResetLastResult. Initialize must come first, as no box can be
 * read without a scene.
 */
#include "CorvelView/GUI/MessageBox/message_box_view.h"

#include <cstring>
#include <memory>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/MessageBox/message_box_content.h"
#include "CorvelView/GUI/MessageBox/message_box_xml_parser.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "logger/logger.h"

namespace {

// None has two uses: in gLastResult it means that no answer is waiting, and in a row of kButtons
// that a click on that button leaves gLastResult alone.
enum TMessageBoxResult : int32_t {
    Close = 0,
    Skip = 1,
    Apply = 2,
    None = 2147483647,
};

const char* const kActionScript = "GUI/MessageBox/message_box_actions";

// The buttons of the layout: what a click answers and which event it sends.
struct ButtonReaction {
    const char* id;
    int32_t result;
    const char* event;
};
const ButtonReaction kButtons[] = {
    {"button_close_small", Close, "onClose"},
    {"button_close_big", Close, "onClose"},
    {"button_close_help", Close, "onClose"},
    {"button_play", Close, "onClose"},
    {"button_skip_small", Skip, "onSkip"},
    {"button_skip_big", Skip, "onSkip"},
    {"button_apply", Apply, "onApply"},
    {"button_publish", None, "onPublish"},
    {"button_exit_to_main_menu", None, "onPublish"},
};

bool gShown = false;
int32_t gLastResult = None;
int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
std::unique_ptr<Scene2d> gScene;
std::unique_ptr<Gui::GuiManager> gButtons;
// Its text pointers refer to nodes of gScene, so they must be destroyed or dropped before the
// scene goes.
TMessageBoxContent gContent;
// Not freed by Shutdown, so a box asked for afterwards can still send its events.
std::unique_ptr<LuaFsmInst> gActions;

void sendEvent(const char* event)
{
    if (gActions)
        gActions->executeEvent(event, LuaEventArgs::quote("").c_str());
}

Gui::Widget* findButton(const char* id)
{
    return gButtons ? gButtons->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

void hideAllButtons()
{
    for (const ButtonReaction& button : kButtons)
        if (Gui::Widget* widget = findButton(button.id))
            widget->setVisible(false);
}

// The buttons of the shown box; the others hidden.
void showBoxButtons()
{
    hideAllButtons();
    for (const std::string& name : gContent.buttonNames)
        if (!name.empty())
            if (Gui::Widget* widget = findButton(name.c_str()))
                widget->setVisible(true);
}

// A reload of the buttons' layout shows those of the box that shows.
void onButtonsReloaded()
{
    if (gShown)
        showBoxButtons();
    else
        hideAllButtons();
}

void releasePictures()
{
    gContent.background.Release();
    for (TSceneSprite& picture : gContent.pictures)
        if (picture.IsCreated())
            picture.Release();
}

// Takes everything of the shown box away and clears the shown flag.
void Hide()
{
    releasePictures();
    // The scene lives on here, so the text nodes are destroyed one by one; Initialize and Shutdown
    // only forget the pointers, because the scene itself goes.
    for (SceneText*& text : gContent.texts) {
        if (text)
            text->destroy();
        text = nullptr;
    }
    hideAllButtons();
    for (std::string& name : gContent.buttonNames)
        name.clear();
    gShown = false;
}

void onButton(const ButtonReaction& button)
{
    LOG_MESSAGE(3, "TMessageBoxView: button \"%s\" clicked", button.id);
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    if (button.result != None)
        gLastResult = button.result;
    // The box goes before the event is sent: if the script asks for another box while it handles
    // the event, Show finds the flag down and the slots empty, and this Hide cannot wipe the new
    // box.
    Hide();
    sendEvent(button.event);
}

// The three answers in a row, for a box asked for or left open after the main
// loop ended; `where` names the caller in the log lines.
void answerAll(const char* where)
{
    sendEvent("onSkip");
    LOG_MESSAGE(3, "TMessageBoxView::%s() execute onSkip", where);
    sendEvent("onClose");
    LOG_MESSAGE(3, "TMessageBoxView::%s() execute onClose", where);
    sendEvent("onApply");
    LOG_MESSAGE(3, "TMessageBoxView::%s() execute onApply", where);
}

}  // namespace

namespace TMessageBoxView {

void InitializeSystem() {}

void ShutdownSystem() {}

void Initialize()
{
    // Sprites and texts of an earlier scene go with it.
    releasePictures();
    for (SceneText*& text : gContent.texts)
        text = nullptr;
    gButtons.reset();
    gScene.reset();
    if (gRenderWnd) {
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
        gButtons.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "message_box_buttons", "GUI/MessageBox/buttons.gui"));
        // The lambda refers to the row of kButtons itself, which has static storage, so the
        // reference stays valid for as long as the GUI holds it.
        for (const ButtonReaction& button : kButtons)
            gButtons->attachWidgetCallback(Gui::WidgetId(button.id),
                                           new Gui::WidgetClickReaction([&button] { onButton(button); }), true);
        gButtons->attachCallback(new Gui::GuiReloadedReaction<void (*)()>(&onButtonsReloaded), true);
        hideAllButtons();
    }
    for (std::string& name : gContent.buttonNames)
        name.clear();
    gLastResult = None;
    gActions.reset();
    if (LuaFsmMan* scripts = LuaFsmMan::existing()) {
        if (LuaFsm* fsm = scripts->loadResource(kActionScript)) {
            gActions.reset(fsm->createInst());
            gActions->setState("defaultState");
        }
    }
}

void Shutdown()
{
    gButtons.reset();
    gShown = false;
    releasePictures();
    for (SceneText*& text : gContent.texts)
        text = nullptr;
    for (std::string& name : gContent.buttonNames)
        name.clear();
    gScene.reset();
}

void Show(const char* type, const char* text)
{
    if (!type)
        type = "";
    if (!gIsEngineRunning) {
        LOG_MESSAGE(3, "TMessageBoxView::Show() show message box when engine is dead! Message box type: \"%s\"", type);
        // The state must be set first, since the events sent below are meant for the state of this
        // box type.
        if (gActions)
            gActions->setState(type);
        LOG_MESSAGE(3, "TMessageBoxView::Show() set lua state: \"%s\"", type);
        answerAll("Show");
        return;
    }
    // After a click on button_apply the last result is 2, so Show does nothing until
    // ResetLastResult brings it back to None.
    if (gShown || gLastResult != None)
        return;
    bool shown = false;
    const bool read = TMessageBoxXmlParser::InitFromXML(type, text);
    // The reader can succeed without a usable button, for example when it skipped each listed id,
    // so the slots are checked here too.
    for (const std::string& name : gContent.buttonNames)
        shown = shown || !name.empty();
    if (!read || !shown) {
        // Never a box the player cannot close.
        LOG_MESSAGE(3, "TMessageBoxView::Show() message box \"%s\" cannot be shown", type);
        // A failed read can leave sprites and texts behind in gContent; Hide removes them so that
        // the next Show starts with empty slots.
        Hide();
        return;
    }
    if (gContent.background.object)
        gContent.background.object->setVisible(true);
    for (TSceneSprite& picture : gContent.pictures)
        if (picture.IsCreated())
            picture.object->setVisible(true);
    for (SceneText* node : gContent.texts)
        if (node)
            node->setVisible(true);
    showBoxButtons();
    TSoundPlayer::PlaySfx("SFX/sfx_message_box_appear", false);
    // Set before the script changes state, so a Show made during that change is refused.
    gShown = true;
    if (gActions)
        gActions->setState(type);
}

bool IsShown()
{
    return gShown;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

int32_t GetLastResult()
{
    return gLastResult;
}

void ResetLastResult()
{
    gLastResult = None;
}

void Update(double dt)
{
    if (!gShown)
        return;
    if (gButtons)
        gButtons->update(dt);
    if (gScene)
        gScene->update(dt);
    // An event reaches the buttons once: a box opened later in the frame
    // must not take the click that closed the one before.
    const int32_t kind = gInputKind;
    gInputKind = TPointerEvent::kMove;
    // Sent after both updates, because a click can end in Hide, which takes the sprites and texts
    // out of the scene.
    if (gButtons)
        gButtons->onMouseEvent(kind, gInputX, gInputY, 0);
}

void Render()
{
    if (!gShown)
        return;
    // Only depth is cleared: the picture drawn before stays visible around the box, but its depth
    // values cannot hide the box.
    RenderSystem::instance()->clear(kClearDepth, 0, 0.0f);
    if (gScene)
        gScene->render();
    if (gButtons)
        gButtons->render();
}

void ExecuteMessageBoxActionOnWindowClosing()
{
    if (gIsEngineRunning || !gShown)
        return;
    const int32_t state = TCorvelGame::Instance().GetModel().GetCurrentState();
    if (state == GameState::MainMenu || state == GameState::TrophyRoom)
        return;
    LOG_MESSAGE(3, "TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing() show message box when engine is dead!");
    answerAll("ExecuteMessageBoxActionOnWindowClosing");
}

TMessageBoxContent& GetContent()
{
    return gContent;
}

Scene2d* GetScene()
{
    return gScene.get();
}

// An id must be in kButtons and in the loaded layout. A widget that only the layout knows is
// refused, since no click reaction was attached to it; null gives false.
bool HasButton(const char* id)
{
    for (const ButtonReaction& button : kButtons)
        if (id && std::string(id) == button.id)
            return findButton(id) != nullptr;
    return false;
}

}  // namespace TMessageBoxView
