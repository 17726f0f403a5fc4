/*
 * Builds the emitter through the base class, then wraps it in a mesh component with a material,
 * drawing channels and mesh modifiers. The constructor does all the work and retrieveComponent
 * hands over the result. Order matters: the constructor block's five sources are asked for before
 * retrieveEmitter, because asking can export further parameters and functions, and only
 * retrieveEmitter passes those to the emitter.
 */
#include "particles_layout/particles_layout_exporter_render.h"

#include <typeinfo>

#include "engine/material.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "name/name.h"
#include "particle/distribution_random_tex_layout_pos.h"
#include "particle/particle_mesh_modifiers.h"
#include "particles_layout/block_simulation.h"
#include "particles_layout/particles_layout.h"

namespace {

// The emitter takes ownership; the returned pointer is borrowed, for the mesh modifiers to refer
// to the channel.
template <class T>
ParticleParameterTypedSimple<T>* addChannel(ParticleEmitter& emitter, Distribution<T>* distribution)
{
    auto* channel = new ParticleParameterTypedSimple<T>(IntrusivePtr<Distribution<T>>(distribution), false);
    emitter.addParameter(channel);
    return channel;
}

}  // namespace

std::string ParticlesLayoutExporterRender::resourceName(const std::string& path)
{
    std::string name = path;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder: "fx/fire.v2/smoke" has its dot at 7 and its
    // slash at 10 and stays whole, while "fx/smoke.old.tga" becomes "fx/smoke.old".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.erase(dot);
    return name;
}

ParticlesLayoutExporterRender::ParticlesLayoutExporterRender(const ParticlesLayout& layout)
    : ParticlesLayoutExporter(layout)
{
    auto& constructor = dynamic_cast<BlockConstructorGeneric&>(*layout.getConstructor());
    // The base constructor does not export this block, and the walk does not follow its inputs;
    // each getOutput call below starts a walk for a source not exported yet.
    initiate(&constructor);
    using Index = BlockConstructorGeneric::InputIndex;
    const ParticleFunctionOutput<Vector3>* position = getOutput<Vector3>(*constructor.getInput(Index::kPosition));
    const ParticleFunctionOutput<float>* size = getOutput<float>(*constructor.getInput(Index::kSize));
    const ParticleFunctionOutput<Vector3>* rgb = getOutput<Vector3>(*constructor.getInput(Index::kRgb));
    const ParticleFunctionOutput<float>* alpha = getOutput<float>(*constructor.getInput(Index::kAlpha));
    const ParticleFunctionOutput<float>* rotation = getOutput<float>(*constructor.getInput(Index::kRotation));
    std::unique_ptr<ParticleEmitter> emitter = retrieveEmitter();

    // Stays null without a material manager or when the material does not load; the component is
    // then built with a null material and no texture is looked up.
    IntrusivePtr<MaterialInst> material;
    if (MaterialMan* materials = MaterialMan::existing())
        if (Material* m = materials->loadResource(resourceName(narrowText(constructor.getMaterial())).c_str()))
            material = IntrusivePtr<MaterialInst>(m->createInst());
    if (material)
        if (TextureMan* textures = TextureMan::existing())
            if (Texture* t = textures->loadResource(resourceName(narrowText(constructor.getTexture())).c_str())) {
                IntrusivePtr<TextureInst> texture(t->createInst());
                material->setTexture(crc32OfString("textureDiffuse"), texture.get());
            }
    // Taken before release empties the pointer, so channels can still be added once the component
    // owns the emitter.
    ParticleEmitter& simulation = *emitter;
    component_.reset(new ParticleMesh::Component(emitter.release(), material.get()));

    const uint8_t slicesX = uint8_t(constructor.getSlicesX());
    const uint8_t slicesY = uint8_t(constructor.getSlicesY());
    auto* ranges = addChannel(simulation, new DistributionFixed<ParticleMesh::IndexRange>());
    auto* slices = addChannel<ParticleMesh::TextureLayoutPos>(
        simulation, new ParticleMesh::DistributionRandomTexLayoutPos(slicesX, slicesY));
    auto* rotations = addChannel(simulation, new DistributionFixed<Quaternion>(quaternionIdentity()));
    component_->addModifier(new ParticleMesh::ModifierComputeBillboardRotation(position, rotations));
    component_->addModifier(new ParticleMesh::ModifierQuadBuilder(position, rotations, size, ranges));
    // Takes the same slice counts as the slices distribution, so both work on one grid.
    component_->addModifier(new ParticleMesh::ModifierTexChannelQuadMapper(0, slicesX, slicesY, ranges, slices));
    component_->addModifier(new ParticleMesh::ModifierColorApplier(ranges, rgb, alpha));
    component_->addModifier(new ParticleMesh::ModifierRotateAboutLocalZ(ranges, position, rotations, rotation));
}

std::unique_ptr<ParticleMesh::Component> ParticlesLayoutExporterRender::retrieveComponent()
{
    DEBUG_CHECK(component_.get());
    return std::move(component_);
}
