#pragma once
// The exporter the game uses: the emitter as ParticlesLayoutExporter builds
// it, drawn by a particle-mesh component with the constructor block's
// material and texture (paths without their last extension, "\" counting as
// "/"), three drawing channels (ranges, slices, rotations) after the
// layout's parameters, and the five mesh modifiers.
//
// Main thread only, during loading.

#include <memory>
#include <string>

#include "particle/particle_system_component.h"
#include "particles_layout/particles_layout_exporter.h"

class ParticlesLayoutExporterRender : public ParticlesLayoutExporter {
public:
    // Throws std::bad_cast when the constructor block is not the generic one.
    explicit ParticlesLayoutExporterRender(const ParticlesLayout& layout);
    // The component, owning the emitter; empty once retrieved.
    std::unique_ptr<ParticleMesh::Component> retrieveComponent();

    // A resource name from a path written in a layout: "\" becomes "/" and
    // the last component loses its extension.
    static std::string resourceName(const std::string& path);

private:
    std::unique_ptr<ParticleMesh::Component> component_;
};
