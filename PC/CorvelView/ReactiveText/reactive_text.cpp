#include "CorvelView/ReactiveText/reactive_text.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/ReactiveText/reactive_text_config.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/font_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/label.h"
#include "engine/gui/press_target.h"
#include "engine/gui/renderable_widget.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace {

using ReactiveText::TVariant;

const char* const kNextButton = "dialog_next";
const char* const kCloseButton = "dialog_close";
// Seconds a text shows without sound output, and the least a voiced text shows.
const double kSilentShowTime = 5.0;
const double kVoiceMinimum = 2.0;
// Frames a text stands whole (its bubble and its button at full strength)
// before its time or its voice may end it, as many as a tutorial's note
// stands before it counts as seen: however slowly frames come, a player
// sees each line and can press its button.
const int kFramesWholeBeforeItsEnd = 3;

// One queued text.
struct TReactiveTextEntry {
    // Key in the localized strings, kept wide.
    std::wstring key;
    // Null when the variant was not found.
    TVariant* variant = nullptr;
    double remaining = 0.0;
    std::string background;
    // Voice stream, empty for none.
    std::string voice;
    // The dialog script's state while the text shows.
    std::string state;
    // Tells this text from the one before and after it at the same place.
    uint64_t serial = 0;
    // Drawn at least once.
    bool drawn = false;
    // Held by a message box and not drawn with no box over it since: the
    // player has not yet read it, so a text of another kind waits behind it
    // instead of cutting it.
    bool heldByBox = false;
    // Frames drawn whole so far, up to kFramesWholeBeforeItsEnd.
    int framesWhole = 0;
};

std::deque<TReactiveTextEntry> gQueue;
// Texts asked for while texts held by a message box wait in the queue, in
// the order asked: each comes once the queue has run empty, after the held
// texts and whatever their ends queue in turn.
std::deque<TReactiveTextEntry> gDeferred;
float gAlpha = 0.0f;
float gFadeSpeed = 0.0f;
bool gFrontClosesByClick = false;
bool gBlocking = false;
bool gInventoryReopened = false;
bool gPendingClick = false;
// The serial of the next queued text.
uint64_t gNextSerial = 1;
// The serial of the text in front at the left press now down (0: none).  A
// click is taken by what was under the pointer at its press: when the front
// text has changed since (it ran out, or a click that came first closed
// it), the release closes nothing.
uint64_t gPressedFront = 0;
int32_t gClickX = 0;
int32_t gClickY = 0;
// Whether a panel lies between the popup and the level for the pending
// click: a release off the popup is then the panel's.
bool gPanelBeneath = false;
// The part of the popup the left press landed on (a dialog button, the
// frame with the portrait, or the screen beside it): a release closes a
// text only when it lands on the part its press landed on.
Gui::PressTarget gPress;
const char kBesideThePopup = 0;
int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
std::string gButtonName;
int32_t gButtonX = 0;
int32_t gButtonY = 0;
double gVoiceTimer = -1.0;
bool gVoiceStarted = false;
std::unique_ptr<Scene2d> gScene;
SceneObject2d* gFrame = nullptr;
SceneObject2d* gPortrait = nullptr;
SceneText* gText = nullptr;
// What the frame and portrait show, so a texture is bound only when it changes.
std::string gFrameTexture;
std::string gPortraitTexture;
std::unique_ptr<Gui::GuiManager> gButtons;
std::unique_ptr<ReactiveText::TConfig> gConfig;
std::unique_ptr<LuaFsmInst> gDialogs;
// A script may end the popup (KilAllMessages) from inside an event of the
// dialog script: the instance that runs the event is kept until it returns.
int gEventDepth = 0;
std::vector<std::unique_ptr<LuaFsmInst>> gRetiredDialogs;

void setDialogState(const std::string& state)
{
    if (gDialogs)
        gDialogs->setState(state.c_str());
}

Gui::Widget* findButton(const char* id)
{
    return gButtons ? gButtons->getRootWidget().findChild(Gui::WidgetId(id), true) : nullptr;
}

void setButtonVisible(const char* id, bool visible)
{
    if (Gui::Widget* button = findButton(id))
        button->setVisible(visible);
}

void hideButtons()
{
    setButtonVisible(kNextButton, false);
    setButtonVisible(kCloseButton, false);
}

// A message box takes every click and is what the player reads: while one
// is up the texts wait, shown but neither timed nor voiced, and take no
// click.
bool heldByABox()
{
    return gIsEngineRunning && TMessageBoxView::IsShown();
}

// The part of the popup at (x, y) that takes a click: a shown dialog
// button, the frame or the portrait, else the screen beside the popup;
// nothing while no text is in front (a popup fading out takes no click) or
// while a message box holds the texts.
const void* partAt(int32_t x, int32_t y)
{
    if (gQueue.empty() || !gScene || heldByABox())
        return nullptr;
    if (gButtons)
        if (Gui::Widget* widget = gButtons->getWidgetAt(x, y))
            for (Gui::Widget* part = widget; part; part = part->getParent())
                if (part->getId() && (*part->getId() == Gui::WidgetId(kNextButton) ||
                                      *part->getId() == Gui::WidgetId(kCloseButton)))
                    return part;
    const float fx = float(x);
    const float fy = float(y);
    if (gFrame->hitTest(fx, fy) || (gPortrait->isVisible() && gPortrait->hitTest(fx, fy)))
        return gFrame;
    return &kBesideThePopup;
}

// The button's picture and its caption fade together with the bubble: no
// caption is drawn without them.  A text node draws its colour at its own
// alpha, so the caption's node takes the alpha, not its colour.
void setButtonAlpha(const std::string& id, float alpha)
{
    Gui::Widget* button = findButton(id.c_str());
    if (!button)
        return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (auto* renderable = dynamic_cast<Gui::RenderableWidget*>(button))
        renderable->setAlpha(alpha);
    for (size_t i = 0; i < button->getNumChildren(); ++i)
        if (auto* caption = dynamic_cast<Gui::Label*>(button->getChild(i)))
            caption->getSceneText().setAlpha(alpha);
}

void stopVoice()
{
    TSoundPlayer::StopVoice();
    gVoiceTimer = -1.0;
    gVoiceStarted = false;
}

// The queue waits under a message box: the front text's time stands, and
// a voice it had begun stops, to speak again from its start once the box
// has gone.
void holdQueue()
{
    for (TReactiveTextEntry& queued : gQueue) {
        if (!queued.heldByBox)
            LOG_MESSAGE(3, "TReactiveText: text \"%s\" held while a message box is up",
                        PhysFsExt::ucs2ToUtf8(queued.key.c_str()).c_str());
        queued.heldByBox = true;
    }
    if (gVoiceStarted) {
        stopVoice();
        TSoundPlayer::ResetVoiceFinished();
    }
}

// The texture of that path bound to the sprite, when it is not bound already.
void bindTexture(SceneObject2d& sprite, std::string& bound, const std::string& path)
{
    if (bound == path && sprite.hasTexture())
        return;
    bound = path;
    if (TextureMan* textures = TextureMan::existing()) {
        IntrusivePtr<TextureInst> instance(textures->loadResource(path.c_str())->createInst());
        sprite.setTexture(instance.get());
    }
}

// Frame 0's size of the texture, 0 x 0 when it has none.
void textureSize(const std::string& path, float& width, float& height)
{
    width = height = 0.0f;
    TextureMan* textures = TextureMan::existing();
    Texture* texture = textures ? textures->loadResource(path.c_str()) : nullptr;
    TextureFramePlain* frame = texture && texture->getNumFrames() > 0 ? texture->getFrame(0).asPlain() : nullptr;
    if (frame) {
        width = float(frame->getWidth());
        height = float(frame->getHeight());
    }
}

// The front text's look, from its variant as it reads now.
void layOutFront(const TReactiveTextEntry& front, const TVariant& variant)
{
    if (!gScene)
        return;
    bindTexture(*gFrame, gFrameTexture, front.background);
    gFrame->setPosition(float(variant.x), float(variant.y), 0.0f);
    if (!variant.avatar.empty()) {
        bindTexture(*gPortrait, gPortraitTexture, variant.avatar);
        gPortrait->setPosition(float(variant.avatarX), float(variant.avatarY), 0.0f);
        gPortrait->setVisible(true);
    } else {
        gPortrait->setVisible(false);
    }
    Font* font = nullptr;
    if (FontMan* fonts = FontMan::existing())
        font = fonts->loadResource(TFonts::GetFontPath(variant.font.c_str()));
    if (font && gText->getFont() != font)
        gText->setFont(font);
    const float ascender = font ? font->getAscender() : 0.0f;
    gText->setPosition(float(variant.marginLeft), ascender + 0.5f + float(variant.marginTop), -0.1f);
    const std::string key = PhysFsExt::ucs2ToUtf8(front.key.c_str());
    const std::string text = StringBase::existing() ? StringBase::instance()->getString(Name<StringBase>(key)) : "";
    gText->setText(PhysFsExt::utf8ToUcs2(text.c_str()), TFonts::GetFontColor(variant.font.c_str()));
    if (variant.centred)
        gText->setAlign(TAH_Center, TAV_Center);
    else
        gText->setAlign(TAH_Left, TAV_Top);
    float width = 0.0f;
    float height = 0.0f;
    textureSize(front.background, width, height);
    gText->setWidth(width - float(variant.marginLeft + variant.marginRight));
    gText->setHeight(height - float(variant.marginTop + variant.marginBottom));
}

// The front text leaves the queue before its event is sent: the script may
// queue or drop texts from its handler.  With the queue empty, the first
// text waiting behind held ones.
TReactiveTextEntry popFront()
{
    std::deque<TReactiveTextEntry>& from = gQueue.empty() ? gDeferred : gQueue;
    TReactiveTextEntry front = std::move(from.front());
    from.pop_front();
    return front;
}

}  // namespace

namespace TReactiveText {

void SendDialogFinished()
{
    if (!gDialogs)
        return;
    LuaFsmInst* dialogs = gDialogs.get();
    ++gEventDepth;
    dialogs->executeEvent("onDialogFinished", LuaEventArgs::quote("").c_str());
    if (--gEventDepth == 0)
        gRetiredDialogs.clear();
}

void Initialize()
{
    if (gEventDepth > 0 && gDialogs)
        gRetiredDialogs.push_back(std::move(gDialogs));
    gDialogs.reset();
    const std::string script = std::string(TSystemSettings::GetEpisodeFolderName()) + "/dialogs";
    if (LuaFsmMan* scripts = LuaFsmMan::existing()) {
        if (LuaFsm* fsm = scripts->loadResource(script.c_str())) {
            gDialogs.reset(fsm->createInst());
            gDialogs->setState("defaultState");
        }
    }
    gConfig = std::make_unique<ReactiveText::TConfig>();

    gScene.reset();
    gFrameTexture.clear();
    gPortraitTexture.clear();
    if (gRenderWnd) {
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "scene_reactive_text", true);
        gFrame = SceneObject2d::create(gScene.get(), Name<SceneNode>("bg_reactive_text"));
        gScene->getRoot()->attachChild(gFrame);
        gPortrait = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
        gScene->getRoot()->attachChild(gPortrait);
        gText = SceneText::create(gScene.get(), Name<SceneNode>("reactive_text"));
        gFrame->attachChild(gText);
        gFrame->setOpacityRecursive(0.0f);
        gPortrait->setOpacityRecursive(0.0f);
    }
    gAlpha = 0.0f;
    gFadeSpeed = 0.0f;
    gFrontClosesByClick = false;
    gPendingClick = false;
    gBlocking = false;

    gButtons.reset();
    if (gRenderWnd) {
        gButtons.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "reactive_text_buttons", "GUI/ReactiveText/buttons.gui"));
        hideButtons();
    }
    gVoiceTimer = -1.0;
    gPress.forget();
}

void Shutdown()
{
    while (!gQueue.empty() || !gDeferred.empty()) {
        const TReactiveTextEntry front = popFront();
        setDialogState(front.state);
        SendDialogFinished();
    }
    if (gEventDepth > 0 && gDialogs)
        gRetiredDialogs.push_back(std::move(gDialogs));
    gDialogs.reset();
    stopVoice();
    hideButtons();
    gFrame = nullptr;
    gPortrait = nullptr;
    gText = nullptr;
    gScene.reset();
    gButtons.reset();
    gConfig.reset();
    gAlpha = 0.0f;
    gPress.forget();
}

void RemoveAll()
{
    Shutdown();
    Initialize();
}

void Render()
{
    if (!gScene)
        return;
    if (!gQueue.empty() && gAlpha > 0.0f) {
        TReactiveTextEntry& front = gQueue.front();
        if (!front.drawn)
            LOG_MESSAGE(3, "TReactiveText: text \"%s\" drawn", PhysFsExt::ucs2ToUtf8(front.key.c_str()).c_str());
        front.drawn = true;
        // Drawn with no box over it, a held text has been seen.
        if (!heldByABox())
            front.heldByBox = false;
    }
    RenderSystem::instance()->clear(kClearDepth, 0, 0.0f);
    gScene->render();
    if (gButtons)
        gButtons->render();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
    if (kind == TPointerEvent::kLeftPressed) {
        // A press lands on a text only once that text has been drawn: one
        // queued by this very press (or not yet shown) has nothing under the
        // pointer yet, so the press's release cannot close it.
        const bool inSight = !gQueue.empty() && gQueue.front().drawn;
        gPress.press(inSight ? partAt(x, y) : nullptr);
        gPressedFront = inSight ? gQueue.front().serial : 0;
        if (inSight)
            LOG_MESSAGE(3, "TReactiveText: a press while text \"%s\" is in front",
                        PhysFsExt::ucs2ToUtf8(gQueue.front().key.c_str()).c_str());
        else if (!gQueue.empty())
            LOG_MESSAGE(3, "TReactiveText: a press before text \"%s\" was drawn",
                        PhysFsExt::ucs2ToUtf8(gQueue.front().key.c_str()).c_str());
    }
}

void SetClick(int32_t x, int32_t y, bool panelBeneath)
{
    gPendingClick = true;
    gClickX = x;
    gClickY = y;
    gPanelBeneath = panelBeneath;
}

bool IsOverPopup(int32_t x, int32_t y)
{
    const void* part = partAt(x, y);
    return part && part != &kBesideThePopup;
}

void Show(const char* textKey, const char* variantName, const char* voiceKey, const char* scriptState,
          double seconds, int32_t)
{
    TReactiveTextEntry entry;
    entry.key = PhysFsExt::utf8ToUcs2(textKey ? textKey : "");
    entry.variant = gConfig ? gConfig->FindVariant(variantName) : nullptr;
    entry.state = scriptState && *scriptState ? scriptState : "defaultState";
    entry.serial = gNextSerial++;
    const double variantTime = entry.variant ? entry.variant->showTime : 0.0;
    entry.remaining = seconds > 0.0 ? std::max(seconds, variantTime) : variantTime;
    if (gIsSoundEnabled) {
        entry.voice = voiceKey ? voiceKey : "";
    } else {
        entry.remaining = kSilentShowTime;
    }
    if (!entry.variant) {
        LOG_MESSAGE(3, "TReactiveText::Show(): text \"%s\" has no variant \"%s\"; dropped", textKey ? textKey : "",
                    variantName ? variantName : "");
        return;
    }
    entry.background = entry.variant->background;
    // The only text asked for again, as a view asks each frame while its
    // word stands: it goes on as it is (drawn, seen, its voice and its
    // clicks its own), and only its time starts again.
    if (gQueue.size() == 1 && !entry.variant->stackable) {
        TReactiveTextEntry& front = gQueue.front();
        if (front.key == entry.key && front.variant == entry.variant && front.state == entry.state &&
            front.voice == entry.voice && front.remaining > 0.0) {
            front.remaining = std::max(front.remaining, entry.remaining);
            return;
        }
    }
    if (!gQueue.empty()) {
        const TVariant* shown = gQueue.front().variant;
        const bool stacks = shown && shown->stackable && entry.variant->stackable;
        // Texts a message box held have not been read: one that would cut
        // them comes after them (the box's own close asks for a word of
        // its own while they still wait).
        const bool owed = std::any_of(gQueue.begin(), gQueue.end(),
                                      [](const TReactiveTextEntry& queued) { return queued.heldByBox; });
        if (!stacks && owed && gIsEngineRunning) {
            LOG_MESSAGE(3, "TReactiveText: text \"%s\" waits behind the texts a message box held",
                        textKey ? textKey : "");
            gDeferred.push_back(std::move(entry));
            return;
        }
        if (shown != entry.variant)
            gAlpha = 0.0f;
        if (!stacks) {
            // A text closed by the click whose event asks for this one has
            // already gone.
            for (const TReactiveTextEntry& cut : gQueue)
                if (cut.remaining > 0.0)
                    LOG_MESSAGE(3, "TReactiveText: text \"%s\" cut by \"%s\"",
                                PhysFsExt::ucs2ToUtf8(cut.key.c_str()).c_str(), textKey ? textKey : "");
            gQueue.clear();
            stopVoice();
        }
    }
    if (entry.variant->blocksInput) {
        THudView::SlideInventoryClosed();
        gInventoryReopened = false;
    }
    gQueue.push_back(std::move(entry));
    Update(0.0);
}

void UpdateQueue(double dt)
{
    while (!gQueue.empty()) {
        TReactiveTextEntry& front = gQueue.front();
        gButtonName.clear();
        if (front.variant && front.variant->stackable)
            gButtonName = gQueue.size() >= 2 ? kNextButton : kCloseButton;
        setDialogState(front.state);
        if (!front.variant || front.remaining <= 0.0) {
            gQueue.pop_front();
            gVoiceTimer = -1.0;
            continue;
        }
        if (heldByABox()) {
            holdQueue();
            break;
        }
        if (!front.voice.empty() && TSystemSettings::GetUseVoice()) {
            if (gVoiceTimer == -1.0)
                break;
            gVoiceTimer -= dt;
            if (TSoundPlayer::IsVoiceFinished() && gVoiceTimer <= 0.0 &&
                front.framesWhole >= kFramesWholeBeforeItsEnd) {
                LOG_MESSAGE(3, "TReactiveText: text \"%s\" ended with its voice",
                            PhysFsExt::ucs2ToUtf8(front.key.c_str()).c_str());
                gQueue.pop_front();
                TSoundPlayer::ResetVoiceFinished();
                gVoiceTimer = -1.0;
                gVoiceStarted = false;
                SendDialogFinished();
            }
            break;
        }
        front.remaining -= dt;
        dt = 0.0;
        if (front.remaining > 0.0)
            break;
        // Its time is up before it stood whole long enough to be seen: it
        // stays, with the least time left, until it has.
        if (front.framesWhole < kFramesWholeBeforeItsEnd) {
            front.remaining = std::numeric_limits<double>::min();
            break;
        }
        LOG_MESSAGE(3, "TReactiveText: text \"%s\" ran out", PhysFsExt::ucs2ToUtf8(front.key.c_str()).c_str());
        gQueue.pop_front();
        gVoiceTimer = -1.0;
        SendDialogFinished();
    }
    // A text that ended with its voice leaves the loop with the next one in
    // front: its button is the one that fits it.
    if (!gQueue.empty()) {
        gButtonName.clear();
        if (gQueue.front().variant && gQueue.front().variant->stackable)
            gButtonName = gQueue.size() >= 2 ? kNextButton : kCloseButton;
    }
    if (!gQueue.empty() && gQueue.front().variant)
        gFrontClosesByClick = gQueue.front().variant->closeByClick;
}

bool ProcessInput()
{
    if (!gPendingClick)
        return false;
    gPendingClick = false;
    bool answer = false;
    const void* part = partAt(gClickX, gClickY);
    // The text pressed on is gone: its release closes nothing more (the
    // Next of one line and the Close of the next stand on one spot).
    const bool clicked =
        gPress.release(part) && !gQueue.empty() && gQueue.front().serial == gPressedFront;
    // Nothing of the popup takes a click while no text is in front (it
    // fades out), nor off the popup while a panel lies beneath it.
    bool handle = part && !(part == &kBesideThePopup && gPanelBeneath);
    if (handle && part == &kBesideThePopup) {
        const int32_t state = TCorvelGame::Instance().GetModel().GetCurrentState();
        if (TInteractiveObjectsView::GetObjectNameAt(GameState::None, gClickX, gClickY) ||
            state == GameState::Minigame || state == GameState::HiddenObjectsScene)
            handle = false;
    }
    if (handle) {
        if (gFrontClosesByClick && clicked) {
            if (part != gFrame && part != &kBesideThePopup)
                LOG_MESSAGE(3, "TReactiveText: button \"%s\" clicked",
                            part == findButton(kNextButton) ? kNextButton : kCloseButton);
            else
                LOG_MESSAGE(3, "TReactiveText: text \"%s\" closed by a click",
                            PhysFsExt::ucs2ToUtf8(gQueue.front().key.c_str()).c_str());
            gQueue.front().remaining = 0.0;
            SendDialogFinished();
            hideButtons();
            UpdateQueue(0.0);
            if (gQueue.empty()) {
                gAlpha = 0.0f;
                SendDialogFinished();
                hideButtons();
            }
            if (TSystemSettings::GetUseVoice())
                stopVoice();
        } else if (!clicked && part != &kBesideThePopup) {
            LOG_MESSAGE(3, "TReactiveText: a release on the popup not pressed there closes nothing");
        }
        TInputListener::ResetLeftButtonReleased();
        TInputListener::ResetFrameInput();
        answer = true;
    }
    if (gBlocking) {
        TInputListener::ResetFrameInput();
        answer = true;
    }
    return answer;
}

bool Update(double dt)
{
    if (gButtons) {
        gButtons->update(dt);
        // A popup fading out takes no click: its button hears the pointer
        // move only.
        gButtons->onMouseEvent(gQueue.empty() ? int(TPointerEvent::kMove) : gInputKind, gInputX, gInputY, 0);
    }
    // An event reaches the buttons once; later frames see a plain pointer
    // position until the controller gives the next event.
    gInputKind = TPointerEvent::kMove;
    // A text that waited behind held ones comes once they and what they
    // led to have gone; it fades in anew.
    if (gQueue.empty() && !gDeferred.empty()) {
        gQueue.push_back(std::move(gDeferred.front()));
        gDeferred.pop_front();
        gAlpha = 0.0f;
    }
    UpdateQueue(dt);
    if (!gIsEngineRunning) {
        // A text the queue step dropped at once leaves nothing to complete.
        if (gQueue.empty())
            return false;
        const TReactiveTextEntry front = popFront();
        LOG_MESSAGE(3, "TReactiveText::Update() show reactive text when engine is dead: type = \"%s\"",
                    front.variant ? front.variant->name.c_str() : "");
        setDialogState(front.state);
        LOG_MESSAGE(3, "TReactiveText::Update() reactive text script: \"%s\"", front.state.c_str());
        SendDialogFinished();
        return false;
    }
    const bool answer = ProcessInput();
    if (!gQueue.empty() && gQueue.front().variant) {
        TReactiveTextEntry& front = gQueue.front();
        const TVariant& variant = *front.variant;
        const bool voiced = !front.voice.empty() && TSystemSettings::GetUseVoice();
        if (voiced && gVoiceTimer == -1.0)
            gVoiceTimer = gIsSoundEnabled ? kVoiceMinimum : kSilentShowTime;
        if (gBlocking && !variant.blocksInput) {
            gInventoryReopened = true;
            THudView::SlideInventoryOpen();
        }
        gBlocking = variant.blocksInput;
        // A held text's button would take no click: it shows after the box.
        const bool held = heldByABox();
        if (!gButtonName.empty() && !held) {
            gButtonX = variant.buttonX;
            gButtonY = variant.buttonY;
            setButtonVisible(gButtonName == kNextButton ? kCloseButton : kNextButton, false);
            if (Gui::Widget* button = findButton(gButtonName.c_str())) {
                button->setPosition(gButtonX, gButtonY);
                button->setVisible(true);
            }
        } else {
            hideButtons();
        }
        if (voiced && !gVoiceStarted && !held) {
            TSoundPlayer::PlayVoice(front.voice.c_str());
            gVoiceStarted = true;
        }
        layOutFront(front, variant);
        gFadeSpeed = variant.fadeSpeed;
        gAlpha = std::min(gAlpha + gFadeSpeed * float(dt), 1.0f);
        if (!gButtonName.empty())
            setButtonAlpha(gButtonName, gAlpha);
        // Under a box the text shows without its button and cannot be
        // answered: such frames do not count as seen whole.
        if (gAlpha >= 1.0f && !held && front.framesWhole < kFramesWholeBeforeItsEnd) {
            if (front.framesWhole == 0)
                LOG_MESSAGE(3, "TReactiveText: text \"%s\" shows whole%s%s",
                            PhysFsExt::ucs2ToUtf8(front.key.c_str()).c_str(), gButtonName.empty() ? "" : " with ",
                            gButtonName.c_str());
            ++front.framesWhole;
        }
    } else {
        if (gBlocking && !gInventoryReopened) {
            gInventoryReopened = true;
            THudView::SlideInventoryOpen();
        }
        // At 0 the fade has ended too: a popup whose last fade speed was 0
        // (or that never showed a text) is not left shown for ever.
        gAlpha -= gFadeSpeed * float(dt);
        if (gAlpha <= 0.0f) {
            gAlpha = 0.0f;
            gBlocking = false;
            if (!gButtonName.empty()) {
                setButtonAlpha(gButtonName, 0.0f);
                setButtonVisible(gButtonName.c_str(), false);
            }
        }
        if (!gButtonName.empty())
            setButtonAlpha(gButtonName, gAlpha);
    }
    if (gScene) {
        gFrame->setOpacityRecursive(gAlpha);
        gPortrait->setOpacityRecursive(gAlpha);
        gScene->update(dt);
    }
    return answer;
}

void NormalReactiveTextCompleteOnCloseButton()
{
    // Also run while the engine runs (on entering a level, before a cut
    // scene): the line then says so rather than that the engine is dead.
    if (gIsEngineRunning)
        LOG_MESSAGE(3, "TReactiveText::NormalReactiveTextCompleteOnCloseButton() while the engine runs");
    else
        LOG_MESSAGE(3, "TReactiveText::NormalReactiveTextCompleteOnCloseButton() when engine is dead");
    while (!gQueue.empty() || !gDeferred.empty()) {
        const TReactiveTextEntry front = popFront();
        LOG_MESSAGE(3, "TReactiveText::NormalReactiveTextCompleteOnCloseButton() reactive text type: \"%s\"",
                    front.variant ? front.variant->name.c_str() : "");
        setDialogState(front.state);
        LOG_MESSAGE(3, "TReactiveText::NormalReactiveTextCompleteOnCloseButton() reactive text script: \"%s\"",
                    front.state.c_str());
        SendDialogFinished();
    }
}

bool IsShown()
{
    return !gQueue.empty() || !gDeferred.empty() || gAlpha > 0.0f;
}

int32_t GetCursorKind()
{
    if (gBlocking)
        return 0;
    if (IsShown() && gFrame) {
        const float x = float(TCursorView::GetX());
        const float y = float(TCursorView::GetY());
        if (gFrame->hitTest(x, y) || (gPortrait->isVisible() && gPortrait->hitTest(x, y)))
            return 0;
    }
    return GameState::None;
}

}  // namespace TReactiveText
