#include "CorvelView/Tutorial/tutorial_view.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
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

// The pointer event kind of a left press.
constexpr int32_t kLeftPressed = 0;

// The arrow's degrees to radians, as the definitions were made for.
constexpr float kRadiansPerDegree = 0.01745329238474369f;

// A queued type and the identity of the profile whose play queued it: the
// type shows only while that profile plays, since the shown list it joins is
// that profile's.
struct TQueued {
    std::string name;
    uint64_t profile;
};

std::deque<TQueued> gQueue;
std::vector<std::string> gShownTutorials;
bool gShown = false;
// The type on screen and the profile it was shown for.
TQueued gCurrent{"", 0};
// A frame has drawn the type on screen: only then does it count as shown.
bool gDrawn = false;
// A left press came while the type was on screen.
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

// A type shown but not yet drawn goes back to the front of the queue, so that
// whatever took it off the screen does not lose it.
void requeueUndrawn()
{
    if (gShown && !gDrawn)
        gQueue.push_front(gCurrent);
}

}  // namespace

namespace TTutorialView {

void Initialize()
{
    requeueUndrawn();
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
    gShown = false;
    gDrawn = false;
    gArmed = false;
}

void Update(double seconds)
{
    // A text whose voice ended leaves the queue while its popup still fades
    // out: the tutorial waits until none of it is left to see (or click).
    if (!gShown && !gQueue.empty() && !TReactiveText::IsShown() && !TReactiveText::IsVisible() &&
        !TJournalView::IsShown() && !TJournalView::WasHintClicked() && !TMessageBoxView::IsShown()) {
        // The first entry of the profile in play; another profile's entries
        // wait in the queue for that profile's next play.
        const uint64_t profile = TProfilesScreenView::GetCurrentProfileIdentity();
        const auto next = std::find_if(gQueue.begin(), gQueue.end(),
                                       [&](const TQueued& entry) { return entry.profile == profile; });
        if (next != gQueue.end()) {
            // Off the queue first: the script that hears the start may queue more.
            const std::string name = next->name;
            gQueue.erase(next);
            Show(name.c_str());
            LOG_MESSAGE(3, "Show TUTORIAL %s", name.c_str());
        }
    }
    if (gScene)
        gScene->update(seconds);
}

void Render()
{
    if (!gShown)
        return;
    if (gScene)
        gScene->render();
    if (!gDrawn) {
        gDrawn = true;
        if (!wasShown(gCurrent.name))
            gShownTutorials.push_back(gCurrent.name);
    }
}

void Shutdown()
{
    requeueUndrawn();
    gShown = false;
    gDrawn = false;
    gArmed = false;
    gGrayBackground = gBackground = gArrow = nullptr;
    gText = nullptr;
    gScene.reset();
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
    if (gShown && kind == kLeftPressed)
        gArmed = true;
}

bool TakesClose()
{
    return gShown && gArmed;
}

void ShowTutorial(const char* name)
{
    gQueue.push_back(TQueued{name ? name : "", TProfilesScreenView::GetCurrentProfileIdentity()});
}

void Show(const char* type)
{
    const std::string name = type ? type : "";
    if (gShown || wasShown(name))
        return;
    gCurrent = TQueued{name, TProfilesScreenView::GetCurrentProfileIdentity()};
    gShown = true;
    gDrawn = false;
    gArmed = false;
    LOG_MESSAGE(3, "Tutorial before init from XML. Type %s", name.c_str());
    TTutorialXmlParser::InitFromXML(name.c_str());
    LOG_MESSAGE(3, "Tutorial after init from XML. Type %s", name.c_str());
    if (gFsm)
        gFsm->setState(name.c_str());
    sendEvent("onTutorialStarted");
}

void OnFinished()
{
    requeueUndrawn();
    gShown = false;
    gDrawn = false;
    gArmed = false;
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

void ClearShownTutorials()
{
    gShownTutorials.clear();
}

void Save()
{
    for (const std::string& name : gShownTutorials)
        TSaveLoadView::SaveTutorial(name.c_str());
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
