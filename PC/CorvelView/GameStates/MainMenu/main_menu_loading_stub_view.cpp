#include "CorvelView/GameStates/MainMenu/main_menu_loading_stub_view.h"

#include <memory>

#include "CorvelView/game_globals.h"
#include "engine/render_stage.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "intrusive_ptr/intrusive_ptr.h"

namespace {

// Draws the loading picture over whatever the frame holds.  The stage owns
// the picture's scene, so whoever clears the window's stages (the state's
// leave, or the exit before the device goes) deletes the scene with it.
class TMainMenuLoadingStubRenderStage : public RenderStage {
public:
    explicit TMainMenuLoadingStubRenderStage(RenderWnd& window)
        : scene_(std::make_unique<Scene2d>(window, "scene_map", true))
    {
    }
    Scene2d& scene() { return *scene_; }
    void render() override
    {
        RenderSystem::instance()->clear(kClearDepth, 0, 0.0f);
        scene_->render();
    }

private:
    std::unique_ptr<Scene2d> scene_;
};

TMainMenuLoadingStubRenderStage* gStage = nullptr;

}  // namespace

namespace TMainMenuLoadingStubView {

void Initialize(TCorvelModel&, TCorvelView&)
{
    if (!gRenderWnd)
        return;
    // A second enter without a leave keeps one stage and one scene.
    if (gStage)
        gRenderWnd->clearRenderStages();
    gStage = new TMainMenuLoadingStubRenderStage(*gRenderWnd);
    gRenderWnd->addRenderStage(gStage);
    Scene2d& scene = gStage->scene();
    SceneObject2d* picture = SceneObject2d::create(&scene, Name<SceneNode>("pLoading"));
    scene.getRoot()->attachChild(picture);
    if (TextureMan* textures = TextureMan::existing()) {
        IntrusivePtr<TextureInst> instance(textures->loadResource("GUI/MainMenu/loading_background")->createInst());
        picture->setTexture(instance.get());
    }
    picture->setVisible(true);
}

int32_t Update(double seconds)
{
    if (gStage)
        gStage->scene().update(seconds);
    return 0;
}

void Shutdown()
{
    if (gRenderWnd)
        gRenderWnd->clearRenderStages();
    gStage = nullptr;
}

}  // namespace TMainMenuLoadingStubView
