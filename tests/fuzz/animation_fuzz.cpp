// Animation and animation-set files through their managers: the input is
// both /fuzz/a.anim and /fuzz/s.animset (each loader takes the root it
// knows), beside the sample replacements file and pictures.  What loads is
// played on a sprite of a small scene for a few frames, one of them long.
#include <cstddef>
#include <cstdint>

#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/scene_ortho.h"
#include "engine/scene_object2d.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(true);
    static Scene2d* scene = [&support] {
        support.useContentMaterials();
        support.write("fuzz/glint.replacements", FuzzSupport::readSource("content/anims/glint.replacements"));
        AnimationMan::initialize();
        AnimationSetMan::initialize();
        return new Scene2d(1024, 768, "fuzz", true);
    }();
    support.write("fuzz/a.anim", data, size);
    support.write("fuzz/s.animset", data, size);
    SceneObject2d* sprite = SceneObject2d::create(scene, Name<SceneNode>("s"));
    scene->getRoot()->attachChild(sprite);

    IntrusivePtr<Animation> animation(AnimationMan::instance()->loadResourceUncoditional("/fuzz/a", false));
    if (animation) {
        IntrusivePtr<AnimationInst> inst(animation->createInst());
        inst->play(true, true);
        for (double dt : {0.0, 0.1, 0.35, 1e6})
            inst->update(dt);
    }
    IntrusivePtr<SceneNodeAnimationSet> set(
        AnimationSetMan::instance()->loadResourceUncoditional("/fuzz/s", false));
    if (set) {
        AnimationSetInst<SceneNode>* inst = set->createInst(nullptr, false);
        sprite->getAnimationController().addAnimationSet(inst, 1.0f);
        inst->play(true, true);
        for (double dt : {0.0, 0.1, 0.35, 1e6})
            scene->update(dt);
    }
    sprite->destroy();
    scene->update(0.0);
    return 0;
}
