/*
 * Merges world boxes over a subtree, and builds or switches particle components. Loading runs from
 * file text through an XML document and a layout to the exporter, and each stage must succeed
 * before the next begins. Both particle functions hand their time offset to the component's
 * presimulate().
 */
#include "engine/scene_utils.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "distribution/distribution.h"
#include "engine/renderable_component.h"
#include "engine/scene_node.h"
#include "logger/logger.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_generator_simple.h"
#include "particle/particle_system_component.h"
#include "particles_layout/particles_layout.h"
#include "particles_layout/particles_layout_exporter_render.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

// Walks depth first, one recursion level per level of the tree. The box starts empty so that it
// grows from the first merged box alone; a null node returns it still empty.
Aabb SceneUtils::getSubtreeWorldAabb(const SceneNode* node)
{
    Aabb box;
    box.reset(Aabb::RM_Empty);
    if (!node)
        return box;
    for (size_t i = 0; i < node->getNumComponents(); ++i)
        if (RenderableComponent* renderable = node->getComponent(i)->getRenderable())
            box.merge(renderable->getWorldAabb());
    for (const SceneNode& child : node->getChildren())
        box.merge(getSubtreeWorldAabb(&child));
    return box;
}

namespace {

// The largest burst the effect's generator can draw; 0 when it has none.
unsigned largestBurst(const ParticleMesh::Component& component)
{
    // A missing emitter, another generator type or a missing distribution each leaves a null
    // pointer. The casts below then fail too and the result is 0, as it is for a distribution of
    // any other kind.
    const ParticleEmitter* emitter = component.getEmitter();
    const auto* generator = emitter ? dynamic_cast<const ParticleGeneratorSimple*>(emitter->getGenerator()) : nullptr;
    const Distribution<unsigned>* burst = generator ? generator->getBurstDistribution().get() : nullptr;
    if (const auto* fixed = dynamic_cast<const DistributionFixed<unsigned>*>(burst))
        return fixed->getFixedValue();
    // The ends may come in either order: from 20 to 5 gives 20.
    if (const auto* range = dynamic_cast<const DistributionRandomRange<unsigned>*>(burst))
        return std::max(range->getFrom(), range->getTo());
    return 0;
}

}  // namespace

namespace SceneUtils {

// The text and the component sit in unique_ptrs, so an exception from loading or exporting frees
// them on its way to the caller.
ParticleMesh::Component* loadParticlesComponent(const std::string& path, double presimulation)
{
    ParticlesLayout layout;
    std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(path.c_str()));
    if (!text) {
        LOG_MESSAGE(3, "loadParticlesComponent(): could not open file \"%s\"", path.c_str());
        return nullptr;
    }
    TiXmlDocument document;
    // A text nested too deeply is refused (logged) before TinyXML recurses.
    if (!TiXmlExt::parseText(document, text.get(), std::strlen(text.get()), path.c_str())) {
        LOG_MESSAGE(3, "loadParticlesComponent(): could not parse file \"%s\": %s", path.c_str(),
                    document.Error() ? document.ErrorDesc() : "nested too deeply");
        return nullptr;
    }
    layout.load(&document);
    if (!layout.isValid()) {
        LOG_MESSAGE(3, "loadParticlesComponent(): \"%s\" is not a valid layout", path.c_str());
        return nullptr;
    }
    // Measured before the export, so a layout over the limit never becomes a component. The limit
    // itself is accepted: 4096 passes, 4097 is refused.
    const uint64_t cost = layout.getEvaluationCost();
    if (cost > kMaxParticleEvaluationCost) {
        LOG_MESSAGE(3, "loadParticlesComponent(): \"%s\" computes a particle value through %llu blocks, more than "
                       "%llu: not loaded",
                    path.c_str(), static_cast<unsigned long long>(cost),
                    static_cast<unsigned long long>(kMaxParticleEvaluationCost));
        return nullptr;
    }
    ParticlesLayoutExporterRender exporter(layout);
    // The exporter may return null; the function then returns null without a message of its own.
    std::unique_ptr<ParticleMesh::Component> component = exporter.retrieveComponent();
    if (component) {
        // This only logs; the value goes on to presimulate() unchanged and the component is still
        // returned. isfinite() is needed because NaN would pass both range comparisons.
        if (!std::isfinite(presimulation) || presimulation < 0.0 ||
            presimulation > ParticleMesh::Component::kMaxPresimulation)
            LOG_MESSAGE(3, "loadParticlesComponent(): \"%s\" starts at %g seconds, outside 0 to %g", path.c_str(),
                        presimulation, ParticleMesh::Component::kMaxPresimulation);
        component->presimulate(presimulation);
        // The emitter refuses such bursts as they come; the file is named here.
        if (largestBurst(*component) >= kMaxParticlesPerEmitter)
            LOG_MESSAGE(3, "loadParticlesComponent(): \"%s\" bursts up to %u particles, an emitter holds %u: those "
                           "bursts are refused",
                        path.c_str(), largestBurst(*component), kMaxParticlesPerEmitter);
    }
    // Ownership leaves the unique_ptr here and passes to the caller.
    return component.release();
}

void setParticlesEnabled(SceneNode* node, bool enabled, float presimulation)
{
    if (!node)
        return;
    for (size_t i = 0; i < node->getNumComponents(); ++i) {
        RenderableComponent* renderable = node->getComponent(i)->getRenderable();
        // A component without a renderable gives null here, which dynamic_cast passes on, so one
        // test covers both cases.
        auto* particles = dynamic_cast<ParticleMesh::Component*>(renderable);
        if (!particles || !particles->getEmitter())
            continue;
        // Without a generator there is nothing to switch, but the pre-simulation below is still
        // queued. Without an emitter the component was skipped altogether.
        if (ParticleGenerator* generator = particles->getEmitter()->getGenerator())
            generator->setEnabled(enabled);
        particles->presimulate(presimulation);
    }
}

}  // namespace SceneUtils
