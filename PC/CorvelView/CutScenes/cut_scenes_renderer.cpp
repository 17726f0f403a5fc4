#include "CorvelView/CutScenes/cut_scenes_renderer.h"

#include <memory>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "video/video_man.h"

namespace {

constexpr int32_t kNone = 2147483647;
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

struct TCutSceneSounds {
    std::string name;
    std::string voicePath;
    std::string ambientPath;
};

bool gShown = false;
bool gSoundsStarted = false;
bool gOutro = false;
// An outro ended in a level: its picture stays until the state is left, but
// its streams, stopped by the end, never start again, even when the end came
// before the video's own (Esc, the skip button).
bool gOutroEnded = false;
std::unique_ptr<Scene2d> gScene;
SceneObject2d* gSprite = nullptr;
std::unique_ptr<Gui::GuiManager> gSkipGui;
std::unique_ptr<LuaFsmInst> gScript;
int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
std::string gCurrentName;
// A scene a level asked for while a message box was open: it starts once the
// box is gone, so the video never covers a box the player has not read.
std::string gWaitingScene;
// Counts the scenes started, so an end can tell that the script's "onFinish"
// started the next scene, which the rest of the end must leave alone.
uint32_t gScenesStarted = 0;
// Whether the current scene's first picture has been drawn (and logged):
// its video runs on the game's time, so that line is when the player first
// sees it, however long the level took to load.
bool gPictureDrawn = false;
TCutSceneSounds gSounds[TCutScenesRenderer::kSceneSoundsQuantity];

void sendEvent(const char* event)
{
    if (gScript)
        gScript->executeEvent(event, LuaEventArgs::quote("").c_str());
}

bool inViewer()
{
    return TCorvelGame::Instance().GetModel().GetCurrentState() == GameState::TrophyCutScenesViewer;
}

void destroySprite()
{
    if (gSprite)
        gSprite->destroy();
    gSprite = nullptr;
}

// Unloads the current scene's video texture, which also closes its player.
void unloadVideo()
{
    if (gCurrentName.empty())
        return;
    if (TextureMan* textures = TextureMan::existing()) {
        const std::string path = TVideoCutSceneXmlParser::GetScenePath(gCurrentName.c_str());
        textures->unloadResource(path.c_str());
        textures->dump();
    }
    gCurrentName.clear();
}

// The level's or the menu's sound again, once a scene ends.
void restoreSound()
{
    TSoundPlayer::StopAllMusic(0.5);
    TSoundPlayer::StopAllAmbients(0.5);
    TSoundPlayer::StopVoice();
    if (inViewer())
        TSoundPlayer::PlayMusic("/Music/main_menu", true, 0.5);
    else
        TSoundPlayer::RestoreLevelSound();
    // Sounds that the scene scripts start.
    TSoundPlayer::StopSfx("Episode01/VoiceOvers/cut_scene_1/cut_scene_1");
    TSoundPlayer::StopSfx("Episode01/VoiceOvers/cut_scene_2/cut_scene_2");
    TSoundPlayer::StopMusic("Music/premise_of_thrill", 1.0);
}

void startSceneSounds()
{
    TSoundPlayer::StopAllMusic(0.5);
    TSoundPlayer::StopAllAmbients(0.5);
    TSoundPlayer::StopVoice();
    gSoundsStarted = true;
    const int32_t index = TCutScenesRenderer::FindCutSceneIndex(gCurrentName.c_str());
    if (index == kNone)
        return;
    TSoundPlayer::PlayAmbient(gSounds[index].ambientPath.c_str(), true, 0.5);
    TSoundPlayer::PlayVoice(gSounds[index].voicePath.c_str());
}

void startScene(const std::string& scene)
{
    TReactiveText::NormalReactiveTextCompleteOnCloseButton();
    gOutro = scene.find("outro") != std::string::npos;
    LOG_MESSAGE(3, "TCutScenesRenderer::ShowScene(): ipSceneName = \"%s\"", scene.c_str());
    // A scene shown over another (an outro's last frame) takes its place.
    destroySprite();
    if (!gCurrentName.empty() && gCurrentName != scene)
        unloadVideo();
    ++gScenesStarted;
    gShown = true;
    gPictureDrawn = false;
    gSoundsStarted = false;
    gOutroEnded = false;
    if (!gScene && gRenderWnd)
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    if (gScene) {
        gSprite = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
        gSprite->setWidth(kScreenWidth);
        gSprite->setHeight(kScreenHeight);
        gSprite->setPosition(0.0f, 0.0f, 0.0f);
        gScene->getRoot()->attachChild(gSprite);
    }
    if (scene == "episode1_intro")
        LOG_MESSAGE(3, "Start Cutscene Music 1");
    else if (scene == "episode1_outro")
        LOG_MESSAGE(3, "Start Cutscene Music 2");
    TTrophyCutScenesViewerView::UnlockCutScene(scene.c_str());
    const std::string path = TVideoCutSceneXmlParser::GetScenePath(scene.c_str());
    if (TextureMan* textures = TextureMan::existing()) {
        Texture* texture = textures->loadResource(path.c_str());
        if (texture && texture->getNumFrames() > 0 && gSprite)
            gSprite->setTexture(texture->createInst());
    }
    gCurrentName = scene;
    if (gScript) {
        gScript->setState(scene.c_str());
        sendEvent("onEnter");
    }
}

}  // namespace

namespace TCutScenesRenderer {

void Initialize()
{
    destroySprite();
    gScene.reset();
    if (gRenderWnd)
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    // The script of an earlier Initialize goes here, not at some later point.
    gScript.reset();
    if (LuaFsmMan* scripts = LuaFsmMan::existing()) {
        const std::string name = std::string(TSystemSettings::GetEpisodeFolderName()) + "/CutScenes/cutScenesScript";
        if (LuaFsm* fsm = scripts->loadResource(name.c_str()))
            gScript.reset(fsm->createInst());
    }
    gSkipGui.reset();
    if (gRenderWnd) {
        gSkipGui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "cut_scene", "GUI/CutSceneGUI/cutSceneButton.gui"));
        gSkipGui->attachWidgetCallback(Gui::WidgetId("skip_scene"),
                                       new Gui::WidgetClickReaction<void (*)()>(&OnClickSkip), true);
    }
    gInputKind = TPointerEvent::kMove;
    gOutro = false;
    gOutroEnded = false;
    gShown = false;
    gWaitingScene.clear();
}

void Shutdown()
{
    gSkipGui.reset();
    destroySprite();
    gScene.reset();
    unloadVideo();
    gScript.reset();
    gSoundsStarted = false;
    gOutro = false;
    gOutroEnded = false;
    gShown = false;
    gWaitingScene.clear();
}

void ShowScene(const char* name)
{
    const std::string scene = name ? name : "";
    if (!inViewer() && TMessageBoxView::IsShown()) {
        LOG_MESSAGE(3, "TCutScenesRenderer: \"%s\" waits for the message box on screen", scene.c_str());
        gWaitingScene = scene;
        return;
    }
    startScene(scene);
}

void StartWaitingScene()
{
    if (gWaitingScene.empty() || TMessageBoxView::IsShown())
        return;
    std::string scene;
    scene.swap(gWaitingScene);
    startScene(scene);
}

void Update(double seconds)
{
    if (!gShown)
        return;
    const std::string path = TVideoCutSceneXmlParser::GetScenePath(gCurrentName.c_str());
    VideoMan* videos = VideoMan::existing();
    if (!gSoundsStarted && !gOutroEnded && videos && videos->hasFrame(path.c_str()))
        startSceneSounds();
    if (!videos || !videos->isPlaying(path.c_str()))
        StopScene();
    if (gScene)
        gScene->update(seconds);
    if (gSkipGui) {
        gSkipGui->update(seconds);
        // An event reaches the button once.
        const int32_t kind = gInputKind;
        gInputKind = TPointerEvent::kMove;
        gSkipGui->onMouseEvent(kind, gInputX, gInputY, 0);
    }
}

void Render()
{
    if (!gShown)
        return;
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    if (gScene)
        gScene->render();
    if (gSkipGui)
        gSkipGui->render();
    if (!gPictureDrawn && gSprite) {
        const VideoMan* videos = VideoMan::existing();
        if (videos && videos->hasFrame(TVideoCutSceneXmlParser::GetScenePath(gCurrentName.c_str()).c_str())) {
            gPictureDrawn = true;
            LOG_MESSAGE(3, "TCutScenesRenderer: \"%s\" first picture drawn", gCurrentName.c_str());
        }
    }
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

void StopScene()
{
    gSoundsStarted = false;
    const bool viewer = inViewer();
    restoreSound();
    LOG_MESSAGE(3, "Stop Cutscene Music");
    const uint32_t started = gScenesStarted;
    if (!viewer)
        sendEvent("onFinish");
    TInputListener::ResetFrameInput();
    // The script chained the next scene: it plays whole, with its sound.
    if (gScenesStarted != started)
        return;
    // In a level an outro keeps its last frame until the script leaves the
    // state (the state's leave shuts the player down).
    if (!viewer && gOutro) {
        gOutroEnded = true;
        return;
    }
    destroySprite();
    gShown = false;
    gScene.reset();
    unloadVideo();
}

void OnClickSkip()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    StopScene();
}

int32_t FindCutSceneIndex(const char* name)
{
    const std::string wanted = name ? name : "";
    for (int32_t i = 0; i < kSceneSoundsQuantity; ++i) {
        if (gSounds[i].name.empty()) {
            LOG_MESSAGE(3, "CutScene sound of \"%s\" is not found", wanted.c_str());
            continue;
        }
        if (gSounds[i].name == wanted)
            return i;
    }
    LOG_MESSAGE(3, "CutScene \"%s\" not found", wanted.c_str());
    return kNone;
}

void SetSceneSounds(int32_t index, const char* name, const char* voicePath, const char* ambientPath)
{
    if (index < 0 || index >= kSceneSoundsQuantity) {
        LOG_MESSAGE(3, "TCutScenesRenderer::SetSceneSounds(): index %d is outside the table", index);
        return;
    }
    gSounds[index] = {name ? name : "", voicePath ? voicePath : "", ambientPath ? ambientPath : ""};
}

}  // namespace TCutScenesRenderer
