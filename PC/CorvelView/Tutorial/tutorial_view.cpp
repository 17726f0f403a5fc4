#include "CorvelView/Tutorial/tutorial_view.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/Tutorial/tutorial_xml_parser.h"
#include "CorvelView/game_globals.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/material.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "math/math_types.h"
#include "physfs_ext/physfs_ext.h"

namespace {

// Frames a tutorial stands on top of its screen before it counts as seen:
// one frame may never reach the screen, or go by quicker than an eye.
constexpr int kFramesToBeSeen = 3;
// Frames on top before a press is taken as one made on it: input comes at
// the end of a frame, so a press that arrives after the second such frame
// was made once the first had reached the screen.  However slowly frames
// come, a press on a note in sight closes it.
constexpr int kFramesBeforeAPress = 2;
// The count of frames on top stops at kFramesToBeSeen: were a press to need
// more, none would ever be taken and no click would close a note.
static_assert(kFramesBeforeAPress <= kFramesToBeSeen, "a press on a note in sight must be taken");

// The arrow's degrees to radians, as the definitions were made for.
constexpr float kRadiansPerDegree = 0.01745329238474369f;

// A queued type and the identity of the profile whose play queued it: the
// type shows only while that profile plays, since the shown list it joins is
// that profile's.  A type that explains a panel knows whether that panel is
// open, and shows only while it is; one read back from a save knows only
// that it has a panel, and waits until the panel queues it again.
struct TQueued {
    std::string name;
    uint64_t profile;
    bool (*panelOpen)() = nullptr;
    bool panelUnknown = false;
    // The puzzle it was queued in, where it shows only; empty: anywhere.
    std::string puzzle;
};

std::deque<TQueued> gQueue;
std::vector<std::string> gShownTutorials;
bool gShown = false;
// The type on screen and the profile it was shown for.
TQueued gCurrent{"", 0, nullptr, false, ""};
// The type on screen came from the queue; else a screen showed it itself
// and shows it again when it wants it.
bool gFromQueue = false;
// Frames in a row that drew the type with nothing over it.
int gFramesOnTop = 0;
// The type stood on top long enough: only then does it count as shown.
bool gSeen = false;
// A left press came while the type was seen on top.
bool gArmed = false;
int32_t gInputKind = 0;
int32_t gInputX = 0;
int32_t gInputY = 0;
int32_t gActionLeft = 0;
int32_t gActionTop = 0;
int32_t gActionRight = 1024;
int32_t gActionBottom = 768;
std::unique_ptr<Scene2d> gScene;
SceneObject2d* gGrayBackground = nullptr;
SceneObject2d* gBackground = nullptr;
SceneObject2d* gArrow = nullptr;
SceneText* gText = nullptr;
std::unique_ptr<LuaFsmInst> gFsm;

void setPicture(SceneObject2d* sprite, const char* path, int32_t x, int32_t y)
{
    if (!sprite)
        return;
    if (TextureMan* textures = TextureMan::existing()) {
        IntrusivePtr<TextureInst> instance(textures->loadResource(path)->createInst());
        sprite->setTexture(instance.get());
    }
    sprite->setPosition(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void sendEvent(const char* event)
{
    if (gFsm)
        gFsm->executeEvent(event, LuaEventArgs::quote("").c_str());
}

bool wasShown(const std::string& type)
{
    return std::find(gShownTutorials.begin(), gShownTutorials.end(), type) != gShownTutorials.end();
}

// A queued type shown but not yet seen goes back to the front of the queue,
// so that whatever took it off the screen does not lose it.  A type a screen
// showed itself belongs to that screen, which shows it again (pointing where
// it should) when it wants it: it never comes up on another screen.
void requeueUnseen()
{
    if (gShown && !gSeen && gFromQueue)
        gQueue.push_front(gCurrent);
}

// What stands over the tutorial while it shows: a cut scene, the options, or
// the popup of a reactive text (the speaker's bubble and its buttons take
// the clicks first).  The tutorial is not drawn meanwhile and waits.
bool heldBack()
{
    return TCutScenesRenderer::IsShown() || TOptionsView::IsShown() != 0 || TReactiveText::IsShown();
}

// The script name of the puzzle on screen, empty when none is.
std::string puzzleOnScreen()
{
    if (TCorvelGame::Instance().GetModel().GetCurrentState() != GameState::Minigame)
        return "";
    const char* name = MiniGameId::GetName(TMiniGamesManager::GetCurrentId());
    return name ? name : "";
}

// A type may show where the player is: anywhere, or over its panel while that
// panel is open.
bool placeOpen(const TQueued& entry)
{
    if (entry.panelUnknown)
        return false;
    if (!entry.puzzle.empty() && entry.puzzle != puzzleOnScreen())
        return false;
    return !entry.panelOpen || entry.panelOpen();
}

// Whether the type waits for the profile: shown now, or in the queue.
bool waits(const std::string& name, uint64_t profile)
{
    const auto same = [&](const TQueued& entry) { return entry.profile == profile && entry.name == name; };
    return (gShown && same(gCurrent)) || std::any_of(gQueue.begin(), gQueue.end(), same);
}

// The type on screen counts as shown: it is saved with the profile and never
// comes back.
void markSeen()
{
    if (gSeen)
        return;
    gSeen = true;
    if (!wasShown(gCurrent.name))
        gShownTutorials.push_back(gCurrent.name);
}

void resetShowing()
{
    gShown = false;
    gFromQueue = false;
    gFramesOnTop = 0;
    gSeen = false;
    gArmed = false;
}

void show(const std::string& name, bool fromQueue, bool (*panelOpen)(), const std::string& puzzle = "")
{
    if (gShown || wasShown(name))
        return;
    gCurrent = TQueued{name, TProfilesScreenView::GetCurrentProfileIdentity(), panelOpen, false, puzzle};
    resetShowing();
    gShown = true;
    gFromQueue = fromQueue;
    LOG_MESSAGE(3, "Tutorial before init from XML. Type %s", name.c_str());
    TTutorialXmlParser::InitFromXML(name.c_str());
    LOG_MESSAGE(3, "Tutorial after init from XML. Type %s", name.c_str());
    if (gFsm)
        gFsm->setState(name.c_str());
    sendEvent("onTutorialStarted");
}

}  // namespace

namespace TTutorialView {

void Initialize()
{
    requeueUnseen();
    gScene.reset();
    gGrayBackground = gBackground = gArrow = nullptr;
    gText = nullptr;
    if (gRenderWnd) {
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "scene_tutorial", true);
        gGrayBackground = SceneObject2d::create(gScene.get(), Name<SceneNode>("bg_gray_tutorial"));
        gScene->getRoot()->attachChild(gGrayBackground);
        gBackground = SceneObject2d::create(gScene.get(), Name<SceneNode>("bg_tutorial"));
        gScene->getRoot()->attachChild(gBackground);
        gArrow = SceneObject2d::create(gScene.get(), Name<SceneNode>("arrow_tutorial"));
        gScene->getRoot()->attachChild(gArrow);
        Material* material = nullptr;
        if (MaterialMan* materials = MaterialMan::existing())
            material = materials->loadResource("materials/quad_tex");
        gText = material ? SceneText::create(gScene.get(), Name<SceneNode>("tutorial_text"), material)
                         : SceneText::create(gScene.get(), Name<SceneNode>("tutorial_text"));
        gBackground->attachChild(gText);
    }
    gFsm.reset();
    if (LuaFsmMan* scripts = LuaFsmMan::existing()) {
        if (LuaFsm* fsm = scripts->loadResource("GUI/Tutorial/tutorials")) {
            gFsm.reset(fsm->createInst());
            gFsm->setState("defaultState");
        }
    }
    resetShowing();
}

void Update(double seconds)
{
    // A note whose panel closed goes with it; not yet seen, it waits for the
    // panel's next opening.
    if (gShown && !placeOpen(gCurrent)) {
        requeueUnseen();
        resetShowing();
    }
    // A text whose voice ended leaves the queue while its popup still fades
    // out: the tutorial waits until none of it is left to see (or click), and
    // as long for a cut scene or the options.
    if (!gShown && !gQueue.empty() && !heldBack() &&
        !TJournalView::IsShown() && !TJournalView::WasHintClicked() && !TMessageBoxView::IsShown()) {
        // The first entry of the profile in play that may show where the
        // player is; another profile's entries wait in the queue for that
        // profile's next play, a panel's for the panel's next opening.
        const uint64_t profile = TProfilesScreenView::GetCurrentProfileIdentity();
        const auto next = std::find_if(gQueue.begin(), gQueue.end(), [&](const TQueued& entry) {
            return entry.profile == profile && placeOpen(entry);
        });
        if (next != gQueue.end()) {
            // Off the queue first: the script that hears the start may queue more.
            const TQueued entry = *next;
            gQueue.erase(next);
            show(entry.name, true, entry.panelOpen, entry.puzzle);
            LOG_MESSAGE(3, "Show TUTORIAL %s", entry.name.c_str());
        }
    }
    if (gScene)
        gScene->update(seconds);
}

void Render()
{
    if (!gShown)
        return;
    if (heldBack() || !placeOpen(gCurrent)) {
        gFramesOnTop = 0;
        return;
    }
    if (gScene)
        gScene->render();
    if (gFramesOnTop < kFramesToBeSeen)
        ++gFramesOnTop;
    if (gFramesOnTop >= kFramesToBeSeen)
        markSeen();
}

void Shutdown()
{
    requeueUnseen();
    resetShowing();
    gGrayBackground = gBackground = gArrow = nullptr;
    gText = nullptr;
    gScene.reset();
}

bool IsShown()
{
    return gShown;
}

bool IsHeldBack()
{
    return gShown && heldBack();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
    // Only a press on what the player saw: not on a tutorial just come up, nor
    // on one something else stands over.  A press on it shows it was seen.
    if (gShown && kind == TPointerEvent::kLeftPressed && gFramesOnTop >= kFramesBeforeAPress && !heldBack()) {
        gArmed = true;
        markSeen();
    }
}

bool TakesClose()
{
    return gShown && gArmed;
}

void ShowTutorial(const char* name)
{
    ShowTutorialOver(name, nullptr);
}

void ShowTutorialOver(const char* name, bool (*panelOpen)())
{
    const std::string type = name ? name : "";
    const uint64_t profile = TProfilesScreenView::GetCurrentProfileIdentity();
    // A note read back from a save takes the panel that queues it again, in
    // its place in the queue, rather than waiting twice.
    bool readBack = false;
    if (panelOpen) {
        for (TQueued& entry : gQueue) {
            if (entry.panelUnknown && entry.profile == profile && entry.name == type) {
                entry.panelOpen = panelOpen;
                entry.panelUnknown = false;
                readBack = true;
            }
        }
    }
    if (readBack)
        return;
    gQueue.push_back(TQueued{type, profile, panelOpen, false, puzzleOnScreen()});
    LOG_MESSAGE(3, "Queue TUTORIAL %s", type.c_str());
}

void Show(const char* type)
{
    show(type ? type : "", false, nullptr);
}

void OnFinished()
{
    requeueUnseen();
    resetShowing();
    TReactiveText::RemoveAll();
    sendEvent("onTutorialFinished");
}

void ForgetProfile(uint64_t identity)
{
    gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(),
                                [&](const TQueued& entry) { return entry.profile == identity; }),
                 gQueue.end());
}

void AddShownTutorial(const char* id)
{
    gShownTutorials.emplace_back(id ? id : "");
}

void AddQueuedTutorial(const char* id, bool overPanel, const char* puzzle)
{
    const std::string name = id ? id : "";
    const uint64_t profile = TProfilesScreenView::GetCurrentProfileIdentity();
    if (wasShown(name) || waits(name, profile))
        return;
    gQueue.push_back(TQueued{name, profile, nullptr, overPanel, puzzle ? puzzle : ""});
    LOG_MESSAGE(3, "Queue TUTORIAL %s read back", name.c_str());
}

void ClearShownTutorials()
{
    gShownTutorials.clear();
}

void Reset()
{
    resetShowing();
    gCurrent = TQueued{"", 0, nullptr, false, ""};
    gQueue.clear();
    gShownTutorials.clear();
}

void Save()
{
    for (const std::string& name : gShownTutorials)
        TSaveLoadView::SaveTutorial(name.c_str());
    // What the profile in play still has to see; another profile's entries
    // belong in that profile's file, a type a screen shows itself to that
    // screen.  A type queued again is written once.
    const uint64_t profile = TProfilesScreenView::GetCurrentProfileIdentity();
    std::vector<std::string> saved;
    const auto save = [&](const TQueued& entry) {
        if (entry.profile != profile || wasShown(entry.name) ||
            std::find(saved.begin(), saved.end(), entry.name) != saved.end())
            return;
        saved.push_back(entry.name);
        TSaveLoadView::SaveQueuedTutorial(entry.name.c_str(), entry.panelOpen || entry.panelUnknown,
                                          entry.puzzle.c_str());
    };
    if (gShown && gFromQueue)
        save(gCurrent);
    for (const TQueued& entry : gQueue)
        save(entry);
}

void SetGrayBackground(const char* path, int32_t x, int32_t y)
{
    setPicture(gGrayBackground, path, x, y);
}

void SetBackground(const char* path, int32_t x, int32_t y)
{
    setPicture(gBackground, path, x, y);
}

void SetText(int32_t left, int32_t right, int32_t top, int32_t bottom, const char* font, const char* textKey)
{
    if (!gText || !gBackground || !gScene)
        return;
    const char* fontPath = TFonts::GetFontPath(font);
    Font* loaded = nullptr;
    if (FontMan* fonts = FontMan::existing(); fonts && fontPath && fontPath[0] != '\0')
        loaded = fonts->loadResource(fontPath);
    if (loaded)
        gText->setFont(loaded);
    const float ascender = loaded ? static_cast<float>(static_cast<int32_t>(loaded->getAscender())) : 0.0f;
    gText->setPosition(static_cast<float>(left), static_cast<float>(top) + ascender, -0.1f);
    const std::string text =
        StringBase::existing() ? StringBase::instance()->getString(Name<StringBase>(textKey ? textKey : "")) : "";
    gText->setText(PhysFsExt::utf8ToUcs2(text.c_str()), TFonts::GetFontColor(font));
    // The background takes its new texture's size in the update.
    gScene->update(0.0);
    gText->setWidth(gBackground->getWidth() - static_cast<float>(left + right));
    gText->setHeight(gBackground->getHeight() - static_cast<float>(top + bottom));
    gText->setAlign(TAH_Center, TAV_Center);
}

void SetArrow(const char* path, int32_t x, int32_t y)
{
    setPicture(gArrow, path, x, y);
}

void SetArrowAngle(int32_t degrees)
{
    if (gArrow)
        gArrow->setRotation(glm::angleAxis(-static_cast<float>(degrees) * kRadiansPerDegree, Vector3(0.0f, 0.0f, 1.0f)));
}

void SetActionRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    gActionLeft = x;
    gActionTop = y;
    gActionRight = x + width;
    gActionBottom = y + height;
}

}  // namespace TTutorialView
