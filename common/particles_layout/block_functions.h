#pragma once
// Function blocks: distributions ("Distribution", "Distribution3"), vector
// splitting and joining, float and vector arithmetic, "Clamp" and the track
// functions.  Each exports one particle function and registers its outputs.
// Inputs are asked for last to first.  "Clamp" keeps its limits in the
// optional attributes "min" and "max" of its element (default 0).
//
// Main thread only.

#include <memory>

#include "interp/interp_track.h"
#include "particle/particle_function_distribution_typed.h"
#include "particles_layout/block_editable.h"

template <class T>
class BlockFunctionDistribTyped : public BlockFunction {
public:
    BlockFunctionDistribTyped();
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override;
    ParticleFunctionDistributionTyped<T>& getPrototype() { return prototype_; }

private:
    ParticleFunctionDistributionTyped<T> prototype_;
};

class BlockFunctionDistrib : public BlockFunctionDistribTyped<float> {};
class BlockFunctionDistribVector : public BlockFunctionDistribTyped<Vector3> {};

class BlockFunctionSplit : public BlockFunction {
public:
    BlockFunctionSplit();
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override;
};

class BlockFunctionJoin : public BlockFunction {
public:
    BlockFunctionJoin();
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override;
};

// x op y: X and Y the input types, R the result's, F the runtime function.
template <class X, class Y, class R, class F>
class BlockFunctionBinary : public BlockFunction {
public:
    BlockFunctionBinary(const wchar_t* displayName, const wchar_t* outputName);
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override;
};

class BlockFunctionAdd;
class BlockFunctionSub;
class BlockFunctionMul;
class BlockFunctionDiv;
class BlockFunctionAddVector;
class BlockFunctionSubVector;
class BlockFunctionScaleVector;

class BlockFunctionClamp : public BlockFunction {
public:
    BlockFunctionClamp();
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override;
    float getMin() const { return min_; }
    float getMax() const { return max_; }
    void setLimits(float minimum, float maximum)
    {
        min_ = minimum;
        max_ = maximum;
    }

private:
    float min_ = 0.0f;
    float max_ = 0.0f;
};

class BlockFunctionInterpTrack : public BlockFunction {
public:
    BlockFunctionInterpTrack();
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override;
    Interp::Track& getTrack() { return track_; }

private:
    Interp::Track track_;
};

class BlockFunctionInterpTrack3 : public BlockFunction {
public:
    BlockFunctionInterpTrack3();
    void save(TiXmlElement* element) const override;
    void load(const TiXmlElement* element) override;
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override;
    Interp::Track& getTrack(int axis) { return tracks_[axis]; }

private:
    Interp::Track tracks_[3];
};
