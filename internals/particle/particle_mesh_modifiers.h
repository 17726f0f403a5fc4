#pragma once
// The chain that turns live particles into the particle-mesh component's
// mesh for one view, in the order the exporter adds them:
//  - ComputeBillboardRotation: a rotation per particle facing the camera
//    (orthographic: one rotation for all; perspective: towards the camera);
//  - QuadBuilder: a quad of the particle's size per particle, newest first,
//    and where it lies in the mesh;
//  - TexChannelQuadMapper: texture coordinates of the particle's slice
//    (texture rows count downwards);
//  - ColorApplier: the particle's colour and alpha times the component's;
//  - RotateAboutLocalZ: each quad turned by its angle about its facing axis.
// Inputs are value sources and outputs storages of the same emitter; a
// modifier missing one does nothing.
//
// Main thread only.

#include <cstdint>

#include "math/math_types.h"
#include "particle/particle_function.h"
#include "particle/particle_mesh_types.h"
#include "particle/particle_parameter_typed.h"
#include "particle/particle_system_component.h"

namespace ParticleMesh {

class ModifierComputeBillboardRotation : public Modifier {
public:
    ModifierComputeBillboardRotation(const ParticleFunctionOutput<Vector3>* positionInput,
                                     ParticleStorageTyped<Quaternion>* rotationOutput)
        : positionInput_(positionInput), rotationOutput_(rotationOutput)
    {
    }
    void modifyMesh(const ModifyMeshContext& context) override;

private:
    const ParticleFunctionOutput<Vector3>* positionInput_;
    ParticleStorageTyped<Quaternion>* rotationOutput_;
};

class ModifierQuadBuilder : public Modifier {
public:
    ModifierQuadBuilder(const ParticleFunctionOutput<Vector3>* positionInput,
                        const ParticleFunctionOutput<Quaternion>* rotationInput,
                        const ParticleFunctionOutput<float>* sizeInput,
                        ParticleStorageTyped<IndexRange>* indexRangeOutput)
        : positionInput_(positionInput), rotationInput_(rotationInput), sizeInput_(sizeInput),
          indexRangeOutput_(indexRangeOutput)
    {
    }
    void modifyMesh(const ModifyMeshContext& context) override;

private:
    const ParticleFunctionOutput<Vector3>* positionInput_;
    const ParticleFunctionOutput<Quaternion>* rotationInput_;
    const ParticleFunctionOutput<float>* sizeInput_;
    ParticleStorageTyped<IndexRange>* indexRangeOutput_;
};

class ModifierTexChannelQuadMapper : public Modifier {
public:
    ModifierTexChannelQuadMapper(int32_t texChannel, uint8_t slicesX, uint8_t slicesY,
                                 const ParticleFunctionOutput<IndexRange>* indexRangeInput,
                                 const ParticleFunctionOutput<TextureLayoutPos>* layoutPosInput)
        : texChannel_(texChannel), slicesX_(slicesX), slicesY_(slicesY), indexRangeInput_(indexRangeInput),
          layoutPosInput_(layoutPosInput)
    {
    }
    void modifyMesh(const ModifyMeshContext& context) override;

private:
    int32_t texChannel_;
    uint8_t slicesX_;
    uint8_t slicesY_;
    const ParticleFunctionOutput<IndexRange>* indexRangeInput_;
    const ParticleFunctionOutput<TextureLayoutPos>* layoutPosInput_;
};

class ModifierColorApplier : public Modifier {
public:
    ModifierColorApplier(const ParticleFunctionOutput<IndexRange>* indexRangeInput,
                         const ParticleFunctionOutput<Vector3>* colorInput,
                         const ParticleFunctionOutput<float>* alphaInput)
        : indexRangeInput_(indexRangeInput), colorInput_(colorInput), alphaInput_(alphaInput)
    {
    }
    void modifyMesh(const ModifyMeshContext& context) override;

private:
    const ParticleFunctionOutput<IndexRange>* indexRangeInput_;
    const ParticleFunctionOutput<Vector3>* colorInput_;
    const ParticleFunctionOutput<float>* alphaInput_;
};

class ModifierRotateAboutLocalZ : public Modifier {
public:
    ModifierRotateAboutLocalZ(const ParticleFunctionOutput<IndexRange>* indexRangeInput,
                              const ParticleFunctionOutput<Vector3>* positionInput,
                              const ParticleFunctionOutput<Quaternion>* rotationInput,
                              const ParticleFunctionOutput<float>* angleInput)
        : indexRangeInput_(indexRangeInput), positionInput_(positionInput), rotationInput_(rotationInput),
          angleInput_(angleInput)
    {
    }
    void modifyMesh(const ModifyMeshContext& context) override;

private:
    const ParticleFunctionOutput<IndexRange>* indexRangeInput_;
    const ParticleFunctionOutput<Vector3>* positionInput_;
    const ParticleFunctionOutput<Quaternion>* rotationInput_;
    const ParticleFunctionOutput<float>* angleInput_;
};

// The axes of a unit quaternion (x, y, z, w).
Vector3 quaternionAxisX(const Quaternion& q);
Vector3 quaternionAxisY(const Quaternion& q);
Vector3 quaternionAxisZ(const Quaternion& q);

}  // namespace ParticleMesh
