// Particle layouts as the scenes load them: the input is /fuzz/p.psysl,
// read, checked and exported into a particle component with half a second
// of pre-simulation (the sample textures and materials behind it), then
// attached to a node and run for a few frames.
#include <cstddef>
#include <cstdint>

#include "engine/scene.h"
#include "engine/scene_node.h"
#include "engine/scene_utils.h"
#include "fuzz_support.h"
#include "particle/particle_system_component.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport& support = FuzzSupport::instance(true);
    static Scene* scene = [&support] {
        support.useContentMaterials();
        return new Scene("fuzz");
    }();
    support.write("fuzz/p.psysl", data, size);
    ParticleMesh::Component* component = nullptr;
    try {
        component = SceneUtils::loadParticlesComponent("fuzz/p.psysl", 0.5);
    } catch (...) {
        // The effect groups catch whatever loading or exporting throws, and
        // log it.
        return 0;
    }
    if (!component)
        return 0;
    SceneNode* node = SceneNode::create(scene, Name<SceneNode>("fx"));
    scene->getRoot()->attachChild(node);
    node->attachComponent(component);
    for (double dt : {0.0, 0.04, 0.25})
        scene->update(dt);
    node->destroy();
    scene->update(0.0);
    return 0;
}
