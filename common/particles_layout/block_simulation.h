#pragma once
// The blocks that drive an effect: the modifiers ("Linear addition",
// "Move", "Gravity"), the generator ("Generator"), the terminator
// ("Terminator: v1 < v2") and the constructor ("Constructor"), which holds
// the render settings: the inputs for position, size, colour, alpha and
// rotation, the texture's slice grid, the texture and the material.
// Settings that are runtime objects live in the block as prototypes that
// export copies (distributions are shared).
//
// Main thread only.

#include <memory>
#include <string>

#include "particle/particle_generator_simple.h"
#include "particle/particle_modifiers.h"
#include "particles_layout/block_editable.h"

class BlockModifierLinearAddition : public BlockModifier {
public:
    BlockModifierLinearAddition();
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleModifier* exportBlock(ParticlesLayoutExporter& exporter) override;
    ParticleModifierLinearAddition& getPrototype() { return prototype_; }

private:
    ParticleModifierLinearAddition prototype_;
};

class BlockModifierVelocityMove : public BlockModifier {
public:
    BlockModifierVelocityMove();
    ParticleModifier* exportBlock(ParticlesLayoutExporter& exporter) override;
};

class BlockModifierGravity : public BlockModifier {
public:
    BlockModifierGravity();
    void save(TiXmlElement* element) const override;
    // A "value" attribute on "gravity" gives (0, -value, 0).
    void load(const TiXmlElement* element) override;
    ParticleModifier* exportBlock(ParticlesLayoutExporter& exporter) override;
    ParticleModifierGravity& getPrototype() { return prototype_; }

private:
    ParticleModifierGravity prototype_;
};

class BlockGeneratorSimple : public BlockGenerator {
public:
    BlockGeneratorSimple();
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleGenerator* exportBlock(ParticlesLayoutExporter& exporter) override;
    ParticleGeneratorSimple& getPrototype() { return *prototype_; }

private:
    std::unique_ptr<ParticleGeneratorSimple> prototype_;
};

class BlockTerminatorConditional : public BlockTerminator {
public:
    BlockTerminatorConditional();
    ParticleTerminator* exportBlock(ParticlesLayoutExporter& exporter) override;
};

class BlockConstructorGeneric : public BlockConstructor {
public:
    enum InputIndex : uint32_t { kPosition = 0, kSize = 1, kRgb = 2, kAlpha = 3, kRotation = 4 };

    BlockConstructorGeneric();
    void save(TiXmlElement* element) const override;
    // Slice counts must be 1 to 255.
    void load(const TiXmlElement* element) override;
    void exportBlock(ParticlesLayoutExporter&) override {}

    int getSlicesX() const { return slicesX_; }
    int getSlicesY() const { return slicesY_; }
    void setSlices(int x, int y)
    {
        slicesX_ = x;
        slicesY_ = y;
    }
    const std::wstring& getTexture() const { return texture_; }
    void setTexture(const std::wstring& texture) { texture_ = texture; }
    const std::wstring& getMaterial() const { return material_; }
    void setMaterial(const std::wstring& material) { material_ = material; }

private:
    int slicesX_ = 4;
    int slicesY_ = 4;
    std::wstring texture_ = L"default";
    std::wstring material_ = L"default";
};
