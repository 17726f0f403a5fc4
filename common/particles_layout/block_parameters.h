#pragma once
// Parameter blocks: a per-particle channel ("Float", "Vector3") with its
// initial-value distribution and burst-collective flag, whose value output
// feeds other blocks and whose input receives the modifiers that write it;
// and the spawn position ("Spawn Global Position"), read-only.
//
// Main thread only.

#include <memory>

#include "particle/particle_parameter_typed.h"
#include "particles_layout/block_editable.h"

template <class T>
class BlockParameterTyped : public BlockParameter {
public:
    explicit BlockParameterTyped(const std::wstring& name = std::wstring());
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleParameter* exportBlock(ParticlesLayoutExporter& exporter) override;

    ParticleParameterTypedSimple<T>& getPrototype() { return *prototype_; }

private:
    std::unique_ptr<ParticleParameterTypedSimple<T>> prototype_;
};

class BlockParameterSpawnGlobalPosition : public BlockParameter {
public:
    explicit BlockParameterSpawnGlobalPosition(const std::wstring& name = std::wstring());
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleParameter* exportBlock(ParticlesLayoutExporter& exporter) override;
};
