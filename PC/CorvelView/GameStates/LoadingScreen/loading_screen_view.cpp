/*
 * Preloads the textures of a level's group behind a progress picture, then asks for the level
 * state. Initialize compares the requested level with the group loaded last and either leaves the
 * queue empty or fills it from the listed folders; Update takes one path per call and, once the
 * index reaches the queue's end, requests the level. An empty queue therefore passes straight
 * through on the first update. The queue, index and scene belong to one visit, while the
 * remembered group outlives Shutdown.
 */
#include "CorvelView/GameStates/LoadingScreen/loading_screen_view.h"

#include <physfs.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CorvelModel/corvel_model.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/memory_log.h"
#include "CorvelView/GameStates/LoadingScreen/loading_render_stage.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LoadingXmlParser/loading_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

namespace {

// Representative level of the group preloaded last; Shutdown leaves it alone so that the next
// visit can compare against it.
int32_t gGroupLevel = TLevelsManager::kNoLevel;
int32_t gTargetLevel = TLevelsManager::kNoLevel;
std::vector<std::string> gQueue;
int32_t gProgressIndex = 0;
int32_t gProgressFrame = 0;
std::unique_ptr<Scene2d> gScene;
SceneObject2d* gBackground = nullptr;
SceneObject2d* gProgress = nullptr;
// Tells Shutdown whether this visit put a stage on the window; if not, the window's stages are
// left untouched.
bool gStageAdded = false;

const char* const kExtensions[] = {".tga", ".png", ".dds", ".jpg"};

// The search is case-sensitive and relies on walkFolder having lower-cased the path.
bool isTexturePath(const std::string& path)
{
    for (const char* extension : kExtensions)
        if (path.find(extension) != std::string::npos)
            return true;
    return false;
}

// The texture name of a file: its path without the last "." and what follows.
std::string textureName(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

void loadTexture(const std::string& path)
{
    if (TextureMan* textures = TextureMan::existing())
        textures->loadResource(textureName(path).c_str());
}

// The picture on the sprite, when a texture manager exists.
void setPicture(SceneObject2d* sprite, const std::string& name)
{
    TextureMan* textures = TextureMan::existing();
    if (!sprite || !textures)
        return;
    IntrusivePtr<TextureInst> instance(textures->loadResource(name.c_str())->createInst());
    sprite->setTexture(instance.get());
}

// Walks the folder's listing: sub-folders (and names that do not exist) are
// collected at once; texture files are handed to `onTexture`.
template <class OnTexture>
void walkFolder(const char* folder, const OnTexture& onTexture)
{
    const std::string base = PhysFsExt::lowerCasePath(folder ? folder : "");
    char** names = PhysFsExt::enumerateFiles(base.c_str());
    if (!names)
        return;
    for (char** name = names; *name; ++name) {
        const std::string path = PhysFsExt::lowerCasePath((base + "/" + *name).c_str());
        PHYSFS_Stat stat;
        // CollectTextures walks the sub-folder with this same function, so textures at any depth
        // below are loaded immediately and bypass the caller's `onTexture`.
        if (!PhysFsExt::stat(path.c_str(), stat) || stat.filetype == PHYSFS_FILETYPE_DIRECTORY)
            TLoadingScreenView::CollectTextures(path.c_str());
        else if (isTexturePath(path))
            onTexture(path);
    }
    // PhysicsFS allocated the list, so it has to be released through PhysicsFS as well.
    PHYSFS_freeList(names);
}

// Builds the screen's scene and adds its render stage.
void buildScreen()
{
    gProgressFrame = 0;
    // Without a window the sprites stay null and setPicture skips them, but the queue is still
    // filled and loaded.
    if (!gRenderWnd)
        return;
    gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    const std::string folder = TSystemSettings::GetEpisodeFolderName();
    gBackground = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
    setPicture(gBackground, folder + "/Loading/background");
    gBackground->setWidth(1024.0f);
    gBackground->setHeight(768.0f);
    gBackground->setPosition(0.0f, 0.0f, 0.0f);
    gProgress = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
    gProgress->setPosition(675.0f, 360.0f, -1.0f);
    // Hidden until the first Update gives it a picture.
    gProgress->setVisible(false);
    gScene->getRoot()->attachChild(gBackground);
    gScene->getRoot()->attachChild(gProgress);
    gRenderWnd->addRenderStage(new TLoadingRenderStage(*gScene));
    gStageAdded = true;
}

// The progress picture while the entry at `index` of `count` loads: the last
// picture only for the last entry.
int32_t progressFrame(int32_t index, int32_t count)
{
    const int32_t last = TLoadingScreenView::kProgressFrameCount - 1;
    if (index == count - 1)
        return last;
    // Rounds to the nearest picture. With 4 entries, index 1 gives 2.5 + 0.5 = 3; with 100
    // entries, index 98 gives 9.8 + 0.5, cut to 10, which is lowered to 9 so that picture 10 waits
    // for index 99.
    const int32_t frame = static_cast<int32_t>(static_cast<double>(last) * index / count + 0.5);
    return frame == last ? last - 1 : frame;
}

}  // namespace

namespace TLoadingScreenView {

void Initialize(TCorvelModel&, TCorvelView&)
{
    LogMemoryInUse("[MEM_04]");
    gQueue.clear();
    gTargetLevel = TLevelsManager::GetRequestedLevel();
    // Same group as last time: the queue stays empty and no screen is built, so the first Update
    // moves on to the level.
    if (TLoadingXmlParser::AreLocationsInSameGroup(gTargetLevel, gGroupLevel)) {
        gProgressIndex = 0;
        return;
    }
    // A level no group holds has no representative: nothing to preload.
    gTargetLevel = TLoadingXmlParser::GetCorrectLevel(gTargetLevel);
    const int32_t folders =
        gTargetLevel == TLevelsManager::kNoLevel ? 0 : TLoadingXmlParser::GetPathsToLoadQuantity(gTargetLevel);
    if (folders <= 0) {
        gProgressIndex = 0;
        return;
    }
    // Recorded only when there are folders to load; a level without any leaves the earlier group
    // remembered.
    gGroupLevel = gTargetLevel;
    // Unused textures go before the new group is loaded, so that the two sets need not be in
    // memory together.
    if (TextureMan* textures = TextureMan::existing()) {
        textures->unloadUnused();
        LOG_MESSAGE(3, "UNLOAD UNUSED   TLoadingScreenView::Initialize()");
        textures->dump();
    }
    buildScreen();
    for (int32_t i = 0; i < folders; ++i)
        if (const char* folder = TLoadingXmlParser::GetPathToLoad(gTargetLevel, i))
            PreloadFolder(std::string(folder).c_str());
    gProgressIndex = 0;
}

void Update(TCorvelModel& model, TCorvelView&, double seconds)
{
    TLevelsManager::ApplyRequestedLevel();
    const int32_t count = static_cast<int32_t>(gQueue.size());
    // Also true at once for an empty queue.
    if (gProgressIndex >= count) {
        model.RequestState(GameState::Level, 0);
        return;
    }
    gProgressFrame = progressFrame(gProgressIndex, count);
    char name[64];
    // Two digits and a fixed zero: step 3 gives "030", step 10 gives "100".
    std::snprintf(name, sizeof name, "%s/Loading/%.2i0", TSystemSettings::GetEpisodeFolderName(), gProgressFrame);
    setPicture(gProgress, name);
    if (gProgress)
        gProgress->setVisible(true);
    if (gScene)
        gScene->update(seconds);
    const std::string& path = gQueue[static_cast<size_t>(gProgressIndex)];
    LOG_MESSAGE(3, "Loading texture %i of %i \"%s\"", gProgressIndex + 1, count, path.c_str());
    // One texture per update lets the progress picture change between loads.
    loadTexture(path);
    LogMemoryInUse("[MEM_05]");
    ++gProgressIndex;
}

void Shutdown()
{
    gQueue.clear();
    gTargetLevel = TLevelsManager::kNoLevel;
    gBackground = nullptr;
    gProgress = nullptr;
    // The stage holds a reference to the scene, so it must be gone before the scene is freed
    // below.
    if (gStageAdded && gRenderWnd)
        gRenderWnd->clearRenderStages();
    gStageAdded = false;
    gScene.reset();
    LogMemoryInUse("[MEM_06]");
}

void Reset()
{
    gGroupLevel = TLevelsManager::kNoLevel;
    gTargetLevel = TLevelsManager::kNoLevel;
    gQueue.clear();
}

// A texture over the count or length limit is left out of the queue and so not preloaded here; the
// limits do not apply to sub-folders, whose textures are never queued.
void PreloadFolder(const char* folder)
{
    walkFolder(folder, [](const std::string& path) {
        if (static_cast<int32_t>(gQueue.size()) < kMaxQueuedTextures && path.size() < kMaxPathLength)
            gQueue.push_back(path);
    });
}

void CollectTextures(const char* folder)
{
    walkFolder(folder, [](const std::string& path) { loadTexture(path); });
}

int32_t GetQueuedCount()
{
    return static_cast<int32_t>(gQueue.size());
}

int32_t GetProgressFrame()
{
    return gProgressFrame;
}

bool IsShown()
{
    return gScene != nullptr;
}

}  // namespace TLoadingScreenView
