/*
 * Shows one splash for each enter of the state. The enter fetches the parameters at the current
 * index and builds a scene with one sprite; the updates add up the time and request the state
 * again when the duration is over, a skip was asked for or the entry is broken. The leave frees
 * the scene and steps the index, which is what brings up the next splash. An index without
 * parameters ends the chain and leads to Startup.
 */
#include "CorvelView/GameStates/SplashScreens/game_start_screen_view.h"

#include <memory>

#include "CorvelView/GameStates/SplashScreens/splash_render_stage.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SplashScreensXmlParser/splash_screens_xml_parser.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "logger/logger.h"
#include "video/video_man.h"

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

// Advanced by every leave and set back only by Restart: the splashes run
// once per start of the program.
int32_t gSplashIndex = 0;
// Null when the parser has no entry at the index. It keeps its value through the leave, because
// Shutdown still needs the sound's name from it.
const TSplashScreenParameters* gCurrent = nullptr;
double gElapsed = 0.0;
// Stays set from RequestSkip until an enter that builds a scene or the leave clears it, so a skip
// asked for between two updates is not lost.
int32_t gSkipRequested = 0;
// Keeps the sound from being started again on each update of the same splash.
int32_t gSoundStarted = 0;
std::unique_ptr<Scene2d> gScene;
// Attached to the scene's root and never deleted here; Shutdown only clears the pointer before the
// scene goes.
SceneObject2d* gSprite = nullptr;
bool gStageAdded = false;

// Must be true before startSound or stopSound is called: both read gCurrent without a null test.
bool hasSound()
{
    return gCurrent && !gCurrent->noSound;
}

// The format needs exactly one %s, which takes the sound's name.
void stopSound(const char* logFormat)
{
    LOG_MESSAGE(3, logFormat, gCurrent->sound);
    TSoundPlayer::StopAmbientLogo(gCurrent->sound, 0.0);
}

void startSound()
{
    LOG_MESSAGE(3, "Starting sound \"%s\"", gCurrent->sound);
    TSoundPlayer::PlayAmbientLogo(gCurrent->sound, false, 0.0);
    gSoundStarted = 1;
}

void buildScene()
{
    if (!gRenderWnd)
        return;
    gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    gSprite = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
    gSprite->setWidth(kScreenWidth);
    gSprite->setHeight(kScreenHeight);
    gSprite->setPosition(0.0f, 0.0f, 0.0f);
    LOG_MESSAGE(3, "Loading Image/Video \"%s\"", gCurrent->name);
    // A texture that is not found or has no frames leaves the sprite without one; the splash still
    // runs for its whole duration.
    if (TextureMan* textures = TextureMan::existing())
        if (Texture* texture = textures->loadResource(gCurrent->name))
            if (texture->getNumFrames() > 0) {
                IntrusivePtr<TextureInst> instance(texture->createInst());
                gSprite->setTexture(instance.get());
            }
    gScene->getRoot()->attachChild(gSprite);
    // The stage gets a plain pointer to the scene, so it has to be removed before gScene is reset.
    gRenderWnd->addRenderStage(new TSplashRenderStage(gScene.get()));
    gStageAdded = true;
}

}  // namespace

namespace TGameStartScreenView {

void Initialize(TCorvelModel&, TCorvelView&)
{
    TSplashScreensXmlParser::Initialize();
    gElapsed = 0.0;
    gCurrent = TSplashScreensXmlParser::GetSplashScreenParameters(gSplashIndex);
    if (!gCurrent || gCurrent->broken)
        return;
    buildScene();
    gSkipRequested = 0;
    gSoundStarted = 0;
}

void Update(TCorvelModel& model, double seconds)
{
    if (!gCurrent) {
        LOG_MESSAGE(3, "Switching to start loading");
        model.RequestState(GameState::Startup, 0);
        return;
    }
    // No scene was built for a broken entry. The reload passes through the leave, which steps the
    // index past it.
    if (gCurrent->broken) {
        model.RequestState(GameState::SplashScreens, 1);
        return;
    }
    if (gScene)
        gScene->update(seconds);
    gElapsed += seconds;
    // Tested before the skip and the sound. With a duration of 3.0 and updates of 0.5 the sixth
    // one reaches 3.0 and moves on; a duration of 0 moves on at the first update, before any sound
    // starts.
    if (gElapsed >= gCurrent->duration) {
        LOG_MESSAGE(3, "Switching to the next splash screen");
        model.RequestState(GameState::SplashScreens, 1);
        return;
    }
    if (gCurrent->isPicture) {
        if (gSkipRequested) {
            LOG_MESSAGE(3, "Skip splash image");
            if (hasSound())
                stopSound("Stopping sound \"%s\"");
            model.RequestState(GameState::SplashScreens, 1);
        } else if (hasSound() && !gSoundStarted) {
            startSound();
        }
        return;
    }
    const VideoMan* videos = VideoMan::existing();
    const bool hasFrame = videos && videos->hasFrame(gCurrent->name);
    if (gSkipRequested) {
        LOG_MESSAGE(3, "Skip splash video");
        if (hasSound())
            stopSound("Stopping sound \"%s\"");
        model.RequestState(GameState::SplashScreens, 1);
    } else if (hasSound() && !gSoundStarted && hasFrame) {
        // A video's sound starts with its first shown frame.
        startSound();
    }
}

void Shutdown(TCorvelModel&, TCorvelView&)
{
    gSprite = nullptr;
    // The stages go before the scene they draw.
    if (gStageAdded && gRenderWnd)
        gRenderWnd->clearRenderStages();
    gStageAdded = false;
    gScene.reset();
    if (TextureMan* textures = TextureMan::existing())
        textures->unloadUnused();
    gSkipRequested = 0;
    gSoundStarted = 0;
    // A splash that runs its full time has its sound stopped here, as the duration branch of
    // Update does not do it.
    if (hasSound())
        stopSound("Stopping sound on shutdown \"%s\"");
    ++gSplashIndex;
}

void RequestSkip()
{
    gSkipRequested = 1;
}

void Restart()
{
    gSplashIndex = 0;
}

}  // namespace TGameStartScreenView
